#pragma once
// Outputs are written beside their target and renamed over it, so that a
// run that fails leaves the earlier file as it was. A target that is no file
// of data but a pipe, a device or a socket would be replaced by a plain file
// (under root even a device of the system): such a target is refused. So
// is a folder, and a read-only file, which a user may not replace and root
// would replace without a word.

#include <QString>

class QFileDevice;

// Whether `percorso`, its links followed, names an existing file that is
// neither a regular file nor a folder.
bool FileSpeciale(const QString &percorso);

// The cause an output gives when it refuses such a target.
QString CausaFileSpeciale();

// Why an output refuses `percorso` (its links followed) as its target, in
// words: a pipe, a device or a socket, a folder, or a read-only file; ""
// when it takes it. A missing folder is left to the writing.
QString CausaDestinazioneRifiutata(const QString &percorso);

// Why `file` failed to open, read or write, in words: the system's cause
// (call it right after the failure, with errno set to 0 before it), a
// folder that Qt refused with errno untouched, else Qt's own text.
QString CausaFile(const QFileDevice &file);
