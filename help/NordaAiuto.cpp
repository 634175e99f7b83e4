/*
 * Decodifica and ApriRicerca share one path. Each resolves the table name with TrovaTabellaAiuto
 * and picks a connection with Connessione: the firm's database from Inizializza, or the menu
 * database from the callback. Each builds a SELECT with Seleziona and reads rows through a
 * GestoreRecordset handle that it closes before going on. Decodifica keeps only the first row,
 * then writes the description, hands back the asked columns and colours the code box. ApriRicerca
 * loads every matching row into a modal frmListaAiuto, and on a choice stores the picked cell and
 * the row in the ListaAiuto. Inizializza must run first, or Connessione throws error 91.
 */
#include "NordaAiuto.h"

#include "ColoriVb.h"
#include "ErroreVb.h"
#include "Forms.h"
#include "GestoreDb.h"
#include "GestoreRecordset.h"
#include "TabelleAiuto.h"
#include "Testo.h"
#include "UtilGen.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {

// Written in the description field when no row matches, including when CondizioneCodice rejects
// the text and no query runs.
const QString kInesistente = QStringLiteral("** INESISTENTE **");

// The rows of a table: the SELECT with its conditions joined by AND, in the
// order given (none when empty).
QString Seleziona(const TabellaAiuto &t, const QStringList &condizioni, const QString &ordine)
{
    QString sql = QStringLiteral("SELECT * FROM ") + t.tabella;
    QStringList dove;
    // Each condition is wrapped in parentheses so an OR inside one cannot bind across the AND.
    // Blank ones are dropped. For example {"A", "", "B"} with order "Iva" gives "SELECT * FROM
    // TabIva WHERE (A) AND (B) ORDER BY Iva".
    for (const QString &c : condizioni)
        if (!c.trimmed().isEmpty())
            dove << QStringLiteral("(") + c + QStringLiteral(")");
    if (!dove.isEmpty())
        sql += QStringLiteral(" WHERE ") + dove.join(QStringLiteral(" AND "));
    if (!ordine.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + ordine;
    return sql;
}

// Only the names the result holds are stored, keyed in lower case. A name the table lacks is
// absent, so a later value() lookup on it gives a Null QVariant.
QHash<QString, QVariant> ColonneRiga(GestoreRecordset &rs, const QString &h, const QStringList &nomi)
{
    QHash<QString, QVariant> riga;
    for (const QString &n : nomi)
        if (rs.EsisteColonna(h, n))
            riga.insert(n.toLower(), rs.LeggiCampo(h, n));
    return riga;
}

// An invalid or Null value counts as off. Anything else is on when UtilGen().Valore reads it as
// non-zero.
bool Flag(const QVariant &v)
{
    return v.isValid() && !v.isNull() && UtilGen().Valore(v) != Decimale(0);
}

} // namespace

// Both settings objects are children of the component, so they live exactly as long as it does.
NordaAiuto::NordaAiuto(QObject *parent)
    : QObject(parent), m_parametriAiuto(new ParametriAiuto(this)), m_lista(new ::ListaAiuto(this))
{
}

// Qt::Window keeps the help window top-level even when it is given a parent.
frmAiuto::frmAiuto(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAiuto"));
    setWindowTitle(QStringLiteral("Aiuto"));
}

void frmAiuto::ChiudiAiuto()
{
    Forms::Scarica(this);
}

// m_form is a QPointer, so a window that has already been destroyed is not unloaded twice.
NordaAiuto::~NordaAiuto()
{
    if (m_form)
        Forms::Scarica(m_form.data());
}

// The window is created without a parent and loaded once. If it is later destroyed, the QPointer
// empties and the next call creates a new one.
frmAiuto *NordaAiuto::FormAiuto()
{
    if (!m_form) {
        m_form = new frmAiuto;
        Forms::Carica(m_form.data());
    }
    return m_form.data();
}

// Nothing is checked here. A null database or an empty connection name only surfaces at the first
// lookup, as error 91 from Connessione.
void NordaAiuto::Inizializza(QWidget *&principale, MenuClient *, DatiComuni *&, GestoreDb *db, const QString &connDb,
                             const QString &, long coloreNormale, long coloreErrore, const QString &, const QString &)
{
    m_principale = principale;
    m_db = db;
    m_connDb = connDb;
    m_coloreNormale = coloreNormale;
    m_coloreErrore = coloreErrore;
}

void NordaAiuto::ImpostaPar(const QString &nome, int, const QVariant &valore)
{
    // The key is stored in lower case so LeggiPar ignores case. The type is not used, and setting
    // the same name again replaces the value.
    m_parametri.insert(nome.toLower(), valore);
}

ConnessioneAiuto NordaAiuto::Connessione(const TabellaAiuto &t) const
{
    ConnessioneAiuto c{m_db, m_connDb};
    // A menu table without the callback set fails with 3024. After that, either connection still
    // needs both a database and a name.
    if (t.suDbMenu) {
        if (!m_connMenu)
            throw ErroreVb(3024, QStringLiteral("Database dei menu non disponibile"));
        c = m_connMenu();
    }
    if (!c.db || c.nome.isEmpty())
        throw ErroreVb(91, QStringLiteral("Variabile oggetto non impostata: database di %1").arg(t.tabella));
    return c;
}

int NordaAiuto::Decodifica(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo,
                           const QVariant &primo, const QVariant &, const QVariant &, QVariantList &valori,
                           QString &condizione)
{
    const std::optional<TabellaAiuto> t = TrovaTabellaAiuto(tabella);
    if (!t)
        throw ErroreVb(5, QStringLiteral("Tabella di decodifica sconosciuta: %1").arg(tabella));
    // The names are taken as text from valori before valori is overwritten with the answers.
    const QStringList nomi = [&valori] {
        QStringList n;
        for (const QVariant &v : valori)
            n << v.toString();
        return n;
    }();
    // valori is replaced by one value per name, in the caller's order. An empty row yields all
    // Nulls.
    auto restituisci = [&valori, &nomi](const QHash<QString, QVariant> &riga) {
        valori.clear();
        for (const QString &n : nomi)
            valori << riga.value(n.toLower());
    };

    QString codice = TestoControllo(casella);
    QVariant valore = codice, soloDecod = true, sqlNoFiltro, ritorno = true;
    emit ClsPrepDecod(QStringLiteral("Decodifica"), tabella, casella ? casella->objectName() : QString(), &valore,
                      &soloDecod, &sqlNoFiltro, &ritorno);
    // A handler that sets *ritorno to false stops here with 0. The description, valori and the box
    // colour are then left as they were.
    if (!ritorno.toBool())
        return 0;
    // A non-zero primo leaves the colour alone. A colour of 0 given to Inizializza falls back to
    // the window background or the error colour.
    const auto colora = [&](bool buono) {
        if (Flag(primo))
            return;
        const long normale = m_coloreNormale ? m_coloreNormale : ColoriVb::SfondoFinestra;
        const long errore = m_coloreErrore ? m_coloreErrore : ColoriVb::Errore;
        ColoriVb::impostaSfondo(casella, buono ? normale : errore);
    };
    if (codice.trimmed().isEmpty()) {
        ImpostaTestoControllo(descrizione, QString());
        restituisci({});
        // No code is no wrong code: a field emptied after one is no longer
        // in error (whether it may stay empty is the field's own check).
        colora(true);
        return 0;
    }

    QVariantList legati;
    // The three builders append to legati in the same order their placeholders appear in the SQL:
    // code, then kind (both in WHERE), then ORDER BY. Reordering these calls would bind the values
    // to the wrong columns.
    const std::optional<QString> perCodice = t->CondizioneCodice(codice, legati);
    bool trovato = false;
    QHash<QString, QVariant> riga;
    // A text that cannot be a code of the table runs no query and counts as not found.
    if (perCodice) {
        const QString perTipo = t->CondizioneTipo(tipo, legati);
        const QString ordine = t->OrdineCodice(codice, legati);
        const ConnessioneAiuto c = Connessione(*t);
        GestoreRecordset rs;
        const QString h = rs.Apri(*c.db, c.nome, {}, Seleziona(*t, {*perCodice, perTipo, condizione}, ordine), false,
                                  GestoreRecordset::Snapshot, legati);
        // Only the current, first row is read. OrdineCodice sorts the spelling as typed to the top
        // when several rows match ignoring case.
        trovato = !rs.Vuoto(h);
        if (trovato) {
            ImpostaTestoControllo(descrizione, rs.LeggiTesto(h, t->colonnaDescrizione));
            riga = ColonneRiga(rs, h, nomi);
        }
        rs.Chiudi(h);
    }
    if (!trovato)
        ImpostaTestoControllo(descrizione, kInesistente);
    restituisci(riga);
    colora(trovato);
    return trovato ? -1 : 0;
}

ImmaginiAiuto NordaAiuto::Immagini() const
{
    ImmaginiAiuto i;
    // Images show only when both the component's "MostraImg" and the list's "MostraImg" are set.
    i.mostra = LeggiPar(QStringLiteral("MostraImg")).toBool()
               && m_lista->ovLeggiPar(QStringLiteral("MostraImg")).toBool();
    if (!i.mostra)
        return i;
    i.colonna = LeggiPar(QStringLiteral("NomeColImg")).toString();
    i.cartella = LeggiPar(QStringLiteral("DirImgArt")).toString();
    i.lato = LeggiPar(QStringLiteral("DoveMostraImg")).toString().toUpper();
    i.rapporto = LeggiPar(QStringLiteral("ImgRapVertOriz")).toDouble();
    i.dimReali = LeggiPar(QStringLiteral("ImgDimReali")).toBool();
    // lato is upper-cased, so "s" picks "MargSin". An empty or unknown side falls to "MargDestra".
    const QString margine = i.lato == QLatin1String("A")   ? QStringLiteral("MargSopra")
                            : i.lato == QLatin1String("B") ? QStringLiteral("MargSotto")
                            : i.lato == QLatin1String("S") ? QStringLiteral("MargSin")
                                                           : QStringLiteral("MargDestra");
    i.spazio = m_lista->ogComlin()->ovLeggiPar(margine).toInt();
    return i;
}

QVariant NordaAiuto::ApriRicerca(const QString &tabella, QWidget *casella, QWidget *secondo, int tasto,
                                 QWidget *finestra, const QVariant &tipo, int &scelto, int, const QString &colonne,
                                 const QString &filtro)
{
    // Set first so every answer that is not a choice leaves scelto at 0.
    scelto = 0;
    const std::optional<TabellaAiuto> t = TrovaTabellaAiuto(tabella);
    if (!t)
        throw ErroreVb(5, QStringLiteral("Tabella di ricerca sconosciuta: %1").arg(tabella));

    QStringList extra;
    // Names are trimmed. Blank entries and names containing "§" are skipped.
    for (const QString &c : colonne.split(u',', Qt::SkipEmptyParts)) {
        const QString n = c.trimmed();
        if (!n.isEmpty() && !n.contains(QStringLiteral("§")))
            extra << n;
    }
    const ImmaginiAiuto immagini = Immagini();
    QVariantList legati;
    const QString perTipo = t->CondizioneTipo(tipo, legati);
    const ConnessioneAiuto c = Connessione(*t);
    // Every column of the row, for the caller's RetVal.
    const QStringList lette = c.db->DatabaseDao(c.nome).Campi(t->tabella);
    QList<RigaAiuto> righe;
    QStringList presenti;
    {
        GestoreRecordset rs;
        const QString h = rs.Apri(*c.db, c.nome, {}, Seleziona(*t, {perTipo, filtro}, t->Ordine()), false,
                                  GestoreRecordset::Snapshot, legati);
        // Extra columns are kept only if the result has them, once each ignoring case, in the
        // order given.
        for (const QString &n : std::as_const(extra))
            if (rs.EsisteColonna(h, n) && !presenti.contains(n, Qt::CaseInsensitive))
                presenti << n;
        // Every matching row is loaded into memory, ordered by the code columns.
        while (!rs.FineDati(h)) {
            righe.append({t->CodiceRiga(rs, h), rs.LeggiTesto(h, t->colonnaDescrizione), ColonneRiga(rs, h, lette)});
            rs.MuoviSucc(h);
        }
        rs.Chiudi(h);
    }

    // For example, an "Iva" lookup with one extra column X present gives the headers {"Iva",
    // "Descrizione", "X"}. An account lookup starts with "Conto" instead.
    const QStringList intestazioni =
        QStringList{t->conto() ? QStringLiteral("Conto") : t->colonneCodice.constFirst(), t->colonnaDescrizione}
        + presenti;
    frmListaAiuto lista(QStringLiteral("Ricerca ") + tabella, intestazioni, righe, tasto == 114, finestra);
    // Captions the caller gives its columns: "NomeCol" n names one, "DescCol" n captions it.
    for (int n = 1; n <= 9; ++n) {
        const QString nome = m_parametriAiuto->ovLeggiPar(QStringLiteral("NomeCol%1").arg(n)).toString();
        const QString titolo = m_parametriAiuto->ovLeggiPar(QStringLiteral("DescCol%1").arg(n)).toString();
        // A pair applies only when both its name and its caption are set. Every header that
        // UgualeTesto finds equal to the name gets the caption.
        for (int c = 0; c < intestazioni.size() && !nome.isEmpty() && !titolo.isEmpty(); ++c)
            if (UgualeTesto(intestazioni.at(c), nome))
                lista.dbgLista->horizontalHeaderItem(c)->setText(titolo);
    }
    ColoriVb::impostaSfondo(lista.txtCerca, m_parametriAiuto->olColBackOk);
    const QString digitato = TestoControllo(casella).trimmed();
    // When the typed text matches, it is put in the search box with the box's signals blocked, so
    // nothing reacts to the text being set.
    if (lista.Filtra(digitato)) {
        const QSignalBlocker blocco(lista.txtCerca);
        lista.txtCerca->setText(digitato);
    } else {
        // With "RetZeroRec" 1 the window is never shown and scelto stays 0. Otherwise the empty
        // text lists every row.
        if (m_lista->ovLeggiPar(QStringLiteral("RetZeroRec")).toInt() == 1)
            return 1;
        lista.Filtra(QString());
    }
    lista.MostraImmagini(immagini);
    // Leaving the window, or closing it with no row, answers 0 and keeps the list's earlier
    // "RetField", "Text" and RetVal.
    if (lista.exec() != QDialog::Accepted || lista.RigaScelta() < 0)
        return 0;

    // RigaScelta indexes the rows handed to the window, which are righe in the same order.
    const RigaAiuto &riga = righe.at(lista.RigaScelta());
    m_lista->setOvLeggiPar(QStringLiteral("RetField"), lista.ColonnaScelta());
    m_lista->setOvLeggiPar(QStringLiteral("Text"), lista.TestoScelto());
    m_lista->setScelta(riga.colonne);
    ImpostaTestoControllo(casella, riga.codice);
    ImpostaTestoControllo(secondo, riga.descrizione);
    scelto = -1;
    return -1;
}
