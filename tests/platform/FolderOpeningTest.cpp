#include "platform/FolderHandlers.h"
#include "platform/Shell.h"
#include "support/PrivateSessionBus.h"
#include "support/StringPrinting.h"
#include "support/TempFolder.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

// ｴｸｽﾌﾟﾛｰﾗ opens the folder in the desktop's file manager and never in this
// program, even where the desktop would choose this program for folders (no
// file manager installed, or an older install that claimed them): the
// desktop's folder handlers, the user's choice first, without this program's;
// then the file manager the session bus offers.
namespace {

TEST(FolderOpening, ThisProgramUnderAnyName)
{
    TempFolder programs;
    const QString own = programs.write(QStringLiteral("bin/zelvora"), "#!/bin/sh\n");
    const QString linked = programs.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QFile::link(own, linked));
    const struct {
        const char* name;
        FolderHandler handler;
        bool ours;
    } cases[] = {
        {"its desktop entry", {"zelvora.desktop", "zelvora"}, true},
        {"an entry a file manager made for it", {"userapp-zelvora-4KXJ2Z.desktop", "/usr/bin/zelvora"}, true},
        {"another entry running its program", {"pictures.desktop", own}, true},
        {"its program through a link", {"pictures.desktop", linked}, true},
        {"its program by name on the path", {"pictures.desktop", "/usr/local/bin/zelvora"}, true},
        {"GNOME Files", {"org.gnome.Nautilus.desktop", "/usr/bin/nautilus"}, false},
        {"Dolphin", {"org.kde.dolphin.desktop", "/usr/bin/dolphin"}, false},
        {"an entry whose program is missing", {"pcmanfm.desktop", "pcmanfm"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isThisProgram(c.handler, own), c.ours) << c.name;
}

// A desktop of the test's own, set up before GLib first reads the desktop's
// folders (it reads them once per process, and CTest runs each test in a
// process of its own): its programs' entries, which of them the user chose
// for folders, and a folder to open.  Each program is a script that notes the
// arguments it was started with.
class FolderOpeningDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString own = desktop.path();
        for (const auto& [name, value] :
             {std::pair{"XDG_DATA_HOME", own + QStringLiteral("data")}, {"XDG_DATA_DIRS", own + QStringLiteral("system")},
              {"XDG_CONFIG_HOME", own + QStringLiteral("config")},
              {"XDG_CONFIG_DIRS", own + QStringLiteral("system-config")}, {"XDG_CURRENT_DESKTOP", QString()},
              {"DBUS_SESSION_BUS_ADDRESS", QString()}}) {
            saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, QFile::encodeName(value));
        }
        folder = desktop.makeFolder(QStringLiteral("写真 2026"));
    }
    // The process's variables as they were, for the tests after this one.
    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // A program with an entry that handles folders, listed in the desktop
    // database as the system's tools list it (update-desktop-database).
    void install(const char* id, const char* name)
    {
        handlers += QByteArray(id) + ';';
        desktop.write(QStringLiteral("system/applications/mimeinfo.cache"),
                      "[MIME Cache]\ninode/directory=" + handlers + "\n");
        const QString program = desktop.write(QStringLiteral("bin/") + QString::fromLatin1(name),
                                              "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.ran.part\" && mv \"$0.ran.part\" \"$0.ran\"\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        desktop.write(QStringLiteral("system/applications/") + QString::fromLatin1(id),
                      QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + QFile::encodeName(program)
                          + " %f\nMimeType=inode/directory;\n");
    }
    void chooseForFolders(const char* id) const
    {
        desktop.write(QStringLiteral("config/mimeapps.list"),
                      QByteArray("[Default Applications]\ninode/directory=") + id + "\n");
    }
    // The arguments `name` was started with, once it has run; nothing when
    // it has not within `wait` milliseconds.
    std::optional<QStringList> ran(const char* name, int wait) const
    {
        const QString noted = desktop.file(QStringLiteral("bin/") + QString::fromLatin1(name) + QStringLiteral(".ran"));
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(noted); }, wait))
            return std::nullopt;
        return QString::fromUtf8(desktop.read(QStringLiteral("bin/") + QString::fromLatin1(name) + QStringLiteral(".ran")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    TempFolder desktop;
    QString folder;
    QByteArray handlers;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
};

// The file manager on the session bus, a stand-in here.
class FileManagerStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;

public Q_SLOTS:
    void ShowFolders(const QStringList& uris, const QString&) { shown << uris; }
};

// One test, one process: GLib reads the desktop's folders once.
TEST_F(FolderOpeningDesktop, TheFileManagerOpensItNeverThisProgram)
{
    install("zelvora.desktop", "zelvora");
    install("files.desktop", "files");
    chooseForFolders("zelvora.desktop");

    // The user chose this program for folders: the other program for them opens it.
    EXPECT_TRUE(launcher().openFolder(folder));
    EXPECT_EQ(ran("files", 10000), QStringList{QDir::cleanPath(folder)});

    // That program removed, and no file manager on the session bus: nothing
    // is opened, and nothing said.
    ASSERT_TRUE(QFile::remove(desktop.file(QStringLiteral("bin/files"))));
    QString failure;
    const PrivateSessionBus* bus = PrivateSessionBus::instance(&failure);
    ASSERT_NE(bus, nullptr) << failure.toStdString();
    EXPECT_FALSE(launcher().openFolder(folder));

    // The file manager the session bus offers shows it.
    FileManagerStandIn fileManager;
    QDBusConnection service = QDBusConnection::connectToBus(bus->address, QStringLiteral("file-manager"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
    EXPECT_TRUE(launcher().openFolder(folder));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fileManager.shown.isEmpty(); }, 10000));
    EXPECT_EQ(fileManager.shown, QStringList{QString::fromUtf8(QUrl::fromLocalFile(folder).toEncoded())});
    QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));

    EXPECT_EQ(ran("zelvora", 500), std::nullopt);
}

} // namespace

#include "FolderOpeningTest.moc"
