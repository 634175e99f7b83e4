#include "PicPdfEmail.h"

#include "ColoriVb.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "Globali.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "LeggiParEmail.h"
#include "OpzioniStampa.h"
#include "ParametriEmail.h"
#include "Testo.h"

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

namespace {

const QString kSi = QStringLiteral("S");

// The parameter of a configuration's field.
QString NomeCampo(int campo)
{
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

// The text fields of a configuration with their captions, in panel order.
struct CampoTesto
{
    int campo;
    const char *etichetta;
};
constexpr CampoTesto kCampiTesto[] = {
    {8, "Indirizzo email di chi invia"}, {9, "Descriz. email di invio(centro)"},
    {10, "Tipo server (Solo per CDO)"},  {11, "Server SMTP"},
    {19, "Numero porta SMTP"},           {12, "Indirizzo di replay"},
    {14, "Login Email"},                 {15, "Pwd Email"},
    {17, "Numero testo da usare"},       {18, "Descriz. per l'oggetto email"},
    {21, "Directory stunnel"},
};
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
    const long long n = goUtil.Valore(QVariant(valore)).intero();
    if (n > 3)
        return 1;
    return int(std::max<long long>(minimo, n));
}

// A number field: a whole number, empty for 0.
QString TestoNumero(const QString &valore)
{
    const long long n = goUtil.Valore(QVariant(valore)).intero();
    return n == 0 ? QString() : QString::number(n);
}

} // namespace

PicPdfEmail::PicPdfEmail(FrmSceltaStam &dialogo) : m_dialogo(dialogo)
{
    setObjectName(QStringLiteral("PicPdfEmail"));
    setFrameShape(QFrame::StyledPanel);
    dialogo.PosaPannello(this);

    const auto casella = [&dialogo](int indice, QWidget *genitore) {
        auto *t = new QLineEdit(genitore);
        t->setObjectName(QStringLiteral("txt_%1").arg(indice));
        dialogo.CollegaTxt(t);
        return t;
    };
    const auto spunta = [](const QString &nome, int indice, const QString &titolo, QWidget *genitore) {
        auto *c = new QCheckBox(titolo, genitore);
        c->setObjectName(QStringLiteral("%1_%2").arg(nome).arg(indice));
        return c;
    };
    const auto salva = [&spunta](int indice, QWidget *genitore) {
        QCheckBox *c = spunta(QStringLiteral("ChePdfEmailSalva"), indice, {}, genitore);
        c->setToolTip(QStringLiteral("Salvare"));
        return c;
    };
    const auto valore = [&spunta](int indice, const char *titolo, QWidget *genitore) {
        return spunta(QStringLiteral("ChePdfEmailVal"), indice, QString::fromUtf8(titolo), genitore);
    };
    const auto cerca = [this](int indice, QWidget *genitore) {
        auto *b = new QPushButton(QStringLiteral("Cerca"), genitore);
        b->setObjectName(QStringLiteral("ComCerca_%1").arg(indice));
        connect(b, &QPushButton::clicked, this, [this, indice] { ComCerca_Click(indice); });
        return b;
    };

    auto *principale = new QVBoxLayout(this);
    auto *titolo = new QLabel(QStringLiteral("Parametri per stampe pdf ed email"), this);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    principale->addWidget(titolo);

    // Common parameters: label, field, button, save box.
    auto *comuni = new QGridLayout;
    principale->addLayout(comuni);
    comuni->addWidget(new QLabel(QStringLiteral("Salvare"), this), 0, 3);
    int riga = 1;
    const auto rigaSpunta = [&](int campo, const char *testo) {
        comuni->addWidget(valore(campo, testo, this), riga, 0, 1, 3);
        comuni->addWidget(salva(campo, this), riga++, 3);
    };
    rigaSpunta(1, "Usa PdfCreator");
    rigaSpunta(2, "Usa Pdf995");
    rigaSpunta(4, "Apertura automatica file pdf dopo la stampa");
    comuni->addWidget(new QLabel(QStringLiteral("Percorso file per pdf"), this), riga, 0);
    comuni->addWidget(casella(1003, this), riga, 1);
    comuni->addWidget(cerca(1003, this), riga, 2);
    comuni->addWidget(salva(3, this), riga++, 3);

    comuni->addWidget(new QLabel(QStringLiteral("Indir. Email a cui si invia"), this), riga, 0);
    auto *destinatari = new QWidget(this);
    auto *pilaDestinatari = new QStackedLayout(destinatari);
    for (int indice : {1005, 1505, 1515})
        pilaDestinatari->addWidget(casella(indice, destinatari));
    auto *rigaDestinatari = new QHBoxLayout;
    CboEmailToNum = new QComboBox(this);
    CboEmailToNum->setObjectName(QStringLiteral("CboEmailToNum"));
    CboEmailToNum->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    connect(CboEmailToNum, &QComboBox::activated, this, [this] { CboEmailToNum_Click(); });
    rigaDestinatari->addWidget(CboEmailToNum);
    rigaDestinatari->addWidget(destinatari, 1);
    comuni->addLayout(rigaDestinatari, riga, 1);
    comuni->addWidget(salva(5, this), riga++, 3);

    comuni->addWidget(new QLabel(QStringLiteral("Indir. temporaneo"), this), riga, 0);
    comuni->addWidget(casella(1520, this), riga, 1);
    ComHlp1520 = new QPushButton(QStringLiteral("..."), this);
    ComHlp1520->setObjectName(QStringLiteral("ComHlp_1520"));
    connect(ComHlp1520, &QPushButton::clicked, this, [this] { m_dialogo.ComHlp_Click(1520); });
    comuni->addWidget(ComHlp1520, riga++, 2);
    Lab1520 = new QLabel(QStringLiteral("DecodEmail"), this);
    Lab1520->setObjectName(QStringLiteral("Lab_1520"));
    comuni->addWidget(Lab1520, riga++, 1, 1, 2);

    comuni->addWidget(new QLabel(QStringLiteral("File di log email"), this), riga, 0);
    comuni->addWidget(casella(1007, this), riga, 1);
    comuni->addWidget(cerca(1007, this), riga, 2);
    comuni->addWidget(salva(7, this), riga++, 3);
    rigaSpunta(13, "Richiedere notifica email ricevuta ");
    rigaSpunta(16, "Abilitare opzione richiesta invio email");

    comuni->addWidget(new QLabel(QStringLiteral("Configurazione di invio email Attiva"), this), riga, 0);
    CboEmailTipoNum = new QComboBox(this);
    CboEmailTipoNum->setObjectName(QStringLiteral("CboEmailTipoNum"));
    CboEmailTipoNum->addItems({QStringLiteral("Scelta 1"), QStringLiteral("Scelta 2"), QStringLiteral("Scelta 3")});
    connect(CboEmailTipoNum, &QComboBox::activated, this, [this] { CboEmailTipoNum_Click(); });
    comuni->addWidget(CboEmailTipoNum, riga, 1);
    comuni->addWidget(salva(22, this), riga++, 3);

    // The three configurations, one in view.
    auto *configurazioni = new QWidget(this);
    auto *pila = new QStackedLayout(configurazioni);
    for (int c = 1; c <= 3; ++c) {
        const int b = 100 * (c - 1);
        auto *pic = new QWidget(configurazioni);
        pic->setObjectName(QStringLiteral("PicEmailAttiva_%1").arg(c - 1));
        auto *g = new QGridLayout(pic);
        g->setContentsMargins(0, 0, 0, 0);
        auto *tipo = new QGroupBox(QStringLiteral("Tipo Invio"), pic);
        auto *opzioni = new QHBoxLayout(tipo);
        for (int t = 0; t < (c == 1 ? 4 : 5); ++t) {
            auto *o = new QRadioButton(QString::fromUtf8(kTipiInvio[t]), tipo);
            o->setObjectName(QStringLiteral("OptPETipoInvio_%1").arg(5 * (c - 1) + t));
            opzioni->addWidget(o);
        }
        int r = 0;
        g->addWidget(tipo, r, 0, 1, 3);
        g->addWidget(salva(b + 6, pic), r++, 3);
        for (const CampoTesto &campo : kCampiTesto) {
            g->addWidget(new QLabel(QString::fromUtf8(campo.etichetta), pic), r, 0);
            QLineEdit *t = casella(1000 + b + campo.campo, pic);
            if (campo.campo == 15)
                t->setEchoMode(QLineEdit::Password);
            g->addWidget(t, r, 1);
            if (campo.campo == 21)
                g->addWidget(cerca(1021 + b, pic), r, 2);
            g->addWidget(salva(b + campo.campo, pic), r++, 3);
        }
        g->addWidget(valore(b + 20, "Usa SSL per l'invio dell'email", pic), r, 0, 1, 3);
        g->addWidget(salva(b + 20, pic), r++, 3);
        pila->addWidget(pic);
    }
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

    auto *pulsanti = new QGridLayout;
    principale->addLayout(pulsanti);
    const auto pulsante = [this, pulsanti](QPushButton *&p, const char *nome, const char *testo, int r, int c,
                                           void (PicPdfEmail::*azione)()) {
        p = new QPushButton(QString::fromUtf8(testo), this);
        p->setObjectName(QLatin1String(nome));
        pulsanti->addWidget(p, r, c);
        connect(p, &QPushButton::clicked, this, [this, azione] { Esegui([this, azione] { (this->*azione)(); }); });
    };
    pulsante(ComPEOk, "ComPEOk", "&Ok", 0, 0, &PicPdfEmail::ComPEOk_Click);
    pulsante(ComPEAnnulla, "ComPEAnnulla", "&Annulla", 0, 1, &PicPdfEmail::ComPEAnnulla_Click);
    pulsante(ComPESalva, "ComPESalva", "&Salva su file Ini", 0, 2, &PicPdfEmail::ComPESalva_Click);
    pulsante(ComPECanc, "ComPECanc", "&Cancella su file Ini", 0, 3, &PicPdfEmail::ComPECanc_Click);
    pulsante(ComPERileggi, "ComPERileggi", "&Rileggi da file Ini", 1, 0, &PicPdfEmail::ComPERileggi_Click);
    pulsante(ComPeDatiCor, "ComPeDatiCor", "Ri&leggi dati correnti", 1, 1, &PicPdfEmail::ComPeDatiCor_Click);
    ComPESel = new QPushButton(QStringLiteral("S&eleziona tutto"), this);
    ComPESel->setObjectName(QStringLiteral("ComPESel"));
    connect(ComPESel, &QPushButton::clicked, this, [this] { PESelDeselSalOpz(true); });
    pulsanti->addWidget(ComPESel, 1, 2);
    ComPEDesel = new QPushButton(QStringLiteral("&Deseleziona tutto"), this);
    ComPEDesel->setObjectName(QStringLiteral("ComPEDesel"));
    connect(ComPEDesel, &QPushButton::clicked, this, [this] { PESelDeselSalOpz(false); });
    pulsanti->addWidget(ComPEDesel, 1, 3);

    MostraEmailToCor(true);
    MostraEmailTipoCor(true);
    CboEmailTipoNum->setEnabled(false);
}

QLineEdit *PicPdfEmail::txt(int indice) const
{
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
    miEmailToCor = Numero123(LeggiParEmail(QStringLiteral("EmailToNum")), 1);
    MostraEmailToCor(true);
    miEmailTipoCor = Numero123(LeggiParEmail(QStringLiteral("EmailTipoNum")), 0);
    mbEmailMultiConf = miEmailTipoCor != 0;
    if (!mbEmailMultiConf)
        miEmailTipoCor = 1;
    MostraEmailTipoCor(true);
    CboEmailTipoNum->setEnabled(mbEmailMultiConf);

    for (int c = 1; c <= (mbEmailMultiConf ? 3 : 1); ++c) {
        const QString suffisso = Suffisso(c);
        const int b = 100 * (c - 1);
        const QString tipo = LeggiParEmail(NomeCampo(6) + suffisso).trimmed();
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
    for (int b : {0, 100, 200})
        for (int campo : {17, 19})
            ColoriVb::impostaSfondo(txt(1000 + b + campo), glColoreNormale);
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
    ScriviVarMenu(QStringLiteral("EmailTo"), txt(slot[miEmailToCor - 1])->text());

    for (int c = 1; c <= (mbEmailMultiConf ? 3 : 1); ++c) {
        const QString suffisso = Suffisso(c);
        const int b = 100 * (c - 1);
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
    return std::find(FrmSceltaStam::miCampiConf.begin(), FrmSceltaStam::miCampiConf.end(), campo)
           != FrmSceltaStam::miCampiConf.end();
}

QString PicPdfEmail::SalvaCancIniPE() const
{
    QString maschera = OptPEDove[1]->isChecked() ? QStringLiteral("g") : QStringLiteral("p");
    for (int c = 1; c <= 3; ++c) {
        for (int campo = 1; campo <= 22; ++campo) {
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
    QString nome;
    if (QWidget *errato = goUtil.CampoInErrore(window(), &nome)) {
        msgComUsuale(QStringLiteral("ci sono dei dati non validi"));
        if (nome == u"txt")
            errato->setFocus();
        return false;
    }
    for (int c = 1; c <= 3; ++c) {
        const int b = 100 * (c - 1);
        if (!ChePdfEmailVal(b + 20)->isChecked())
            continue;
        if (!OptPETipoInvio(5 * (c - 1) + 3)->isChecked())
            return messaggio(QStringLiteral("L'uso di SSL è possibile solo usando tipo invio 'See'"));
        const QString cartella = txt(1021 + b)->text();
        if (goUtil.EVuoto(cartella))
            return messaggio(QStringLiteral("Con l'uso di SSL è obbligatorio inserire la directory stunnel"));
        if (!QFileInfo(cartella).isDir())
            return messaggio(QStringLiteral("La directory stunnel è inesistente"));
    }
    return true;
}

void PicPdfEmail::PESelDeselSalOpz(bool selezione)
{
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
    if (m_dialogo.oiRichDatiEmail != 1000) {
        Chiudi(false);
        return;
    }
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
    ScriviVarMenu(QStringLiteral("ScriviIniComuni"), u'+' + SalvaCancIniPE() + u'V');
    if (m_dialogo.oiRichDatiEmail != 1000)
        Chiudi(false);
}

void PicPdfEmail::ComPECanc_Click()
{
    ScriviVarMenu(QStringLiteral("ScriviIniComuni"), u'-' + SalvaCancIniPE() + u'V');
    ScriviVarMenu(QStringLiteral("LeggiIniComuni"), 1);
    if (m_dialogo.oiRichDatiEmail != 1000)
        Chiudi(false);
}

void PicPdfEmail::ComPERileggi_Click()
{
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
    m_confermato = false;
    ComParIniPE_Click();
    msgComUsuale(QStringLiteral("Login o password non valida per spedizione email"));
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
    explicit AreaPannello(FrmSceltaStam &dialogo) : m_dialogo(dialogo), m_pannello(new PicPdfEmail(dialogo)) {}

    void ComParIniPE_Click() override { m_pannello->ComParIniPE_Click(); }
    void ChePdfAutom_Click() override
    {
        if (!m_dialogo.ogOpzSta)
            return;
        const bool spuntato = m_dialogo.ChePdfAutom->isChecked();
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
    if (!spuntato)
        opzioni.setOvOpzione(QStringLiteral("EmailInvia"), OpzioniStampa::TipoVariant, false);
    opzioni.setOvOpzione(QStringLiteral("PdfAutomAbil"), OpzioniStampa::TipoVariant, spuntato);
    const QString creator = LeggiParEmail(QStringLiteral("UsaPdfCreator"));
    const QString pdf995 = LeggiParEmail(QStringLiteral("UsaPdf995"));
    bool cambiata = false;
    if (Si(creator))
        cambiata = ImpostaStampanteOpz(QStringLiteral("PDFCreator"), opzioni, !spuntato);
    else if (Si(pdf995))
        cambiata = ImpostaStampanteOpz(QStringLiteral("PDF995"), opzioni, !spuntato);
    if (spuntato) {
        opzioni.setOvOpzione(QStringLiteral("PdfNomeFile"), OpzioniStampa::TipoVariant,
                             LeggiParEmail(QStringLiteral("PdfNomeFile")));
        opzioni.setOvOpzione(QStringLiteral("PdfAutomImpPar"), OpzioniStampa::TipoVariant,
                             QStringList{gsFileIni, gsFileIni2, creator,
                                         LeggiParEmail(QStringLiteral("CreatorAutosaveStart")), pdf995});
    }
    return cambiata;
}
