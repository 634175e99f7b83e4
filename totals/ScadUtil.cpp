/*
 * Works out a document's payment schedule: the due dates, the installment amounts and the stamp
 * duty on each. CalcScadenze reads the payment term from Pagamenti and the customer's excluded
 * months from PianoConti, fills a Termine and hands it to calcola, which splits the amount and the
 * VAT and asks Termine for each due date in turn. Termine keeps the running date between calls, so
 * prossima is called once per installment, in order, after inizia. Errors are queued through
 * AccodaErrScad and returned with their count.
 */
#include "ScadUtil.h"

#include "ErroreVb.h"
#include "GestoreRecordset.h"
#include "Globali.h"
#include "Testo.h"
#include "UtilForm.h"

namespace {

bool uguale(const QString &a, const char *b)
{
    return UgualeTesto(a, QString::fromLatin1(b));
}

// A day past the end of its month runs over into the next month.
QDate giornoDelMese(int anno, int mese, int giorno)
{
    // Example: day 31 of a 30-day month lands on the first of the next month.
    return QDate(anno, mese, 1).addDays(giorno - 1);
}

} // namespace

// The payment term and the customer's excluded months, and the running date
// of the schedule.
struct ScadUtil::Termine
{
    // Codes read from Pagamenti: decorrenza "F", "S" or "D"; periodicita "M", "G", "T" or "A";
    // trattamIva "U" or "P", any other value spreading the VAT over all installments.
    QString decorrenza, periodicita, trattamIva;
    int numScad = 0, giornoFisso = 0, numGGMM = 0;
    int meseNoEf1 = 0, meseNoEf2 = 0, gioMesSucc1 = 0, gioMesSucc2 = 0;
    QList<int> periodi;
    QList<Decimale> percentuali;

    // corrente is the running date; salvata and ripristina keep the unmoved date when an excluded
    // month was moved onto a customer's day.
    QDate corrente;
    QDate salvata;
    bool ripristina = false;
    // The table entry of periodi and percentuali that the next step uses.
    int indice = 1;

    // The start of the term: the date itself, the end of its month or of the
    // next ("F", "S") with the fixed day added, or the fixed day of its month
    // ("D"; of the next when that day is past).
    void inizia(const QDate &inizio)
    {
        corrente = inizio;
        if (uguale(decorrenza, "F") || uguale(decorrenza, "S")) {
            // Example: "F" with fixed day 10 gives the tenth day after the end of the start month,
            // and "S" the tenth day after the end of the next month.
            corrente = goUtil.FineMese(uguale(decorrenza, "F") ? inizio : inizio.addMonths(1));
            if (giornoFisso > 0)
                corrente = corrente.addDays(giornoFisso);
        } else if (uguale(decorrenza, "D") && giornoFisso > 0) {
            corrente = giornoDelMese(inizio.year(), inizio.month(), giornoFisso);
            // Example: "D" with fixed day 5 and a start on the 20th gives the 5th of the next
            // month.
            if (giornoFisso < inizio.day())
                corrente = corrente.addMonths(1);
        }
    }

    bool fineMese() const
    {
        // Only a term anchored to a month's end with no fixed day keeps each later date on a
        // month's end.
        return (uguale(decorrenza, "F") || uguale(decorrenza, "S")) && giornoFisso == 0;
    }

    // The next due date; a date moved out of an excluded month onto a fixed
    // day of the next one leaves the schedule running on from the unmoved date.
    QDate prossima()
    {
        if (ripristina) {
            ripristina = false;
            corrente = salvata;
        }
        if (uguale(periodicita, "M") || uguale(periodicita, "T")) {
            // Steps are relative to the previous date: "M" adds numGGMM months each time, "T" the
            // months of the current table entry; "G" and "A" do the same in days.
            corrente = corrente.addMonths(uguale(periodicita, "M") ? numGGMM : periodi.value(indice));
            if (fineMese())
                corrente = goUtil.FineMese(corrente);
        } else if (uguale(periodicita, "G")) {
            corrente = corrente.addDays(numGGMM);
        } else if (uguale(periodicita, "A")) {
            corrente = corrente.addDays(periodi.value(indice));
        }
        QDate scadenza = corrente;
        const int mese = corrente.month();
        // In an excluded month the date moves one month on, onto the term's fixed day if it has
        // one, or onto the customer's day for that month, which takes precedence; with neither it
        // keeps its day number.
        if (mese == meseNoEf1 || mese == meseNoEf2) {
            scadenza = corrente.addMonths(1);
            int giorno = giornoFisso > 0 ? giornoFisso : 0;
            for (const auto &[escluso, giornoDopo] : {std::pair{meseNoEf1, gioMesSucc1}, std::pair{meseNoEf2, gioMesSucc2}}) {
                if (mese == escluso && giornoDopo > 0) {
                    giorno = giornoDopo;
                    // Only a customer's day brings back the unmoved date on the next call; a move
                    // onto the term's fixed day becomes the new running date.
                    salvata = corrente;
                    ripristina = true;
                }
            }
            if (giorno != 0)
                scadenza = giornoDelMese(scadenza.year(), scadenza.month(), giorno);
            corrente = scadenza;
        }
        return scadenza;
    }
};

void ScadUtil::CalcScadenze(const QDate &ptDataIniz, Decimale pdImporto, const Decimale &pdIva,
                            const QString &psPagamento, const QString &psGruppo, const QString &psMastro,
                            const QString &psConto, int piNumDec, QList<QDate> &ptScadenze, QList<Decimale> &pdRate,
                            int &piNumScad, int &piNumErrori, QString &psErrori, int piModoBolli,
                            const Decimale &puPercBolli, QList<Decimale> &pvBolli, const Decimale &puArrotBolli,
                            const QString &psModoArrot, const Decimale &pdMinBollo, const Decimale &pdMaxBollo,
                            QDate &ptDecorrenza)
{
    // Given stamps leave the amount here and are added back to each installment at the end of
    // calcola, so the total is unchanged.
    if (piModoBolli == BolliDati)
        for (qsizetype i = 1; i < pvBolli.size(); ++i)
            pdImporto -= pvBolli.at(i);
    oiNumErrori = 0;
    osErrori.clear();
    msFase = QStringLiteral("Calcolo scadenze");

    const RegolaBollo regola{puPercBolli, puArrotBolli, pdMinBollo, pdMaxBollo, psModoArrot};
    GestoreRecordset rs;
    try {
        // No payment term: no due dates, only the unused element at index 0.
        if (psPagamento.isEmpty()) {
            piNumScad = 0;
            ptScadenze = {QDate()};
            pdRate = {Decimale()};
        } else {
            // The term as written comes before one that differs only in
            // letter case, as the document's header joins it.
            const QString hPag = rs.Apri(DbPrincipale(), gsConnDb, {},
                                         QStringLiteral("SELECT * FROM Pagamenti WHERE ")
                                             + StessoCodice(DbPrincipale().dialetto(gsConnDb),
                                                            QStringLiteral("Pagamenti.Pagamento"), QStringLiteral("?"))
                                             + QStringLiteral(" ORDER BY CASE WHEN Pagamenti.Pagamento = ? THEN 0 ELSE 1"
                                                              " END, Pagamenti.Pagamento"),
                                         false, GestoreRecordset::Snapshot, {psPagamento, psPagamento});
            // A term not found leaves the outputs as they were and queues no error.
            if (!rs.Vuoto(hPag)) {
                const QString hCli = rs.Apri(DbPrincipale(), gsConnDb, {},
                                             QStringLiteral("SELECT * FROM PianoConti WHERE PianoConti.Gruppo = ?"
                                                            " AND PianoConti.Mastro = ? AND PianoConti.Conto = ?"),
                                             false, GestoreRecordset::Snapshot, {psGruppo, psMastro, psConto});
                if (rs.Vuoto(hCli)) {
                    AccodaErrScad(0, QStringLiteral("Manca il cliente con codice :") + psGruppo + u'-' + psMastro + u'-'
                                         + psConto);
                } else {
                    Termine t;
                    t.decorrenza = rs.LeggiTesto(hPag, QStringLiteral("Decorrenza"));
                    t.periodicita = rs.LeggiTesto(hPag, QStringLiteral("Periodicita"));
                    t.numScad = int(rs.LeggiIntero(hPag, QStringLiteral("NumScad")));
                    piNumScad = t.numScad;
                    t.trattamIva = rs.LeggiTesto(hPag, QStringLiteral("TrattamIva"));
                    t.giornoFisso = int(rs.LeggiIntero(hPag, QStringLiteral("GiornoFisso")));
                    t.numGGMM = int(rs.LeggiIntero(hPag, QStringLiteral("NumGGMM")));
                    t.meseNoEf1 = int(rs.LeggiIntero(hCli, QStringLiteral("MeseNoEf1")));
                    t.meseNoEf2 = int(rs.LeggiIntero(hCli, QStringLiteral("MeseNoEf2")));
                    t.gioMesSucc1 = int(rs.LeggiIntero(hCli, QStringLiteral("GioMesSucc1")));
                    t.gioMesSucc2 = int(rs.LeggiIntero(hCli, QStringLiteral("GioMesSucc2")));
                    // Index 0 is unused, so entry i belongs to installment i.
                    t.periodi = QList<int>(qMax(t.numScad, 0) + 1);
                    t.percentuali = QList<Decimale>(qMax(t.numScad, 0) + 1);
                    // Only a schedule by the table reads it: equal shares
                    // may have more due dates than the table has columns.
                    const bool perTabella = uguale(t.periodicita, "T") || uguale(t.periodicita, "A");
                    for (int i = 1; perTabella && i <= t.numScad; ++i) {
                        t.periodi[i] = int(rs.LeggiIntero(hPag, QStringLiteral("Periodo%1").arg(i)));
                        t.percentuali[i] = rs.LeggiDecimale(hPag, QStringLiteral("Percentuale%1").arg(i));
                    }
                    calcola(t, ptDataIniz, pdImporto, pdIva, piNumDec, ptScadenze, pdRate, piNumScad, piModoBolli,
                            regola, pvBolli, ptDecorrenza);
                }
            }
        }
    } catch (const ErroreVb &e) {
        // Any ErroreVb from the queries or from calcola, such as a stamp index out of range, is
        // queued rather than passed on.
        AccodaErrScad(e.numero(), e.descrizione());
    }
    piNumErrori = oiNumErrori;
    psErrori = osErrori;
}

void ScadUtil::calcola(Termine &t, const QDate &inizio, const Decimale &imponibile, const Decimale &iva, int decimali,
                       QList<QDate> &scadenze, QList<Decimale> &rate, int &numScad, int modoBolli,
                       const RegolaBollo &regola, QList<Decimale> &bolli, QDate &decorrenza)
{
    const auto arrotonda = [&](const Decimale &v) { return goUtil.Arrotonda(v, QStringLiteral("A"), 1, -decimali); };
    const auto bollo = [&](int i) -> Decimale & {
        if (i >= bolli.size())
            throw ErroreVb::IndiceFuoriIntervallo();
        return bolli[i];
    };
    const int n = t.numScad;
    // A negative count leaves every output untouched.
    if (n < 0)
        return;
    if (n == 0) {
        // One installment of the whole amount on the start date itself.
        numScad = 1;
        scadenze = {QDate(), inizio};
        rate = {Decimale(), arrotonda(imponibile + iva)};
        if (modoBolli == BolliCalcolati)
            bolli = {Decimale(), regola.di(rate[1])};
        if (modoBolli != SenzaBolli)
            rate[1] += bollo(1);
        decorrenza = inizio;
        return;
    }

    QString trattamento = t.trattamIva;
    // With one installment, "U" would leave none for the amount (m would be zero below), so the
    // VAT joins the only installment instead.
    if (uguale(trattamento, "U") && n == 1)
        trattamento = QStringLiteral("P");
    const bool unica = uguale(trattamento, "U");
    const bool prima = uguale(trattamento, "P");
    scadenze = QList<QDate>(n + 1);
    rate = QList<Decimale>(n + 1);
    if (modoBolli == BolliCalcolati)
        bolli = QList<Decimale>(n + 1);

    t.inizia(inizio);
    // decorrenza is the start of the term before any step.
    decorrenza = t.corrente;

    // The VAT: alone as first installment, with the first one, or spread.
    Decimale daRipartire = imponibile;
    int k = 1;
    if (unica) {
        t.indice = 1;
        // The VAT alone takes the first due date, using table entry 1, and the amount starts from
        // installment 2.
        scadenze[1] = t.prossima();
        rate[1] = arrotonda(iva);
        if (modoBolli == BolliCalcolati)
            bolli[1] = regola.di(iva);
        k = 2;
    } else if (!prima) {
        daRipartire = imponibile + iva;
    }

    const bool uguali = uguale(t.periodicita, "M") || uguale(t.periodicita, "G");
    const bool tabella = uguale(t.periodicita, "T") || uguale(t.periodicita, "A");
    if (uguali || tabella) {
        Decimale resto = daRipartire;
        if (uguali) {
            const int m = unica ? n - 1 : n;
            // Example: 100.00 over 3 gives quota 33.33 and resto 0.01, so the installments are
            // 33.33, 33.33 and 33.34.
            const Decimale quota = arrotonda(daRipartire / Decimale(m));
            resto = daRipartire - quota * Decimale(m);
            for (int i = k; i <= n; ++i) {
                scadenze[i] = t.prossima();
                rate[i] = quota;
                // The last installment's stamp waits until that installment has taken the rounding
                // difference.
                if (modoBolli == BolliCalcolati && i < n)
                    bolli[i] = regola.di(rate[i]);
            }
        } else {
            for (int i = k; i <= n; ++i) {
                t.indice = i;
                scadenze[i] = t.prossima();
                const Decimale perc = t.percentuali.at(i);
                // A zero percentage splits the amount evenly over the n − k + 1 installments this
                // loop covers.
                rate[i] = arrotonda(perc.zero() ? daRipartire / Decimale(n - k + 1) : daRipartire * perc / Decimale(100));
                resto -= rate[i];
                if (modoBolli == BolliCalcolati && i < n)
                    bolli[i] = regola.di(rate[i]);
            }
        }
        // The last installment takes every rounding difference.
        rate[n] = arrotonda(rate[n] + resto);
        if (modoBolli == BolliCalcolati)
            bolli[n] = regola.di(rate[n]);
    }
    if (prima) {
        // With "P" the VAT joins the first installment only after the split, and that
        // installment's stamp is worked out again on the total.
        rate[1] = arrotonda(rate[1] + iva);
        if (modoBolli == BolliCalcolati)
            bolli[1] = regola.di(rate[1]);
    }
    if (modoBolli != SenzaBolli)
        for (int i = 1; i <= n; ++i)
            rate[i] = bollo(i) + rate[i];
}

Decimale ScadUtil::RegolaBollo::di(const Decimale &rata) const
{
    // The stamp: the percentage of the installment, rounded in modoArrot to the step passo, then
    // held within minimo and massimo.
    return LimitaImporto(minimo, massimo, goUtil.Arrotonda(percentuale * rata / Decimale(100), modoArrot, passo));
}

Decimale ScadUtil::LimitaImporto(const Decimale &pdMinimo, const Decimale &pdMassimo, const Decimale &pdValore)
{
    // A bound of zero or less is not applied.
    if (ConfrontaValori(pdValore, pdMinimo, -8) == -1 && pdMinimo > Decimale())
        return pdMinimo;
    if (ConfrontaValori(pdValore, pdMassimo, -8) == 1 && pdMassimo > Decimale())
        return pdMassimo;
    return pdValore;
}

void ScadUtil::AccodaErrScad(long numero, const QString &messaggio)
{
    // Only the first 30 messages are kept and the next adds a row of dots, while the count goes
    // on, so piNumErrori can exceed the messages shown.
    if (oiNumErrori < 30)
        osErrori += QStringLiteral("Errore n°") + goUtil.TestoNumero(numero) + QStringLiteral(" : ") + messaggio
                    + QStringLiteral(" in ") + msFase + QStringLiteral("\r\n");
    else if (oiNumErrori == 30)
        osErrori += QStringLiteral("..............");
    ++oiNumErrori;
}
