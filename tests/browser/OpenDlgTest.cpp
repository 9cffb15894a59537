/*
 * Checks the open-folder dialog on its own: a test fills main->folder and main->look, builds a
 * TOpnDlg over them, works its edits and buttons, then reads the result back from the main
 * window's fields and the settings file. Dialogs that TOpnDlg opens in turn (message box, folder
 * picker, customise dialog) are answered by the scripted dialogs object, so each answer has to be
 * queued before the click that needs it. OK takes over the folders and saves a customisation; any
 * other ending puts the previous look back. Tables of cases cover the folder checks, the browse
 * buttons and the ways to cancel.
 */
#include "app/TMain.h"
#include "browser/Costom.h"
#include "browser/OpenDlg.h"
#include "browser/TFileListWin.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "platform/Profile.h"
#include "support/MainWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class OpenDlgTest : public MainWindowTest {
protected:
    // The base class goes first because it provides the main window used below. The values are the
    // starting point the tests compare with: no thumbnail folder, prefix "old_" and the look 132,
    // 10, 0 that a cancelled dialog must bring back.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->folder.ThumbDir.clear();
        main->folder.ThumbPrefix = QStringLiteral("old_");
        main->look.ImageSize = 132;
        main->look.FrameMargin = 10;
        main->look.PlateHidden = 0;
    }

    // A folder inside the temporary folder, as a path without the final "/".
    QString folder(const QString& name) const
    {
        // The folder has to exist on disk, since OK refuses a path that names none.
        // pictures.path() already ends in "/", so the name can follow it directly.
        pictures.makeFolder(name);
        return pictures.path() + name;
    }

    // The raw bytes of the file, so that a comparison before and after also notices a rewrite that
    // leaves the values equal but changes order or layout.
    QByteArray settingsBytes() const { return settings.read(QStringLiteral("Pixvoran.ini")); }

    // Reads one key of the [Thumbnail] section as text, which is why the tests compare with "100"
    // and not with 100.
    QString setting(const char* key) const
    {
        return main->settings().readString(QStringLiteral("Thumbnail"), QString::fromLatin1(key));
    }

    // The customise dialog, opened from inside the open-folder dialog, ends
    // with OK after choosing frame 8, pictures 100 and no plates.
    void customiseWithOk()
    {
        // Only queues the script; it runs when a click on BtnCustom opens the dialog. Call this
        // before that click.
        dialogs.runDialog([](QDialog& shown) {
            // A cast to a reference throws if some other dialog turns up, so the script cannot go
            // on with the wrong one.
            auto& customize = dynamic_cast<TCustomize&>(shown);
            // The spin edit holds half the margin kept in the look: 8 here becomes FrameMargin 16,
            // while the settings file gets FrameSize 8.
            customize.SpinFrame->setValue(8);
            customize.SpinPic->setValue(100);
            customize.RadioPlate->item(1)->click();
            customize.OKButton->click();
            return customize.result();
        });
    }

    // plateHidden is 1 for no plates. The settings key PlateVisible holds the same number, so
    // there too 1 means that the plates are off.
    void expectLook(int imageSize, int frameMargin, quint16 plateHidden) const
    {
        EXPECT_EQ(main->look.ImageSize, imageSize);
        EXPECT_EQ(main->look.FrameMargin, frameMargin);
        EXPECT_EQ(main->look.PlateHidden, plateHidden);
    }

};

TEST_F(OpenDlgTest, OpensWithTheMainWindowsFolders)
{
    main->folder.ThumbDir = folder(QStringLiteral("th")) + QStringLiteral("/");
    main->folder.ThumbPrefix = QStringLiteral("s_");

    // Built only after the folders are set, because the edits are read straight after
    // construction, without show().
    TOpnDlg dialog(main->folder, main->look, main->settings());

    EXPECT_EQ(dialog.DirTo->text(), main->folder.CurrentDir);
    EXPECT_EQ(dialog.SubDir->text(), main->folder.ThumbDir);
    EXPECT_EQ(dialog.PreFix->text(), QStringLiteral("s_"));
    EXPECT_TRUE(dialog.OKBtn->isDefault());
}

TEST_F(OpenDlgTest, TypingStopsAtTenPrefixCharacters)
{
    TOpnDlg dialog(main->folder, main->look, main->settings());
    // The edit opens with "old_" from SetUp; left in place, those four characters would count
    // towards the ten.
    dialog.PreFix->clear();
    // Sent as single key presses, because the limit applies to typing: of the twelve letters the
    // last two, "k" and "l", are dropped. Text set by the program may be longer, as the next test
    // shows.
    QTest::keyClicks(dialog.PreFix, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(dialog.PreFix->text(), QStringLiteral("abcdefghij"));
}

TEST_F(OpenDlgTest, LongerPrefixFromTheProgramSurvivesOk)
{
    // A prefix of 14 characters, as a bookmark or the command line may give.
    const QString prefix = QStringLiteral("thumb_prefix_1");
    // Without a thumbnail folder OK would leave the old prefix alone, and the last check would
    // pass even if the edit had cut the text.
    main->folder.ThumbDir = folder(QStringLiteral("th")) + QStringLiteral("/");
    main->folder.ThumbPrefix = prefix;

    TOpnDlg dialog(main->folder, main->look, main->settings());
    EXPECT_EQ(dialog.PreFix->text(), prefix);
    // It can be shortened but not lengthened by typing.
    dialog.PreFix->setFocus();
    // Moves the cursor to the end without selecting; a selection would be replaced by the typed
    // character instead of being lengthened.
    dialog.PreFix->end(false);
    QTest::keyClicks(dialog.PreFix, QStringLiteral("x"));
    EXPECT_EQ(dialog.PreFix->text(), prefix);
    // Backspace leaves 13 characters, still more than ten, and the typed "1" makes it 14 again. So
    // the bound for such a prefix is its own length, not ten.
    QTest::keyClick(dialog.PreFix, Qt::Key_Backspace);
    QTest::keyClick(dialog.PreFix, Qt::Key_1);
    EXPECT_EQ(dialog.PreFix->text(), prefix);

    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(main->folder.ThumbPrefix, prefix);
}

TEST_F(OpenDlgTest, ALongPrefixReplacedByTypingIsLimitedAgain)
{
    main->folder.ThumbPrefix = QStringLiteral("thumb_prefix_1");
    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.PreFix->setFocus();

    // Pasting as long a text over all of it is refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("another_prefix"));
    // With everything selected the paste would replace the whole text. "another_prefix" also has
    // 14 characters, so its length is no greater than what stands there, yet it is refused whole
    // and not cut to ten.
    dialog.PreFix->selectAll();
    QTest::keyClick(dialog.PreFix, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.PreFix->text(), QStringLiteral("thumb_prefix_1"));
    // A short one is taken.
    QGuiApplication::clipboard()->setText(QStringLiteral("p_"));
    dialog.PreFix->selectAll();
    QTest::keyClick(dialog.PreFix, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialog.PreFix->text(), QStringLiteral("p_"));

    // Typing over all of it starts a new prefix of at most ten characters.
    dialog.PreFix->selectAll();
    // The edit now holds the short "p_", so nothing of the earlier allowance of 14 may be left:
    // twelve letters typed give ten.
    QTest::keyClicks(dialog.PreFix, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(dialog.PreFix->text(), QStringLiteral("abcdefghij"));
}

// One run of OK: what is put into the three edits, what the edits show afterwards and what reaches
// main->folder. A thumbPrefix of "old_" means that the prefix from SetUp was kept.
struct OkCase {
    const char* name;
    const char* dirTo;        // folder name under the temporary folder, "/" kept as typed
    const char* subDir;       // "" for none
    const char* prefix;
    const char* shownDirTo;   // the edit afterwards, relative to the temporary folder
    const char* shownSubDir;
    const char* thumbDir;     // ThumbDir afterwards, "" for empty
    const char* thumbPrefix;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of OkCase. Without it
// a failure would print the struct as raw bytes.
void PrintTo(const OkCase& c, std::ostream* os) { *os << c.name; }

class OpenDlgOkTest : public OpenDlgTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OpenDlgOkTest, TakesTheFoldersAndEndsWithOk)
{
    const OkCase& c = GetParam();
    folder(QStringLiteral("pics"));
    folder(QStringLiteral("th"));
    const QString base = pictures.path();
    // "" has to stay an empty text. Joined to the base it would name the temporary folder itself,
    // which exists, and the cases without a thumbnail folder would test something else.
    const auto under = [&base](const char* relative) {
        return *relative ? base + QString::fromUtf8(relative) : QString();
    };

    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.DirTo->setText(under(c.dirTo));
    dialog.SubDir->setText(under(c.subDir));
    dialog.PreFix->setText(QString::fromUtf8(c.prefix));
    dialog.OKBtn->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // No message box may appear when both folders are found.
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(dialog.DirTo->text(), under(c.shownDirTo));
    EXPECT_EQ(dialog.SubDir->text(), under(c.shownSubDir));
    EXPECT_EQ(main->folder.CurrentDir, under(c.shownDirTo));
    EXPECT_EQ(main->folder.ThumbDir, under(c.thumbDir));
    EXPECT_EQ(main->folder.ThumbPrefix, QString::fromUtf8(c.thumbPrefix));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores. An empty prefix is a valid choice: with a thumbnail folder given it replaces
// "old_", and only a missing thumbnail folder keeps the old one.
INSTANTIATE_TEST_SUITE_P(
    Folders, OpenDlgOkTest,
    ::testing::Values(
        OkCase{"FolderGetsItsSlash", "pics", "", "", "pics/", "", "", "old_"},
        OkCase{"FolderWithSlashStays", "pics/", "", "", "pics/", "", "", "old_"},
        OkCase{"ThumbnailFolderGetsItsSlash", "pics", "th", "s_", "pics/", "th/", "th/", "s_"},
        OkCase{"ThumbnailFolderWithSlash", "pics/", "th/", "", "pics/", "th/", "th/", ""},
        // No thumbnail folder: the prefix in the edit is not taken and the
        // old one stays.
        OkCase{"NoThumbnailFolderKeepsThePrefix", "pics", "", "new_", "pics/", "", "", "old_"}),
    [](const ::testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

TEST_F(OpenDlgTest, PathsAreTakenAsTyped)
{
    // A path with "." and ".." parts names an existing folder; it is kept as
    // written, only the final "/" is added.
    folder(QStringLiteral("pics"));
    // Ends in "/." so that the result must end in "/./"; a cleaned path would be shorter and fail
    // the comparison.
    const QString typed = pictures.path() + QStringLiteral("pics/../pics/.");
    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.DirTo->setText(typed);
    dialog.OKBtn->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(main->folder.CurrentDir, typed + QStringLiteral("/"));
}

// A pair of folder texts that OK must refuse, with the message expected for it.
struct MissingCase {
    const char* name;
    const char* dirTo;     // relative to the temporary folder; "" leaves the edit empty
    const char* subDir;
    const char* message;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class OpenDlgMissingTest : public OpenDlgTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(OpenDlgMissingTest, SaysSoAndStaysOpenWithNothingChanged)
{
    const MissingCase& c = GetParam();
    folder(QStringLiteral("pics"));
    folder(QStringLiteral("th"));
    // A path that exists but is a plain file, for the case AFileIsNoFolder.
    pictures.write(QStringLiteral("file.txt"), "not a folder");
    const QString base = pictures.path();
    const auto under = [&base](const char* relative) {
        return *relative ? base + QString::fromUtf8(relative) : QString();
    };
    const QString currentBefore = main->folder.CurrentDir;

    TOpnDlg dialog(main->folder, main->look, main->settings());
    // Shown for real, because the test tells by isVisible() whether the dialog stayed open or
    // closed.
    dialog.show();
    dialog.DirTo->setText(under(c.dirTo));
    dialog.SubDir->setText(under(c.subDir));
    dialog.PreFix->setText(QStringLiteral("p_"));
    // Queued first, since the message box is answered inside the click on the next line.
    dialogs.answer(Dialogs::Answer::Ok);
    dialog.OKBtn->click();

    ASSERT_EQ(dialogs.messages().size(), 1u);
    const ScriptedDialogs::Call box = dialogs.messages().front();
    EXPECT_EQ(box.caption, QStringLiteral("開く"));
    EXPECT_EQ(box.text, QString::fromUtf8(c.message));
    EXPECT_EQ(box.buttons, Dialogs::Buttons::Ok);
    EXPECT_FALSE(box.hasOwner);

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.DirTo->text(), under(c.dirTo));
    EXPECT_EQ(dialog.SubDir->text(), under(c.subDir));
    EXPECT_EQ(main->folder.CurrentDir, currentBefore);
    EXPECT_EQ(main->folder.ThumbDir, QString());
    // "p_" stands in the edit but is not taken: a failed check leaves all three folder values as
    // they were, even when only the thumbnail folder is missing.
    EXPECT_EQ(main->folder.ThumbPrefix, QStringLiteral("old_"));

    // Put right, the same dialog ends normally.
    dialogs.clear();
    // PreFix is not filled in again; the "p_" from the refused attempt is still in its edit and is
    // taken this time.
    dialog.DirTo->setText(under("pics"));
    dialog.SubDir->setText(under("th"));
    dialog.OKBtn->click();
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(main->folder.CurrentDir, under("pics/"));
    EXPECT_EQ(main->folder.ThumbDir, under("th/"));
    EXPECT_EQ(main->folder.ThumbPrefix, QStringLiteral("p_"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, OpenDlgMissingTest,
    ::testing::Values(MissingCase{"NoSuchFolder", "gone", "", "開くフォルダが見つかりません"},
                      MissingCase{"EmptyFolderText", "", "", "開くフォルダが見つかりません"},
                      MissingCase{"AFileIsNoFolder", "file.txt", "", "開くフォルダが見つかりません"},
                      // The folder to open is checked first.
                      MissingCase{"BothMissing", "gone", "gone2", "開くフォルダが見つかりません"},
                      MissingCase{"NoSuchThumbnailFolder", "pics", "gone", "ｻﾑﾈｲﾙのあるフォルダが見つかりません"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// Pointers to members pair each browse button with the edit it serves, so one test body runs for
// both pairs and would notice a button that fills the wrong edit.
struct BrowseCase {
    const char* name;
    QPushButton* TOpnDlg::*button;
    QLineEdit* TOpnDlg::*edit;
};
void PrintTo(const BrowseCase& c, std::ostream* os) { *os << c.name; }

class OpenDlgBrowseTest : public OpenDlgTest, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(OpenDlgBrowseTest, StartsAtTheEditsFolderAndPutsTheChoiceThere)
{
    const BrowseCase& c = GetParam();
    const QString start = folder(QStringLiteral("from"));
    // Ends in "/" while the start folder does not, so the checks below show that both texts are
    // passed on unchanged.
    const QString chosen = folder(QStringLiteral("to")) + QStringLiteral("/");
    TOpnDlg dialog(main->folder, main->look, main->settings());
    QLineEdit* edit = dialog.*c.edit;
    edit->setText(start);

    dialogs.pickFolder(chosen);
    (dialog.*c.button)->click();

    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls().front().kind, ScriptedDialogs::Kind::Folder);
    EXPECT_EQ(dialogs.calls().front().initial, start);
    EXPECT_TRUE(dialogs.calls().front().hasOwner);
    EXPECT_EQ(edit->text(), chosen);
}

TEST_P(OpenDlgBrowseTest, ACancelledFolderDialogChangesNothing)
{
    const BrowseCase& c = GetParam();
    // Names no existing folder; the picker is still given the text just as it stands.
    const QString typed = pictures.path() + QStringLiteral("half typed");
    TOpnDlg dialog(main->folder, main->look, main->settings());
    QLineEdit* edit = dialog.*c.edit;
    edit->setText(typed);

    // An empty optional plays the user cancelling the picker.
    dialogs.pickFolder(std::nullopt);
    (dialog.*c.button)->click();

    EXPECT_EQ(dialogs.calls().front().initial, typed);
    // Only existing folders can be opened: the picker offers no new folder.
    EXPECT_EQ(dialogs.calls().front().newFolders, Dialogs::NewFolders::Refused);
    EXPECT_EQ(edit->text(), typed);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, OpenDlgBrowseTest,
    ::testing::Values(BrowseCase{"FolderToOpen", &TOpnDlg::BrouseBtn, &TOpnDlg::DirTo},
                      BrowseCase{"ThumbnailFolder", &TOpnDlg::BrouseBtn2, &TOpnDlg::SubDir}),
    [](const ::testing::TestParamInfo<BrowseCase>& info) { return std::string(info.param.name); });

// Clear empties both edits, but OK with an empty SubDir does not read the prefix edit. So ThumbDir
// becomes empty while ThumbPrefix keeps "s_".
TEST_F(OpenDlgTest, ClearingDropsTheThumbnailFolderButNotTheOldPrefix)
{
    main->folder.ThumbDir = folder(QStringLiteral("th")) + QStringLiteral("/");
    main->folder.ThumbPrefix = QStringLiteral("s_");
    TOpnDlg dialog(main->folder, main->look, main->settings());

    dialog.ClearButton->click();
    EXPECT_EQ(dialog.SubDir->text(), QString());
    EXPECT_EQ(dialog.PreFix->text(), QString());

    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(main->folder.ThumbDir, QString());
    EXPECT_EQ(main->folder.ThumbPrefix, QStringLiteral("s_"));
}

// A way to leave the dialog other than OK, as a function run on the open dialog.
struct EndCase {
    const char* name;
    std::function<void(TOpnDlg&)> end;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class OpenDlgCancelTest : public OpenDlgTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OpenDlgCancelTest, UndoesACustomisationAndWritesNothing)
{
    // Taken before the dialog exists, so a write at any point up to its end would show.
    const QByteArray before = settingsBytes();
    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.show();

    customiseWithOk();
    dialog.BtnCustom->click();
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls().front().caption, QStringLiteral("Customize"));
    expectLook(100, 16, 1);   // the customise dialog changed the main window at once

    GetParam().end(dialog);

    EXPECT_FALSE(dialog.isVisible());
    // Anything but Accepted will do, as the ways of ending need not share one result code.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    expectLook(132, 10, 0);
    EXPECT_EQ(settingsBytes(), before);
    EXPECT_EQ(main->folder.CurrentDir, pictures.path());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OpenDlgCancelTest,
    ::testing::Values(EndCase{"CancelButton", [](TOpnDlg& d) { d.CancelBtn->click(); }},
                      EndCase{"Escape",
                              [](TOpnDlg& d) {
                                  // Sent straight to the dialog, so the case does not depend on
                                  // which widget has the focus or whether the window is active.
                                  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                                  QCoreApplication::sendEvent(&d, &escape);
                              }},
                      EndCase{"CloseButton", [](TOpnDlg& d) { d.close(); }}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(OpenDlgTest, UndoesACustomisationAlsoAfterAFailedCheck)
{
    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.show();
    customiseWithOk();
    dialog.BtnCustom->click();

    dialog.DirTo->setText(pictures.path() + QStringLiteral("gone"));
    dialogs.answer(Dialogs::Answer::Ok);
    dialog.OKBtn->click();
    // The refused OK neither undoes the customisation nor ends the dialog; the look from before
    // must still be remembered for the Cancel that follows.
    expectLook(100, 16, 1);

    dialog.CancelBtn->click();
    expectLook(132, 10, 0);
}

TEST_F(OpenDlgTest, OkAfterCustomisingWritesTheSettings)
{
    folder(QStringLiteral("pics"));
    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.show();
    customiseWithOk();
    dialog.BtnCustom->click();

    dialog.DirTo->setText(pictures.path() + QStringLiteral("pics"));
    dialog.OKBtn->click();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    expectLook(100, 16, 1);
    // The file gets the values as the customise dialog shows them: FrameSize is 8 although
    // FrameMargin is 16.
    EXPECT_EQ(setting("ImageSize"), QStringLiteral("100"));
    EXPECT_EQ(setting("FrameSize"), QStringLiteral("8"));
    EXPECT_EQ(setting("PlateVisible"), QStringLiteral("1"));
}

TEST_F(OpenDlgTest, ACancelledCustomisationIsNotWritten)
{
    folder(QStringLiteral("pics"));
    const QByteArray before = settingsBytes();
    TOpnDlg dialog(main->folder, main->look, main->settings());
    // Scripted here because customiseWithOk() ends with OK. The 64 differs from the current 132,
    // so a value that slipped through would show in the look or in the file.
    dialogs.runDialog([](QDialog& shown) {
        auto& customize = dynamic_cast<TCustomize&>(shown);
        customize.SpinPic->setValue(64);
        customize.CancelButton->click();
        return customize.result();
    });
    dialog.BtnCustom->click();

    dialog.DirTo->setText(pictures.path() + QStringLiteral("pics"));
    dialog.OKBtn->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    expectLook(132, 10, 0);
    EXPECT_EQ(settingsBytes(), before);
}

// BtnCustom is never clicked here. Opening a folder alone must leave the settings file untouched,
// byte for byte.
TEST_F(OpenDlgTest, OkWithoutCustomisingWritesNothing)
{
    folder(QStringLiteral("pics"));
    const QByteArray before = settingsBytes();
    TOpnDlg dialog(main->folder, main->look, main->settings());
    dialog.DirTo->setText(pictures.path() + QStringLiteral("pics"));
    dialog.OKBtn->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settingsBytes(), before);
}

} // namespace
