#pragma once
// Decoding of code fields as the operator leaves them: the help component
// writes the description beside the field ("** INESISTENTE **" for a code
// that does not exist) and can hand back further columns; for a missing
// code the lookup may open by itself, by the personal parameter
// "DecodHelpAbil": "N" never, "C" with F2, "D" with F3, a number n above 0
// as a lookup asked without a key (-(n + 1)). With "DecodHelpPersKey" the
// per-table parameter table + "Hlp" of group "Tutti" (n, not 0) chooses
// F(n) instead. With "NoDecInattivi" "S" (group "Articoli", read once per
// run) articles marked Inattivo "S" do not decode.
//
// Answers: -1 when the code exists; the component's answer for a missing
// code (0); False (0) when a lookup opened and was left without a choice,
// the field then getting back the text typed.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

class QWidget;

// The decode engine. `primo`, `secondo`, `terzo` go to the component's
// Decodifica (the first, non-zero, keeps it from colouring the field);
// `valori` names columns and comes back with their values; `condizione` is
// an SQL condition; `prefisso` and `valoreAiuto` go to the lookup, whose
// filter is `filtroAiuto` or else the condition as given; `tasto` -1 takes
// the key from "DecodHelpAbil"; `abilitaAiuto` 0 never opens the lookup;
// `testoMostrato`, when not empty, is what the field shows while the lookup
// is open; `aperto` comes back True (-1) once the lookup opened; `cedi`
// yields to pending events before it opens; `noAttesa` 0 yields when the
// first decode fails. `griglia` has no effect.
int DecodValore(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo,
                const QVariant &primo, const QVariant &secondo, const QVariant &terzo, QVariantList *valori,
                const QString &condizione, const QString &prefisso, int valoreAiuto,
                const std::optional<QString> &filtroAiuto, int tasto, int abilitaAiuto, const QString &testoMostrato,
                int &aperto, int cedi = 0, QWidget *griglia = nullptr, int noAttesa = 0);

// The usual entry point: an empty field (or one of blanks), `primo` True (-1) or `diretto`
// True decode without lookup; otherwise DecodValore with the key from
// "DecodHelpAbil" and, for accounts, the field showing its edit form while
// the lookup is open.
int DecodCodice(const QString &tabella, QWidget *casella, QWidget *descrizione, const QVariant &tipo = {},
                const QVariant &primo = 0, const QVariant &secondo = 0, const QVariant &terzo = QString(),
                QVariantList *valori = nullptr, const QString &condizione = {}, int diretto = 0, int noAttesa = 0);

// An account typed in a text box of a list window: shown in its display
// form, then decoded (the text typed is what the field shows while a lookup
// is open). `testo` has no effect.
int DecodContoTxt(QWidget *casella, QWidget *descrizione, const QVariant &primo, const QVariant &tipo,
                  QVariantList *valori = nullptr, int abilitaAiuto = -1, const QString &testo = {});

// An account field of a record window: a text holding "-" (not an account
// in its edit form) paints the field in the error colour, unless
// `noColore`, and empties the description; otherwise as DecodContoTxt.
void DecodContoCampo(QWidget *casella, QWidget *descrizione, const QVariant &tipo, int noColore = 0,
                     const QVariant &secondo = 0, QVariantList *valori = nullptr, int abilitaAiuto = -1,
                     const QString &testo = {});

// Group, master and account of an account code, typed with "-" between the
// parts or as two characters, two characters and the rest; without blanks.
void SeparaConto(const QString &codice, QString &gruppo, QString &mastro, QString &conto);

// The "NoDecInattivi" setting is read once per run; this forgets it.
void DimenticaNoDecInattivi();
