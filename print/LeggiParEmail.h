#pragma once
// The PDF and e-mail parameters every program of the suite shares, kept by
// the menu program as shared variables.
//
// This covers the parameters read by their bare name as they are kept
// ("UsaPdfCreator", "UsaPdf995", "StampeEmail", "PdfNomeFile", ...): the
// value as text, empty when unset. The stored subject and text of the
// message ("EmailOggetto", "EmailTesto") and the sender and reply
// addresses with their display name ("EmailInd", "EmailReplay") are read
// by the e-mail preparation, which completes this routine.

#include <QString>

QString LeggiParEmail(const QString &nome);
