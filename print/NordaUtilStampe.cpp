/*
 * Parses the profile's "device" text (name, driver, port) into the default printer and keeps the
 * program's current printer, filled on first use, in gPrinter. A print switches printers either to
 * a printer of the collection or, failing that, by rewriting this program's device text.
 * gbStampanteCambiata decides how the two meet: until it is 1, writing the device text also moves
 * Printer(). After it is 1, RipristinaStampanteDef and PredefinitaDisponibile bring the default
 * back explicitly. Session rules run through gsModSessioneStampante: names are saved with the
 * generic pattern and read back with this session's number, and printers of other sessions are
 * refused.
 */
#include "NordaUtilStampe.h"

#include "Configurazione.h"
#include "ErroreVb.h"
#include "FrmConn.h"
#include "Globali.h"
#include "MsgCom.h"
#include "Processi.h"
#include "SistemaStampanti.h"
#include "Testo.h"
#include "UtilForm.h"

namespace {

const QString kAcapo = QStringLiteral("\r\n");
// Empty until Printer() first runs or after AzzeraPrinter; every later Printer() returns this same
// object, so assigning through it changes the current printer for the whole program.
std::optional<Stampante> gPrinter;

QString MsgImpossibile(const QString &alPosto, const QString &nome)
{
    return QStringLiteral("Impossibile impostare la stampante predefinita") + kAcapo
           + QStringLiteral("La stampa verrà fatta su ") + alPosto + kAcapo + QStringLiteral("per stampare su ")
           + nome + QStringLiteral(" uscire dal programma e rientrare");
}

// The session pattern with this session's number; empty without session
// rules.
QString ModelloQuestaSessione()
{
    // Session numbers below 2 have no pattern, so for them names stay as they are.
    if (gsModSessioneStampante.isEmpty() || glNumSessione < 2)
        return {};
    // The copy keeps the global pattern intact, because replace works in place: pattern "S%§" in
    // session 3 gives "S3".
    return QString(gsModSessioneStampante).replace(QStringLiteral("%§"), QString::number(glNumSessione));
}

// The length of the printer name a "device" text opens with. A CUPS queue
// may have commas in its name, so the name is the longest printer of the
// collection the text opens with (followed by a comma) that still leaves
// driver and port after it; without one, what comes before `virgola`, the
// first comma.
qsizetype NomeInDevice(const QString &device, qsizetype virgola, const QList<Stampante> &collezione)
{
    // Starts from the plain split at the first comma. lasciaPorta records whether that split still
    // leaves a comma for driver and port.
    qsizetype lunghezza = virgola;
    // With "A,B,drv,port", virgola is 1 and a comma follows at 3, so this is true.
    bool lasciaPorta = device.indexOf(u',', virgola + 1) >= 0;
    for (const Stampante &s : collezione) {
        const qsizetype n = s.DeviceName.size();
        // A candidate must be longer than the first-comma name and be followed by a comma in the
        // text. Otherwise it could not be a longer name read whole.
        if (n <= virgola || device.size() <= n || device.at(n) != u',' || !UgualeTesto(device.left(n), s.DeviceName))
            continue;
        const bool lascia = device.indexOf(u',', n + 1) >= 0;
        // A candidate that leaves driver and port beats one that does not; between equals the
        // longer wins. In "A,B,drv,port" with "A,B" listed, n is 3, and the comma at 7 remains, so
        // the name becomes "A,B".
        if ((lascia && !lasciaPorta) || (lascia == lasciaPorta && n > lunghezza)) {
            lunghezza = n;
            lasciaPorta = lascia;
        }
    }
    return lunghezza;
}

// Whether `nome` holds `modello`, the session pattern with a number in it,
// where that number does not run on into a longer one: session 2's "S2" is not in
// "Laser S23", the printer of session 23.
bool ContieneSessione(const QString &nome, const QString &modello)
{
    const bool numeroInizio = gsModSessioneStampante.startsWith(QStringLiteral("%§"));
    const bool numeroFine = gsModSessioneStampante.endsWith(QStringLiteral("%§"));
    // Every occurrence is tried, so "Laser S23 S2" still holds session 2 through its second
    // occurrence.
    for (qsizetype i = nome.indexOf(modello, 0, Qt::CaseInsensitive); i >= 0;
         i = nome.indexOf(modello, i + 1, Qt::CaseInsensitive)) {
        const qsizetype dopo = i + modello.size();
        // A digit is checked only on the side where the pattern puts the number.
        if (numeroInizio && i > 0 && nome.at(i - 1).isDigit())
            continue;
        if (numeroFine && dopo < nome.size() && nome.at(dopo).isDigit())
            continue;
        return true;
    }
    return false;
}

} // namespace

std::optional<Stampante> DellaCollezione(const QList<Stampante> &collezione, const QString &nome)
{
    for (const Stampante &s : collezione)
        if (UgualeTesto(s.DeviceName, nome))
            return s;
    return std::nullopt;
}

std::optional<Stampante> DellaCollezione(const QString &nome)
{
    return DellaCollezione(SistemaCorrente().Stampanti(), nome);
}

Stampante &Printer()
{
    // Filled lazily from the default printer. With no default, an empty Stampante stands as
    // current.
    if (!gPrinter) {
        QString nome, mancante, porta;
        gPrinter = LeggiStampanteDef(nome, mancante, porta).value_or(Stampante{});
    }
    return *gPrinter;
}

void AzzeraPrinter()
{
    gPrinter.reset();
}

std::optional<Stampante> LeggiStampanteDef(QString &nome, QString &nomeMancante, QString &porta)
{
    const QString device = SistemaCorrente().Device();
    nomeMancante.clear();
    const qsizetype virgola = device.indexOf(u',');
    // A text with no comma yields no default, and all three outputs are emptied.
    if (virgola < 0) {
        nome.clear();
        porta.clear();
        return std::nullopt;
    }
    const QList<Stampante> collezione = SistemaCorrente().Stampanti();
    nome = device.left(NomeInDevice(device, virgola, collezione));
    // With device "A,B,drv,port" and name "A,B", the rest is "drv,port", which holds a second
    // comma, so the port is "port". Without a second comma, the whole rest is taken as the port.
    const QString resto = device.mid(nome.size() + 1);
    const qsizetype seconda = resto.indexOf(u',');
    porta = seconda < 0 ? resto : resto.mid(seconda + 1);
    std::optional<Stampante> stampante = DellaCollezione(collezione, nome);
    // A name not in the collection moves to nomeMancante, so callers can still name the missing
    // printer in messages.
    if (!stampante) {
        nomeMancante = nome;
        nome.clear();
    }
    return stampante;
}

void RipristinaStampanteDef(QString &nome, QString &nomeMancante, QString &porta)
{
    // Without a switch, Printer() is still the default, so nothing is read.
    if (gbStampanteCambiata != 1)
        return;
    if (const std::optional<Stampante> stampante = LeggiStampanteDef(nome, nomeMancante, porta))
        Printer() = *stampante;
}

bool ApplicaStampanteOpz(OpzioniStampa &opzioni, bool mostraMsg)
{
    // An empty name keeps the current printer and counts as success.
    if (opzioni.osNomeStampante.isEmpty())
        return true;
    bool esito = false;
    if (const std::optional<Stampante> stampante = DellaCollezione(opzioni.osNomeStampante)) {
        Printer() = *stampante;
        gbStampanteCambiata = 1;
        esito = true;
    } else if (gbStampanteCambiata != 1) {
        // The default in use is stored before it is overwritten. It is cleared again when the
        // write does not happen.
        opzioni.setOvOpzione(QStringLiteral("StampanteDefOri"), OpzioniStampa::TipoTesto, Printer().DeviceName);
        // Because the flag is not 1, ScriviDeviceWinIni has already moved Printer() to the new
        // default. Success means it now carries the requested name.
        if (ImpostaStampanteWindows(opzioni.osNomeStampante))
            esito = UgualeTesto(Printer().DeviceName, opzioni.osNomeStampante);
        else
            opzioni.setOvOpzione(QStringLiteral("StampanteDefOri"), OpzioniStampa::TipoTesto, QString());
    }
    // The message names Printer()'s printer as the one the print will go to instead.
    if (mostraMsg && !esito)
        msgComUsuale(MsgImpossibile(Printer().DeviceName, opzioni.osNomeStampante));
    return esito;
}

bool ImpostaStampanteOpz(const QString &nome, OpzioniStampa &opzioni, bool soloSeCorrente)
{
    QString cercato = nome;
    // Acts only on options that already point at `nome`; any other print is left alone and
    // reported false.
    if (soloSeCorrente) {
        if (!UgualeTesto(nome, opzioni.osNomeStampante))
            return false;
        LeggiIni(opzioni.osSezione(), QStringLiteral("NomeStampante"), {}, cercato);
        // Saved for every session: the session pattern stands for this one.
        // The PDF printer itself saved (with the automatic PDF on) is no
        // printer to go back to: the default is.
        cercato = NomeStampanteQuestaSessione(cercato);
        if (cercato.isEmpty() || UgualeTesto(cercato.trimmed(), nome)) {
            QString predefinita, mancante, porta;
            LeggiStampanteDef(predefinita, mancante, porta);
            // The default's name is used, or its missing name when it is not in the collection,
            // together with its port.
            opzioni.osNomeStampante = predefinita.isEmpty() ? mancante : predefinita;
            opzioni.osNomePorta = porta;
            return true;
        }
    }
    if (const std::optional<Stampante> stampante = DellaCollezione(cercato)) {
        opzioni.osNomeStampante = stampante->DeviceName;
        opzioni.osNomePorta = stampante->Port;
        // Tray and paper go back to 0, because the previous printer's numbers need not exist on
        // this one.
        opzioni.setOvOpzione(QStringLiteral("NumCassetto"), OpzioniStampa::TipoVariant, qint16(0));
        opzioni.setOvOpzione(QStringLiteral("NumTipoCarta"), OpzioniStampa::TipoVariant, qint16(0));
        return true;
    }
    QString driver;
    // A printer outside the collection is still accepted when the profile gives it a port. Its
    // tray and paper are kept, and without a port the options stay unchanged.
    const QString porta = PortaStampante(cercato, driver);
    if (porta.isEmpty())
        return false;
    opzioni.osNomeStampante = cercato;
    opzioni.osNomePorta = porta;
    return true;
}

bool VerificaStampante(const QString &nome, bool interattivo, const QString &ripiego)
{
    if (interattivo)
        Clessidra(true);
    // Only the collection is checked; the default device text is never written here.
    const bool esito = nome.isEmpty() || DellaCollezione(nome).has_value();
    if (interattivo && !esito)
        msgComUsuale(MsgImpossibile(ripiego.isEmpty() ? Printer().DeviceName : ripiego, nome));
    if (interattivo)
        Clessidra(false);
    return esito;
}

void ElencoStampanti(QStringList &nomi, QStringList &porte)
{
    QString indirizzo;
    const long sessione = SessioneTerminale(indirizzo);
    QStringList presi;
    // Blank keys and printers carrying another session's number are skipped.
    for (const QString &chiave : SistemaCorrente().ChiaviPorte())
        if (!chiave.trimmed().isEmpty() && !StampanteAltraSessione(chiave, sessione))
            presi.append(chiave);
    // Returning before the clear leaves the caller's lists untouched.
    if (presi.isEmpty())
        return;
    nomi.clear();
    porte.clear();
    for (const QString &nome : presi) {
        QString driver;
        nomi.append(nome);
        // Names and ports are appended together, so the same index pairs them.
        porte.append(PortaStampante(nome, driver));
    }
}

QString PortaStampante(const QString &nome, QString &driver)
{
    QString porta;
    SeparaDriverPorta(SistemaCorrente().ValorePorte(nome), driver, porta);
    return porta;
}

void SeparaDriverPorta(const QString &valore, QString &driver, QString &porta)
{
    driver.clear();
    porta.clear();
    // "drv,port,x" gives driver "drv" and port "port". A value with a single comma gives a driver
    // and no port, and one without commas gives neither.
    const qsizetype prima = valore.indexOf(u',');
    if (prima < 0)
        return;
    driver = valore.left(prima);
    const qsizetype seconda = valore.indexOf(u',', prima + 1);
    if (seconda >= 0)
        porta = valore.mid(prima + 1, seconda - prima - 1);
}

bool ImpostaStampanteWindows(const QString &nome)
{
    if (nome.isEmpty())
        return false;
    try {
        QString driver;
        const QString porta = PortaStampante(nome, driver);
        // Both driver and port must come from the profile entry, or nothing is written.
        if (driver.isEmpty() || porta.isEmpty())
            return false;
        ScriviDeviceWinIni(nome, driver, porta);
        return true;
    } catch (const ErroreVb &e) {
        MsgErrfrm(e);
        return false;
    }
}

void ScriviDeviceWinIni(const QString &nome, const QString &driver, const QString &porta)
{
    // The same "name,driver,port" form that LeggiStampanteDef parses.
    SistemaCorrente().ScriviDevice(nome + u',' + driver + u',' + porta);
    // The current printer follows the default until the program sets one.
    if (gbStampanteCambiata != 1) {
        QString n, mancante, p;
        if (const std::optional<Stampante> stampante = LeggiStampanteDef(n, mancante, p))
            Printer() = *stampante;
    }
}

void MsgStampanteDefMancante(const QString &chiave, const QString &nome, const QString &sezione)
{
    msgComUsuale(QStringLiteral("Nella lista delle stampanti non è disponibile la stampante predefinita ") + nome
                 + kAcapo + QStringLiteral("Uscire dal programma e rientrare per avere impostato la stampante predefinita"));
    ScriviIni(sezione, chiave, QString());
}

void MsgStampanteAltraSessione(const QString &nome)
{
    msgComUsuale(QStringLiteral("La stampante (") + nome + QStringLiteral(") predefinita appartiene ad un'altra sessione")
                 + kAcapo + QStringLiteral("Scegliere una stampante o cambiare la stampante predefinita"));
}

bool PredefinitaDisponibile(bool leggi, const QString &chiave, const QString &sezione, QString &porta)
{
    QString nome, mancante;
    // After a switch the default is restored; otherwise it is only read when `leggi` is set. With
    // neither, nome and mancante stay empty and the result is true.
    if (gbStampanteCambiata == 1)
        RipristinaStampanteDef(nome, mancante, porta);
    else if (leggi)
        LeggiStampanteDef(nome, mancante, porta);
    if (nome.isEmpty()) {
        // A default missing from the collection is checked through its missing name.
        if (StampanteAltraSessione(mancante, glNumSessione)) {
            MsgStampanteAltraSessione(mancante);
            return false;
        }
        // Only after a switch does a missing default fail; before one, the print goes on.
        if (gbStampanteCambiata == 1) {
            MsgStampanteDefMancante(chiave, mancante, sezione);
            return false;
        }
    } else if (StampanteAltraSessione(nome, glNumSessione)) {
        MsgStampanteAltraSessione(nome);
        return false;
    }
    return true;
}

bool StampanteAltraSessione(const QString &nome, long sessione)
{
    // Without a pattern, below session 2, or for an empty name, no printer belongs to another
    // session.
    if (gsModSessioneStampante.isEmpty() || sessione < 2 || nome.isEmpty())
        return false;
    // Only session numbers 2 through 30 are tried, and the given session is skipped.
    for (long s = 2; s <= 30; ++s) {
        if (s == sessione)
            continue;
        const QString modello = QString(gsModSessioneStampante).replace(QStringLiteral("%§"), QString::number(s));
        if (ContieneSessione(nome, modello))
            return true;
    }
    return false;
}

QString NomeStampanteSessione(const QString &nome)
{
    const QString questa = ModelloQuestaSessione();
    // Pattern "S%§" in session 3 turns "Laser S3" into "Laser S%§" for saving.
    return questa.isEmpty() ? nome : goUtil.SostituisciMulti(nome, {questa, gsModSessioneStampante});
}

QString NomeStampanteQuestaSessione(const QString &nome)
{
    const QString questa = ModelloQuestaSessione();
    // Session 3 reads "Laser S%§" back as "Laser S3".
    return questa.isEmpty() ? nome : goUtil.SostituisciMulti(nome, {gsModSessioneStampante, questa});
}

bool StampanteDiRete(const Stampante &stampante)
{
    // Requires LeggiOSPlatform to give "2" once trimmed, and the name to begin with two
    // backslashes.
    return LeggiOSPlatform().trimmed() == u"2" && stampante.DeviceName.startsWith(QStringLiteral("\\\\"));
}
