#include "ControlliEstrazione.h"

#include "Globali.h"
#include "Testo.h"

namespace {

const QString kAnnoDiverso = QStringLiteral("L'anno della data deve essere uguale a quello di estrazione");

ControlloEstrazioneFallito fallito(const QString &messaggio, bool evidenziato, const QString &focus = {})
{
    return {messaggio, evidenziato, focus, false};
}

// A date box: the empty date 01/01/100 for an empty box, a null date for a
// text that is no date.
QDate DataEstrazione(const QString &testo)
{
    return goUtil.ValoreData(QVariant(testo));
}

} // namespace

std::variant<ControlloEstrazioneFallito, ValoriEstrazione> ControllaEstrazione(const ParametriEstrazione &p)
{
    // A field the window painted red, or a date box whose text is no date
    // (the window's own check may not have run on it): both are fields in
    // error, and the focus goes there before the message.
    std::optional<ParametriEstrazione::Campo> errato = p.campoInErrore;
    if (!errato) {
        if (!DataEstrazione(p.dataDa).isValid())
            errato = ParametriEstrazione::Campo{QStringLiteral("txt"), 20};
        else if (!DataEstrazione(p.dataA).isValid())
            errato = ParametriEstrazione::Campo{QStringLiteral("txt"), 30};
    }
    if (errato) {
        ControlloEstrazioneFallito f = fallito(QStringLiteral("Data Errata o Campo Errato"), true);
        if (UgualeTesto(errato->nome, QStringLiteral("txt")) && errato->indice >= 0)
            f.focus = QStringLiteral("txt_%1").arg(errato->indice);
        f.focusPrima = true;
        return f;
    }

    const int anno = int(goUtil.Valore(QVariant(p.anno)).intero());
    if (anno == 0)
        return fallito(QStringLiteral("Anno di estrazione obbligatorio"), false, QStringLiteral("txt_10"));

    // An empty box sets no bound: a null date.
    const auto limite = [](const QString &testo) {
        const QDate d = DataEstrazione(testo);
        return d == UtilGen::DataVuota() ? QDate() : d;
    };
    const QDate dataDa = limite(p.dataDa);
    const QDate dataA = limite(p.dataA);
    const bool da = dataDa.isValid();
    const bool a = dataA.isValid();
    // An empty box is never out of order.
    if (da && a && dataDa > dataA)
        return fallito(QStringLiteral("Si prega di inserire le date documento in ordine crescente"), false);
    if (da && dataDa.year() != anno)
        return fallito(kAnnoDiverso, false, QStringLiteral("txt_20"));
    if (a && dataA.year() != anno)
        return fallito(kAnnoDiverso, false, QStringLiteral("txt_30"));

    if (!p.tipoSpesaDef)
        return fallito(QStringLiteral("Impostare valore da usare per articoli che non hanno tipo spesa codificato"),
                       true, QStringLiteral("cob_20"));
    if (!p.tipoSpesaMan)
        return fallito(QStringLiteral("Impostare valore da usare per articoli manuali"), true,
                       QStringLiteral("cob_30"));
    if (!p.tipoSpesaSpese)
        return fallito(QStringLiteral("Impostare valore da usare per voci di spesa"), true,
                       QStringLiteral("cob_40"));

    if (!da && !a && anno >= 2021)
        return fallito(QStringLiteral("Dal 2021 è obbligatorio inserire le date di estrazione"), false,
                       QStringLiteral("txt_20"));
    return ValoriEstrazione{anno, dataDa, dataA};
}

QString DomandaConferma(const ParametriEstrazione &p, const ValoriEstrazione &v)
{
    const bool da = v.dataDa.isValid();
    const bool a = v.dataA.isValid();
    QString date;
    if (da || a) {
        date = QStringLiteral("\r\nData documento");
        if (da)
            date += QStringLiteral(" da ") + p.dataDa;
        if (a)
            date += QStringLiteral(" fino a ") + p.dataA;
    }
    return QStringLiteral("Verranno cancellati ") + (da || a ? QString() : QStringLiteral("tutti gli "))
           + QStringLiteral("eventuali dati estratti in automatico in precedenza per l'anno ") + p.anno + date;
}
