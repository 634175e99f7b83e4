/*
 * Prepares a print job's e-mail by writing its recipient, subject, body and sending settings into
 * the job's print options. DatiEssenziali reads the login, password, server and recipient through
 * LeggiParEmail, and the temporary recipient from the options. PreparaEmail checks them, fills the
 * placeholders with SostituisciSegnaposti, validates each line and address, and only then writes
 * the options. It works on goStampaCorrente, which EmailPreparata sets. ChiediDatiEmail runs the
 * dialog's e-mail data request and may prepare afterwards, and RegistraServizioEmail stores these
 * routines in the engine's global function pointers.
 */
#include "DatiEmail.h"

#include "Configurazione.h"
#include "ErroreVb.h"
#include "FrmSceltaStam.h"
#include "Globali.h"
#include "LavoroStampa.h"
#include "LeggiParEmail.h"
#include "MessaggioEmail.h"
#include "MsgCom.h"
#include "NordaUtilStampe.h"
#include "OpzioniStampa.h"
#include "ParametriEmail.h"
#include "PicPdfEmail.h"

#include <QLocale>

namespace {

QString Opzione(const OpzioniStampa &o, const QString &nome)
{
    return o.ovOpzione(nome, OpzioniStampa::TipoTesto).toString();
}

bool Vuoto(const QString &testo)
{
    return testo.trimmed().isEmpty();
}

// The recipient and login data the sending cannot do without.
struct DatiEssenziali
{
    QString login;
    QString password;
    QString server;
    QString emailTo;
    QString temporaneo;

    explicit DatiEssenziali(const OpzioniStampa &o)
        : login(LeggiParEmail(QStringLiteral("EmailLogin"))), password(LeggiParEmail(QStringLiteral("EmailPwd"))),
          server(LeggiParEmail(QStringLiteral("EmailServerSMTP"))), emailTo(LeggiParEmail(QStringLiteral("EmailTo"))),
          temporaneo(Opzione(o, QStringLiteral("EmailToTemp")))
    {
    }
    // Data are missing when login, password or server is absent, or when no recipient exists among
    // EmailTo, the temporary one and the given address; a password of blanks counts as present.
    bool Mancano(const QString &indirizzo) const
    {
        return Vuoto(login) || password.isEmpty() || Vuoto(server)
               || (Vuoto(emailTo) && Vuoto(temporaneo) && Vuoto(indirizzo));
    }
    QString Descrizione() const
    {
        // Lists what was read, but for the password only whether one is filled.
        return QStringLiteral("Mancano dati necessari per l'invio dell'email\r\n - Login: ") + login
               + QStringLiteral(" - pwd compilata: ") + (password.isEmpty() ? QStringLiteral("No") : QStringLiteral("Sì"))
               + QStringLiteral(" - SMTP: ") + server + QStringLiteral(" - Emailto: ") + emailTo
               + QStringLiteral(" - Ind.Temp: ") + temporaneo;
    }
};

OpzioniStampa &OpzioniCorrenti()
{
    if (!goStampaCorrente || !goStampaCorrente->ogOpzSta)
        throw ErroreVb::OggettoNonImpostato();
    return *goStampaCorrente->ogOpzSta;
}

// The engine's way to the e-mail data (gfDatiEmail): the job becomes the
// current one and its e-mail is prepared; false when data are missing.
bool EmailPreparata(LavoroStampa &lavoro)
{
    // The job becomes current before the check and stays current even when data are missing.
    goStampaCorrente = &lavoro;
    if (!lavoro.ogOpzSta || !DatiEmailCompleti(*lavoro.ogOpzSta))
        return false;
    PreparaEmail({});
    return true;
}

} // namespace

QString SostituisciSegnaposti(const QString &testo, const ValoriSegnaposti &v, bool oggetto)
{
    // DataLong and DataAbb spell month names in Italian, whatever the system locale.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    // Each placeholder is its name between § signs, e.g. §Login§; the list alternates placeholder
    // and value.
    const auto s = [](const char *nome) { return u'§' + QLatin1String(nome) + u'§'; };
    QStringList coppie{s("PersOgg"),    v.persOgg,   s("Terminale"),  v.terminale, s("Login"),      v.login,
                       s("Gruppo"),     v.gruppo,    s("DescAzie"),   v.descAzie,  s("CodiceAzie"), v.codiceAzie,
                       s("IdNorda"),    v.idNorda,   s("DescPrg"),    v.descPrg,   s("Titolo"),     v.titolo,
                       s("CodSta"),     v.codSta,
                       s("Data"),       v.adesso.toString(QStringLiteral("dd/MM/yyyy")),
                       s("DataRov"),    v.adesso.toString(QStringLiteral("yyyyMMdd")),
                       s("DataLong"),   italiano.toString(v.adesso, QStringLiteral("dd/MMMM/yyyy")),
                       s("DataAbb"),    italiano.toString(v.adesso, QStringLiteral("dd/MMM/yyyy"))};
    // The subject gets §Ora§ as HH:mm and the body gets §OraRid§ as HHmm, each replaced only in
    // its own text.
    if (oggetto)
        coppie << s("Ora") << v.adesso.toString(QStringLiteral("HH:mm"));
    else
        coppie << s("OraRid") << v.adesso.toString(QStringLiteral("HHmm"));
    // The subject is one header line: a value of the firm's data written on
    // several lines (a description, a title) goes on one. The stored subject
    // itself is checked as it is.
    if (oggetto)
        for (qsizetype i = 1; i < coppie.size(); i += 2)
            coppie[i] = Email::ACapoInSpazi(coppie.at(i));
    return goUtil.SostituisciMulti(testo, coppie);
}

bool DatiEmailCompleti(const OpzioniStampa &opzioni)
{
    // Checked with no address, so a recipient must come from the stored settings or the temporary
    // option.
    return !DatiEssenziali(opzioni).Mancano({});
}

void PreparaEmail(const QString &indirizzo)
{
    OpzioniStampa &o = OpzioniCorrenti();
    // Nothing happens unless the option EmailInvia is active.
    if (!o.OpzioneAttiva(QStringLiteral("EmailInvia")))
        return;
    const DatiEssenziali essenziali(o);
    if (essenziali.Mancano(indirizzo))
        throw ErroreVb(Email::kErroreDati, essenziali.Descrizione());

    // The recipient: with an address given, the EmailTo option; otherwise the temporary recipient
    // if set, else the stored EmailTo.
    const QString a = !indirizzo.isEmpty()             ? Opzione(o, QStringLiteral("EmailTo"))
                      : !Vuoto(essenziali.temporaneo) ? essenziali.temporaneo
                                                       : essenziali.emailTo;
    ValoriSegnaposti v;
    v.persOgg = LeggiParEmail(QStringLiteral("EmailPersOggetto"));
    v.terminale = goMenuClient ? goMenuClient->Terminale() : QString();
    v.login = LeggiVarMenu(QStringLiteral("Login"));
    v.gruppo = LeggiVarMenu(QStringLiteral("Gruppo"));
    v.descAzie = LeggiVarMenu(QStringLiteral("descazie"));
    v.codiceAzie = LeggiVarMenu(QStringLiteral("codiceazie"));
    v.idNorda = LeggiVarMenu(QStringLiteral("idnorda"));
    v.descPrg = Opzione(o, QStringLiteral("StampaDescPrg"));
    v.titolo = Opzione(o, QStringLiteral("StampaCaption"));
    v.codSta = o.osSezione();
    v.adesso = QDateTime::currentDateTime();
    const TestoEmail messaggio = LeggiTestoEmail();
    const QString oggetto = SostituisciSegnaposti(messaggio.oggetto, v, true);
    const QString testo = SostituisciSegnaposti(messaggio.testo, v, false);

    // The settings handed on, in their order; the notification a flag.
    QList<std::pair<QString, QVariant>> impostazioni;
    // The order matters: index 1 is EmailInd and index 5 is EmailReplay, read below as the sender
    // and the reply address.
    for (const char *nome : {"EmailFileLog", "EmailInd", "EmailCentro", "EmailSMTPtipo", "EmailServerSMTP",
                             "EmailReplay"})
        impostazioni.append({QLatin1String(nome), LeggiParEmail(QLatin1String(nome))});
    // EmailFlagNotifica is stored as ValoreVero's result rather than as its text.
    impostazioni.append({QStringLiteral("EmailFlagNotifica"),
                         ValoreVero(LeggiParEmail(QStringLiteral("EmailFlagNotifica")))});
    for (const char *nome : {"EmailLogin", "EmailPwd", "EmailUsaSSL", "EmailDirStunnel", "EmailNumPorta",
                             "EmailLogSee"})
        impostazioni.append({QLatin1String(nome), LeggiParEmail(QLatin1String(nome))});

    // Nothing is written unless all of it can be sent.
    Email::LeggiDestinatari(a, QStringLiteral("Emailto"));
    Email::ControllaRiga(oggetto, QStringLiteral("Oggetto"));
    Email::ControllaRiga(LeggiParEmail(QStringLiteral("EmailCentro")), QStringLiteral("Descrizione mittente"));
    if (const QString mittente = impostazioni.at(1).second.toString(); !Vuoto(mittente))
        Email::LeggiIndirizzo(mittente, QStringLiteral("Mittente"));
    if (const QString risposta = impostazioni.at(5).second.toString(); !Vuoto(risposta))
        Email::LeggiIndirizzo(risposta, QStringLiteral("Indirizzo di risposta"));
    Email::ControllaRiga(essenziali.login, QStringLiteral("Login"));
    Email::ControllaRiga(essenziali.password, QStringLiteral("Pwd"));
    Email::ControllaRiga(essenziali.server, QStringLiteral("SMTP"));

    // With no address given, the chosen recipient is written to EmailTo; with one given, the
    // option keeps its value.
    if (indirizzo.isEmpty())
        o.setOvOpzione(QStringLiteral("EmailTo"), OpzioniStampa::TipoVariant, a);
    o.setOvOpzione(QStringLiteral("EmailTipoInvio"), OpzioniStampa::TipoVariant,
                   LeggiParEmail(QStringLiteral("EmailTipoInvio")));
    o.setOvOpzione(QStringLiteral("EmailOggetto"), OpzioniStampa::TipoVariant, oggetto);
    o.setOvOpzione(QStringLiteral("EmailTesto"), OpzioniStampa::TipoVariant, testo);
    for (const auto &[nome, valore] : std::as_const(impostazioni))
        o.setOvOpzione(nome, OpzioniStampa::TipoVariant, valore);
}

bool ChiediDatiEmail(bool prepara, bool usaOpzioni)
{
    FrmSceltaStam *dialogo = FrmSceltaStamCaricata();
    // The loaded dialog's area; without one, no data are asked and the answer is false.
    AreaPdfEmail *area = dialogo->Area();
    if (!area)
        return false;
    // With usaOpzioni, the dialog works on the current job's options, or on none when no job is
    // current.
    if (usaOpzioni)
        dialogo->setOgOpzSta(goStampaCorrente ? goStampaCorrente->ogOpzSta : nullptr);
    dialogo->oiRichDatiEmail = 1000;
    bool esito = area->RichDatiEmail();
    // Unloaded: the next use loads it afresh, with no options attached.
    if (dialogo->Caricato())
        dialogo->close();
    if (prepara && esito) {
        try {
            // A preparation error is shown to the user and turns the answer into false instead of
            // leaving the function.
            PreparaEmail({});
        } catch (const ErroreVb &e) {
            MsgErrfrm(e);
            esito = false;
        }
    }
    return esito;
}

void RegistraServizioEmail()
{
    // The engine calls these through its function pointers; the customer e-mail search is wrapped
    // so that CercaEmailCliente's result comes back as a QVariant.
    gfDatiEmail = EmailPreparata;
    gfAreaPdfEmail = CreaAreaPdfEmail;
    gfCercaEmailCliente = [](QWidget *finestra, int indice, int tasto, int maiusc, const QString &tipoRicerca,
                             bool nonScrivere, int &tipoEmail) {
        return QVariant(CercaEmailCliente(finestra, indice, tasto, maiusc, tipoRicerca, nonScrivere, tipoEmail));
    };
}
