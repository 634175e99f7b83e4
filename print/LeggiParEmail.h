#pragma once
// The PDF and e-mail parameters every program of the suite shares, kept by
// the menu program as shared variables and read under their bare names
// (UsaPdfCreator, UsaPdf995, PdfNomeFile, StampeEmail, EmailTo,
// EmailTipoInvio, EmailInd, ...); the menu program answers those of the
// active sending configuration.

#include <QString>

class OpzioniStampa;

// The value of a PDF or e-mail parameter as text, empty when unset:
// "EmailOggetto" and "EmailTesto" the stored message (LeggiTestoEmail,
// ParametriEmail.h), any other name the shared variable. "EmailInd" and
// "EmailReplay" come with the sender's name ("Name" <address>, the name's
// quotation marks escaped) unless the sending type is "S" or "E" or the
// address is empty.
QString LeggiParEmail(const QString &nome);

// What the automatic PDF takes from the parameters, read anew, into the
// print's options: "PdfNomeFile" and "PdfAutomImpPar" (main INI, secondary
// INI, UsaPdfCreator, CreatorAutosaveStart, UsaPdf995).
void ParametriPdfAutom(OpzioniStampa &opzioni);
