#pragma once
// Reads back a zip archive just written (the workbook of a print), member by
// member, to check it before it replaces an earlier file: each member is
// inflated in blocks and its size and CRC are compared with the central
// directory's.

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace LettoreZip {

// Receives the inflated bytes of one member, a block at a time.
using Blocchi = std::function<void(QByteArrayView blocco)>;

// Reads every member of `file`: `apri` is called with the member's name and
// gives the receiver of its bytes (null: the member is only checked).
// Empty when the whole archive reads back sound, else what is wrong.
QString Leggi(const QString &file, const std::function<Blocchi(const QString &nome)> &apri);

} // namespace LettoreZip
