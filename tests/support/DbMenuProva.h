#pragma once
// The common menu database of a test: an SQLite file made from the demo
// firm's menu tables and rows (tools/demo/menu: the expense types and VAT
// natures of Decodifiche, Appoggio), opened on the firm's database object.

#include <QString>

// The connection to the new file `file`, made from the folder `cartellaDemo`
// (its "schema" and "dati" scripts); empty when the file cannot be made.
QString ApriDbMenuProva(const QString &file, const QString &cartellaDemo);
