#pragma once
// The INSERTs of a long run, written a group at a time. Rows wait in memory
// and go to the database a group at a time, inside an inner unit of work of
// the group's own, in few statements of many rows each
// (GestoreDb::InserisciNelGruppo), so that a row the database takes costs
// no statement of its own. A group that fails, or writes fewer rows than it
// was given, is rolled back and written again in halves, down to each row
// that the database refuses alone: every row ends as it would have by
// itself. What depends on a row's outcome, and whatever the caller keeps in
// order with the rows, runs once the row's group is written, in the order
// it was given. A unit of work that the database ended under the run ends
// it: the error reaches the caller and what waits is dropped.

#include "ValoreScritto.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class GestoreDb;

class InserimentiRaggruppati
{
public:
    // Called with a row's outcome: written, or refused (an error, or no row
    // written) and why, in the database layer's words ("" when written).
    using Esito = std::function<void(bool scritta, const QString &motivo)>;

    static constexpr int kRighePerGruppo = 4096;

    InserimentiRaggruppati(GestoreDb &db, QString connessione, int righePerGruppo = kRighePerGruppo);

    // A table and the columns its rows give; returns its number for
    // Inserisci.
    int AggiungiTabella(const QString &tabella, const QStringList &colonne);
    // A row of the table, its values in the columns' order.
    void Inserisci(int tabella, std::span<const ValoreScritto> valori, Esito esito = {});
    // The same from QVariants, each written as it would be bound.
    void Inserisci(int tabella, const QVariantList &valori, Esito esito = {});
    void Inserisci(int tabella, std::initializer_list<QVariant> valori, Esito esito = {})
    {
        Inserisci(tabella, QVariantList(valori), std::move(esito));
    }
    // Runs `azione` in order with the rows' outcomes.
    void Dopo(std::function<void()> azione);
    // Writes every row that waits, then runs what follows the rows. Rows
    // are written by themselves too, once a group's worth waits.
    void Scrivi();

private:
    struct Tabella
    {
        QString nome;
        QStringList colonne;
        std::vector<ValoreScritto> valori; // the waiting rows, one after the other
    };
    // A row (`tabella` >= 0, its place among the table's waiting rows) or
    // an action of Dopo, with what follows it.
    struct Voce
    {
        int tabella;
        qsizetype riga;
        Esito esito;
    };

    // Writes the rows among voci [da, a) inside an inner unit; when that
    // fails, the halves each in its own. Marks in m_scritte the rows refused
    // alone, their reasons in m_motivi.
    void scriviVoci(qsizetype da, qsizetype a);
    // True when every row in [da, a) of the table was written.
    bool scriviRighe(Tabella &t, qsizetype da, qsizetype a);
    void svuota();
    // Counts a row that joined table `t`'s waiting rows.
    void accoda(int tabella, Tabella &t, Esito esito);

    GestoreDb &m_db;
    QString m_conn;
    int m_righePerGruppo;
    std::vector<Tabella> m_tabelle;
    std::vector<Voce> m_voci;
    std::vector<bool> m_scritte; // per voce, while a group is written
    QHash<qsizetype, QString> m_motivi; // per voce refused, while a group is written
    qsizetype m_righeInAttesa = 0;
};
