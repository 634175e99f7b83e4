#pragma once
// The system message box and input box, for the start, closing and
// configuration failures that do not use the program's own message box.

#include <QString>

#include <optional>

namespace BoxSistema {

enum class Pulsanti { Ok, OkAnnulla, SiNo, SiNoAnnulla };
enum class Icona { Nessuna, Critica, Domanda, Esclamazione, Informazione };
// The answers keep the suite's numbers.
enum Risposta { Ok = 1, Annulla = 2, Si = 6, No = 7 };

// `predefinita`: the answer of the button that has the focus (the first
// when none is given).
int Mostra(const QString &testo, Pulsanti pulsanti = Pulsanti::Ok, Icona icona = Icona::Nessuna,
           const QString &titolo = {}, std::optional<Risposta> predefinita = std::nullopt);

// An input box; a cancelled box answers the empty text.
QString Chiedi(const QString &prompt, const QString &titolo, const QString &predefinito);

} // namespace BoxSistema
