#pragma once
// The file formats the save-as box of the file target offers, as the suite
// writes its filters ("name|patterns|name|patterns"), and the format
// (OpzioniStampa::oiFileForm) each filter entry chooses.

#include <QString>

// The Excel version whose workbooks the engine writes: libxlsxwriter
// writes the workbook of Excel 2007 (version 12), so the "xlsx" format is
// always offered and no office program is started to ask.
constexpr int VersioneExcel()
{
    return 12;
}

// Version 12 or more: "Formato Excel|*.xlsx|Compatibile Excel|*.csv;*.txt|
// Testo|*.txt"; 0 to 11 the same with "xls"; -1 (no Excel) without the
// first entry.
QString FiltroFileStampa(int versioneExcel);
// The format of the filter entry `indice` (from 1): Excel 2, "Compatibile
// Excel" 0, "Testo" 1; -1 for an index the filter does not have.
int FormatoDaFiltro(int versioneExcel, int indice);
// A filter as QFileDialog takes it: "Testo|*.txt|Tutti|*.*" becomes
// "Testo (*.txt);;Tutti (*.*)".
QString FiltroQt(const QString &filtro);
