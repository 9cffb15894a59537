#include "imaging/JpegEncoder.h"
#include "platform/Desktop.h"
#include "platform/GnomeDesktop.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "support/PrivateSessionBus.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "wallpaper/SetWallPaperDlg.h"
#include "controls/RadioGroup.h"

#include <QImage>
#include <QPushButton>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

// The GNOME desktop for real: a dconf store on a session bus of the test's
// own, looked into with the dconf tool.  設定 and 戻す in the wallpaper
// dialog, and a store that cannot be reached.
namespace {

const QString kPath = QStringLiteral("/org/gnome/desktop/background/");
const QStringList kKeys{QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark"),
                        QStringLiteral("picture-options")};

class GnomeStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString failure;
        bus = PrivateSessionBus::instance(&failure);
        ASSERT_NE(bus, nullptr) << "no session bus for the test: " << failure.toStdString();
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("dconf")).isEmpty())
            << "the dconf tool (Debian package dconf-cli) is needed to look into the store";
        ASSERT_TRUE(dconf({QStringLiteral("reset"), QStringLiteral("-f"), kPath}));
        setScreenSizeForTesting(QSize(1024, 768));
        QImage image(64, 48, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        writeJpeg(pictures.file(QStringLiteral("sea.jpg")), image, 80, false);
        setDesktop(&gnome);
    }
    void TearDown() override
    {
        setDesktop(nullptr);
        setScreenSizeForTesting(QSize());
    }

    // The dconf tool on the test's session; its output.
    std::optional<QString> dconf(const QStringList& arguments) const
    {
        QString failure;
        const std::optional<QString> output = bus->run(QStringLiteral("dconf"), arguments, &failure);
        EXPECT_TRUE(output) << failure.toStdString();
        return output;
    }
    // The key's own value in the store as the dconf tool prints it (GVariant
    // text); empty when the key has none.
    QString stored(const QString& key) const
    {
        return dconf({QStringLiteral("read"), kPath + key}).value_or(QStringLiteral("?"));
    }
    void store(const QString& key, const QString& value) const
    {
        ASSERT_TRUE(dconf({QStringLiteral("write"), kPath + key, value}));
    }
    std::map<std::string, std::string> allStored() const
    {
        std::map<std::string, std::string> values;
        for (const QString& key : kKeys)
            values[key.toStdString()] = stored(key).toStdString();
        return values;
    }
    std::unique_ptr<TSetWallPaperDlg> dialog()
    {
        return std::make_unique<TSetWallPaperDlg>(
            pictures.path(), QStringLiteral("sea.jpg"), Profile(settings.file(QStringLiteral("Pixvoran.ini"))),
            WallpaperFiles{data.file(QStringLiteral("Pixvoran.bmp")), temp.file(QStringLiteral("Pixvoran.bmp"))});
    }

    const PrivateSessionBus* bus = nullptr;
    GnomeDesktop gnome;
    TempFolder pictures;
    TempFolder settings;
    TempFolder data;
    TempFolder temp;
    ScriptedDialogs dialogs;
};

// 設定 (tiled) then 戻す gives every key back exactly as it was: the
// picture-options "zoom", the dark picture of its own, a URI with a quote and
// a "%20" in it.
TEST_F(GnomeStoreTest, UndoGivesEveryKeyBackExactly)
{
    store(QStringLiteral("picture-uri"), QStringLiteral("\"file:///home/u/it's%20here.jpg\""));
    store(QStringLiteral("picture-uri-dark"), QStringLiteral("'file:///home/u/night.png'"));
    store(QStringLiteral("picture-options"), QStringLiteral("'zoom'"));
    const std::map<std::string, std::string> before = allStored();
    ASSERT_EQ(before.at("picture-options"), "'zoom'");

    const auto dlg = dialog();
    EXPECT_EQ(dlg->RadioTile->itemIndex(), 1);   // zoom is not tiled
    dlg->RadioTile->setItemIndex(0);
    dlg->OKBtn->click();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messageTexts().join(QLatin1Char('/')).toStdString();
    const QString ours = QLatin1Char('\'') + QStringLiteral("file://") + data.path() + QStringLiteral("Pixvoran.bmp'");
    EXPECT_EQ(stored(QStringLiteral("picture-uri")).toStdString(), ours.toStdString());
    EXPECT_EQ(stored(QStringLiteral("picture-uri-dark")).toStdString(), ours.toStdString());
    EXPECT_EQ(stored(QStringLiteral("picture-options")).toStdString(), "'wallpaper'");

    dlg->CancelBtn->click();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messageTexts().join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(allStored(), before);
}

// Keys the user never set come back unset, not written with a value.
TEST_F(GnomeStoreTest, UndoLeavesKeysThatHadNoValueWithout)
{
    const auto dlg = dialog();
    dlg->OKBtn->click();
    EXPECT_FALSE(stored(QStringLiteral("picture-uri")).isEmpty());
    dlg->CancelBtn->click();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messageTexts().join(QLatin1Char('/')).toStdString();
    for (const QString& key : kKeys)
        EXPECT_EQ(stored(key).toStdString(), "") << key.toStdString();
}

// A store that cannot be reached (no session bus), or settings that GIO
// keeps only in memory, take nothing: applying is a failure.
TEST(GnomeDesktopDeathTest, AStoreThatCannotBeReachedIsAFailure)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");   // a fresh process, never connected
    TempFolder home;
    const auto applyWith = [&home](const char* busAddress, const char* backend) {
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress);
        if (backend)
            qputenv("GSETTINGS_BACKEND", backend);
        else
            qunsetenv("GSETTINGS_BACKEND");
        std::_Exit(GnomeDesktop().apply({QStringLiteral("/pictures/a.bmp"), true}) ? 1 : 0);
    };
    const QByteArray nowhere = "unix:path=" + home.path().toUtf8() + "no-bus";
    EXPECT_EXIT(applyWith(nowhere.constData(), nullptr), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(applyWith(nowhere.constData(), "memory"), ::testing::ExitedWithCode(0), "");
}

} // namespace
