#include "copy/IndexPageReader.h"
#include "copy/IndexPageWriter.h"
#include "imaging/PictureFileErrors.h"
#include "support/TempFolder.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

// Reading the look of an earlier index page back for the index dialog.
namespace {

class IndexPageReaderTest : public ::testing::Test {
protected:
    // A page written by the program over `names`, in rows of `cols`.
    QString written(const IndexPageState& page, const QStringList& names, const QString& prefix, int maxDots)
    {
        IndexPageWriter::Run run;
        run.page = page;
        run.info.InfoName = 1;
        run.CurrentDir = folder.path();
        run.TargetDir = folder.makeFolder(QStringLiteral("index"));
        run.Prefix = prefix;
        run.MaxDots = maxDots;
        run.today = QDate(2026, 12, 16);
        IndexPageWriter writer(run);
        for (const QString& name : names)
            writer.addCell({name, 1000, 0}, QSize(maxDots, maxDots / 2));
        writer.close();
        return writer.path();
    }

    QString page(const QByteArray& text) { return folder.write(QStringLiteral("old.htm"), text); }

    TempFolder folder;
};

TEST_F(IndexPageReaderTest, APageTheProgramWroteReadsBackToItsValues)
{
    IndexPageState state;
    state.IndexFileName = QStringLiteral("page");
    state.IndexTitle = QStringLiteral("\"夏 & 冬\" <2026>");
    state.IndexBackColor = 0x000000FF;    // pure red: written Red
    state.IndexTextColor = 0x00123456;
    state.IndexTableColor = 0x80000005;   // clWindow: written Window
    state.IndexCols = 3;
    state.IndexBorder = 0;
    state.IndexCellSpacing = 12;
    state.IndexCellPadding = 99;
    const QString path = written(state, {"a b.jpg", "写真#1.jpg", "c.jpeg", "d.jpg"}, QStringLiteral("s&m_"), 120);

    const ExtractedIndex read = readIndexPage(path);
    EXPECT_EQ(read.error, QString());
    EXPECT_EQ(read.BackColor, 0x000000FFu);
    EXPECT_EQ(read.FontColor, 0x00123456u);
    EXPECT_EQ(read.TableColor, 0x80000005u);
    EXPECT_EQ(read.SpinWidth, 0);
    EXPECT_EQ(read.SpinSpace, 12);
    EXPECT_EQ(read.SpinPad, 99);
    EXPECT_EQ(read.SpinCols, 3);
    EXPECT_EQ(read.SpinEdit1, 120);
    EXPECT_EQ(read.TitleEdit, state.IndexTitle);
    EXPECT_EQ(read.PreFix, QStringLiteral("s&m_"));
}

TEST_F(IndexPageReaderTest, AShortFirstRowGivesItsCount)
{
    IndexPageState state;
    state.IndexFileName = QStringLiteral("page");
    const ExtractedIndex read = readIndexPage(written(state, {"a.jpg", "b.jpg"}, QStringLiteral("Idx_"), 80));
    EXPECT_EQ(read.SpinCols, 2);
    EXPECT_EQ(read.PreFix, QStringLiteral("Idx_"));
    // The default colours come back as written.
    EXPECT_EQ(read.BackColor, 0x00D0D0FFu);
    EXPECT_EQ(read.FontColor, 0x00000080u);
    EXPECT_EQ(read.TableColor, 0x00B0B0FFu);
}

TEST_F(IndexPageReaderTest, AbsoluteLinksGiveNoPrefix)
{
    IndexPageState state;
    state.IndexFileName = QStringLiteral("page");
    state.IndexLinkPattern = 1;
    const ExtractedIndex read = readIndexPage(written(state, {"a.jpg"}, QStringLiteral("Idx_"), 80));
    EXPECT_EQ(read.PreFix, QString());
}

// A hand-written page: keys in any case, values taken as they stand (the
// small "t" of "text" stays small in the message), numbers it cannot read
// left alone, and a colour it cannot read stops the reading.
TEST_F(IndexPageReaderTest, ColoursThatCannotBeReadStopTheReading)
{
    const struct {
        const char* body;
        const char* error;
        std::optional<ColourValue> back;
    } cases[] = {
        {R"(<body bgcolor="#FFF" text="Navy">)", "'$00 tF\"FF' は整数ではありません", std::nullopt},
        {R"(<BODY BGCOLOR="#102030" TEXT="Orange">)", "'clOrange' は整数ではありません", 0x00302010},
        {R"(<BODY BGCOLOR="white" TEXT="">)", "", 0x00FFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const ExtractedIndex read = readIndexPage(
            page(QByteArray("<html>\n") + c.body + "\n<table bgcolor=\"Lime\" border=\"x\" cellspacing=\"7\">\n"));
        EXPECT_EQ(read.error.toStdString(), c.error);
        EXPECT_EQ(read.BackColor, c.back);
        EXPECT_FALSE(read.FontColor.has_value());
        // Reading went on only without an error.
        EXPECT_EQ(read.TableColor.has_value(), QString::fromUtf8(c.error).isEmpty());
        EXPECT_FALSE(read.SpinWidth.has_value());   // "x" is no number
        EXPECT_EQ(read.SpinSpace.has_value(), QString::fromUtf8(c.error).isEmpty());
    }
}

TEST_F(IndexPageReaderTest, ShiftJisPagesAndTheirCaption)
{
    QStringEncoder toShiftJis("Shift_JIS");
    ASSERT_TRUE(toShiftJis.isValid());
    const QByteArray text = toShiftJis.encode(QStringLiteral(
        "<HTML>\r\n<CAPTION ALIGN=\"TOP\">\r\n[C:\\写真\\]のIndex\r\n<BR>\r\n</CAPTION>\r\n"
        "<TR>\r\n<TD WIDTH=\"100\">\r\n<A HREF=\"../旅行.jpg\">\r\n<IMG SRC=\"小_旅行.jpg\">\r\n</TD>\r\n</TR>\r\n"));
    const ExtractedIndex read = readIndexPage(page(text));
    EXPECT_EQ(read.TitleEdit, QStringLiteral("[C:\\写真\\]のIndex"));
    EXPECT_EQ(read.SpinCols, 1);
    EXPECT_EQ(read.SpinEdit1, 100);
    EXPECT_EQ(read.PreFix, QStringLiteral("小_"));
}

// Hand-written rows: the lines holding cells before the first row's end are
// counted, a row on one line counting as one.
TEST_F(IndexPageReaderTest, CellsOfTheFirstRowOfAHandWrittenPage)
{
    const struct {
        const char* rows;
        int cols;
        int width;
    } cases[] = {
        {"<tr>\n<td width=\"90\">a</td>\n<td>b</td>\n<td>c</td>\n</tr>\n<tr>\n<td>d</td>\n</tr>\n", 3, 90},
        {"<TR><TD WIDTH=\"120\">a</TD><TD>b</TD></TR>\n<TR><TD>c</TD></TR>\n", 1, 120},
        {"<TR>\n<TD WIDTH=\"x\">\n</TD>\n<TD>\n</TD>\n</TR>\n", 2, 80},   // "</TD>" is no cell; "x" no number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        const ExtractedIndex read = readIndexPage(page(QByteArray("<TABLE>\n") + c.rows));
        EXPECT_EQ(read.SpinCols, c.cols);
        EXPECT_EQ(read.SpinEdit1.value_or(80), c.width);
    }
}

TEST_F(IndexPageReaderTest, APageThatCannotBeOpenedIsAnError)
{
    EXPECT_THROW(readIndexPage(folder.file(QStringLiteral("missing.htm"))), FileReadError);
    EXPECT_THROW(readIndexPage(folder.path()), FileReadError);
}

} // namespace
