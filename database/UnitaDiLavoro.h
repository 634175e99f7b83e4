#pragma once
// A unit of work on one connection of the database object: begun when the
// object is made, rolled back when it goes unless it was confirmed. Every
// change that spans more than one statement goes through one of these, so
// that an error or an early return never leaves half of it behind. When the
// database ends the unit by itself (GestoreDb), every later statement of it
// fails, so nothing of it runs outside it; the caller learns it from the
// error and from Annulla.

#include <QString>

class GestoreDb;

class UnitaDiLavoro
{
public:
    UnitaDiLavoro(GestoreDb &db, const QString &connessione);
    ~UnitaDiLavoro();
    UnitaDiLavoro(const UnitaDiLavoro &) = delete;
    UnitaDiLavoro &operator=(const UnitaDiLavoro &) = delete;

    // Makes the unit's changes permanent; throws ErroreVb when the commit
    // fails or the unit has ended under it (the unit is then over: Annulla
    // tells whether its changes are out of the database).
    void Conferma();
    // Undoes the unit's changes now. True when they are not in the database
    // (rolled back now, or already by the database or after a failed
    // commit); false when the unit was confirmed, or when the database
    // cannot tell (a commit cut off with its connection).
    bool Annulla();
    // True until the unit was confirmed or rolled back.
    bool Aperta() const { return m_stato == Stato::Aperta; }

private:
    enum class Stato { Aperta, Confermata, Annullata, Incerta };

    GestoreDb &m_db;
    QString m_conn;
    Stato m_stato = Stato::Aperta;
};
