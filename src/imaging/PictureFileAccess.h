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

// Writes `bytes` as the whole content of `path` (writeWholeFile: the path
// holds either its old content or the complete new one, and stays the
// user's file).  Throws FileWriteError with the reason.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
