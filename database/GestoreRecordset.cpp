#include "GestoreRecordset.h"

#include "GestoreDb.h"
#include "Testo.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace {

ErroreVb colonnaInesistente(const QString &colonna)
{
    return ErroreVb(ErroreVb::CampoNonTrovato,
                    QStringLiteral("Elemento non trovato in questo insieme: ") + colonna);
}

ErroreVb nessunRecordCorrente()
{
    return ErroreVb(3021, QStringLiteral("Nessun record corrente."));
}

ErroreVb solaLettura()
{
    return ErroreVb(3027, QStringLiteral("Impossibile aggiornare. Database o oggetto di sola lettura."));
}

ErroreVb senzaModificaInCorso()
{
    return ErroreVb(3020, QStringLiteral("Update o CancelUpdate senza AddNew o Edit."));
}

// A column's name without the table before its point.
QString nomeColonna(const QString &nome)
{
    return nome.mid(nome.lastIndexOf(u'.') + 1);
}

} // namespace

// The columns of a result and the caller's names resolved against them.
// Results of one statement text share it for as long as the statement gives
// the same columns, so that a statement opened once per document resolves
// each name once.
struct GestoreRecordset::Colonne
{
    struct Colonna
    {
        QString nome;    // as the result names it (may hold a point when aliased so)
        QString tabella; // origin table when the driver tells it
    };
    QVector<Colonna> colonne;
    QHash<QString, int> risolte; // by the caller's spelling

    bool uguali(const LettoreSql &l) const
    {
        if (l.Colonne() != colonne.size())
            return false;
        for (int i = 0; i < l.Colonne(); ++i)
            if (colonne[i].nome != l.NomeColonna(i) || colonne[i].tabella != l.TabellaColonna(i))
                return false;
        return true;
    }

    static std::shared_ptr<Colonne> di(const LettoreSql &l)
    {
        auto c = std::make_shared<Colonne>();
        for (int i = 0; i < l.Colonne(); ++i)
            c->colonne.append({l.NomeColonna(i), l.TabellaColonna(i)});
        return c;
    }

    static std::shared_ptr<Colonne> di(const QString &sql, const LettoreSql &l)
    {
        // Per thread, as connections are, and bounded; checked against the
        // result each time, since one text may read another database or a
        // changed table.
        static thread_local std::unordered_map<QString, std::shared_ptr<Colonne>> perTesto;
        constexpr std::size_t kMaxTesti = 64;
        const auto it = perTesto.find(sql);
        if (it != perTesto.end() && it->second->uguali(l))
            return it->second;
        auto c = di(l);
        if (perTesto.size() >= kMaxTesti)
            perTesto.clear();
        perTesto[sql] = c;
        return c;
    }

    // Callers name a column the same way each time: their own spelling is
    // the key, so a hit costs no case folding.
    int indice(const QString &nome)
    {
        auto it = risolte.constFind(nome);
        if (it != risolte.constEnd())
            return *it;
        const int i = risolvi(nome);
        risolte.insert(nome, i);
        return i;
    }

    int risolvi(const QString &nome) const
    {
        // The result's own name, e.g. an alias "VitralTest.DataDoc" or "Conto".
        for (int i = 0; i < colonne.size(); ++i)
            if (UgualeTesto(colonne[i].nome, nome))
                return i;
        const qsizetype punto = nome.lastIndexOf(u'.');
        const QString tabella = punto < 0 ? QString() : nome.left(punto);
        const QString base = nomeColonna(nome);
        // Else the column of the named table (of any table for a bare name);
        // failing that, one whose table the driver does not tell; failing
        // that, for a table the driver names otherwise (a view, an alias),
        // the column when the result has exactly one of that name.
        int senzaTabella = -1;
        int unica = -1;
        int stessoNome = 0;
        for (int i = 0; i < colonne.size(); ++i) {
            const QString &n = colonne[i].nome;
            if (!UgualeTesto(nomeColonna(n), base))
                continue;
            const qsizetype p = n.lastIndexOf(u'.');
            const QString tabellaNome = p < 0 ? colonne[i].tabella : n.left(p);
            if (tabella.isEmpty() || UgualeTesto(tabellaNome, tabella))
                return i;
            if (tabellaNome.isEmpty() && senzaTabella < 0)
                senzaTabella = i;
            unica = i;
            ++stessoNome;
        }
        if (senzaTabella >= 0)
            return senzaTabella;
        return stessoNome == 1 ? unica : -1;
    }
};

struct GestoreRecordset::Risultato
{
    GestoreDb *db = nullptr;
    QString conn;
    QString sql;
    QVariantList valori;
    int cursore = Snapshot;
    std::shared_ptr<Colonne> colonne;

    // Cursor 4: the live forward query, standing on its current row.
    std::optional<LettoreSql> lettore;
    bool fine = true;
    bool vuoto = true;
    long contati = -1;

    // Cursor 2: every row loaded at opening.
    QVector<QVector<QVariant>> righe;
    qsizetype pos = 0;

    enum Stato { Nessuno, InModifica, InAggiunta } stato = Nessuno;
    QVector<QVariant> buffer;
    QVector<bool> cambiati;

    bool caricato() const { return cursore == Dinamico; }
    bool eof() const { return caricato() ? pos >= righe.size() : fine; }
    qsizetype numColonne() const { return colonne->colonne.size(); }
    int indice(const QString &nome) { return colonne->indice(nome); }
    // A column of the current row: a forward query's values are read from
    // it when asked, not copied row by row.
    QVariant valore(int i) const
    {
        if (eof())
            throw nessunRecordCorrente();
        return caricato() ? righe.at(pos).at(i) : lettore->Valore(i);
    }
    const QVector<QVariant> &riga() const
    {
        if (eof())
            throw nessunRecordCorrente();
        return righe.at(pos);
    }

    // A row that cannot be read is an error, never the end of the result.
    void leggiRigaCorrente()
    {
        fine = !lettore->Successiva();
        if (fine && lettore->Errore().isValid())
            throw db->ErroreOperazione(conn, lettore->Errore());
    }

    QString tabellaBase() const
    {
        static const QRegularExpression re(QStringLiteral("\\bFROM\\s+\\(*\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(sql);
        return m.hasMatch() ? m.captured(1) : QString();
    }
};

GestoreRecordset::GestoreRecordset() = default;
GestoreRecordset::~GestoreRecordset() = default;

GestoreRecordset::Risultato &GestoreRecordset::ris(const QString &h)
{
    auto it = m_risultati.find(h);
    if (it == m_risultati.end())
        throw ErroreVb(91, QStringLiteral("Variabile oggetto non impostata: ") + h);
    return *it->second;
}

QString GestoreRecordset::Apri(GestoreDb &db, const QString &connessione, const QString &, const QString &sql,
                               bool, int cursore, const QVariantList &valori)
{
    auto r = std::make_unique<Risultato>();
    r->db = &db;
    r->conn = connessione;
    r->sql = sql;
    r->valori = valori;
    r->cursore = cursore == Dinamico ? Dinamico : Snapshot;

    LettoreSql lettore = db.Leggi(connessione, sql, valori);
    r->colonne = Colonne::di(sql, lettore);

    if (r->caricato()) {
        const int n = lettore.Colonne();
        while (lettore.Successiva()) {
            QVector<QVariant> riga(n);
            for (int i = 0; i < n; ++i)
                riga[i] = lettore.Valore(i);
            r->righe.append(std::move(riga));
        }
        if (lettore.Errore().isValid())
            throw db.ErroreOperazione(connessione, lettore.Errore());
        r->pos = 0;
    } else {
        r->lettore.emplace(std::move(lettore));
        r->leggiRigaCorrente();
        r->vuoto = r->fine;
    }
    const QString h = QStringLiteral("rs%1").arg(++m_contatore);
    m_risultati.emplace(h, std::move(r));
    return h;
}

void GestoreRecordset::Chiudi(const QString &h)
{
    m_risultati.erase(h);
}

bool GestoreRecordset::Vuoto(const QString &h)
{
    Risultato &r = ris(h);
    return r.caricato() ? r.righe.isEmpty() : r.vuoto;
}

bool GestoreRecordset::FineDati(const QString &h)
{
    return ris(h).eof();
}

void GestoreRecordset::MuoviPrimo(const QString &h)
{
    Risultato &r = ris(h);
    r.stato = Risultato::Nessuno;
    if (r.caricato()) {
        r.pos = 0;
        return;
    }
    // A forward query starts again from its first row; its statement goes
    // back first, so that the new run can take it up again.
    r.lettore.reset();
    r.fine = true;
    r.lettore.emplace(r.db->Leggi(r.conn, r.sql, r.valori));
    r.leggiRigaCorrente();
}

void GestoreRecordset::MuoviSucc(const QString &h)
{
    Risultato &r = ris(h);
    if (r.eof())
        throw nessunRecordCorrente();
    r.stato = Risultato::Nessuno;
    if (r.caricato())
        ++r.pos;
    else
        r.leggiRigaCorrente();
}

long GestoreRecordset::NumRecord(const QString &h)
{
    Risultato &r = ris(h);
    if (r.caricato())
        return long(r.righe.size());
    if (r.contati < 0) {
        LettoreSql conteggio =
            r.db->Leggi(r.conn, QStringLiteral("SELECT COUNT(*) FROM (") + r.sql + QStringLiteral(") conteggio"), r.valori);
        if (!conteggio.Successiva())
            throw r.db->ErroreOperazione(r.conn, conteggio.Errore());
        r.contati = Decimale::daVariant(conteggio.Valore(0)).intero();
    }
    return r.contati;
}

QVariant GestoreRecordset::LeggiCampo(const QString &h, const QString &colonna)
{
    Risultato &r = ris(h);
    const int i = r.indice(colonna);
    if (i < 0)
        throw colonnaInesistente(colonna);
    if (r.stato != Risultato::Nessuno)
        return r.buffer.at(i);
    return r.valore(i);
}

QVariant GestoreRecordset::LeggiCampo(const QString &h, const QString &colonna, const QVariant &predefinito)
{
    const QVariant v = LeggiCampo(h, colonna);
    return v.isNull() ? predefinito : v;
}

bool GestoreRecordset::CampoNullo(const QString &h, const QString &colonna)
{
    return LeggiCampo(h, colonna).isNull();
}

bool GestoreRecordset::EsisteColonna(const QString &h, const QString &colonna)
{
    return ris(h).indice(colonna) >= 0;
}

QStringList GestoreRecordset::NomiColonne(const QString &h)
{
    QStringList nomi;
    for (const auto &c : std::as_const(ris(h).colonne->colonne))
        nomi << c.nome;
    return nomi;
}

QString GestoreRecordset::LeggiTesto(const QString &h, const QString &colonna)
{
    return TestoDaValore(LeggiCampo(h, colonna));
}

QString GestoreRecordset::TestoDaValore(const QVariant &v)
{
    // A text, Null too: a Null text holds a null QString.
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

long long GestoreRecordset::LeggiIntero(const QString &h, const QString &colonna)
{
    return InteroDaValore(LeggiCampo(h, colonna));
}

long long GestoreRecordset::InteroDaValore(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    // A whole number too long for 64 bits (SQLite keeps it as a REAL), an
    // infinity: Qt makes the least number of them, and says it converted.
    if (v.metaType().id() == QMetaType::Double
        && !(std::fabs(*static_cast<const double *>(v.constData())) < 9223372036854775808.0))
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
    bool ok = false;
    const long long n = v.toLongLong(&ok);
    if (ok)
        return n;
    const Decimale d = Decimale::daVariant(v);
    if (d < Decimale(std::numeric_limits<long long>::min()) || d > Decimale(std::numeric_limits<long long>::max()))
        throw ErroreVb(ErroreVb::Overflow, QStringLiteral("Overflow"));
    return d.intero();
}

Importo GestoreRecordset::LeggiImporto(const QString &h, const QString &colonna)
{
    return Importo::daVariant(LeggiCampo(h, colonna));
}

Decimale GestoreRecordset::LeggiDecimale(const QString &h, const QString &colonna)
{
    return Decimale::daVariant(LeggiCampo(h, colonna));
}

QDate GestoreRecordset::LeggiData(const QString &h, const QString &colonna)
{
    return DataDaValore(LeggiCampo(h, colonna));
}

QDate GestoreRecordset::DataDaValore(const QVariant &v)
{
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        break;
    }
    if (v.typeId() == QMetaType::QString) {
        // SQLite's dates are ISO texts, read by the hundred thousand in a
        // run: "yyyy-MM-dd" digit by digit.
        const QString &t = *static_cast<const QString *>(v.constData());
        const auto cifre = [&t](int da, int quante) {
            int n = 0;
            for (int i = da; i < da + quante; ++i) {
                const char16_t c = t.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
            const int anno = cifre(0, 4);
            const int mese = cifre(5, 2);
            const int giorno = cifre(8, 2);
            if (anno >= 0 && mese >= 0 && giorno >= 0 && (t.size() == 10 || t.at(10) == u'T' || t.at(10) == u' ')) {
                const QDate d(anno, mese, giorno);
                if (d.isValid())
                    return d;
            }
        }
    }
    const QString t = v.toString().trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d;
}

int GestoreRecordset::IndiceColonna(const LettoreSql &lettore, const QString &colonna)
{
    return Colonne::di(lettore)->risolvi(colonna);
}

void GestoreRecordset::Modifica(const QString &h)
{
    Risultato &r = ris(h);
    if (!r.caricato())
        throw solaLettura();
    r.buffer = r.riga();
    r.cambiati = QVector<bool>(r.numColonne(), false);
    r.stato = Risultato::InModifica;
}

void GestoreRecordset::Aggiungi(const QString &h)
{
    Risultato &r = ris(h);
    if (!r.caricato())
        throw solaLettura();
    r.buffer = QVector<QVariant>(r.numColonne());
    r.cambiati = QVector<bool>(r.numColonne(), false);
    r.stato = Risultato::InAggiunta;
}

void GestoreRecordset::ScriviCampo(const QString &h, const QString &colonna, const QVariant &valore)
{
    Risultato &r = ris(h);
    if (r.stato == Risultato::Nessuno)
        throw senzaModificaInCorso();
    const int i = r.indice(colonna);
    if (i < 0)
        throw colonnaInesistente(colonna);
    r.buffer[i] = valore;
    r.cambiati[i] = true;
}

void GestoreRecordset::Aggiorna(const QString &h)
{
    Risultato &r = ris(h);
    if (r.stato == Risultato::Nessuno)
        throw senzaModificaInCorso();
    const QString tabella = r.tabellaBase();
    if (tabella.isEmpty())
        throw solaLettura();
    auto nomeBase = [&r](int i) { return nomeColonna(r.colonne->colonne[i].nome); };

    QStringList nomi;
    QVariantList valori;
    for (int i = 0; i < r.numColonne(); ++i) {
        if (r.cambiati[i]) {
            nomi << nomeBase(i);
            valori << r.buffer[i];
        }
    }
    QString sql;
    if (r.stato == Risultato::InAggiunta) {
        QStringList segni;
        for (qsizetype i = 0; i < nomi.size(); ++i)
            segni << QStringLiteral("?");
        sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, nomi.join(u','), segni.join(u','));
    } else {
        if (nomi.isEmpty()) {
            r.stato = Risultato::Nessuno;
            return;
        }
        const QStringList chiave = r.db->DatabaseDao(r.conn).ChiavePrimaria(tabella);
        QStringList set;
        for (const QString &n : nomi)
            set << n + QStringLiteral(" = ?");
        QStringList dove;
        const QVector<QVariant> &originale = r.riga();
        for (int i = 0; i < r.numColonne(); ++i) {
            const QString n = nomeBase(i);
            if (!chiave.isEmpty() && !chiave.contains(n, Qt::CaseInsensitive))
                continue;
            if (originale[i].isNull()) {
                dove << n + QStringLiteral(" IS NULL");
            } else {
                dove << n + QStringLiteral(" = ?");
                valori << originale[i];
            }
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabella, set.join(u','), dove.join(QStringLiteral(" AND ")));
    }
    r.db->Esegui(r.conn, sql, valori);
    if (r.stato == Risultato::InModifica)
        r.righe[r.pos] = r.buffer;
    else
        r.righe.append(r.buffer);
    r.stato = Risultato::Nessuno;
}
