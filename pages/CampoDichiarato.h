#pragma once
// A field that a record page (ComPag) or a line component (LinPag) declares:
// the column or columns it stands for, the control that shows it, and how
// its text reads as the column's typed value and back. Both components check
// and show their fields through here, with the same messages.
//
// A numeric format ("6", "-14.3") gives a sign allowed, the whole digits and
// the decimals; a field without one takes the kind of its column. A
// composite ("|-|Col1|Col2|Col3") is one text whose parts, joined by the
// separator, go to the columns; an account ("|-|" and three columns) is also
// read in its edit form (CodiceConto.h). Numbers read "." as thousands
// grouping in a whole number and wherever a "," is the decimal separator,
// and refuse there a "." that groups no thousands ("1.5", "1.23,5"); where
// decimals are allowed, a lone "." before three digits ("1.234") may be
// either and is refused.

#include "GestoreDb.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <optional>


struct CampoDichiarato
{
    QString osCampo;         // the column, or "|sep|col|col|col" for a composite
    QStringList colonne;     // the columns it is written to
    QString separatore;      // between the parts of a composite
    QPointer<QWidget> ogControllo;
    QString osDescrizione;
    bool chiave = false;
    QVariant ovDefault;
    bool numerico = false;
    bool segno = false;
    int interi = 0;
    int decimali = 0;
    bool obbligatorio = false;
    QString osFormato;       // display mask of a number
    TipoColonna tipo = TipoColonna::Testo;
    int lunghezzaMassima = 0; // the characters its text column holds; 0 any

    // The column or the composite's columns; error 5 for a name that cannot
    // stand in a statement or a composite without three parts.
    void ImpostaCampo(const QString &campo);
    // The numeric format ("6", "-14.3"); empty for none. Error 5 when it is
    // not one.
    void ImpostaSpecNumerica(const QString &spec);
    // The kind of the column as the table declares it, for a field without
    // a numeric spec.
    void ImpostaTipoColonna(TipoColonna tipoColonna);

    // The name messages give: the description, else the column.
    QString Nome() const;
    QString Testo() const;
    void ScriviTesto(const QString &testo);

    // The values by column (typed; Null when empty); nullopt, with the
    // message in `errore`, when the text is not one of its kind or holds a
    // character that a database would not keep (NUL, a noncharacter such
    // as U+FFFE, half of a surrogate pair). `comeLetto`: the text shows a
    // stored value left untouched, which the field's spec (sign, digits)
    // does not bound: another program, or the extraction from a source
    // document, may have stored a number the field cannot take typed.
    std::optional<QVariantList> Valori(QString *errore = nullptr, bool comeLetto = false) const;
    // A stored value as the field shows it.
    QString TestoDaValore(const QVariant &valore) const;
    // The text as compared to find what changed.
    QString Normalizzato(const QString &testo) const;
    // Readies a number for typing: without its thousands grouping.
    void PreparaPerScrittura();
    // Checks the text by its kind and spec and shows it formatted; a wrong
    // value paints the field in `colErrore`, a good one in `colSfondo`.
    bool Valida(long colErrore, long colSfondo);
    // Why the field cannot be written, empty when it can: a value not of its
    // kind (the field then painted in `colErrore`), a field already in that
    // colour, an obligatory field left empty. `comeLetto` as for Valori.
    QString Errore(long colErrore, bool comeLetto = false) const;
    // Why a text the operator typed would not be stored as the field shows
    // it, empty when it would: a control or an invisible format character
    // (a line break or a tab pasted into the one-line field shows as a
    // blank, a zero-width space not at all) or more characters than its
    // column holds. Asked only of what was typed: a value another
    // program stored, left untouched, is not written again.
    QString ErroreDigitato() const;

    // The first words of the message of a number that is not one: the
    // lines window shows them alone while the operator types.
    static QString MsgNumeroNonValido() { return QStringLiteral("Campo numerico: valore non valido"); }
    static QString MsgCaratteriNonAmmessi() { return QStringLiteral("Campo errato, caratteri non ammessi"); }
};

// A typed Null, so that every driver can bind it.
QVariant NulloTipizzato(TipoColonna tipo);
// A value as it is bound: numbers with decimals as text with a point.
QVariant ValoreLegabile(const QVariant &valore);
