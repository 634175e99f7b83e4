#include "FrmComlinStampa.h"

#include "AiutoHtml.h"
#include "BoxSistema.h"
#include "CostruttoreFinestra.h"
#include "ErroreVb.h"
#include "EtichettaACapo.h"
#include "FrmVStampa.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "OpzioniSalvate.h"
#include "SceltaStampa.h"
#include "StampaLista.h"
#include "frmStampaInCorso.h"

#include <QCloseEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

const QString kAcapo = QStringLiteral("\r\n");
FrmComlinStampa *gStampaLista = nullptr;

QFont FontIniziale()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    return font;
}

} // namespace

FrmComlinStampa *FrmComlinStampaIstanza()
{
    if (!gStampaLista)
        gStampaLista = new FrmComlinStampa;
    return gStampaLista;
}

FrmComlinStampa::FrmComlinStampa()
{
    setObjectName(QStringLiteral("FrmComlinStampa"));
    setWindowTitle(QStringLiteral("Stampa dati della lista"));
    auto *principale = new QVBoxLayout(this);
    CostruttoreFinestra c([this](const QString &array, int indice, QWidget *opzione) {
        auto *o = static_cast<QRadioButton *>(opzione);
        (array == u"OptOrientamento" ? OptOrientamento : OptTipsta)[indice] = o;
    });
    auto *gruppi = new QHBoxLayout;
    fraOrientamento = c.Opzioni(QStringLiteral("fraOrientamento"), QStringLiteral("Orientamento"),
                                QStringLiteral("OptOrientamento"),
                                {QStringLiteral("Orizzontale"), QStringLiteral("Verticale")}, this);
    FraTipSta = c.Opzioni(QStringLiteral("FraTipSta"), QStringLiteral("Stampa "), QStringLiteral("OptTipsta"),
                          {QStringLiteral("Solo le colonne visibili"), QStringLiteral("Tutte le colonne ")}, this);
    gruppi->addWidget(fraOrientamento);
    gruppi->addWidget(FraTipSta);
    principale->addLayout(gruppi);

    CmdStampa = c.Pulsante(QStringLiteral("CmdStampa"), QStringLiteral("&STAMPA"), this, [this] { CmdStampa_Click(); });
    CmdSceFont = c.Pulsante(QStringLiteral("CmdSceFont"), QStringLiteral("Scegli Font"), this, [this] { CmdSceFont_Click(); });
    comSceStam = c.Pulsante(QStringLiteral("comSceStam"), QStringLiteral("Seleziona Stampante"), this,
                            [this] { comSceStam_Click(); });
    ComUsaDef = c.Pulsante(QStringLiteral("ComUsaDef"), QStringLiteral("Stampante predefinita"), this,
                           [this] { ComUsaDef_Click(); });
    CmdEsci = c.Pulsante(QStringLiteral("CmdEsci"), QStringLiteral("&ESCI"), this, [this] { CmdEsci_Click(); });
    auto *pulsanti = new QGridLayout;
    pulsanti->addWidget(CmdStampa, 0, 0);
    pulsanti->addWidget(CmdSceFont, 0, 1);
    pulsanti->addWidget(comSceStam, 1, 0);
    pulsanti->addWidget(ComUsaDef, 1, 1);
    pulsanti->addWidget(CmdEsci, 2, 1);
    principale->addLayout(pulsanti);
    // A file's path or a printer's name longer than the window is wide goes
    // on more lines too.
    labStaAttuale = new EtichettaACapo(QStringLiteral("Stampante attuale:"), this);
    labStaAttuale->setObjectName(QStringLiteral("labStaAttuale"));
    principale->addWidget(labStaAttuale);

    ImpostaKeyPreview(this, true);
    Form_Load();
}

void FrmComlinStampa::Form_Load()
{
    OptOrientamento[1]->setChecked(true);
    OptTipsta[1]->setChecked(true);
    fraOrientamento->setEnabled(true);
    FraTipSta->setEnabled(true);
    // The print-options dialog is there once a dialog has registered.
    comSceStam->setEnabled(static_cast<bool>(gfFrmSceltaStam));
    ogComlin = nullptr;
    m_stampaConsegnata = nullptr;
    mgOpzSta.reset();
    mgFontStampa = FontIniziale();
    VisStaAttuale();
}

FrmComlinStampa::~FrmComlinStampa() = default;

OpzioniStampa &FrmComlinStampa::OpzStampa()
{
    if (!mgOpzSta)
        mgOpzSta = std::make_unique<OpzioniStampa>();
    return *mgOpzSta;
}

void FrmComlinStampa::setOgComlin(StampaLista *stampa)
{
    ogComlin = stampa;
    // The first print object names the print: its saved options apply.
    if (stampa && OpzStampa().osSezione().isEmpty() && !stampa->osSezione.isEmpty()) {
        OpzStampa().ImpostaSezione(stampa->osSezione);
        LeggiOpzioniSalvate(OpzStampa());
        VisStaAttuale();
    }
}

QObject *FrmComlinStampa::OggettoComlin() const
{
    return ogComlin.data();
}

void FrmComlinStampa::setOggettoComlin(QObject *stampa)
{
    setOgComlin(qobject_cast<StampaLista *>(stampa));
}

void FrmComlinStampa::VisStaAttuale()
{
    labStaAttuale->setText(OpzStampa().DescrStampa(Printer()));
    // A description on more lines makes the window taller, not cut.
    layout()->activate();
    const int serve = layout()->totalHeightForWidth(width());
    if (serve > height())
        resize(width(), serve);
}

void FrmComlinStampa::CmdStampa_Click()
{
    if (giStampaAttiva == 1) {
        BoxSistema::Mostra(QStringLiteral("Si può lanciare solo una stampa alla volta"));
        return;
    }
    // Pressed again, the window prints again the list it printed last, as
    // long as that list is open; without one it says so.
    if (!ogComlin)
        ogComlin = m_stampaConsegnata;
    if (!ogComlin) {
        BoxSistema::Mostra(QStringLiteral("Nessuna lista da stampare: premere \"Stampa\" nella finestra della lista"));
        return;
    }
    LavoroStampa *lavoro = ogComlin->ogSta();
    lavoro->ofrmVStampa = FrmVStampaIstanza();
    lavoro->ofrmStampaInCorso = frmStampaInCorsoIstanza();
    lavoro->ogPrtStam = Printer();
    lavoro->ogOpzSta = &OpzStampa();

    int orientamento = -1;
    if (OptOrientamento[0]->isChecked())
        orientamento = 2;
    else if (OptOrientamento[1]->isChecked())
        orientamento = 1;
    QString colonne;
    if (OptTipsta[0]->isChecked())
        colonne = QStringLiteral("V");
    else if (OptTipsta[1]->isChecked())
        colonne = QStringLiteral("T");
    if (orientamento == -1 && fraOrientamento->isEnabled()) {
        BoxSistema::Mostra(QStringLiteral("Scegliere un' orientamento"));
        OptOrientamento[0]->setFocus();
        return;
    }
    if (colonne.isEmpty() && FraTipSta->isEnabled()) {
        BoxSistema::Mostra(QStringLiteral("Scegliere un tipo di stampa"));
        OptTipsta[0]->setFocus();
        return;
    }
    OpzioniStampa &opzioni = OpzStampa();
    if (opzioni.oiStaVid == OpzioniStampa::SuStampante && !ApplicaStampanteOpz(opzioni, false)) {
        msgComUsuale(QStringLiteral("Impossibile impostare la stampante predefinita") + kAcapo
                     + QStringLiteral("per stampare su ") + opzioni.osNomeStampante
                     + QStringLiteral(" uscire dal programma e rientrare") + kAcapo
                     + QStringLiteral("Oppure scegliere un'altra stampante"));
        return;
    }

    struct StampaCorrente
    {
        explicit StampaCorrente(LavoroStampa *lavoro) { goStampaCorrente = lavoro; }
        ~StampaCorrente() { goStampaCorrente = nullptr; }
    };
    {
        const StampaCorrente corrente(lavoro);
        const QScopedValueRollback inStampa(m_inStampa, true);
        try {
            ogComlin->AvviaStampa(mgFontStampa, orientamento, colonne);
            if (!lavoro->osAvvisi.isEmpty())
                msgComUsuale(lavoro->osAvvisi.join(kAcapo));
        } catch (const ErroreVb &errore) {
            MsgErrfrm(errore);
        }
    }
    m_stampaConsegnata = ogComlin;
    ogComlin = nullptr;
}

void FrmComlinStampa::CmdSceFont_Click()
{
    bool scelto = false;
    const QFont font = QFontDialog::getFont(&scelto, FontIniziale(), this,
                                            QStringLiteral("Scegliere il font per la stampa"));
    if (scelto)
        mgFontStampa = font;
}

void FrmComlinStampa::comSceStam_Click()
{
    SceltaStampa *dialogo = gfFrmSceltaStam ? gfFrmSceltaStam() : nullptr;
    if (!dialogo)
        return;
    OpzStampa().setObStaSuEsclusa(OpzioniStampa::SuFissa, true);
    dialogo->setOgOpzSta(&OpzStampa());
    if (dialogo->VisDecodOk())
        dialogo->MostraModale();
    VisStaAttuale();
}

void FrmComlinStampa::ComUsaDef_Click()
{
    QString porta;
    if (!PredefinitaDisponibile(true, QStringLiteral("NomeStampante"), OpzStampa().osSezione(), porta))
        return;
    OpzStampa().osNomeStampante.clear();
    OpzStampa().osNomePorta = porta;
    // A tray or paper numbers its printer's own (256 and up): on another
    // printer the same number is another tray or paper.
    OpzStampa().setOvOpzione(QStringLiteral("NumCassetto"), OpzioniStampa::TipoVariant, qint16(0));
    OpzStampa().setOvOpzione(QStringLiteral("NumTipoCarta"), OpzioniStampa::TipoVariant, qint16(0));
    VisStaAttuale();
}

void FrmComlinStampa::CmdEsci_Click()
{
    close();
}

void FrmComlinStampa::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode != Tasto::F1)
        return;
    int tasto = Qt::Key_F1;
    if (HHTastoF1(tasto, ModificatoriQt(Shift), this, true))
        KeyCode = 0;
}

void FrmComlinStampa::closeEvent(QCloseEvent *evento)
{
    // The load would release the options the running print is reading.
    if (m_inStampa) {
        BoxSistema::Mostra(QStringLiteral("Non si puo' uscire: la stampa è ancora in corso.\r\n"
                                          "Attenderne la fine o interromperla."));
        evento->ignore();
        return;
    }
    evento->accept();
    Form_Load();
    FineProgramma(0);
}
