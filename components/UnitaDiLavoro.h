#pragma once
// A unit of work on one connection of the database object: begun when the
// object is made, rolled back when it goes unless it was confirmed. Every
// change that spans more than one statement goes through one of these, so
// that an error or an early return never leaves half of it behind.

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
    // fails (the unit is then over and was rolled back).
    void Conferma();
    // Undoes the unit's changes now; true when the database confirmed the
    // roll-back, false when it could not be done.
    bool Annulla();
    // True until the unit was confirmed or rolled back.
    bool Aperta() const { return m_aperta; }

private:
    GestoreDb &m_db;
    QString m_conn;
    bool m_aperta = false;
};
