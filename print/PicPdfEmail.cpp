/*
 * Builds the panel of PDF and e-mail parameters that lies over the print-choice dialog. It holds
 * the common fields (PDF tools, PDF path, three recipient slots, temporary address, log file) and
 * three send configurations, one shown at a time in a stack. Widgets are found by object name, and
 * configuration c offsets its field and save-box numbers by 100*(c-1) and its send-type buttons by
 * 5*(c-1). MostraIniPE loads parameters into the widgets, AggIniPE writes them back, and
 * SalvaCancIniPE builds the save mask used by Salva and Cancella. miEmailToCor and miEmailTipoCor
 * index the two stacks and must stay 1 to 3.
 */
#include "PicPdfEmail.h"

#include "ColoriVb.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "Globali.h"
#include "LeggiParEmail.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "OpzioniStampa.h"
#include "ParametriEmail.h"
#include "PosaFinestre.h"
#include "Testo.h"
#include "Toolkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The yes value of every S/N parameter, and the send type written for Sendmail.
const QString kSi = QStringLiteral("S");

// The parameter of a configuration's field.
QString NomeCampo(int campo)
{
    // The field number is both the parameter's key and the tail of its widget names (txt(1000 + b
    // + campo), save box b + campo). In the multiple layout the configuration number is appended,
    // as in "EmailInd2". Numbers not listed give an empty name.
    switch (campo) {
    case 6: return QStringLiteral("EmailTipoInvio");
    case 8: return QStringLiteral("EmailInd");
    case 9: return QStringLiteral("EmailCentro");
    case 10: return QStringLiteral("EmailSMTPtipo");
    case 11: return QStringLiteral("EmailServerSMTP");
    case 12: return QStringLiteral("EmailReplay");
    case 14: return QStringLiteral("EmailLogin");
    case 15: return QStringLiteral("EmailPwd");
    case 17: return QStringLiteral("EmailNumTesto");
    case 18: return QStringLiteral("EmailPersOggetto");
    case 19: return QStringLiteral("EmailNumPorta");
    case 20: return QStringLiteral("EmailUsaSSL");
    case 21: return QStringLiteral("EmailDirStunnel");
    default: return {};
    }
}

// The text fields of a configuration with their captions and design
// widths, in panel order.
struct CampoTesto
{
    int campo;
    const char *etichetta;
    // The design width handed to AlmenoLarga for the field.
    int twips;
};
// Paired two to a row by CreaConfigurazione, in this order. These are also the fields
// StringiConfigurazioni narrows.
constexpr CampoTesto kCampiTesto[] = {
    {8, "Indirizzo email di chi invia", 3600}, {9, "Descriz. email di invio(centro)", 2400},
    {10, "Tipo server (Solo per CDO)", 1600},  {11, "Server SMTP", 2400},
    {19, "Numero porta SMTP", 1000},           {12, "Indirizzo di replay", 2400},
    {14, "Login Email", 2400},                 {15, "Pwd Email", 2400},
    {17, "Numero testo da usare", 1000},       {18, "Descriz. per l'oggetto email", 2400},
    {21, "Directory stunnel", 2400},
};
// The design width of the common fields (files and addresses).
constexpr int kLarghezzaComuni = 3600;
// The position is the radio button's index within a configuration. Configuration 1 shows only the
// first four, so "Non usato" exists only for 2 and 3.
constexpr const char *kTipiInvio[] = {"Sendmail", "CDO", "Outlook", "See", "Non usato"};

bool Si(const QString &valore)
{
    return UgualeTesto(valore.trimmed(), kSi);
}

QString SN(const QCheckBox *c)
{
    return c->isChecked() ? kSi : QStringLiteral("N");
}

// A slot or configuration number: 1 to 3; above 3 counts 1.
int Numero123(const QString &valore, int minimo)
{
    // For example, "5" gives 1. "0" gives 1 with minimo 1 but 0 with minimo 0, which is how
    // EmailTipoNum signals the single layout.
    const long long n = goUtil.Valore(QVariant(valore)).intero();
    if (n > 3)
        return 1;
    return int(std::max<long long>(minimo, n));
}

// A number field: a whole number, empty for 0.
QString TestoNumero(const QString &valore)
{
    const long long n = goUtil.Valore(QVariant(valore)).intero();
    // A stored 0 shows as an empty field; "25" shows as "25".
    return n == 0 ? QString() : QString::number(n);
}

} // namespace

PicPdfEmail::PicPdfEmail(FrmSceltaStam &dialogo)
    : m_dialogo(dialogo), m_costruttore([&dialogo](const QString &array, int, QWidget *controllo) {
          // Every field built in the "txt" array is linked to the dialog through CollegaTxt.
          if (array == u"txt")
              dialogo.CollegaTxt(static_cast<QLineEdit *>(controllo));
      })
{
    setObjectName(QStringLiteral("PicPdfEmail"));
    setFrameShape(QFrame::StyledPanel);
    auto *principale = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Parametri per stampe pdf ed email"), this);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    principale->addWidget(titolo);
    principale->addLayout(CreaComuni());

    // The three configurations, one in view.
    auto *configurazioni = new QWidget(this);
    auto *pila = new QStackedLayout(configurazioni);
    for (int c = 1; c <= 3; ++c)
        pila->addWidget(CreaConfigurazione(c, configurazioni));
    principale->addWidget(configurazioni);

    auto *dove = new QGroupBox(this);
    auto *rigaDove = new QHBoxLayout(dove);
    OptPEDove[0] = new QRadioButton(QStringLiteral("Parametri di questo terminale"), dove);
    OptPEDove[1] = new QRadioButton(QStringLiteral("Parametri comuni a tutti i terminali"), dove);
    for (int i = 0; i < 2; ++i) {
        OptPEDove[i]->setObjectName(QStringLiteral("OptPEDove_%1").arg(i));
        rigaDove->addWidget(OptPEDove[i]);
    }
    OptPEDove[0]->setChecked(true);
    principale->addWidget(dove);
    principale->addLayout(CreaPulsanti());

    // Shows the slot and configuration the members start with. The configuration combo stays
    // disabled until MostraIniPE finds the multiple layout.
    MostraEmailToCor(true);
    MostraEmailTipoCor(true);
    CboEmailTipoNum->setEnabled(false);
    dialogo.PosaPannello(this);
    // This measures the dialog, so it runs after the panel has been placed on it.
    StringiConfigurazioni();
}

void PicPdfEmail::StringiConfigurazioni()
{
    // The fields two by two are what makes the dialog wide: each column of
    // fields gives up half of what the screen lacks, and a longer text
    // scrolls in its field. On a wider screen they keep their design width.
    const int manca = OltreLoSchermo(&m_dialogo);
    if (manca <= 0)
        return;
    // All three configurations are narrowed, including hidden ones, so switching configuration
    // does not widen the dialog again.
    for (int b : {0, 100, 200})
        for (const CampoTesto &campo : kCampiTesto) {
            QLineEdit *casella = txt(1000 + b + campo.campo);
            // For example, manca 301 takes (301 + 1) / 2 = 151 from each field, never going below
            // its minimum size hint.
            casella->setMinimumWidth(
                std::max(casella->minimumWidth() - (manca + 1) / 2, casella->minimumSizeHint().width()));
        }
    // Sizes are recomputed once, after every field is narrowed.
    MisureDaCapo(&m_dialogo);
}

QCheckBox *PicPdfEmail::Salva(int campo, QWidget *genitore)
{
    // The name is how SalvaCancIniPE and PESelDeselSalOpz find the box again.
    QCheckBox *c = m_costruttore.Spunta(QStringLiteral("ChePdfEmailSalva_%1").arg(campo), {}, genitore);
    c->setToolTip(QStringLiteral("Salvare"));
    return c;
}

QCheckBox *PicPdfEmail::Valore(int campo, const char *titolo, QWidget *genitore)
{
    return m_costruttore.Spunta(QStringLiteral("ChePdfEmailVal_%1").arg(campo), QString::fromUtf8(titolo), genitore);
}

QPushButton *PicPdfEmail::Cerca(int indice, QWidget *genitore)
{
    // The name lets CreaComuni place the button in the tab order. The index is the txt number the
    // button fills.
    return m_costruttore.Pulsante(QStringLiteral("ComCerca_%1").arg(indice), QStringLiteral("Cerca"), genitore,
                                  [this, indice] { ComCerca_Click(indice); });
}

// A check box with its save box after it, side by side.
RigaModulo PicPdfEmail::ValoriConSalva(std::initializer_list<std::pair<int, const char *>> valori, QWidget *genitore)
{
    RigaModulo celle;
    for (const auto &[campo, titolo] : valori)
        celle << Disegno::Di(Valore(campo, titolo, genitore)) << Disegno::Di(Salva(campo, genitore));
    return celle;
}

QLayout *PicPdfEmail::CreaComuni()
{
    using namespace Disegno;
    auto *comuni = new QWidget(this);
    auto *destinatari = new QWidget(comuni);
    // As tall as the one line it shows: room a taller dialog leaves goes
    // elsewhere, not into the field.
    destinatari->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *pilaDestinatari = new QStackedLayout(destinatari);
    // Slots 1 to 3 share one place. MostraEmailToCor shows the one miEmailToCor names.
    for (int indice : {1005, 1505, 1515})
        pilaDestinatari->addWidget(m_costruttore.Casella(indice, destinatari));
    CboEmailToNum = m_costruttore.Combo(QStringLiteral("CboEmailToNum"), comuni);
    CboEmailToNum->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // QComboBox::activated fires only on the user's choice, so the setCurrentIndex calls in
    // MostraEmailToCor do not loop back here.
    connect(CboEmailToNum, &QComboBox::activated, this, [this] { CboEmailToNum_Click(); });
    CboEmailTipoNum = m_costruttore.Combo(QStringLiteral("CboEmailTipoNum"), comuni);
    CboEmailTipoNum->addItems({QStringLiteral("Scelta 1"), QStringLiteral("Scelta 2"), QStringLiteral("Scelta 3")});
    connect(CboEmailTipoNum, &QComboBox::activated, this, [this] { CboEmailTipoNum_Click(); });
    ComHlp1520 = m_costruttore.Pulsante(QStringLiteral("ComHlp_1520"), QStringLiteral("..."), comuni,
                                        [this] { m_dialogo.ComHlp_Click(1520); });
    // The customer's name, once looked up.
    Lab1520 = m_costruttore.Didascalia({}, comuni, QStringLiteral("Lab_1520"));
    auto *fila = new QHBoxLayout;
    fila->addWidget(CboEmailToNum);
    fila->addWidget(destinatari, 1);
    const auto testo = [](const char *t) { return Didascalia(QString::fromUtf8(t)); };
    QGridLayout *g = m_costruttore.Modulo(
        comuni,
        {{Salta(3), Didascalia(QStringLiteral("Salvare"))},
         {Di(m_costruttore.Fila(comuni, ValoriConSalva({{1, "Usa PdfCreator"}, {2, "Usa Pdf995"},
                                                        {4, "Apertura automatica file pdf dopo la stampa"}},
                                                       comuni)),
             4)},
         {testo("Percorso file per pdf"), Campo(1003), Di(Cerca(1003, comuni)), Di(Salva(3, comuni))},
         {testo("Indir. Email a cui si invia"), Di(fila), Salta(), Di(Salva(5, comuni))},
         {testo("Indir. temporaneo"), Campo(1520), Di(ComHlp1520)},
         {Salta(), Di(Lab1520, 2)},
         {testo("File di log email"), Campo(1007), Di(Cerca(1007, comuni)), Di(Salva(7, comuni))},
         {Di(m_costruttore.Fila(comuni, ValoriConSalva({{13, "Richiedere notifica email ricevuta "},
                                                        {16, "Abilitare opzione richiesta invio email"}},
                                                       comuni)),
             4)},
         {testo("Configurazione di invio email Attiva"), Di(CboEmailTipoNum), Salta(), Di(Salva(22, comuni))}});
    g->setColumnStretch(1, 1);
    for (int indice : {1003, 1005, 1505, 1515, 1520, 1007})
        CostruttoreFinestra::AlmenoLarga(txt(indice), kLarghezzaComuni);
    // The fields are made with their rows, after the boxes and buttons
    // beside them: Tab goes through the rows as they are shown.
    const auto cerca = [comuni](int indice) {
        return comuni->findChild<QWidget *>(QStringLiteral("ComCerca_%1").arg(indice));
    };
    CostruttoreFinestra::OrdineTab(
        {ChePdfEmailVal(1), ChePdfEmailSalva(1), ChePdfEmailVal(2), ChePdfEmailSalva(2), ChePdfEmailVal(4),
         ChePdfEmailSalva(4), txt(1003), cerca(1003), ChePdfEmailSalva(3), CboEmailToNum, txt(1005), txt(1505),
         txt(1515), ChePdfEmailSalva(5), txt(1520), ComHlp1520, txt(1007), cerca(1007), ChePdfEmailSalva(7),
         ChePdfEmailVal(13), ChePdfEmailSalva(13), ChePdfEmailVal(16), ChePdfEmailSalva(16), CboEmailTipoNum,
         ChePdfEmailSalva(22)});
    auto *riquadro = new QVBoxLayout;
    riquadro->addWidget(comuni);
    return riquadro;
}

QWidget *PicPdfEmail::CreaConfigurazione(int c, QWidget *genitore)
{
    using namespace Disegno;
    const int b = 100 * (c - 1);
    auto *pic = new QWidget(genitore);
    pic->setObjectName(QStringLiteral("PicEmailAttiva_%1").arg(c - 1));
    auto *tipo = new QGroupBox(QStringLiteral("Tipo Invio"), pic);
    auto *opzioni = new QHBoxLayout(tipo);
    // The loop bound leaves out "Non usato" in configuration 1.
    for (int t = 0; t < (c == 1 ? 4 : 5); ++t) {
        auto *o = new QRadioButton(QString::fromUtf8(kTipiInvio[t]), tipo);
        // Configuration 2 gets names 5 to 9 and configuration 3 gets 10 to 14, matching the
        // 5*(c-1) offset used when reading and writing.
        o->setObjectName(QStringLiteral("OptPETipoInvio_%1").arg(5 * (c - 1) + t));
        opzioni->addWidget(o);
    }
    opzioni->addStretch(1);
    // The fields two by two: caption, field (the stunnel folder with its
    // button), its save box.
    QList<RigaModulo> righe{{Di(tipo, 5), Di(Salva(b + 6, pic))}};
    for (std::size_t i = 0; i < std::size(kCampiTesto); ++i) {
        const CampoTesto &campo = kCampiTesto[i];
        if (i % 2 == 0)
            righe.append(RigaModulo());
        QLineEdit *casella = m_costruttore.Casella(1000 + b + campo.campo, pic);
        CostruttoreFinestra::AlmenoLarga(casella, campo.twips);
        righe.last() << Didascalia(QString::fromUtf8(campo.etichetta))
                     << (campo.campo == 21 ? Di(m_costruttore.Fila(pic, {Di(casella), Di(Cerca(1021 + b, pic))}))
                                           : Di(casella))
                     << Di(Salva(b + campo.campo, pic));
    }
    righe.last() << Di(Valore(b + 20, "Usa SSL per l'invio dell'email", pic), 2) << Di(Salva(b + 20, pic));
    QGridLayout *g = m_costruttore.Modulo(pic, righe);
    g->setColumnStretch(1, 1);
    // Columns 1 and 4 are the two field columns of caption, field, save, caption, field, save.
    g->setColumnStretch(4, 1);
    // Field 15 of the configuration is the e-mail password.
    txt(1015 + b)->setEchoMode(QLineEdit::Password);
    return pic;
}

QLayout *PicPdfEmail::CreaPulsanti()
{
    struct Pulsante
    {
        // A reference to the member pointer, so the loop below stores each button created into its
        // member.
        QPushButton *&pulsante;
        const char *nome;
        const char *testo;
        std::function<void()> azione;
    };
    // All buttons but the two selection ones run through Esegui, so an ErroreVb raised by their
    // work is shown instead of leaving the slot.
    const Pulsante pulsanti[] = {
        {ComPEOk, "ComPEOk", "&Ok", [this] { Esegui([this] { ComPEOk_Click(); }); }},
        {ComPEAnnulla, "ComPEAnnulla", "&Annulla", [this] { Esegui([this] { ComPEAnnulla_Click(); }); }},
        {ComPESalva, "ComPESalva", "&Salva su file Ini", [this] { Esegui([this] { ComPESalva_Click(); }); }},
        {ComPECanc, "ComPECanc", "&Cancella su file Ini", [this] { Esegui([this] { ComPECanc_Click(); }); }},
        {ComPERileggi, "ComPERileggi", "&Rileggi da file Ini", [this] { Esegui([this] { ComPERileggi_Click(); }); }},
        {ComPeDatiCor, "ComPeDatiCor", "Ri&leggi dati correnti", [this] { Esegui([this] { ComPeDatiCor_Click(); }); }},
        {ComPESel, "ComPESel", "S&eleziona tutto", [this] { PESelDeselSalOpz(true); }},
        {ComPEDesel, "ComPEDesel", "&Deseleziona tutto", [this] { PESelDeselSalOpz(false); }},
    };
    auto *griglia = new QGridLayout;
    int i = 0;
    for (const Pulsante &p : pulsanti) {
        p.pulsante = m_costruttore.Pulsante(QLatin1String(p.nome), QString::fromUtf8(p.testo), this, p.azione);
        // Four buttons to a row: the eight make two rows.
        griglia->addWidget(p.pulsante, i / 4, i % 4);
        ++i;
    }
    return griglia;
}

QLineEdit *PicPdfEmail::txt(int indice) const
{
    // findChild gives null when no widget has the name. Only ComCerca_Click checks for it.
    return findChild<QLineEdit *>(QStringLiteral("txt_%1").arg(indice));
}

QCheckBox *PicPdfEmail::ChePdfEmailVal(int indice) const
{
    return findChild<QCheckBox *>(QStringLiteral("ChePdfEmailVal_%1").arg(indice));
}

QCheckBox *PicPdfEmail::ChePdfEmailSalva(int indice) const
{
    return findChild<QCheckBox *>(QStringLiteral("ChePdfEmailSalva_%1").arg(indice));
}

QRadioButton *PicPdfEmail::OptPETipoInvio(int indice) const
{
    return findChild<QRadioButton *>(QStringLiteral("OptPETipoInvio_%1").arg(indice));
}

QWidget *PicPdfEmail::PicEmailAttiva(int indice) const
{
    return findChild<QWidget *>(QStringLiteral("PicEmailAttiva_%1").arg(indice));
}

QString PicPdfEmail::Suffisso(int configurazione) const
{
    // In the single layout the keys carry no number, so configuration 1 reads and writes
    // "EmailInd" rather than "EmailInd1".
    return mbEmailMultiConf ? QString::number(configurazione) : QString();
}

void PicPdfEmail::Esegui(const std::function<void()> &lavoro)
{
    try {
        lavoro();
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
    }
}

void PicPdfEmail::MostraIniPE()
{
    ChePdfEmailVal(1)->setChecked(Si(LeggiParEmail(QStringLiteral("UsaPdfCreator"))));
    ChePdfEmailVal(2)->setChecked(Si(LeggiParEmail(QStringLiteral("UsaPdf995"))));
    ChePdfEmailVal(4)->setChecked(Si(LeggiParEmail(QStringLiteral("CreatorAutosaveStart"))));
    txt(1003)->setText(LeggiParEmail(QStringLiteral("PdfNomeFile")));
    txt(1005)->setText(LeggiParEmail(QStringLiteral("EmailTo1")));
    txt(1505)->setText(LeggiParEmail(QStringLiteral("EmailTo2")));
    txt(1515)->setText(LeggiParEmail(QStringLiteral("EmailTo3")));
    // EmailToNum 0, negative or above 3 falls back to slot 1, keeping the slot index within the
    // three fields.
    miEmailToCor = Numero123(LeggiParEmail(QStringLiteral("EmailToNum")), 1);
    MostraEmailToCor(true);
    // EmailTipoNum 0 means the single layout, shown as configuration 1 with the combo disabled.
    miEmailTipoCor = Numero123(LeggiParEmail(QStringLiteral("EmailTipoNum")), 0);
    mbEmailMultiConf = miEmailTipoCor != 0;
    if (!mbEmailMultiConf)
        miEmailTipoCor = 1;
    MostraEmailTipoCor(true);
    CboEmailTipoNum->setEnabled(mbEmailMultiConf);

    // In the single layout only configuration 1 is loaded; 2 and 3 keep what they held before.
    for (int c = 1; c <= (mbEmailMultiConf ? 3 : 1); ++c) {
        const QString suffisso = Suffisso(c);
        const int b = 100 * (c - 1);
        const QString tipo = LeggiParEmail(NomeCampo(6) + suffisso).trimmed();
        // "C", "O" and "E" select CDO, Outlook and See. An empty type selects "Non usato" for
        // configurations 2 and 3, and anything else selects Sendmail.
        int t = 0;
        if (UgualeTesto(tipo, QStringLiteral("C")))
            t = 1;
        else if (UgualeTesto(tipo, QStringLiteral("O")))
            t = 2;
        else if (UgualeTesto(tipo, QStringLiteral("E")))
            t = 3;
        else if (tipo.isEmpty() && c > 1)
            t = 4;
        OptPETipoInvio(5 * (c - 1) + t)->setChecked(true);
        for (int campo : {9, 10, 11, 14, 15, 18, 21})
            txt(1000 + b + campo)->setText(LeggiParEmail(NomeCampo(campo) + suffisso));
        // The sender and the reply address bare, without the sender's name.
        for (int campo : {8, 12})
            txt(1000 + b + campo)->setText(LeggiVarMenu(NomeCampo(campo) + suffisso));
        for (int campo : {17, 19})
            txt(1000 + b + campo)->setText(TestoNumero(LeggiParEmail(NomeCampo(campo) + suffisso)));
        ChePdfEmailVal(b + 20)->setChecked(Si(LeggiParEmail(NomeCampo(20) + suffisso)));
    }
    txt(1007)->setText(LeggiParEmail(QStringLiteral("EmailFileLog")));
    ChePdfEmailVal(13)->setChecked(ValoreVero(LeggiParEmail(QStringLiteral("EmailFlagNotifica"))));
    ChePdfEmailVal(16)->setChecked(Si(LeggiParEmail(QStringLiteral("StampeEmail"))));
    // All three configurations' number fields get the normal background back, whichever were
    // loaded.
    for (int b : {0, 100, 200})
        for (int campo : {17, 19})
            ColoriVb::impostaSfondo(txt(1000 + b + campo), glColoreNormale);
    // Without print options in the dialog the temporary address shows empty.
    txt(1520)->setText(m_dialogo.ogOpzSta
                           ? m_dialogo.ogOpzSta->ovOpzione(QStringLiteral("EmailToTemp"), OpzioniStampa::TipoTesto).toString()
                           : QString());
}

void PicPdfEmail::AggIniPE()
{
    ScriviVarMenu(QStringLiteral("UsaPdfCreator"), SN(ChePdfEmailVal(1)));
    ScriviVarMenu(QStringLiteral("UsaPdf995"), SN(ChePdfEmailVal(2)));
    ScriviVarMenu(QStringLiteral("CreatorAutosaveStart"), SN(ChePdfEmailVal(4)));
    ScriviVarMenu(QStringLiteral("PdfNomeFile"), txt(1003)->text());
    const std::array<int, 3> slot{1005, 1505, 1515};
    for (int s = 0; s < 3; ++s)
        ScriviVarMenu(QStringLiteral("EmailTo%1").arg(s + 1), txt(slot[s])->text());
    ScriviVarMenu(QStringLiteral("EmailToNum"), miEmailToCor);
    // EmailTo takes the text of the slot in view, so miEmailToCor must be 1 to 3 here.
    ScriviVarMenu(QStringLiteral("EmailTo"), txt(slot[miEmailToCor - 1])->text());

    for (int c = 1; c <= (mbEmailMultiConf ? 3 : 1); ++c) {
        const QString suffisso = Suffisso(c);
        const int b = 100 * (c - 1);
        // Sendmail is written as "S". "Non usato" writes an empty type, which MostraIniPE reads
        // back as "Non usato" only for configurations 2 and 3.
        QString tipo = kSi;
        if (OptPETipoInvio(5 * (c - 1) + 1)->isChecked())
            tipo = QStringLiteral("C");
        else if (OptPETipoInvio(5 * (c - 1) + 2)->isChecked())
            tipo = QStringLiteral("O");
        else if (OptPETipoInvio(5 * (c - 1) + 3)->isChecked())
            tipo = QStringLiteral("E");
        else if (c > 1 && OptPETipoInvio(5 * (c - 1) + 4)->isChecked())
            tipo.clear();
        ScriviVarMenu(NomeCampo(6) + suffisso, tipo);
        for (int campo : {8, 9, 10, 11, 12, 14, 15})
            ScriviVarMenu(NomeCampo(campo) + suffisso, txt(1000 + b + campo)->text());
        for (int campo : {17, 19})
            ScriviVarMenu(NomeCampo(campo) + suffisso, goUtil.Valore(txt(1000 + b + campo)).intero());
        ScriviVarMenu(NomeCampo(18) + suffisso, txt(1000 + b + 18)->text());
        // SSL is written as "S", or as an empty value when off.
        ScriviVarMenu(NomeCampo(20) + suffisso, ChePdfEmailVal(b + 20)->isChecked() ? kSi : QString());
        ScriviVarMenu(NomeCampo(21) + suffisso, txt(1000 + b + 21)->text());
    }
    ScriviVarMenu(QStringLiteral("EmailFileLog"), txt(1007)->text());
    ScriviVarMenu(QStringLiteral("EmailFlagNotifica"), ChePdfEmailVal(13)->isChecked());
    ScriviVarMenu(QStringLiteral("StampeEmail"), SN(ChePdfEmailVal(16)));
    if (m_dialogo.ogOpzSta)
        m_dialogo.ogOpzSta->setOvOpzione(QStringLiteral("EmailToTemp"), OpzioniStampa::TipoVariant, txt(1520)->text());
    ScriviVarMenu(QStringLiteral("EmailTipoNum"), miEmailTipoCor);
}

bool PicPdfEmail::IndInVet(int campo)
{
    // The dialog's miCampiConf lists the fields that each configuration has its own copy of.
    return std::find(FrmSceltaStam::miCampiConf.begin(), FrmSceltaStam::miCampiConf.end(), campo)
           != FrmSceltaStam::miCampiConf.end();
}

QString PicPdfEmail::SalvaCancIniPE() const
{
    // The mask starts with "g" (common to all terminals) or "p" (this terminal), then 22
    // characters for each of the three configurations, 67 in all. Each character is S or N from
    // the save box. For configurations 2 and 3, X marks fields that are not per configuration.
    QString maschera = OptPEDove[1]->isChecked() ? QStringLiteral("g") : QStringLiteral("p");
    for (int c = 1; c <= 3; ++c) {
        for (int campo = 1; campo <= 22; ++campo) {
            // Field 22 never counts as repeated, so configurations 2 and 3 always give X there.
            const bool ripetuto = campo <= 21 ? IndInVet(campo) : false;
            if (c > 1 && !ripetuto)
                maschera += u'X';
            else
                maschera += ChePdfEmailSalva(100 * (c - 1) + campo)->isChecked() ? u'S' : u'N';
        }
    }
    return maschera;
}

bool PicPdfEmail::CtrlTxtValidi()
{
    const auto messaggio = [](const QString &testo) {
        msgComUsuale(testo);
        return false;
    };
    // Only the panel's own fields: one of the dialog beneath (a page box)
    // is covered by the panel, which neither writes it nor lets it be mended.
    QString nome;
    // Only a field of the txt array takes the focus; the message is shown for any kind.
    if (QWidget *errato = goUtil.CampoInErrore(this, &nome)) {
        // A field of a configuration out of view is brought into it: the
        // operator must see what to mend, and the focus cannot reach it.
        for (int c = 1; c <= 3; ++c)
            if (PicEmailAttiva(c - 1)->isAncestorOf(errato))
                MostraConfigurazione(c);
        msgComUsuale(QStringLiteral("ci sono dei dati non validi"));
        if (nome == u"txt")
            errato->setFocus();
        return false;
    }
    // Only the configurations that are written: those of the single layout
    // beyond the first are out of reach and may hold an earlier layout's.
    for (int c = 1; c <= (mbEmailMultiConf ? 3 : 1); ++c) {
        const int b = 100 * (c - 1);
        if (!ChePdfEmailVal(b + 20)->isChecked())
            continue;
        QString errore;
        const QString cartella = txt(1021 + b)->text();
        if (!OptPETipoInvio(5 * (c - 1) + 3)->isChecked())
            errore = QStringLiteral("L'uso di SSL è possibile solo usando tipo invio 'See'");
        else if (goUtil.EVuoto(cartella))
            errore = QStringLiteral("Con l'uso di SSL è obbligatorio inserire la directory stunnel");
        else if (!QFileInfo(cartella).isDir())
            errore = QStringLiteral("La directory stunnel è inesistente");
        if (!errore.isEmpty()) {
            MostraConfigurazione(c);
            return messaggio(errore);
        }
    }
    return true;
}

void PicPdfEmail::MostraConfigurazione(int configurazione)
{
    // The same configuration needs no switch. Any other is shown and the combo follows it.
    if (configurazione == miEmailTipoCor)
        return;
    miEmailTipoCor = configurazione;
    MostraEmailTipoCor(true);
}

void PicPdfEmail::PESelDeselSalOpz(bool selezione)
{
    // Every save box is set, including those of configurations out of view.
    for (QCheckBox *c : findChildren<QCheckBox *>())
        if (c->objectName().startsWith(QStringLiteral("ChePdfEmailSalva_")))
            c->setChecked(selezione);
    // Selecting all never marks a password to be saved.
    if (selezione)
        for (int b : {0, 100, 200})
            ChePdfEmailSalva(b + 15)->setChecked(false);
}

void PicPdfEmail::MostraEmailToCor(bool aggCob)
{
    const std::array<int, 3> slot{1005, 1505, 1515};
    // The stack is the layout of the slot fields' parent, the widget made in CreaComuni.
    if (auto *pila = qobject_cast<QStackedLayout *>(txt(1005)->parentWidget()->layout()))
        pila->setCurrentWidget(txt(slot[miEmailToCor - 1]));
    if (aggCob)
        CboEmailToNum->setCurrentIndex(miEmailToCor - 1);
}

void PicPdfEmail::MostraEmailTipoCor(bool aggCob)
{
    if (auto *pila = qobject_cast<QStackedLayout *>(PicEmailAttiva(0)->parentWidget()->layout()))
        pila->setCurrentWidget(PicEmailAttiva(miEmailTipoCor - 1));
    if (aggCob)
        CboEmailTipoNum->setCurrentIndex(miEmailTipoCor - 1);
}

void PicPdfEmail::CboEmailToNum_Click()
{
    // The combo index 0 to 2 becomes the slot number 1 to 3.
    miEmailToCor = CboEmailToNum->currentIndex() + 1;
    MostraEmailToCor();
}

void PicPdfEmail::CboEmailTipoNum_Click()
{
    miEmailTipoCor = CboEmailTipoNum->currentIndex() + 1;
    MostraEmailTipoCor();
}

void PicPdfEmail::ComParIniPE_Click()
{
    // Shows the panel, ticks every save box but the passwords, and then loads the current
    // parameters.
    show();
    raise();
    PESelDeselSalOpz(true);
    MostraIniPE();
}

void PicPdfEmail::Chiudi(bool dialogo)
{
    hide();
    if (dialogo)
        window()->hide();
}

void PicPdfEmail::ComPEOk_Click()
{
    if (!CtrlTxtValidi())
        return;
    AggIniPE();
    // Outside the e-mail data request (oiRichDatiEmail 1000), OK only saves and hides the panel.
    if (m_dialogo.oiRichDatiEmail != 1000) {
        Chiudi(false);
        return;
    }
    // The configuration in view in the multiple layout, else configuration 1.
    const int b = mbEmailMultiConf ? 100 * (miEmailTipoCor - 1) : 0;
    if (goUtil.EVuoto(txt(1014 + b)->text()) || goUtil.EVuoto(txt(1015 + b)->text())
        || goUtil.EVuoto(txt(1011 + b)->text())
        || (goUtil.EVuoto(LeggiVarMenu(QStringLiteral("EmailTo"))) && goUtil.EVuoto(txt(1520)->text()))) {
        msgComUsuale(QStringLiteral("mancano dati obbligatori per l'invio dell'email"));
        return;
    }
    m_confermato = true;
    Chiudi(true);
}

void PicPdfEmail::ComPEAnnulla_Click()
{
    // In the request a confirmed cancel sets 200, which RichDatiEmail reads as giving up, and
    // closes the whole dialog.
    if (m_dialogo.oiRichDatiEmail == 1000) {
        if (msgComUsuale(QStringLiteral("Confermi annullamento invio email"), QStringLiteral("&Sì"), QStringLiteral("&No"))
            == 1) {
            m_dialogo.oiRichDatiEmail = 200;
            Chiudi(true);
        }
        return;
    }
    if (msgComUsuale(QStringLiteral("Confermi uscita senza salvataggio"), QStringLiteral("&Sì"), QStringLiteral("&No"))
        == 1)
        Chiudi(false);
}

void PicPdfEmail::ComPESalva_Click()
{
    if (!CtrlTxtValidi())
        return;
    AggIniPE();
    // "+" saves the ticked keys and "-" removes them. Both wrap the same mask and end with "V".
    ScriviVarMenu(QStringLiteral("ScriviIniComuni"), u'+' + SalvaCancIniPE() + u'V');
    if (m_dialogo.oiRichDatiEmail != 1000)
        Chiudi(false);
}

void PicPdfEmail::ComPECanc_Click()
{
    ScriviVarMenu(QStringLiteral("ScriviIniComuni"), u'-' + SalvaCancIniPE() + u'V');
    // After the removal the INI files are read again, as the Rileggi button also does.
    ScriviVarMenu(QStringLiteral("LeggiIniComuni"), 1);
    if (m_dialogo.oiRichDatiEmail != 1000)
        Chiudi(false);
}

void PicPdfEmail::ComPERileggi_Click()
{
    // Asks for the INI files to be reread before loading, whereas ComPeDatiCor loads the current
    // values as they are.
    ScriviVarMenu(QStringLiteral("LeggiIniComuni"), 1);
    MostraIniPE();
}

void PicPdfEmail::ComPeDatiCor_Click()
{
    MostraIniPE();
}

void PicPdfEmail::ComCerca_Click(int indice)
{
    QLineEdit *campo = txt(indice);
    if (!campo)
        return;
    QString scelto;
    // The PDF path and the log file take a file to save. Any other index is a configuration's
    // stunnel folder and takes a directory.
    if (indice == 1003 || indice == 1007) {
        scelto = QFileDialog::getSaveFileName(
            this, indice == 1003 ? QStringLiteral("Nome del file per pdf") : QStringLiteral("Nome del file per log"),
            campo->text(), indice == 1007 ? QStringLiteral("Testo (*.txt)") : QString());
    } else {
        scelto = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory per stunnel"),
                                                   QFileInfo(campo->text()).absoluteFilePath());
    }
    // A cancelled choice leaves the field as it was.
    if (!scelto.isEmpty())
        campo->setText(QDir::toNativeSeparators(scelto));
}

bool PicPdfEmail::RichDatiEmail()
{
    // m_confermato is set only by OK while oiRichDatiEmail is 1000, so a true result needs the
    // caller to be in that mode.
    m_confermato = false;
    ComParIniPE_Click();
    msgComUsuale(QStringLiteral("Login o password non valida per spedizione email"));
    // The result is read after the modal dialog returns. The mode is then reset to 0 whatever the
    // outcome.
    m_dialogo.MostraModale();
    // Only "&Ok" with the data complete confirms: the close box gives up too.
    const bool esito = m_confermato && m_dialogo.oiRichDatiEmail != 200;
    m_dialogo.oiRichDatiEmail = 0;
    return esito;
}

namespace {

// The dialog's area: the panel lies over the dialog from its making.
class AreaPannello : public AreaPdfEmail
{
public:
    // The panel is made together with the area. The QPointer turns null if the panel is deleted.
    explicit AreaPannello(FrmSceltaStam &dialogo) : m_dialogo(dialogo), m_pannello(new PicPdfEmail(dialogo)) {}

    void ComParIniPE_Click() override { m_pannello->ComParIniPE_Click(); }
    void ChePdfAutom_Click() override
    {
        if (!m_dialogo.ogOpzSta)
            return;
        const bool spuntato = m_dialogo.ChePdfAutom->isChecked();
        // Unticking clears and disables sending before the options change; ticking enables it only
        // after ImpostaPdfAutom.
        if (!spuntato) {
            m_dialogo.CheInviaEmail->setChecked(false);
            m_dialogo.CheInviaEmail->setEnabled(false);
        }
        ImpostaPdfAutom(*m_dialogo.ogOpzSta, spuntato);
        if (spuntato)
            m_dialogo.CheInviaEmail->setEnabled(true);
        // The printer, the PDF file: the description changes either way.
        m_dialogo.VisStaAttuale();
    }
    bool RichDatiEmail() override { return m_pannello->RichDatiEmail(); }

private:
    FrmSceltaStam &m_dialogo;
    QPointer<PicPdfEmail> m_pannello;
};

} // namespace

std::unique_ptr<AreaPdfEmail> CreaAreaPdfEmail(FrmSceltaStam &dialogo)
{
    return std::make_unique<AreaPannello>(dialogo);
}

bool ImpostaPdfAutom(OpzioniStampa &opzioni, bool spuntato)
{
    // Turning automatic PDF off also turns off sending the e-mail.
    if (!spuntato)
        opzioni.setOvOpzione(QStringLiteral("EmailInvia"), OpzioniStampa::TipoVariant, false);
    opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), OpzioniStampa::TipoVariant, spuntato);
    const QString creator = LeggiParEmail(QStringLiteral("UsaPdfCreator"));
    const QString pdf995 = LeggiParEmail(QStringLiteral("UsaPdf995"));
    bool cambiata = false;
    // PDFCreator takes precedence over PDF995. With neither set, the printer is left alone and the
    // result is false.
    if (Si(creator))
        cambiata = ImpostaStampanteOpz(QStringLiteral("PDFCreator"), opzioni, !spuntato);
    else if (Si(pdf995))
        cambiata = ImpostaStampanteOpz(QStringLiteral("PDF995"), opzioni, !spuntato);
    // The PDF file and its settings are taken from the parameters only when turning on.
    if (spuntato)
        ParametriPdfAutom(opzioni);
    return cambiata;
}
