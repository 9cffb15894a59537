// The command line's reading: the input is split into arguments at NUL
// bytes and read against a working folder holding a few folders and files.

#include "app/CommandLine.h"

#include "FuzzInput.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

QString workingFolder()
{
    static const QString folder = [] {
        const QString root = fuzzFolder() + QStringLiteral("work/");
        QDir().mkpath(root + QStringLiteral("a/b"));
        QDir().mkpath(root + QStringLiteral("thumbs"));
        QFile file(root + QStringLiteral("a/x.jpg"));
        file.open(QIODevice::WriteOnly);
        return root;
    }();
    return folder;
}

bool isFullFolderOrEmpty(const QString& folder)
{
    return folder.isEmpty() || (folder.startsWith(QLatin1Char('/')) && folder.endsWith(QLatin1Char('/')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList arguments = QString::fromUtf8(fuzzBytes(data, size)).split(QChar(0));
    const CommandLineRequest request = interpretCommandLine(arguments, workingFolder());
    if (!isFullFolderOrEmpty(request.currentDir) || !isFullFolderOrEmpty(request.thumbDir)) {
        std::fprintf(stderr, "folder [%s], thumbnails [%s]\n", qPrintable(request.currentDir),
                     qPrintable(request.thumbDir));
        std::abort();
    }
    return 0;
}
