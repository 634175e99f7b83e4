#include "AperturaDb.h"

#include "BoxSistema.h"
#include "Configurazione.h"
#include "ErroreVb.h"
#include "FrmConn.h"
#include "GestoreDb.h"
#include "Globali.h"
#include "ModuloProgramma.h"
#include "MsgCom.h"
#include "Testo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString ambiente(const char *nome, const QString &predefinito)
{
    const QString v = qEnvironmentVariable(nome);
    return v.isEmpty() ? predefinito : v;
}

QString leggiPrincipale(const QString &sezione, const QString &chiave, bool *presente = nullptr)
{
    QString v;
    const int n = goUtil.LeggiIniFile(sezione, chiave, QString(), v, gsFileIni);
    if (presente)
        *presente = n != 0;
    return v;
}

// Str() of the suite's runtime: a leading blank for positive numbers.
QString conSpazio(long n)
{
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

// "NumIni" is a whole number of the suite's runtime: a larger one is a
// wrong setting, and listing that many files would never end.
constexpr long kMassimoNumIni = 32767;

// The main INI lacks what the start needs, or holds it wrong: -1 after the
// message.
int iniNonCorretto()
{
    BoxSistema::Mostra(QStringLiteral("File di inizializzazione non trovato\no con informazioni non "
                                      "corrette.\nCorreggere e rieseguire il programma."),
                       BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
    PreparaUscita(true);
    return -1;
}

// A property of the database object for the next opening, put back after.
class ProprietaTemporanea
{
public:
    ProprietaTemporanea(GestoreDb &db, const QString &nome, const QVariant &valore)
        : m_db(db), m_nome(nome), m_prima(db.LeggiProp(nome))
    {
        m_db.ScriviProp(m_nome, 12, valore);
    }
    ~ProprietaTemporanea() { m_db.ScriviProp(m_nome, 12, m_prima); }

private:
    GestoreDb &m_db;
    QString m_nome;
    QVariant m_prima;
};

// SQLite takes a file of 0 bytes for a new database, in which the start
// would then make the firm's tables; such a file holds no firm, whatever
// emptied it.
void verificaNonVuoto(const QString &nomeDb)
{
    const QString nome = nomeDb.trimmed();
    if (!DbSuFile(nome) || DbOdbc(nome))
        return;
    const QFileInfo info(nome);
    if (info.isFile() && info.size() == 0)
        throw ErroreVb(ErroreVb::DatabaseDanneggiato,
                       QStringLiteral("Il database '%1' è un file vuoto (0 byte), senza i dati della ditta: "
                                      "indicare il database giusto o ripristinarlo da una copia.")
                           .arg(nome));
}

} // namespace

QString IniInstallazione()
{
    return ambiente("VITRAL_INI_INSTALLAZIONE", QStringLiteral("/etc/vitral/NordaWinInst.ini"));
}

QString CartellaSistema()
{
    return ambiente("VITRAL_CARTELLA_SISTEMA", QStringLiteral("/etc/vitral"));
}

bool DbOdbc(const QString &nome)
{
    return IniziaCon(nome, QStringLiteral("ODBC;")) || nome.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive)
           || !nome.contains(u'.');
}

bool DbSuFile(const QString &nome)
{
    return !IniziaCon(nome, QStringLiteral("ODBC;")) && nome.contains(u'.');
}

bool DbSql(const QString &nome)
{
    return DbOdbc(nome) && !IniziaCon(nome, QStringLiteral("ODBC;"));
}

QString TrovaFile(const QString &percorso, bool cartelle)
{
    if (percorso.isEmpty())
        return {};
    const QFileInfo info(percorso);
    if (info.isFile() || (cartelle && info.isDir()))
        return percorso;
    const QDir cartella = info.dir();
    if (!cartella.exists())
        return {};
    const QDir::Filters tipi = cartelle ? QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
    const QStringList voci = cartella.entryList(tipi | QDir::Hidden);
    for (const QString &v : voci)
        if (UgualeTesto(v, info.fileName()))
            return cartella.filePath(v);
    return {};
}

LuoghiIni LuoghiIniPredefiniti(const QString &iniInstallazione, const QString &cartella1, const QString &cartella2)
{
    LuoghiIni l;
    l.switchI = goUtil.ParametroRiga(gsRigaComando, QStringLiteral("I")).trimmed();
    l.iniInstallazione = iniInstallazione;
    l.cartella1 = cartella1;
    l.cartella2 = cartella2;
    l.cartellaSistema = CartellaSistema();
    l.cartellaProgramma = QCoreApplication::applicationDirPath();
    l.cartellaCorrente = QDir::currentPath();
    return l;
}

QStringList CandidatiIniPrincipale(const QString &nomeIni, const LuoghiIni &l)
{
    QStringList c;
    c << l.switchI;
    QString daInstallazione;
    const QString installazione = TrovaFile(l.iniInstallazione);
    if (!installazione.isEmpty())
        goUtil.LeggiIniFile(QStringLiteral("Setup"), QStringLiteral("IniPrincipale"), QString(), daInstallazione,
                            installazione);
    c << daInstallazione.trimmed();
    c << (l.cartella1.isEmpty() ? QString() : l.cartella1 + nomeIni);
    c << (l.cartella2.isEmpty() ? QString() : l.cartella2 + nomeIni);
    c << l.cartellaSistema + u'/' + nomeIni;
    c << l.cartellaProgramma + QStringLiteral("/main/") + nomeIni;
    c << l.cartellaCorrente + u'/' + nomeIni;
    c << l.cartellaProgramma + u'/' + nomeIni;
    c.removeAll(QString());
    return c;
}

bool AperturaConRiparazione(const QString &nomeDb, const std::function<void()> &passo)
{
    for (;;) {
        try {
            passo();
            return true;
        } catch (const ErroreVb &e) {
            if (e.numero() == ErroreVb::DatabaseDanneggiato) {
                const int r = BoxSistema::Mostra(QStringLiteral("Errore nell'apertura del database ") + nomeDb
                                                     + QStringLiteral("\nVuoi tentare di recuperarlo"),
                                                 BoxSistema::Pulsanti::OkAnnulla, BoxSistema::Icona::Domanda);
                if (r == BoxSistema::Ok && goUtil.RiparaDb(nomeDb) == 0)
                    continue;
                return false;
            }
            BoxSistema::Mostra(QStringLiteral("Errore ") + conSpazio(e.numero())
                                   + QStringLiteral(" nell'apertura del database.\nCorreggere e riprovare. (")
                                   + e.descrizione() + QStringLiteral(") "),
                               BoxSistema::Pulsanti::Ok, BoxSistema::Icona::Critica);
            return false;
        }
    }
}

int ApriConfigurazione(const QString &nomeIni, GestoreDb &db, QString &connessione, const QString &cartella1,
                       const QString &cartella2, const QString &iniInstallazione, std::optional<bool> apertura)
{
    gsPwdDb = LeggiVarMenu(QStringLiteral("PwdDbAzie"));
    gsSepDecimale = goUtil.StringaSistema();

    if (gsFileIni.isEmpty()) {
        const QStringList candidati =
            CandidatiIniPrincipale(nomeIni, LuoghiIniPredefiniti(iniInstallazione, cartella1, cartella2));
        QString trovato;
        for (const QString &c : candidati) {
            trovato = TrovaFile(c);
            if (!trovato.isEmpty())
                break;
        }
        if (trovato.isEmpty()) {
            BoxSistema::Mostra(QStringLiteral("File ini non trovato\nSistemare e rieseguire"), BoxSistema::Pulsanti::Ok,
                               BoxSistema::Icona::Critica);
            PreparaUscita(true);
            return -1;
        }
        gsFileIni = trovato;
    }

    for (;;) {
        const long n = long(goUtil.Valore(leggiPrincipale(QStringLiteral("Parametri Generali"), QStringLiteral("NumIni"))).intero());
        if (n > kMassimoNumIni)
            return iniNonCorretto();
        long scelta = 0;
        QString secondario;
        if (n >= 1) {
            QString prompt = QStringLiteral("Numero di ini scelto\n(da 0 a ") + conSpazio(n) + u')';
            for (long i = 1; i <= n; ++i)
                prompt += u'\n' + conSpazio(i) + QStringLiteral(" -> ")
                          + leggiPrincipale(QStringLiteral("Lista File Ini"), QStringLiteral("OrdIniDBase") + QString::number(i));
            const QString risposta = BoxSistema::Chiedi(prompt, QStringLiteral("Scelta dell'INI"), QStringLiteral("0"));
            scelta = long(goUtil.Valore(risposta).intero());
            if (scelta >= 1) {
                bool presente = false;
                secondario = leggiPrincipale(QStringLiteral("Lista File Ini"),
                                             QStringLiteral("OrdIniDBase") + QString::number(scelta), &presente);
                if (!presente)
                    scelta = 0;
            }
        }
        if (scelta < 1) {
            bool presente = false;
            secondario = leggiPrincipale(QStringLiteral("Parametri Generali"), QStringLiteral("OrdIniDBase"), &presente);
            if (!presente)
                return iniNonCorretto();
        }
        gsFileIni2 = secondario.trimmed();

        const QString visParam = leggiPrincipale(QStringLiteral("Parametri Generali"), QStringLiteral("VisParam"));
        if (!UgualeTesto(visParam, QStringLiteral("TUTTO")) && !UgualeTesto(visParam, QStringLiteral("DB1")))
            break;
        const int r = BoxSistema::Mostra(QStringLiteral("Parametri letti:\nFile dei parametri: ") + secondario
                                             + QStringLiteral("\nDatabase: ") + gsNomeDb
                                             + QStringLiteral("\nTipo Connessione: ") + gsConnectDb + u'\n',
                                         BoxSistema::Pulsanti::SiNoAnnulla, BoxSistema::Icona::Domanda);
        if (r == BoxSistema::Si)
            break;
        if (r != BoxSistema::No) {
            PreparaUscita(true);
            return -1;
        }
    }

    const bool aperto = AperturaConRiparazione(gsNomeDb, [&] {
        frmConn *f = CaricaFrmConn();
        f->show();
        f->setWindowTitle(QStringLiteral("Connessione primaria al database"));
        f->repaint();
        connessione = ApriDbPwd(db, gsNomeDb, gsPwdDb, gsConnectDb, apertura);
    });
    if (!aperto) {
        PreparaUscita(true);
        return -1;
    }
    gsAccMenuPwd = LeggiVarMenu(QStringLiteral("AccMenuPwd"));
    return 0;
}

QString ApriDbPwd(GestoreDb &db, const QString &nomeDb, const QString &password, const QString &connect,
                  std::optional<bool> apertura)
{
    const bool sql = DbSql(nomeDb);
    if (sql) {
        if (goUtil.EVuoto(db.LeggiProp(QStringLiteral("DbSqlPubPWD")))) {
            QString login = LeggiVarMenu(QStringLiteral("SqlLogin"));
            if (login.isEmpty()) {
                LeggiVarMenu(QStringLiteral("ChiediPwdSql"));
                login = LeggiVarMenu(QStringLiteral("SqlLogin"));
            }
            db.ScriviProp(QStringLiteral("DbSqlPubUID"), 12, login);
            db.ScriviProp(QStringLiteral("DbSqlPubPWD"), 12, LeggiVarMenu(QStringLiteral("SqlPwd")));
        }
    } else {
        db.ScriviProp(QStringLiteral("DbAccPWD"), 12, password);
    }
    const QString aggiunta = connect.trimmed().isEmpty() ? QString() : connect;
    for (;;) {
        try {
            verificaNonVuoto(nomeDb);
            return db.ApriConnessione(nomeDb, 0, apertura.value_or(false), false, aggiunta);
        } catch (const ErroreVb &e) {
            if (e.numero() == ErroreVb::LoginNonValido && sql) {
                // Only the retry button retries: 0 (a box already showing) gives up.
                if (msgComUsuale(QStringLiteral("Utente o password non validi per SQL"), QStringLiteral("&Riprovare"),
                                 QStringLiteral("&Annulla"))
                    == 1)
                    continue;
                return {};
            }
            if (e.numero() == ErroreVb::PasswordNonValida) {
                msgComUsuale(QStringLiteral("Password non valida per questo database"));
                return QStringLiteral("Err: 3031");
            }
            MsgErrfrm(e);
            return QStringLiteral("Err: ") + QString::number(e.numero());
        }
    }
}

QString ApriDatabase(const QString &nomeDb, const QString &utente, const QString &password)
{
    GestoreDb &db = DbPrincipale();
    if (!DbSql(nomeDb))
        return db.ApriConnessione(nomeDb);
    // The layer quotes the login as the ODBC grammar wants it, so that a ";"
    // or "}" in a password cannot add attributes.
    ProprietaTemporanea uid(db, QStringLiteral("DbSqlPubUID"), utente);
    ProprietaTemporanea pwd(db, QStringLiteral("DbSqlPubPWD"), utente.isEmpty() ? QString() : password);
    return db.ApriConnessione(nomeDb);
}
