#pragma once
// The rules by which the extraction reads one source document: refunds, the
// traceability of its payment, its document type, and the amounts of its
// lines with their VAT. Codes and flags compare ignoring case.

#include "Importo.h"

#include <QString>
#include <QVariant>

// A general-ledger registration is a refund when its causal's NotaVar is
// "S"; an invoice when NotaVar is "S", or is "T" (an invoice without causal
// counts as "T") and its document type's sign is "-".
bool ERimborso(bool daPrimaNota, const QString &causale, const QString &notaVar, const QString &segno);

// The payment's own traceability, or its payment type's when the payment
// says "T".
QString TracciabilitaPagamento(const QString &pagamento, const QString &tipoPagamento);

// "D" when the causal is one of the list ",AB,CD," (the "TipoDocNoFat"
// parameter in commas), else "F".
QString TipoDocumentoCausale(const QString &causale, const QString &tipoDocNoFat);

// True for a VAT code of kind "0" or "1" (taxable); Null is not.
bool IvaImponibile(const QVariant &tipoIva);

// The amount rounded to cents with its VAT at the rate added (unchanged at
// rate 0), as the lines hold amounts of health expenses: VAT included.
Importo ImportoIvato(Importo importo, const Decimale &aliquota);
