#include "FinestraToolkit.h"

#include "ColoriVb.h"
#include "ErroreVb.h"
#include "Globali.h"
#include "MsgCom.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolBar>

FinestraToolkit::FinestraToolkit(const QString &nome)
    : ogComPag(new ComponenteRecord(this)), ogComlin(new ComponenteForm(this)), ogLinPag(new ComponenteRighe(this)),
      ogLisPag(new ComponenteForm(this))
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Prova del toolkit"));
    ogComlin->setObjectName(QStringLiteral("ogComlin"));
    ogLisPag->setObjectName(QStringLiteral("ogLisPag"));

    auto *g = new QGridLayout(this);
    tolComPag = Barra(QStringLiteral("tolComPag"), ogComPag,
                      {{QStringLiteral("Precedente"), QStringLiteral("Precedente (P)")},
                       {QStringLiteral("Successivo"), QStringLiteral("Successivo (U)")},
                       {QStringLiteral("Inizio"), QStringLiteral("Inizio (I)")},
                       {QStringLiteral("Fine"), QStringLiteral("Fine (F)")},
                       {QStringLiteral("Ricerca"), QStringLiteral("Ricerca (R)")},
                       {QStringLiteral("Salva"), QStringLiteral("Salva (S)")},
                       {QStringLiteral("Dettaglio"), QStringLiteral("Dettaglio (D)")}});
    tolComlin = Barra(QStringLiteral("tolComlin"), ogComlin,
                      {{QStringLiteral("Precedente"), QStringLiteral("Precedente")},
                       {QStringLiteral("Successiva"), QStringLiteral("Successiva")},
                       {QStringLiteral("Stampa"), QStringLiteral("Stampa (T)")}});
    // The list filter assigns the letters of the grid's toolbar.
    ogLisPag->ogToolbar = tolComlin;
    tolLinPag = Barra(QStringLiteral("tolLinPag"), ogLinPag,
                      {{QStringLiteral("PageUp"), QStringLiteral("Pagina su")},
                       {QStringLiteral("PageDown"), QStringLiteral("Pagina giù")},
                       {QStringLiteral("Precedente"), QStringLiteral("Riga precedente")},
                       {QStringLiteral("Successiva"), QStringLiteral("Riga successiva")},
                       {QStringLiteral("Elimina"), QStringLiteral("Elimina riga (E)")}});
    g->addWidget(tolComPag, 0, 0, 1, 3);
    g->addWidget(tolComlin, 1, 0, 1, 3);
    g->addWidget(tolLinPag, 2, 0, 1, 3);

    labTitolo = new QLabel(QStringLiteral("Dati & note"), this);
    labTitolo->setObjectName(QStringLiteral("labTitolo"));
    g->addWidget(labTitolo, 3, 0, 1, 3);

    auto *eventi = new EventiCampo(this);
    eventi->GotFocus = [this](int i) { txt_GotFocus(i); };
    eventi->LostFocus = [this](int i) { txt_LostFocus(i); };
    eventi->KeyUp = [this](int i, int k, int s) { txt_KeyUp(i, k, s); };
    auto casella = [this, g, eventi](int indice, int riga) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txt_%1").arg(indice));
        g->addWidget(e, riga, 1);
        eventi->Collega(e);
        return e;
    };
    casella(1, 4);
    txt_2 = new QPlainTextEdit(this);
    txt_2->setObjectName(QStringLiteral("txt_2"));
    txt_2->setTabChangesFocus(true);
    g->addWidget(txt_2, 5, 1);
    eventi->Collega(txt_2);
    casella(3, 6);
    casella(4, 7);
    lab_4 = new QLabel(this);
    lab_4->setObjectName(QStringLiteral("lab_4"));
    g->addWidget(lab_4, 7, 2);
    ComHlp_4 = new QPushButton(QStringLiteral("..."), this);
    ComHlp_4->setObjectName(QStringLiteral("ComHlp_4"));
    ComHlp_4->setFocusPolicy(Qt::NoFocus);
    g->addWidget(ComHlp_4, 7, 0);
    connect(ComHlp_4, &QPushButton::clicked, this, [this] { SimulaTasto(this, 4, Tasto::F2); });
    casella(5, 8);
    lab_5 = new QLabel(this);
    lab_5->setObjectName(QStringLiteral("lab_5"));
    g->addWidget(lab_5, 8, 2);

    cob_6 = new QComboBox(this);
    cob_6->setObjectName(QStringLiteral("cob_6"));
    cob_6->addItems({QStringLiteral("FC -> Farmaco"), QStringLiteral("SP -> Prestazioni sanitarie"),
                     QStringLiteral("AA -> Altre spese")});
    g->addWidget(cob_6, 9, 1);
    SceltaCodice::Combo(casella(6, 9), cob_6);
    Che_7 = new CheckTreStati(QStringLiteral("Pagato"), this);
    Che_7->setObjectName(QStringLiteral("Che_7"));
    g->addWidget(Che_7, 10, 1);
    SceltaCodice::Spunta(casella(7, 10), Che_7);
    QList<QPair<QRadioButton *, QString>> opzioni;
    auto *gruppo = new QWidget(this);
    gruppo->setObjectName(QStringLiteral("fraOpt_8"));
    auto *l = new QHBoxLayout(gruppo);
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QStringLiteral("Opzione %1").arg(i), gruppo);
        o->setObjectName(QStringLiteral("Opt_8_%1").arg(i));
        l->addWidget(o);
        Opt_8 << o;
        opzioni.append({o, QString(QChar(u'A' + i))});
    }
    g->addWidget(gruppo, 11, 1);
    SceltaCodice::Opzioni(casella(8, 11), opzioni, 0);
    casella(9, 12)->setEnabled(false);

    dbgRighe = new QTableWidget(3, 2, this);
    dbgRighe->setObjectName(QStringLiteral("dbgRighe"));
    g->addWidget(dbgRighe, 13, 1);
    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setFocusPolicy(Qt::StrongFocus);
    g->addWidget(picLogo, 14, 1);
    txtRiga = new QLineEdit(this);
    txtRiga->setObjectName(QStringLiteral("txtRiga"));
    txtRiga->setReadOnly(true);
    txtRiga->setFocusPolicy(Qt::NoFocus);
    g->addWidget(txtRiga, 15, 1);

    // Tab order: the fields in their numbers, then the grid and the picture.
    QList<QWidget *> ordine{txt(1), txt_2, txt(3), txt(4), txt(5), cob_6, Che_7};
    for (QRadioButton *o : std::as_const(Opt_8))
        ordine << o;
    ordine << txt(9) << dbgRighe << picLogo;
    for (int i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine.at(i), ordine.at(i + 1));
    resize(500, 600);
}

QToolBar *FinestraToolkit::Barra(const QString &nome, ComponenteForm *componente,
                                 const QList<QPair<QString, QString>> &pulsanti)
{
    auto *barra = new QToolBar(this);
    barra->setObjectName(nome);
    for (const auto &p : pulsanti) {
        QAction *a = barra->addAction(p.first);
        a->setObjectName(p.first);
        a->setToolTip(p.second);
        const QString chiave = p.first;
        connect(a, &QAction::triggered, this, [this, chiave] { ButtonComando(chiave); });
    }
    componente->ogToolbar = barra;
    return barra;
}

QLineEdit *FinestraToolkit::txt(int indice) const
{
    return qobject_cast<QLineEdit *>(ElementoArray(this, QStringLiteral("txt"), indice));
}

void FinestraToolkit::Form_Load()
{
    m_loadOk = -1;
    PrepForm(this, opzioni.flag, opzioni.soloLettura, opzioni.noFrmConn, opzioni.scala, opzioni.esclusi);
    ogLinPag->setRighe(3, 7);
    DopoLoadForm(this, opzioni.flag, opzioni.noFrmConn, opzioni.scala);
    m_loadOk = 1;
}

void FinestraToolkit::ButtonComando(const QString &chiave)
{
    premuti << chiave;
    if (suComando)
        suComando(chiave);
}

void FinestraToolkit::AggNonText()
{
    ::AggNonText(this);
}

void FinestraToolkit::Form_KeyDown(int &KeyCode, int Shift)
{
    if (GestKeyDown(KeyCode, Shift, this, opzioni.flag, {}, opzioni.griglia, opzioni.multiRiga) > 0)
        return;
    TastiToolbar(KeyCode, Shift, this, opzioni.flag, {}, nullptr, nullptr, opzioni.ricercaDopoSalva);
}

void FinestraToolkit::Form_KeyPress(int &KeyAscii)
{
    KeyAscii = FiltraKeyPress(KeyAscii);
}

void FinestraToolkit::txt_GotFocus(int indice)
{
    QWidget *campo = ElementoArray(this, QStringLiteral("txt"), indice);
    SelezionaTesto();
    if (indice == 4) {
        txt(4)->setText(goUtil.ValoreCodice(txt(4), QStringLiteral("Conto")));
        ColoriVb::impostaSfondo(txt(4), glColoreNormale);
    }
    TxtGotFocus(campo);
}

void FinestraToolkit::txt_LostFocus(int indice)
{
    QWidget *campo = ElementoArray(this, QStringLiteral("txt"), indice);
    TxtLostFocus(campo);
    try {
        switch (indice) {
        case 3:
            ControllaData(campo, -2, 1);
            break;
        case 4:
            txt(4)->setText(goUtil.ValoreCodice(txt(4), QStringLiteral("Conto")));
            DecodContoCampo(txt(4), lab_4, QStringLiteral("3"));
            break;
        case 5:
            DecodCodice(QStringLiteral("Articolo"), txt(5), lab_5);
            break;
        default:
            break;
        }
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

void FinestraToolkit::txt_KeyUp(int indice, int tasto, int maiusc)
{
    if (maiusc != 0 || tasto < Tasto::F2 || tasto > Tasto::F2 + 3)
        return;
    try {
        if (indice == 4)
            ApriAiuto(QStringLiteral("Conto"), txt(4), lab_4, tasto, QStringLiteral("3"), ultimaScelta);
        else if (indice == 5)
            ApriAiuto(QStringLiteral("Articolo"), txt(5), lab_5, tasto, {}, ultimaScelta);
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}
