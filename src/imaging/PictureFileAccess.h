#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Opening picture files for reading and writing picture files safely.

// Opens `file` (whose name is already set) for reading.  Throws FileReadError
// when the path names nothing, a folder, something else than a regular file
// (a FIFO or a device could block the program), or a file that cannot be
// opened.
void openForReading(QFile& file);

// Writes `bytes` to `path` through a temporary file in the same folder that
// is renamed into place (writeWholeFile), so the path holds either its old
// content or the complete new one.  Throws FileWriteError.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
