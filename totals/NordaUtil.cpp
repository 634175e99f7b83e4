/*
 * Carries out the shared footer arithmetic: each routine picks a rounding mode and a number of
 * decimals and hands the value to goUtil.Arrotonda through the local arrotonda, which passes
 * -decimali. The VAT routines read the global gsArrotIvaEuro on every call, so a change to it
 * applies from the next amount. CalcIvato and ScorporaIva build on CalcImposta, and CalcRitenuta
 * on SeparaAliqRit.
 */
#include "NordaUtil.h"

#include "ErroreVb.h"
#include "Globali.h"
#include "Testo.h"
#include "UtilForm.h"

namespace {

Decimale arrotonda(const Decimale &valore, const QString &modo, int decimali)
{
    return goUtil.Arrotonda(valore, modo, 1, -decimali);
}

bool arrotIvaEuro()
{
    return UgualeTesto(gsArrotIvaEuro, QStringLiteral("S"));
}

} // namespace

bool VerStringaSconti(const QString &sconti)
{
    // Blanks are removed first, so "10 + -5" is seen as "+-" and rejected.
    const QString s = goUtil.SostituisciMulti(sconti, {QStringLiteral(" "), QString()});
    for (const char *coppia : {"+-", "-+", "--", "++"})
        if (s.contains(QLatin1String(coppia)))
            return false;
    // Only ASCII digits pass, so other Unicode digits that QChar::isDigit accepts are rejected;
    // the comma stays for decimal steps such as "10,5".
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'+' && c != u'-' && c != u' ' && c != u',')
            return false;
    return true;
}

Decimale CalcScontoEquiv(const QString &sconti, bool *errore, const Decimale &inizio, int decimali)
{
    if (errore)
        *errore = false;
    if (sconti.trimmed().isEmpty())
        return inizio;
    if (!VerStringaSconti(sconti)) {
        if (errore)
            *errore = true;
        return inizio;
    }
    try {
        const Decimale cento(100);
        Decimale r = inizio;
        QString parte;
        // Trace of "10+5": at the '+' the collected "10" gives r = 10, and parte restarts as "+";
        // at the last character the '5' is appended, and "+5" gives r = 100 − (100 − 10) × 95 /
        // 100 = 14.5. A step NumeroDaTesto rejects is thrown and caught below, answering inizio.
        for (qsizetype i = 0; i < sconti.size(); ++i) {
            const QChar c = sconti.at(i);
            const bool ultimo = i == sconti.size() - 1;
            if (c == u'+' || c == u'-' || ultimo) {
                // A sign closes the step before it and opens the next one.
                if (ultimo && c >= u'0' && c <= u'9')
                    parte += c;
                Decimale d;
                if (!goUtil.NumeroDaTesto(parte, d))
                    throw ErroreVb(ErroreVb::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"));
                // Each step discounts what the earlier ones left: the remaining share (100 − r) is
                // scaled by (100 − d) / 100.
                r = cento - (cento - r) * (cento - d) / cento;
                parte.clear();
            }
            parte += c;
        }
        if (decimali != -999)
            r = arrotonda(r, QStringLiteral("A"), decimali);
        return r;
    } catch (const ErroreVb &) {
        if (errore)
            *errore = true;
        return inizio;
    }
}

Decimale CalcImposta(const Decimale &imponibile, const Decimale &aliquota, int decimali)
{
    // Most of a summary's amounts (gifts, discounts) are zero, whose VAT is
    // zero in every rounding.
    if (imponibile.zero())
        return Decimale();
    QString modo = QStringLiteral("A");
    // Either condition rounds away from zero, "S" for a positive base and "I" for a negative one,
    // so both signs round alike.
    if (arrotIvaEuro() || decimali < 2)
        modo = imponibile >= Decimale() ? QStringLiteral("S") : QStringLiteral("I");
    return arrotonda(imponibile * aliquota / Decimale(100), modo, decimali);
}

Decimale CalcIvato(const Decimale &importo, const Decimale &aliquota, int decimali, const QString &modo)
{
    if (aliquota.zero())
        return importo;
    // The VAT is taken on the rounded base, so the result is exactly that base plus its own
    // rounded VAT.
    const Decimale base = arrotonda(importo, modo, decimali);
    return base + CalcImposta(base, aliquota, decimali);
}

Decimale ScorporaIva(const Decimale &lordo, const Decimale &aliquota, int decimali)
{
    const bool tronca = arrotIvaEuro() || decimali < 2;
    if (aliquota.zero())
        return lordo;
    // Example: 122 at 22 % gives 122 × 100 / 122 = 100, whose VAT 22 adds back to 122, so the
    // rounded base stands; only when base plus VAT comes out above the gross amount is the
    // quotient truncated instead.
    const Decimale quoziente = lordo * Decimale(100) / (aliquota + Decimale(100));
    Decimale base = arrotonda(quoziente, tronca ? QStringLiteral("T") : QStringLiteral("A"),
                              NumDecArrot(lordo, decimali));
    if (!tronca) {
        const Decimale iva = CalcImposta(base, aliquota, decimali);
        if (ConfrontaValori(base + iva, lordo, -8) == 1)
            base = arrotonda(quoziente, QStringLiteral("T"), decimali);
    }
    return base;
}

Decimale ApplicaSconto(const Decimale &importo, const Decimale &percentuale, int decimali, bool arrotonda_)
{
    // Rows mostly carry no discount.
    const Decimale valore = percentuale.zero() ? importo : importo - importo * percentuale / Decimale(100);
    // Without rounding to the currency, eight decimals keep the unit price precise before
    // ImportoScontato multiplies it by the quantity.
    return arrotonda(valore, QStringLiteral("A"), arrotonda_ ? decimali : 8);
}

Decimale ApplicaScontoVar(const Decimale &importo, const Decimale &percentuale, bool arrotonda_, int decimali)
{
    return ApplicaSconto(importo, percentuale, decimali, arrotonda_);
}

Decimale ImportoScontato(const Decimale &prezzo, const Decimale &quantita, const Decimale &percentuale,
                         bool arrotonda_, int decimali)
{
    return ApplicaScontoVar(prezzo, percentuale, arrotonda_, decimali) * quantita;
}

int NumDecArrot(const Decimale &, int decimali)
{
    return decimali;
}

QString ChiaveCPCdc(const QString &centroDiCosto, const QString &competenza)
{
    // The entry of most accounts, without a cost centre or a competence.
    if (centroDiCosto.isEmpty() && competenza.isEmpty())
        return QStringLiteral("CD");
    return QStringLiteral("C") + centroDiCosto + QStringLiteral("D") + competenza;
}

void SeparaAliqRit(const Decimale &composta, Decimale &aliquota, Decimale &quota)
{
    // Example 2000.5: the integer part 2000 gives the rate 20.00; the fraction 0.5 shows the digit
    // "5", padded to "5000", giving the share 50.00. A share that comes out zero is read as the
    // whole base, 100.
    const Decimale intera(composta.intero());
    aliquota = arrotonda(intera / Decimale(100), QStringLiteral("A"), 2);
    // The first four decimal digits of the fraction, as "0.0000" shows them.
    const Decimale frazione = composta - intera;
    QString testo = goUtil.Arrotonda(frazione < Decimale() ? -frazione : frazione, QStringLiteral("A"), 1, -4).testo();
    const qsizetype punto = testo.indexOf(u'.');
    const QString cifre = punto < 0 ? QString() : testo.mid(punto + 1).leftJustified(4, u'0');
    Decimale n;
    goUtil.NumeroDaTesto(cifre, n);
    quota = arrotonda(n / Decimale(100), QStringLiteral("A"), 2);
    if (quota.zero())
        quota = Decimale(100);
}

Decimale CalcRitenuta(Importo &base, const Decimale &aliquota, int decimali)
{
    // Below 100 the rate is plain and `base` is left as it is; from 100 up it is composite and
    // `base` is overwritten with its share, which the caller then sees. Example: base 1000 at
    // 2000.5 becomes 500, and the tax is 100.
    if (ConfrontaValori(aliquota, Decimale(100), -8) == -1)
        return Decimale(base) * aliquota / Decimale(100);
    Decimale tasso, quota;
    SeparaAliqRit(aliquota, tasso, quota);
    base = Importo::da(arrotonda(Decimale(base) * quota / Decimale(100), QStringLiteral("A"), decimali));
    return Decimale(base) * tasso / Decimale(100);
}
