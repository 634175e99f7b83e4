#include "BoxSistema.h"

#include "RegistroDialoghi.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QStringList nomiPulsanti(BoxSistema::Pulsanti p)
{
    switch (p) {
    case BoxSistema::Pulsanti::OkAnnulla: return {QStringLiteral("OK"), QStringLiteral("Annulla")};
    case BoxSistema::Pulsanti::SiNo: return {QStringLiteral("Sì"), QStringLiteral("No")};
    case BoxSistema::Pulsanti::SiNoAnnulla: return {QStringLiteral("Sì"), QStringLiteral("No"), QStringLiteral("Annulla")};
    case BoxSistema::Pulsanti::Ok: break;
    }
    return {QStringLiteral("OK")};
}

int primaRisposta(BoxSistema::Pulsanti p)
{
    return p == BoxSistema::Pulsanti::SiNo || p == BoxSistema::Pulsanti::SiNoAnnulla ? BoxSistema::Si
                                                                                       : BoxSistema::Ok;
}

} // namespace

int BoxSistema::Mostra(const QString &testo, Pulsanti pulsanti, Icona icona, const QString &titolo,
                       std::optional<Risposta> predefinita)
{
    auto &registro = RegistroDialoghi::istanza();
    if (registro.attivo())
        return registro.registra({QStringLiteral("sistema"), testo, titolo, nomiPulsanti(pulsanti)},
                                 predefinita.value_or(Risposta(primaRisposta(pulsanti))));

    QMessageBox box;
    box.setObjectName(QStringLiteral("BoxSistema"));
    // Never taken as HTML, as in the program's own box.
    box.setTextFormat(Qt::PlainText);
    box.setText(testo);
    box.setWindowTitle(titolo.isEmpty() ? QApplication::applicationName() : titolo);
    switch (icona) {
    case Icona::Critica: box.setIcon(QMessageBox::Critical); break;
    case Icona::Domanda: box.setIcon(QMessageBox::Question); break;
    case Icona::Esclamazione: box.setIcon(QMessageBox::Warning); break;
    case Icona::Informazione: box.setIcon(QMessageBox::Information); break;
    case Icona::Nessuna: break;
    }
    switch (pulsanti) {
    case Pulsanti::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Pulsanti::OkAnnulla: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Pulsanti::SiNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Pulsanti::SiNoAnnulla:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    if (predefinita) {
        switch (*predefinita) {
        case Si: box.setDefaultButton(QMessageBox::Yes); break;
        case No: box.setDefaultButton(QMessageBox::No); break;
        case Annulla: box.setDefaultButton(QMessageBox::Cancel); break;
        case Ok: box.setDefaultButton(QMessageBox::Ok); break;
        }
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return Si;
    case QMessageBox::No: return No;
    case QMessageBox::Cancel: return Annulla;
    default: return Ok;
    }
}

QString BoxSistema::Chiedi(const QString &prompt, const QString &titolo, const QString &predefinito)
{
    auto &registro = RegistroDialoghi::istanza();
    if (registro.attivo())
        return registro.registraInput({QStringLiteral("input"), prompt, titolo, {}}, predefinito);
    bool ok = false;
    const QString t = QInputDialog::getText(nullptr, titolo, prompt, QLineEdit::Normal, predefinito, &ok);
    return ok ? t : QString();
}
