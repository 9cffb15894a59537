#include "files/FileWrite.h"
#include "support/ChildProcess.h"
#include "support/FaultInjection.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

// The reason a write failed is named in the program's Japanese words,
// whatever language the system speaks: each fault below is brought about
// for real, in a child process that speaks German (where the system's own
// texts would read "Keine Berechtigung", "Auf dem Gerät ist kein Speicherplatz
// mehr verfügbar", ...).
namespace {

struct Fault {
    const char* what;
    // Brings the fault about under `base` (in the child); returns the path
    // to write, empty when the system does not allow the fault here.
    std::function<QString(const QString& base)> arrange;
    const char* reason;
};

const Fault kFaults[] = {
    {"a name longer than the file system takes",
     [](const QString& base) { return base + QString(300, QLatin1Char('a')) + QStringLiteral(".jpg"); },
     "名前が長すぎます"},
    {"a folder that is not there", [](const QString& base) { return base + QStringLiteral("gone/a.jpg"); },
     "ファイルまたはフォルダがありません"},
    {"a file where a folder should be",
     [](const QString& base) {
         QFile(base + QStringLiteral("plain")).open(QIODevice::WriteOnly);
         return base + QStringLiteral("plain/a.jpg");
     },
     "パスの途中にフォルダでないものがあります"},
    {"a full disk",
     [](const QString& base) {
         QDir().mkpath(base + QStringLiteral("disk"));
         return mountSmallDisk(base + QStringLiteral("disk"), 16 * 1024) ? base + QStringLiteral("disk/a.bmp") : QString();
     },
     "ディスクの空き容量が足りません"},
    {"a read-only file system",
     [](const QString& base) {
         QDir().mkpath(base + QStringLiteral("ro"));
         QFile(base + QStringLiteral("ro/a.bmp")).open(QIODevice::WriteOnly);
         return makeReadOnly(base + QStringLiteral("ro")) ? base + QStringLiteral("ro/a.bmp") : QString();
     },
     "読み取り専用のファイルシステムです"},
    {"a folder of root's, written by an ordinary user",
     [](const QString& base) {
         ::chmod(QFile::encodeName(base).constData(), 0755);
         return ::geteuid() == 0 && actAsOrdinaryUser() ? base + QStringLiteral("a.jpg") : QString();
     },
     "アクセスが許可されていません"},
    {"a read-only file",
     [](const QString& base) {
         QFile(base + QStringLiteral("a.ini")).open(QIODevice::WriteOnly);
         ::chmod(QFile::encodeName(base + QStringLiteral("a.ini")).constData(), 0444);
         return base + QStringLiteral("a.ini");
     },
     "読み取り専用のファイルです"},
    {"a FIFO named like a picture",
     [](const QString& base) {
         ::mkfifo(QFile::encodeName(base + QStringLiteral("a.jpg")).constData(), 0666);
         return base + QStringLiteral("a.jpg");
     },
     "通常のファイルではありません"},
};

TEST(FailureReason, NamedInJapaneseWhateverTheSystemsLanguage)
{
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        TempFolder folder;
        const QString found = inChildProcess([&]() -> QString {
            if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
                return QStringLiteral("skip: no German locale");
            const QString path = fault.arrange(folder.path());
            if (path.isEmpty())
                return QStringLiteral("skip: not allowed here");
            QString reason;
            if (writeWholeFile(path, QByteArray(64 * 1024, 'x'), &reason))
                return QStringLiteral("written");
            return reason == QString::fromUtf8(fault.reason) ? QString() : QStringLiteral("reason: ") + reason;
        });
        if (found.startsWith(QStringLiteral("skip: ")))
            std::printf("%s: %s\n", fault.what, qPrintable(found));
        else
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
    }
}

} // namespace
