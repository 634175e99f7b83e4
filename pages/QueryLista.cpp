/*
 * Joins WHERE conditions with their bound values and reads the outermost SELECT list and ORDER BY
 * of a statement's text. Esterno blanks quoted and parenthesised text while keeping every
 * position, so Parola's keyword searches and Parti's comma splits see only the outermost level,
 * yet their positions index the original text. ElencoSelect and ElencoOrdine cut the text with
 * these. ConOrdine replaces the last outermost ORDER BY, and ConNulliComeSqlite rewrites its items
 * through ElencoOrdine and ConOrdine.
 */
#include "QueryLista.h"

#include <QRegularExpression>

#include <algorithm>

void CondizioneSql::Aggiungi(const CondizioneSql &altra)
{
    // An empty condition adds nothing, and adding to an empty one takes the other's text without a
    // leading AND.
    if (altra.vuota())
        return;
    testo = vuota() ? altra.testo : testo + QStringLiteral(" AND ") + altra.testo;
    // Values follow in the order of the texts, matching the placeholders left to right.
    valori += altra.valori;
}

namespace {

// The text with everything inside quotes or parentheses blanked out, of the
// same length: what is left is the statement's outermost level, where its
// keywords and separators are found.
QString Esterno(const QString &sql)
{
    // Starts all blank and copies only characters at depth 0 outside quotes, so the quotes and
    // parentheses themselves stay blank as well.
    QString m(sql.size(), u' ');
    int profondita = 0;
    QChar virgolette;
    // For example, "a, f(b, c), 'd,e'" keeps "a, f" and the comma after the parenthesis, while the
    // rest turns to blanks: only two commas remain.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!virgolette.isNull()) {
            if (c == virgolette)
                virgolette = QChar(); // a doubled quote closes and opens again
            continue;
        }
        if (c == u'\'' || c == u'"') {
            virgolette = c;
        } else if (c == u'(') {
            ++profondita;
        } else if (c == u')') {
            // A stray ")" never makes the depth negative.
            profondita = qMax(0, profondita - 1);
        } else if (profondita == 0) {
            m[i] = c;
        }
    }
    return m;
}

// Position of the first (or last) keyword at the outermost level from
// `da`; -1 when none. `fine` gets the position after it.
qsizetype Parola(const QString &esterno, const QString &modello, qsizetype da, bool ultima, qsizetype *fine = nullptr)
{
    // The pattern is a regular expression (e.g. ORDER\s+BY), wrapped in word boundaries and
    // matched ignoring case.
    const QRegularExpression re(QStringLiteral("\\b") + modello + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    qsizetype trovata = -1;
    auto it = re.globalMatch(esterno, da);
    while (it.hasNext()) {
        const auto m = it.next();
        trovata = m.capturedStart();
        if (fine)
            *fine = m.capturedEnd();
        // When the last match is wanted, the loop runs to the end, leaving trovata and fine at the
        // final match.
        if (!ultima)
            break;
    }
    return trovata;
}

// The parts of sql[da, a) between the commas of the outermost level, trimmed.
QStringList Parti(const QString &sql, const QString &esterno, qsizetype da, qsizetype a)
{
    QStringList parti;
    qsizetype inizio = da;
    // Runs to a inclusive so that the piece after the last comma is taken; empty pieces are
    // dropped.
    for (qsizetype i = da; i <= a; ++i) {
        if (i == a || esterno.at(i) == u',') {
            const QString p = sql.mid(inizio, i - inizio).trimmed();
            if (!p.isEmpty())
                parti << p;
            inizio = i + 1;
        }
    }
    return parti;
}

const QRegularExpression &Identificatore()
{
    // Accepts "Colonna" or "Tabella.Colonna" made of letters, digits and underscores; a space,
    // quote or operator makes the item a computed one.
    static const QRegularExpression re(QStringLiteral("^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)$"));
    return re;
}

} // namespace

bool SqlLista::VoceSelect::colonna() const
{
    return Identificatore().match(espressione).hasMatch();
}

QString SqlLista::VoceSelect::tabella() const
{
    return Identificatore().match(espressione).captured(1);
}

QString SqlLista::VoceSelect::campo() const
{
    return Identificatore().match(espressione).captured(2);
}

QString SqlLista::VoceSelect::nome() const
{
    return alias.isEmpty() ? campo() : alias;
}

QList<SqlLista::VoceSelect> SqlLista::ElencoSelect(const QString &sql)
{
    const QString esterno = Esterno(sql);
    qsizetype dopoSelect = 0;
    if (Parola(esterno, QStringLiteral("SELECT"), 0, false, &dopoSelect) < 0)
        return {};
    // Without FROM, the list runs to the end of the text.
    qsizetype fine = Parola(esterno, QStringLiteral("FROM"), dopoSelect, false);
    if (fine < 0)
        fine = sql.size();
    static const QRegularExpression distinto(QStringLiteral("^\\s*(?:DISTINCT|ALL)\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A leading DISTINCT or ALL is skipped so that it is not read as part of the first item.
    if (const auto m = distinto.match(esterno.mid(dopoSelect, fine - dopoSelect)); m.hasMatch())
        dopoSelect += m.capturedEnd();
    // An alias needs AS before it at the end of the item; "Nome N" without AS keeps "Nome N" whole
    // as the expression.
    static const QRegularExpression conAlias(QStringLiteral("\\s(AS)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<VoceSelect> voci;
    for (const QString &parte : Parti(sql, esterno, dopoSelect, fine)) {
        VoceSelect v;
        // The alias is sought at the item's own outermost level, so the AS inside CAST(x AS INT)
        // is not taken as one.
        const auto m = conAlias.match(Esterno(parte));
        v.espressione = (m.hasMatch() ? parte.left(m.capturedStart(1)) : parte).trimmed();
        v.alias = m.hasMatch() ? parte.mid(m.capturedStart(2), m.capturedLength(2)) : QString();
        voci << v;
    }
    return voci;
}

QStringList SqlLista::ElencoOrdine(const QString &sql)
{
    const QString esterno = Esterno(sql);
    qsizetype dopo = 0;
    // The last outermost ORDER BY is used, and its items are read to the end of the text.
    if (Parola(esterno, QStringLiteral("ORDER\\s+BY"), 0, true, &dopo) < 0)
        return {};
    return Parti(sql, esterno, dopo, sql.size());
}

QString SqlLista::ConNulliComeSqlite(const QString &sql)
{
    static const QRegularExpression gia(QStringLiteral("\\b(NULLS|LIMIT|OFFSET|FETCH)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression discendente(QStringLiteral("\\bDESC\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList ordine = ElencoOrdine(sql);
    // The text is returned unchanged when it has no ORDER BY or when an item holds NULLS, LIMIT,
    // OFFSET or FETCH at its own outermost level.
    if (ordine.isEmpty() || std::any_of(ordine.cbegin(), ordine.cend(), [](const QString &v) {
            return gia.match(Esterno(v)).hasMatch();
        }))
        return sql;
    // For example, "Nome, Data DESC" becomes "Nome NULLS FIRST, Data DESC NULLS LAST".
    for (QString &voce : ordine)
        voce = voce.trimmed()
               + (discendente.match(voce.trimmed()).hasMatch() ? QStringLiteral(" NULLS LAST")
                                                                : QStringLiteral(" NULLS FIRST"));
    return ConOrdine(sql, ordine);
}

QString SqlLista::ConOrdine(const QString &sql, const QStringList &ordine)
{
    // The text before the last outermost ORDER BY is kept, trimmed; an empty list just removes the
    // ORDER BY.
    const qsizetype inizio = Parola(Esterno(sql), QStringLiteral("ORDER\\s+BY"), 0, true);
    QString testo = (inizio < 0 ? sql : sql.left(inizio)).trimmed();
    if (!ordine.isEmpty())
        testo += QStringLiteral(" ORDER BY ") + ordine.join(QStringLiteral(", "));
    return testo;
}
