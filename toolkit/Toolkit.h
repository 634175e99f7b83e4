#pragma once
// The window toolkit at a glance: what every window of the program calls
// while it loads, on its keys and on its fields.
//
//   PrepForm.h          PrepForm, DopoLoadForm, CaptionDitta: window set-up
//   TastiForm.h         key codes, key preview (EventiTastiForm)
//   GestTasti.h         GestKeyDown, FiltraKeyPress: the keyboard conventions
//   CercaSostituisci.h  find and replace in text boxes
//   TastiToolbar.h      keys that press the components' toolbar buttons
//   ComponentiFinestra.h the component flags and how components are reached
//   ColoriFuoco.h       TxtGotFocus, TxtLostFocus, ControllaData
//   StileFuoco.h        the program's style: focused check boxes and option
//                       buttons show it
//   RicercaCodici.h     ApriAiuto, PrepTipoRicerca: the lookup window
//   Decodifica.h        DecodValore, DecodCodice, DecodContoTxt,
//                       DecodContoCampo, SeparaConto: decoding of code fields
//   SceltaCodice.h      hidden code boxes behind combos, options and
//                       three-state check boxes; AggNonText
//   UtilForm.h          GestisciEvento, SelezionaTesto, SpostaFocus, Clessidra,
//                       NascondiForms, AzzeraOpzioni, SimulaTasto,
//                       ConfrontaValori, BoolDaFlag, TestoContatore
//   EventiCampo.h       a control array's focus and key events to the window
//   Controlli.h         control arrays, active window and control, text boxes
//   CostruttoreFinestra.h the window builder: controls and forms from
//                       design values
// and, used by the builder and UtilForm rather than by the windows:
//   EtichettaACapo.h    a label that breaks a long word (a path) to fit
//   EtichettaRidotta.h  a label cut with an ellipsis past the screen's width
//   IncollaIntero.h     a box with a length limit takes a paste whole or not
//   SpostaFocus.h       the focus moved along the tab order

#include "CercaSostituisci.h"
#include "ColoriFuoco.h"
#include "ComponentiFinestra.h"
#include "Controlli.h"
#include "CostruttoreFinestra.h"
#include "Decodifica.h"
#include "EventiCampo.h"
#include "GestTasti.h"
#include "PrepForm.h"
#include "RicercaCodici.h"
#include "SceltaCodice.h"
#include "StileFuoco.h"
#include "TastiForm.h"
#include "TastiToolbar.h"
#include "UtilForm.h"
