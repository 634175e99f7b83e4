#pragma once
// A trapped run-time error: the number and description that the error
// handlers of the program test and show ("Errore(" number "): " description).

#include <QString>

#include <exception>
#include <string>

class ErroreVb : public std::exception
{
public:
    ErroreVb(long numero, QString descrizione, QString sorgente = {})
        : m_numero(numero), m_descrizione(std::move(descrizione)), m_sorgente(std::move(sorgente)),
          m_what(QStringLiteral("Errore(%1): %2").arg(m_numero).arg(m_descrizione).toStdString())
    {
    }

    // Error 5: a setting or argument a routine cannot take.
    static ErroreVb ArgomentoNonValido(const QString &cosa)
    {
        return ErroreVb(5, QStringLiteral("Chiamata di routine o argomento non validi (%1)").arg(cosa));
    }
    // Error 9: an index outside its collection or array.
    static ErroreVb IndiceFuoriIntervallo()
    {
        return ErroreVb(9, QStringLiteral("Indice non incluso nell'intervallo"));
    }
    // Error 91: the object needed is not there.
    static ErroreVb OggettoNonImpostato()
    {
        return ErroreVb(91, QStringLiteral("Variabile oggetto non impostata"));
    }
    // Error 438: the object lacks the property or method named.
    static ErroreVb MembroMancante(const QString &membro)
    {
        return ErroreVb(438, QStringLiteral("Proprietà o metodo non supportati dall'oggetto (%1)").arg(membro));
    }

    long numero() const { return m_numero; }
    const QString &descrizione() const { return m_descrizione; }
    const QString &sorgente() const { return m_sorgente; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // The numbers the program tests; the database layer maps each backend's
    // failures onto them so that a handler works on every backend.
    enum : long {
        Overflow = 6,
        MemoriaEsaurita = 7,
        DivisionePerZero = 11,
        TipoNonCorrispondente = 13,
        ChiaveDuplicata = 3022,
        UnitaInterrotta = 3034, // the database ended a unit of work under the program
        FileNonTrovato = 3024,
        DatiBloccati = 3218, // another connection holds the rows, or the file, too long
        ModificatoDaAltri = 3197, // another user changed the row after it was read
        SolaLettura = 3027, // the database takes no change
        PasswordNonValida = 3031,
        LoginNonValido = 3059,
        CampoNonTrovato = 3265,
        DatabaseDanneggiato = 3343,
        ChiamataOdbcFallita = 3146,
        ConnessioneInesistente = 3420,
    };

private:
    long m_numero;
    QString m_descrizione;
    QString m_sorgente;
    std::string m_what;
};
