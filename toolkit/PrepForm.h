#pragma once
// The set-up every window that edits or lists data runs as it loads:
// PrepForm first in its load, DopoLoadForm last, with the same component
// flags and the same no-loading-window and scaling flags.
//
// PrepForm: the window colour glColBackForm (0 leaves the designed
// colours) over the window and over every control still in the button-face
// colour whose name followed by "," is not in `esclusi`; the loading window
// "Caricamento maschera" unless `noFrmConn`; labels without mnemonics; the
// caption followed by " - " and the firm's name; key preview on (the window
// sees every key first, TastiForm.h); with `soloLettura` True (-1) oiAbilRW
// from the switch "RO" of osParam ("/RO": 0, else 1); with `scala` the
// window's scale factor worked out (AdattaRisVid) and handed to its
// components as "RisVid".
//
// DopoLoadForm: the window state of gsStatoFinestra; the record page and the
// line component take the window's oiAbilRW, and txtRiga shows the line
// component's "current / total"; the loading window goes; with `scala` the
// window is scaled and its components told "RisVidFatta".

#include "ComponentiFinestra.h"
#include "Risoluzione.h"

#include <QString>

#include <optional>

class QWidget;

void PrepForm(QWidget *finestra, const FlagComponenti &flag = {}, int soloLettura = 0, int noFrmConn = 0,
              int scala = -1, const QString &esclusi = {});
void DopoLoadForm(QWidget *finestra, const FlagComponenti &flag = {}, int noFrmConn = 0, int scala = -1,
                  const std::optional<EsclusioneRisVid> &eccezioni = std::nullopt);

// The caption followed by " - " and the text, or the firm's name.
QString CaptionDitta(const QString &caption, const std::optional<QString> &testo = std::nullopt);
