#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

// Qt's warnings about odd files (a palette index out of range, ...) are not
// findings and would only slow the fuzzer down.
inline const bool kQtQuiet = (qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}), true);

// The readers that take a path get the fuzzer's bytes through a file in a
// folder of this process's own, made once and rewritten for every input.
// The journal of writes in place goes there too, not to the user's state
// folder.
inline QString fuzzFolder()
{
    static const QString folder = [] {
        QByteArray pattern = QByteArray(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zelvora-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern.data());
        if (!made)
            std::abort();
        ::setenv("XDG_STATE_HOME", (QByteArray(made) + "/state").constData(), 1);
        return QFile::decodeName(made) + QLatin1Char('/');
    }();
    return folder;
}

inline QString writeFuzzFile(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = fuzzFolder() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    if (file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
