#pragma once
// The three parts of an account code (group, master, account) and the two
// forms in which a field shows it. The suite's groups and masters take two
// characters: the edit form is group and master right-aligned in two
// characters each followed by the account (" 1100001"), the display form
// puts "-" between the parts (" 1-10-0001"). An operator may type either,
// or the parts with "-" and no padding ("1-10-0001").

#include <QString>

struct CodiceConto
{
    QString gruppo;
    QString mastro;
    QString conto;
    // False when the text cannot be an account: "-" not splitting it into
    // exactly three parts, or a group or master longer than two characters.
    bool valido = false;

    bool vuoto() const { return gruppo.isEmpty() && mastro.isEmpty() && conto.isEmpty(); }
    // " 1100001" and " 1-10-0001"; meaningful only for a valid code.
    QString formaModifica() const;
    QString formaVista() const;
};

// Splits at the "-" when the text holds one, else by position (two
// characters, two characters, the rest); blanks around each part go.
CodiceConto SeparaCodiceConto(const QString &testo);
