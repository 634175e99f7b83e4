#pragma once
// The due-date schedule of a document: due dates and installments by the
// payment term (table Pagamenti) and the customer's excluded months
// (PianoConti), with a stamp per installment on request. Failures are
// collected in the object's error list and handed back, never shown.

#include "Importo.h"

#include <QDate>
#include <QList>
#include <QString>

class ScadUtil
{
public:
    // Stamp modes: none, one computed per installment, given by the caller.
    enum ModoBolli { SenzaBolli = 0, BolliCalcolati = 1, BolliDati = 2 };

    // Lists are indexed from 1 (index 0 unused). In mode BolliDati the given
    // stamps are first taken off the amount; in modes 1 and 2 each
    // installment returned includes its stamp. piNumErrori above 0 means the
    // schedule is not to be used.
    void CalcScadenze(const QDate &ptDataIniz, Decimale pdImporto, const Decimale &pdIva, const QString &psPagamento,
                      const QString &psGruppo, const QString &psMastro, const QString &psConto, int piNumDec,
                      QList<QDate> &ptScadenze, QList<Decimale> &pdRate, int &piNumScad, int &piNumErrori,
                      QString &psErrori, int piModoBolli, const Decimale &puPercBolli, QList<Decimale> &pvBolli,
                      const Decimale &puArrotBolli, const QString &psModoArrot, const Decimale &pdMinBollo,
                      const Decimale &pdMaxBollo, QDate &ptDecorrenza);

    // The value brought within a minimum and a maximum (0 = no limit).
    static Decimale LimitaImporto(const Decimale &pdMinimo, const Decimale &pdMassimo, const Decimale &pdValore);

    void AccodaErrScad(long numero, const QString &messaggio);

    int oiNumErrori = 0;
    QString osErrori;

private:
    struct Termine;
    // The stamp of an installment: a percentage, rounded to a step, limited.
    struct RegolaBollo
    {
        Decimale percentuale, passo, minimo, massimo;
        QString modoArrot;
        Decimale di(const Decimale &rata) const;
    };
    void calcola(Termine &t, const QDate &inizio, const Decimale &imponibile, const Decimale &iva, int decimali,
                 QList<QDate> &scadenze, QList<Decimale> &rate, int &numScad, int modoBolli, const RegolaBollo &regola,
                 QList<Decimale> &bolli, QDate &decorrenza);

    QString msFase;
};
