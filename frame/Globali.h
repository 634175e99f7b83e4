#pragma once
// The program-wide state the start fills and every part of the program
// reads: configuration paths, connections, the menu link, the firm's
// parameters and the colours.

#include "GestoreDb.h"
#include "MenuClient.h"
#include "UtilGen.h"

#include <QDate>
#include <QString>

// The utility object.
inline UtilGen goUtil;

// The firm's database object (created on first use by DbPrincipale) and the
// names of the connections to the firm's and to the common menu database.
inline GestoreDb *goDb = nullptr;
inline QString gsConnDb;
inline QString gsConnDbMenu;
inline QString gsPathDbMenu;
GestoreDb &DbPrincipale();

// The menu program's client object.
inline MenuClient *goMenuClient = nullptr;

// Start and command line.
inline QString gsSiglaPrg;
inline QString gsParMenu;
inline QString gsParProg;
inline QString gsParProgResto;
inline QString gsPrepProcCorr;
inline QString gsRigaComando;
// The program's help file (launch parameter "H").
inline QString gsFileHelp;

// Configuration and database opening.
inline QString gsFileIni;
inline QString gsFileIni2;
inline QString gsNomeDb;
inline QString gsConnectDb;
inline QString gsPwdDb;
inline QString gsAccMenuPwd;
inline QString gsSepDecimale;

// Company and personal parameters.
inline QDate gtDataLavoro;
inline QString gsDescAzie;
inline QString gsCodLira;
inline QString gsCodEuro;
inline int giNumDecMoneta = 2;
inline QString gsFormatoImporto;
inline long glColoreErrore = 255;
inline long glColoreNormale = 0x80000005L;
inline long glColTesto = 0x80000008L;
inline long glColGrigio = 0x80000011L;
inline long glColBackGotFocus = 0xFFFF80L;
inline long glColBackLostFocus = 0x80000005L;
inline long glColBackForm = 0;
inline QString gsStatoFinestra;
inline QString gsArrotIvaEuro = QStringLiteral("A");
inline QString gsTastierinoVirgola;
inline QString gsDecodHelpAbil = QStringLiteral("N");
inline bool gbDecodHelpPersKey = false;
inline int giStatoDecodHelp = 0;
inline QString gsFormatData = QStringLiteral("dd/mm/yyyy");
inline QString gsDataMinima = QStringLiteral("01/01/1900");

// Screen scaling, sound, lists.
inline double gdRisVidGenerale = 0;
inline double gdRisVidPersBase = 0;
inline double gdRisVidSta = 0;
inline double gdRisVidMsg = 0;
inline QString gsBeepCome;
inline bool gbSuonaMsg = false;
inline bool gbLisSpostaCurs = false;
// The print service's flag: 1 while a print started from a list runs, so
// that only one runs at a time.
inline int giStampaAttiva = 0;
// This program's terminal session for session-dependent printer names;
// nothing assigns it, so it stays 0 (no session rules).
inline long glNumSessione = 0;

// Closing and the menu's commands.
inline bool gbChiusuraInCorso = false;
inline QString gsMotivoNoChiudi;
inline QString gsKeyPrgPrim;
inline QString gsKeyPrgSec;
inline QString gsComandoPrgClie;
