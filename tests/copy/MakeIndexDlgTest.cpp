/*
 * Runs TMakeIndexDlg on a temporary folder with two small JPEGs and checks its fields, the pages
 * and small pictures it makes, and the settings it stores. The fixture owns what the dialog works
 * on: picture folder, settings file, page state and build control. ScriptedDialogs supplies the
 * answers to nested dialogs and message boxes, and RecordingLauncher notes what would be opened.
 * Answers and settings must be in place before the click or construction that uses them, since a
 * make action runs to its end within click().
 */
#include "controls/DialogBevel.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "copy/IndexPageState.h"
#include "copy/IndexPageWriter.h"
#include "controls/JpegDlg.h"
#include "copy/MakeIndexDlg.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "imaging/JpegEncoder.h"
#include "support/RecordingLauncher.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextLayout>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// The index page dialog: what it starts from, its make action with OK and
// with 作成, its checks, and the look it takes over from an earlier page.
namespace {

class MakeIndexDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path ends with a slash, as the tests append names such as "index/" directly. It must
        // be set before dialog() is called, because the starting title contains it.
        folder.CurrentDir = source.path();
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkBlue);
        for (const char* name : {"a.jpg", "b.jpg"})
            writeJpeg(source.file(QString::fromLatin1(name)), image, 90, false);
    }

    // Each call builds a new dialog over the same folder, state and settings file, so a test that
    // wants stored values must write the file first.
    std::unique_ptr<TMakeIndexDlg> dialog()
    {
        return std::make_unique<TMakeIndexDlg>(folder, state, build, Profile(ini()), &owner);
    }
    QString ini() const { return settings.file(QStringLiteral("Pixvoran.ini")); }
    QByteArray iniBytes() const { return settings.read(QStringLiteral("Pixvoran.ini")); }
    // Queues an OK click for the quality dialog that a make action opens, so call it before that
    // action. The cast is unchecked and holds only if the next scripted dialog is the
    // TJpegSaveDlg.
    void acceptQuality()
    {
        dialogs.runDialog([](QDialog& quality) {
            static_cast<TJpegSaveDlg&>(quality).OKBtn->click();
            return quality.result();
        });
    }

    TempFolder source;
    // Kept apart from the pictures, so the settings file does not mix with the folder contents the
    // tests list.
    TempFolder settings;
    QWidget owner;
    FolderSource folder;
    BuildControl build;
    IndexPageState state;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
};

// The lines a word-wrapped label shows, laid out as a label lays out its
// text: its font, its width, breaks where the script allows them.
QStringList shownLines(const QLabel& label)
{
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // createLine() gives an invalid line once the text is used up, which ends the loop. The width
    // must be set before the next line is created, because it decides how many characters this
    // line takes and where the next one starts.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

TEST_F(MakeIndexDlgTest, TheFolderNoteBreaksBetweenWordsWithinTheFrame)
{
    const auto dlg = dialog();
    // Shown first so that the layout has given the widgets their final geometry before it is
    // measured.
    dlg->show();
    EXPECT_EQ(shownLines(*dlg->Label3),
              QStringList({QStringLiteral("ｲﾝﾃﾞｯｸｽを作るﾌｫﾙﾀﾞの"), QStringLiteral("下層ﾌｫﾙﾀﾞとなります")}));
    // Room for two full lines, or the second would be cut off.
    EXPECT_GE(dlg->Label3->height(), 2 * dlg->Label3->fontMetrics().lineSpacing());
    EXPECT_LE(dlg->Label3->geometry().right(), dlg->Bevel1->geometry().right());
    EXPECT_FALSE(dlg->Label3->geometry().intersects(dlg->DirIndex->geometry()));
}

TEST_F(MakeIndexDlgTest, StartsFromTheStoredValuesAndTheFolderTitle)
{
    const auto fresh = dialog();
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("ｲﾝﾃﾞｯｸｽHTML作成"));
    EXPECT_EQ(fresh->Label3->text(), QStringLiteral("ｲﾝﾃﾞｯｸｽを作るﾌｫﾙﾀﾞの下層ﾌｫﾙﾀﾞとなります"));
    EXPECT_EQ(fresh->SampleHtml->toolTip(), QStringLiteral("以前に作ったHTMLの値を参照します"));
    EXPECT_EQ(fresh->TitleEdit->text(), QLatin1Char('[') + source.path() + QStringLiteral("]のIndex"));
    EXPECT_EQ(fresh->DirIndex->text(), QStringLiteral("index"));
    EXPECT_EQ(fresh->HtmlName->text(), QStringLiteral("index"));
    // Colours are numbers with red in the lowest byte, then green, then blue. 0x00D0D0FF is
    // therefore red FF, green D0, blue D0, the colour the BackColor widget must show below.
    EXPECT_EQ(fresh->backColour(), 0x00D0D0FFu);
    EXPECT_EQ(fresh->fontColour(), 0x00000080u);
    EXPECT_EQ(fresh->tableColour(), 0x00B0B0FFu);
    EXPECT_EQ(fresh->BackColor->palette().color(QPalette::Window), QColor(0xFF, 0xD0, 0xD0));
    EXPECT_EQ(fresh->RadioLink->itemIndex(), 0);
    EXPECT_EQ(fresh->SpinCols->value(), 5);
    EXPECT_EQ(fresh->SpinWidth->value(), 8);
    EXPECT_EQ(fresh->SpinSpace->value(), 5);
    EXPECT_EQ(fresh->SpinPad->value(), 3);
    EXPECT_EQ(fresh->SpinEdit1->value(), 80);
    EXPECT_EQ(fresh->PreFix->text(), QStringLiteral("Idx_"));
    EXPECT_FALSE(fresh->ChkInfoName->isChecked());
    EXPECT_FALSE(fresh->MakeImage->isChecked());
    EXPECT_TRUE(fresh->ChkBrouser->isChecked());

    settings.write(QStringLiteral("Pixvoran.ini"),
                   "[IndexHTML]\r\nDir=pages\r\nBackcolor=clRed\r\nTextcolor=$00123456\r\nCols=150\r\n"
                   "InfoName=2\r\nInfoTime=1\r\nUseExistImage=2\r\nViewHTML=0\r\n");
    // Built after the file is written, to read it. Colours may be stored by name or as hex after a
    // dollar sign: clRed gives 0x000000FF.
    const auto stored = dialog();
    EXPECT_EQ(stored->DirIndex->text(), QStringLiteral("pages"));
    EXPECT_EQ(stored->backColour(), 0x000000FFu);
    EXPECT_EQ(stored->fontColour(), 0x00123456u);
    // The stored 150 is brought down to 99.
    EXPECT_EQ(stored->SpinCols->value(), 99);
    EXPECT_TRUE(stored->ChkInfoName->isChecked());   // not 0
    EXPECT_TRUE(stored->ChkInfoTime->isChecked());
    EXPECT_FALSE(stored->MakeImage->isChecked());    // only 1
    EXPECT_FALSE(stored->ChkBrouser->isChecked());
}

TEST_F(MakeIndexDlgTest, OkMakesThePageKeepsTheChoicesAndOpensIt)
{
    // InfoName is already in the file, so it keeps its place at the top of the section and the
    // other keys follow it in the expected bytes. Its value 2 counts as ticked and comes back as
    // 1.
    settings.write(QStringLiteral("Pixvoran.ini"), "[IndexHTML]\r\nInfoName=2\r\n");
    acceptQuality();
    const auto dlg = dialog();
    dlg->TitleEdit->setText(QStringLiteral("Trip"));
    dlg->SpinCols->setValue(1);
    dlg->OKBtn->click();

    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const QString index = source.path() + QStringLiteral("index/");
    EXPECT_EQ(QDir(index).entryList(QDir::Files, QDir::Name),
              QStringList({QStringLiteral("Idx_a.jpg"), QStringLiteral("Idx_b.jpg"), QStringLiteral("index.htm")}));
    // The choices also reach the shared IndexPageState, not just the settings file.
    EXPECT_EQ(state.IndexFileName, QStringLiteral("index"));
    EXPECT_EQ(state.IndexTitle, QStringLiteral("Trip"));
    EXPECT_EQ(state.IndexCols, 1);
    // Every key in the table's order; InfoName written back as 1.
    EXPECT_EQ(iniBytes(), "[IndexHTML]\r\nInfoName=1\r\nDir=index\r\nFileNM=index\r\nBackcolor=$00D0D0FF\r\n"
                          "Textcolor=clMaroon\r\nTablecolor=$00B0B0FF\r\nLinkPattern=0\r\nCols=1\r\nBorder=8\r\n"
                          "CellSpacing=5\r\nCellPadding=3\r\nSize=80\r\nPreFix=Idx_\r\nInfoSize=0\r\nInfoTime=0\r\n"
                          "UseExistImage=0\r\nViewHTML=1\r\n[JPEG]\r\nCompressionQuality=70\r\nProgressive=0\r\n");
    // Opening the page is ticked by default, so exactly one document is launched.
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].kind, RecordingLauncher::Kind::Document);
    EXPECT_EQ(launcher.calls[0].path, index + QStringLiteral("index.htm"));
}

TEST_F(MakeIndexDlgTest, MakeTwicePagesShareTheSmallPicturesAndTheDialogStays)
{
    const auto dlg = dialog();
    dlg->ChkBrouser->setChecked(false);
    acceptQuality();
    dlg->MakeBtn->click();
    // 0 is the result a QDialog starts with. Accepting would have made it 1, so the make button
    // has not accepted the dialog.
    EXPECT_EQ(dlg->result(), 0);

    // The small pictures are there now: reused, without the quality dialog.
    dlg->HtmlName->setText(QStringLiteral("second"));
    dlg->MakeImage->setChecked(true);
    // Read before the second run, to show afterwards that the small picture was not changed.
    const QByteArray small = source.read(QStringLiteral("index/Idx_a.jpg"));
    dlg->MakeBtn->click();
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_TRUE(dlg->OKBtn->isEnabled());
    EXPECT_EQ(QDir(source.path() + QStringLiteral("index/")).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name),
              QStringList({QStringLiteral("index.htm"), QStringLiteral("second.htm")}));
    EXPECT_EQ(source.read(QStringLiteral("index/Idx_a.jpg")), small);
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_EQ(dialogs.calls().size(), 1u);   // one quality dialog, no box
}

TEST_F(MakeIndexDlgTest, ChecksStopTheActionBeforeAnythingIsKept)
{
    // The two empty names are refused before the quality dialog appears, so those cases script
    // none. "two/levels" passes the name checks and fails when the folder is made, which comes
    // after the quality dialog.
    const struct {
        const char* folder;
        const char* page;
        const char* message;
        const char* caption;
        bool quality;
    } cases[] = {
        {"", "index", "ﾌｫﾙﾀﾞ名を指定してください", "ｲﾝﾃﾞｯｸｽ作成", false},
        {"index", "", "HTMLファイル名を指定してください", "ｲﾝﾃﾞｯｸｽ作成", false},
        {"two/levels", "index", "ｲﾝﾃﾞｯｸｽﾌｫﾙﾀﾞの作成に失敗しました。", "Zelvora", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Starts each case with an empty record, so the last message found below belongs to this
        // run.
        dialogs.clear();
        if (c.quality)
            acceptQuality();
        dialogs.answer(Dialogs::Answer::Ok);
        const auto dlg = dialog();
        dlg->DirIndex->setText(QString::fromUtf8(c.folder));
        dlg->HtmlName->setText(QString::fromUtf8(c.page));
        dlg->OKBtn->click();
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages().back().text.toStdString(), c.message);
        EXPECT_EQ(dialogs.messages().back().caption.toStdString(), c.caption);
        EXPECT_EQ(dlg->result(), 0);
    }
    // Looks for the section and not for an empty file, because the OK in the third case's quality
    // dialog stores its own [JPEG] section.
    EXPECT_FALSE(iniBytes().contains("IndexHTML"));
    EXPECT_EQ(QDir(source.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());

    // A cancelled quality dialog: nothing kept, no folder, the dialog open.
    dialogs.runDialog([](QDialog& quality) {
        static_cast<TJpegSaveDlg&>(quality).CancelBtn->click();
        return quality.result();
    });
    const auto dlg = dialog();
    dlg->OKBtn->click();
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_FALSE(iniBytes().contains("IndexHTML"));
    // The folder is made only after the quality dialog is accepted, so cancelling leaves none
    // behind.
    EXPECT_FALSE(QFileInfo::exists(source.path() + QStringLiteral("index")));
}

TEST_F(MakeIndexDlgTest, ADroppedPageGivesItsLookAndLeavesTheRest)
{
    // Writes a real earlier page to drop. Its values differ from the dialog's defaults, for
    // example 2 columns against 5 and border 1 against 8, so a value that was not taken over would
    // show.
    IndexPageWriter::Run run;
    run.page.IndexFileName = QStringLiteral("old");
    // The ampersand checks that the title comes back from the HTML as plain text.
    run.page.IndexTitle = QStringLiteral("Old & gold");
    run.page.IndexBackColor = 0x000000FF;
    run.page.IndexCols = 2;
    run.page.IndexBorder = 1;
    run.CurrentDir = source.path();
    run.TargetDir = source.makeFolder(QStringLiteral("old"));
    run.Prefix = QStringLiteral("t_");
    run.MaxDots = 150;
    {
        IndexPageWriter writer(run);
        // The longer side, 150, equals MaxDots and is the size expected in SpinEdit1 after the
        // drop.
        writer.addCell({QStringLiteral("a.jpg"), 1, 0}, QSize(150, 112));
        writer.addCell({QStringLiteral("b.jpg"), 1, 0}, QSize(150, 112));
        // The page has to be finished before the dialog reads it.
        writer.close();
    }

    const auto dlg = dialog();
    // These three are not taken from the page. They are set away from their defaults, so a reset
    // would be noticed as well as an overwrite.
    dlg->DirIndex->setText(QStringLiteral("mine"));
    dlg->RadioLink->setItemIndex(1);
    dlg->ChkInfoSize->setChecked(true);
    // Both events hold a pointer to this data, so it must outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(source.file(QStringLiteral("old/old.htm")))});
    // Qt delivers a drop only to the widget its drag entered.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.get(), &drop);

    EXPECT_EQ(dlg->backColour(), 0x000000FFu);
    EXPECT_EQ(dlg->SpinCols->value(), 2);
    EXPECT_EQ(dlg->SpinWidth->value(), 1);
    EXPECT_EQ(dlg->SpinEdit1->value(), 150);
    EXPECT_EQ(dlg->TitleEdit->text(), QStringLiteral("Old & gold"));
    EXPECT_EQ(dlg->PreFix->text(), QStringLiteral("t_"));
    EXPECT_EQ(dlg->DirIndex->text(), QStringLiteral("mine"));
    EXPECT_EQ(dlg->HtmlName->text(), QStringLiteral("index"));
    EXPECT_EQ(dlg->RadioLink->itemIndex(), 1);
    EXPECT_TRUE(dlg->ChkInfoSize->isChecked());
}

TEST_F(MakeIndexDlgTest, AColourItCannotReadIsReportedAndTheEarlierValuesStay)
{
    // The background is readable, the text colour is not, and the border of 3 differs from the
    // default 8. This shows how far reading gets before it stops.
    source.write(QStringLiteral("odd.htm"), "<BODY BGCOLOR=\"#102030\" TEXT=\"Orange\">\r\n<TABLE BORDER=\"3\">\r\n");
    dialogs.pickOpenFile(source.file(QStringLiteral("odd.htm")));
    dialogs.answer(Dialogs::Answer::Ok);
    const auto dlg = dialog();
    dlg->SampleHtml->click();
    ASSERT_GE(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].caption, QStringLiteral("参照するHTML"));
    // The file picker starts at the current folder joined with the index folder's name, although
    // that folder has not been made here.
    EXPECT_EQ(dialogs.calls()[0].initial, source.path() + QStringLiteral("index"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("'clOrange' は整数ではありません.")});
    // #102030 is red 10, green 20, blue 30, which becomes 0x00302010 with red lowest. It was taken
    // before the text colour failed; the text colour and border keep their earlier values.
    EXPECT_EQ(dlg->backColour(), 0x00302010u);
    EXPECT_EQ(dlg->fontColour(), 0x00000080u);
    EXPECT_EQ(dlg->SpinWidth->value(), 8);
}

TEST_F(MakeIndexDlgTest, AChosenColourShowsAndIsKeptByItsName)
{
    dialogs.pickColor(QColor(255, 0, 0));
    const auto dlg = dialog();
    dlg->FontColorBtn->click();
    EXPECT_EQ(dlg->fontColour(), 0x000000FFu);
    // The tooltip gives the colour number in decimal: pure red is 0x000000FF, or 255.
    EXPECT_EQ(dlg->FontColor->toolTip(), QStringLiteral("255"));
    EXPECT_EQ(dlg->FontColor->palette().color(QPalette::Window), QColor(255, 0, 0));
    // Reusing small pictures skips the quality dialog, so none is scripted. The missing picture
    // brings up a box instead.
    dlg->MakeImage->setChecked(true);
    dlg->ChkBrouser->setChecked(false);
    dialogs.answer(Dialogs::Answer::Abort);   // Idx_a.jpg is not there
    dlg->OKBtn->click();
    // Both the settings and the page are there despite the abort. The settings use the name clRed,
    // the page the same name without its "cl".
    EXPECT_TRUE(iniBytes().contains("Textcolor=clRed\r\n"));
    EXPECT_TRUE(source.read(QStringLiteral("index/index.htm")).contains("TEXT=\"Red\""));
}

} // namespace
