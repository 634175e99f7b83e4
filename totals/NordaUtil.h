#pragma once
// The small arithmetic every footer computation shares: chained discount
// strings (10+5), the VAT of an amount, an amount with its VAT, the taxable
// base inside a VAT-inclusive amount, discounted amounts, the withholding
// tax, and the key of a cost-centre/competence share. Every rounding goes
// through goUtil.Arrotonda; these routines only choose mode and decimals.
// Amounts arrive as Decimale (an Importo converts without loss); products
// and quotients are exact before the one rounding each routine makes.

#include "Importo.h"

#include <QString>

// True when the discount string is made only of digits, commas, blanks and
// single signs between steps ("10+5", "10,5+3", "-10", "10+", "").
bool VerStringaSconti(const QString &sconti);

// The single percentage equivalent to the chain applied after `inizio`,
// rounded to `decimali` (-999: not rounded). A malformed chain, or a step
// that does not convert, answers `inizio` and sets *errore.
Decimale CalcScontoEquiv(const QString &sconti, bool *errore, const Decimale &inizio, int decimali);

// VAT of an amount: to the nearest, or away from zero when the setting
// "ArrotIvaEuro" is "S" or the currency has fewer than two decimals.
Decimale CalcImposta(const Decimale &imponibile, const Decimale &aliquota, int decimali);
// The amount rounded in `modo` plus its VAT; unchanged at rate 0.
Decimale CalcIvato(const Decimale &importo, const Decimale &aliquota, int decimali, const QString &modo);
// The taxable base inside a VAT-inclusive amount: to the nearest unless the
// base plus its VAT would exceed the gross amount, then truncated (always
// truncated under "ArrotIvaEuro" "S" or fewer than two decimals).
Decimale ScorporaIva(const Decimale &lordo, const Decimale &aliquota, int decimali);

// The amount less `percentuale` percent: rounded to `decimali` when
// `arrotonda`, else kept to eight decimals.
Decimale ApplicaSconto(const Decimale &importo, const Decimale &percentuale, int decimali, bool arrotonda);
Decimale ApplicaScontoVar(const Decimale &importo, const Decimale &percentuale, bool arrotonda, int decimali);
// The discounted unit price times the quantity; the product is not rounded.
Decimale ImportoScontato(const Decimale &prezzo, const Decimale &quantita, const Decimale &percentuale,
                         bool arrotonda, int decimali);
int NumDecArrot(const Decimale &importo, int decimali);

// "C" + cost centre + "D" + competence, nothing trimmed: two empty texts
// give "CD".
QString ChiaveCPCdc(const QString &centroDiCosto, const QString &competenza);

// A composite withholding rate (100 or more): the integer part ÷ 100 is the
// rate, the first four decimal digits ÷ 100 the share of the base in percent
// (0 meaning 100). 2000.5 is 20 % on 50 % of the base.
void SeparaAliqRit(const Decimale &composta, Decimale &aliquota, Decimale &quota);
// The withholding tax on `base` before rounding; a composite rate first
// reduces `base` to its share, rounded to `decimali`.
Decimale CalcRitenuta(Importo &base, const Decimale &aliquota, int decimali);
