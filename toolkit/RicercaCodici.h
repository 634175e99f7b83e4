#pragma once
// The lookup of a code field (customer account, article, decode code): a
// function key in the field, or its button, opens the lookup window of the
// help component (goAiuto, help/NordaAiuto.h), prepared from the
// user's settings.
//
// ApriAiuto(table, code box, description control, key code, [kind], chosen
// flag, prefix, value, filter): for key codes 113 to 123 (F2 to F12) or -1
// and below (asked for without a key) it sets the component up and opens the
// lookup, returning its answer (empty when nothing was opened, as for a
// read-only code box):
//   columns: personal parameter table + "Campi" (+ the kind for "Conto",
//     then without it) of group "Help"; ",No," at its start means none; the
//     prefix goes before them;
//   "ForzaPassThrough" from table + "SQLPass" ("S") of group "Help";
//   accounts: "CFHelpRic11", "CFHelpRic12" of group "Tutti" handed over;
//   the list's margins 0 and its colour the focus colour;
//   "Articolo": the images of group "Articoli" ("Immagini", "ImgDove",
//     "ImgSpazio", "ImgRapVertOriz", "ImgDimReali"; folder "DirImgArt" or
//     "DirImmagini" of section "Base", completed with "DriveDB"), read on
//     the first article lookup of the run;
//   the windows with oiNoHelp hidden (NascondiForms).
// Afterwards the component has its colour back and images off.
//
// PrepTipoRicerca: which kind of account a lookup is for ("0", "1"
// generic, "2" suppliers, "3" customers, or a number), from the kind asked
// for, the text typed in the field and the key.

#include <QString>
#include <QVariant>

class NordaAiuto;
class QWidget;

// The help component of the program (goAiuto, created when missing), with
// the common menu database wired to it.
NordaAiuto &Aiuto();

QVariant ApriAiuto(const QString &tabella, QWidget *casella, QWidget *secondo, int tasto,
                   const QVariant &tipoRicerca, int &scelto, const QString &prefisso = {}, int valore = 0,
                   const QString &filtro = {});

QString PrepTipoRicerca(const QString &tipo, const QString &codice, int tasto);

// The article image settings are read once per run; this forgets them.
void DimenticaImmaginiArticoli();
