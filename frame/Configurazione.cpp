#include "Configurazione.h"

#include "BoxSistema.h"
#include "ComandiMenu.h"
#include "FileIni.h"
#include "Globali.h"
#include "Testo.h"

namespace {

QString chiaveParPers(const QString &gruppo, const QString &nome)
{
    return QStringLiteral("Personal.") + gruppo + QStringLiteral(".§") + nome;
}

} // namespace

QString LeggiIni(const QString &sezione, const QString &chiave, const QString &predefinito, QString &valore)
{
    return QString::number(goUtil.LeggiIniDoppio(sezione, chiave, predefinito, valore, gsFileIni, gsFileIni2));
}

QString LeggiIniValore(const QString &sezione, const QString &chiave, const QString &predefinito)
{
    QString valore;
    LeggiIni(sezione, chiave, predefinito, valore);
    return valore;
}

bool ScriviIni(const QString &sezione, const QString &chiave, const QString &valore, bool mostraMsg, bool crea,
               int livello, bool cancellaSezione, bool cancellaChiave, const QString &file)
{
    const QString fallito = QStringLiteral("Aggiornamento del valore : ") + valore + QStringLiteral("\r\n")
                            + QStringLiteral("nella sezione : ") + sezione + QStringLiteral("\r\n")
                            + QStringLiteral("parametro : ") + chiave + QStringLiteral("\r\n")
                            + QStringLiteral("NON RIUSCITO.") + QStringLiteral("\r\n");
    // A value the file would not give back as it is: nothing is written.
    if (!cancellaSezione && !cancellaChiave) {
        if (const QString motivo = FileIni::Impedimento(sezione, chiave, valore); !motivo.isEmpty()) {
            if (mostraMsg)
                BoxSistema::Mostra(fallito + QStringLiteral("Motivo: ") + motivo);
            return false;
        }
    }
    QString destinazione = file;
    if (destinazione.isEmpty()) {
        QString letto;
        if (goUtil.LeggiIniFile(sezione, chiave, QString(), letto, gsFileIni) != 0)
            destinazione = gsFileIni;
        else if (!gsFileIni2.isEmpty() && !UgualeTesto(gsFileIni2, gsFileIni)
                 && goUtil.LeggiIniFile(sezione, chiave, QString(), letto, gsFileIni2) != 0)
            destinazione = gsFileIni2;
    }
    if (destinazione.isEmpty()) {
        if (!crea) {
            if (mostraMsg)
                BoxSistema::Mostra(fallito + QStringLiteral("durante la ricerca"));
            return false;
        }
        destinazione = (gsFileIni2.isEmpty() || livello <= 1) ? gsFileIni : gsFileIni2;
    }
    bool riuscito = false;
    try {
        if (cancellaSezione)
            riuscito = FileIni::CancellaSezione(destinazione, sezione);
        else if (cancellaChiave)
            riuscito = FileIni::CancellaChiave(destinazione, sezione, chiave);
        else
            riuscito = FileIni::Scrivi(destinazione, sezione, chiave, valore);
    } catch (const std::exception &) {
        if (mostraMsg)
            BoxSistema::Mostra(fallito + QStringLiteral("durante l' aggiornamento(2)"));
        return false;
    }
    if (!riuscito && mostraMsg)
        BoxSistema::Mostra(fallito + QStringLiteral("durante l' aggiornamento(1)"));
    return riuscito;
}

QString LeggiParPers(const QString &gruppo, const QString &nome, const std::optional<QString> &predefinito,
                     QString *rispostaGrezza, const std::optional<QString> &gruppoAlt,
                     const std::optional<QString> &nomeAlt)
{
    QString risposta = Menu().LeggiVar(chiaveParPers(gruppo, nome), QString());
    if (UgualeTesto(risposta, MarcatoreParPersMancante) && gruppoAlt && nomeAlt)
        risposta = Menu().LeggiVar(chiaveParPers(*gruppoAlt, *nomeAlt), QString());
    if (rispostaGrezza)
        *rispostaGrezza = risposta;
    if (UgualeTesto(risposta, MarcatoreParPersMancante) && predefinito)
        return *predefinito;
    return risposta;
}

QString LeggiVarMenu(const QString &nome)
{
    return Menu().LeggiVar(nome, QString());
}

void ScriviVarMenu(const QString &nome, const QVariant &valore)
{
    Menu().ScriviVar(nome, valore);
}
