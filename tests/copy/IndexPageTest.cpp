/*
 * Builds the index page expected for a set of pictures as a list of lines, joins it to bytes and
 * compares it with the page on disk. The helpers at the top give the header, cells, name rows and
 * closing lines. IndexRunTest reaches the page through a whole CopyEngine run, with dialog answers
 * queued before it starts; IndexWriterTest drives IndexPageWriter alone: construct it, add cells,
 * then close. The page gets its final name at closing, so the tests look at it after that, except
 * where the old page must still be there.
 */
#include "copy/CopyEngine.h"
#include "copy/CopyModes.h"
#include "copy/IndexPageWriter.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "imaging/JpegEncoder.h"
#include "imaging/PictureFileErrors.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>

// The index page, line by line as its format gives it, written by the copy
// run in the index modes.
namespace {

// A fixed day for both fixtures, because the caption prints the day of making; it shows there with
// a two-digit year as 99/07/05.
const QDate kToday(1999, 7, 5);

// The header of a page over `folder` with the default colours and table.
QStringList header(const QString& folder, const QString& title)
{
    // Fourteen lines, a number that IndexWriterTest::body relies on to skip them. The title goes
    // in as given, so callers pass it already escaped.
    return {
        "<HTML>",
        "<HEAD><TITLE>Index of [" + folder + "]</TITLE></HEAD>",
        R"(<BODY BGCOLOR="#FFD0D0" TEXT="Maroon">)",
        "<!--",
        "Zelvoraによる自動生成HTMLファイル",
        "画像Index",
        "Zelvoraの最新版は https://zelvora.example/ で公開しています",
        "-->",
        R"(<TABLE ALIGN="CENTER" BGCOLOR="#FFB0B0"BORDER="8" CELLSPACING="5" CELLPADDING="3" FRAME="BOX" RULES="ALL" >)",
        R"(<CAPTION ALIGN="TOP">)",
        title,
        "<BR>",
        "** 99/07/05作成 **",
        "</CAPTION>",
    };
}

const QStringList kClosing{"</TABLE>", "</BODY>", "</HTML>"};

// One cell as the format's table gives it.
QStringList cell(int maxDots, const QString& href, const QString& src, QSize out, const QString& alt)
{
    // The cell is a square of maxDots whatever the picture's shape, while the image carries its
    // own fitted size. The link, source and ALT text are put in unchanged, so callers hand them
    // over encoded or escaped. A cell takes five lines.
    const QString size = QString::number(maxDots);
    return {
        R"(<TD ALIGN="CENTER" VALIGN="CENTER" WIDTH=")" + size + R"(" HEIGHT=")" + size + R"(">)",
        R"(<A HREF=")" + href + R"(">)",
        R"(<IMG SRC=")" + src + R"(" WIDTH=")" + QString::number(out.width()) + R"(" HEIGHT=")"
            + QString::number(out.height()) + R"(" ALT=")" + alt + R"(" BORDER=0>)",
        "</A>",
        "</TD>",
    };
}

// An info row of names only.
QStringList nameRow(const QStringList& names)
{
    QStringList lines{"<TR>"};
    for (const QString& name : names)
        lines << R"(<TD ALIGN="LEFT" VALIGN="CENTER">)" << "<DIV>" << name << "</DIV>" << "</TD>";
    return lines << "</TR>";
}

QByteArray page(const QStringList& lines)
{
    // The page starts with the three bytes of the UTF-8 byte order mark, and its last line ends in
    // CR LF like the others.
    return "\xEF\xBB\xBF" + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The page's bytes as lines, for messages a reader can follow.
std::vector<std::string> linesOf(const QByteArray& bytes)
{
    // Splitting at the line feed leaves the carriage return on each line, so a wrong line ending
    // still shows as a difference. The final line feed adds an empty last entry on both sides of a
    // comparison.
    std::vector<std::string> lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

// Pages written through the copy run over a folder of small JPEG pictures
// of 40 x 30: fitted into 16 they are 16 x 11 (the held ratio makes the
// whole 12 come out one lower, as 640 x 480 at 200 gives 149).
class IndexRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title holds angle brackets, so the pages of this fixture also check its escaping:
        // head() expects &lt;1&gt;. Tests change the state after this and before run().
        folder.CurrentDir = source.path();
        state.IndexFileName = QStringLiteral("index");
        state.IndexTitle = QStringLiteral("旅行 <1>");
    }

    void picture(const QString& name) const
    {
        QImage image(40, 30, QImage::Format_RGB888);
        image.fill(Qt::darkGreen);
        writeJpeg(source.file(name), image, 90, false);
    }

    void run(int mode, const QByteArray& ini = "[IndexHTML]\r\nInfoName=1\r\n")
    {
        // The settings file and the index folder are put in place before the engine is built and
        // started. The engine gets a pointer to the fixture's state, which outlives it. The
        // default settings turn on the name line alone, hence the name rows in the expected pages;
        // 16 is the side the pictures are fitted into.
        settings.write(QStringLiteral("Pixvoran.ini"), ini);
        QDir().mkpath(indexFolder());
        CopyEngine engine(owner, folder, build, Profile(settings.file(QStringLiteral("Pixvoran.ini"))));
        engine.indexPage = &state;
        engine.today = kToday;
        engine.CopyFiles(mode, false, indexFolder(), QStringLiteral("Idx_"), 1, 16);
    }

    QString indexFolder() const { return source.path() + QStringLiteral("index/"); }
    QByteArray written() const { return source.read(QStringLiteral("index/index.htm")); }
    QStringList head() const { return header(source.path(), QStringLiteral("旅行 &lt;1&gt;")); }
    static QStringList cellOf(const QString& name)
    {
        // The page lies in index/ inside the source folder, so the link climbs one level to the
        // picture, while the prefixed small picture lies beside the page.
        return cell(16, "../" + name, "Idx_" + name, QSize(16, 11), name);
    }

    TempFolder source;
    TempFolder settings;
    QWidget owner;
    FolderSource folder;
    BuildControl build;
    IndexPageState state;
    ScriptedDialogs dialogs;
};

TEST_F(IndexRunTest, NoPictureGivesTheHeaderAndTheClosingLines)
{
    // Without a cell no row is opened: neither an empty <TR> nor a name row may appear, although
    // names are turned on.
    run(IndexNew);
    EXPECT_EQ(linesOf(written()), linesOf(page(head() + kClosing)));
}

TEST_F(IndexRunTest, SevenPicturesInRowsOfFiveWithTheirNames)
{
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("p%1.jpg").arg(i);
    for (const QString& name : names)
        picture(name);
    run(IndexNew);

    // The column count is left at its default, five. The name row follows the picture row it
    // belongs to, so the order is p1 to p5, their names, p6 and p7, their names. The short last
    // row is closed without filler cells.
    QStringList lines = head();
    lines << "<TR>";
    for (int i = 0; i < 5; ++i)
        lines << cellOf(names[i]);
    lines << "</TR>" << nameRow(names.mid(0, 5)) << "<TR>" << cellOf(names[5]) << cellOf(names[6]) << "</TR>"
          << nameRow(names.mid(5)) << kClosing;
    EXPECT_EQ(linesOf(written()), linesOf(page(lines)));
    EXPECT_EQ(QDir(indexFolder()).entryList({QStringLiteral("Idx_*.jpg")}, QDir::Files).size(), 7);
}

TEST_F(IndexRunTest, OnePictureARowEachWithItsInfoRow)
{
    picture(QStringLiteral("a.jpg"));
    picture(QStringLiteral("b.jpg"));
    // With one column each cell fills its row, so the last picture also ends a row. This checks
    // that no empty row is left open before the closing lines.
    state.IndexCols = 1;
    run(IndexNew);
    EXPECT_EQ(linesOf(written()), linesOf(page(head() + QStringList{"<TR>"} + cellOf("a.jpg") + QStringList{"</TR>"} + nameRow({"a.jpg"})
                              + QStringList{"<TR>"} + cellOf("b.jpg") + QStringList{"</TR>"} + nameRow({"b.jpg"})
                              + kClosing)));
}

TEST_F(IndexRunTest, ADamagedPictureGetsNoCellAndNoName)
{
    picture(QStringLiteral("a.jpg"));
    source.write(QStringLiteral("b.jpg"), "broken");
    picture(QStringLiteral("c.jpg"));
    dialogs.answer(Dialogs::Answer::Ok);
    run(IndexNew);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("ファイルb.jpgは展開できない形式です。\n飛ばして処理します。")});
    // The picture after the damaged one moves up beside a.jpg, and the name row matches the cells,
    // so no gap puts a name under the wrong picture.
    EXPECT_EQ(linesOf(written()), linesOf(page(head() + QStringList{"<TR>"} + cellOf("a.jpg") + cellOf("c.jpg") + QStringList{"</TR>"}
                              + nameRow({"a.jpg", "c.jpg"}) + kClosing)));
}

TEST_F(IndexRunTest, ACancelledRunClosesThePageAfterTheCellsDone)
{
    QStringList names;
    for (int i = 1; i <= 20; ++i) {
        // Numbers are padded to two digits, p01 to p20, so that order by name is also order by
        // number.
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        picture(names.last());
    }
    // This file makes the fourth picture ask about overwriting, and Cancel stops the run there.
    // Three cells stand by then; their row, name row and closing lines must still be written, and
    // p05 to p20 leave no trace.
    source.write(QStringLiteral("index/Idx_p04.jpg"), "an older small picture");
    dialogs.answer(Dialogs::Answer::Cancel);
    run(IndexNew);
    EXPECT_EQ(linesOf(written()), linesOf(page(head() + QStringList{"<TR>"} + cellOf(names[0]) + cellOf(names[1]) + cellOf(names[2])
                              + QStringList{"</TR>"} + nameRow(names.mid(0, 3)) + kClosing)));
}

TEST_F(IndexRunTest, NoAnswerKeepsTheSmallPictureAndStillGivesItsCell)
{
    picture(QStringLiteral("a.jpg"));
    source.write(QStringLiteral("index/Idx_a.jpg"), "kept");
    dialogs.answer(Dialogs::Answer::No);
    run(IndexNew);
    EXPECT_EQ(source.read(QStringLiteral("index/Idx_a.jpg")), QByteArray("kept"));
    // The kept file is no picture, yet its cell gives 16 x 11, so that size comes from the
    // original and not from the small file.
    EXPECT_EQ(linesOf(written()), linesOf(page(head() + QStringList{"<TR>"} + cellOf("a.jpg") + QStringList{"</TR>"} + nameRow({"a.jpg"})
                              + kClosing)));
}

// Reusing small pictures asks nothing; a missing one is reported by name,
// saying it is not there, and Retry finds it once it is there.
TEST_F(IndexRunTest, ReusedSmallPicturesMustBeThere)
{
    picture(QStringLiteral("a.jpg"));
    picture(QStringLiteral("b.jpg"));
    source.write(QStringLiteral("index/Idx_a.jpg"), "made before");
    dialogs.answer(Dialogs::Answer::Retry);
    dialogs.answer(Dialogs::Answer::Abort);
    run(IndexReuse);
    // The same message is expected twice: Retry looks again, the file is still missing, and the
    // second question gets Abort. The page then closes with the cell of a.jpg, whose small picture
    // is untouched even though its bytes are no JPEG.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList(2, indexFolder() + QStringLiteral("Idx_b.jpgがコピーされませんでした。\n(ファイルまたはフォルダがありません)")));
    EXPECT_EQ(source.read(QStringLiteral("index/Idx_a.jpg")), QByteArray("made before"));
    EXPECT_EQ(linesOf(written()), linesOf(page(head() + QStringList{"<TR>"} + cellOf("a.jpg") + QStringList{"</TR>"} + nameRow({"a.jpg"})
                              + kClosing)));
}

// ---------------------------------------------------------------------------
// The writer on its own: info texts, links, and texts that must not change
// the page.

class IndexWriterTest : public ::testing::Test {
protected:
    IndexPageWriter::Run run(const QString& target) const
    {
        // Info texts stay at their defaults here; a test sets those it needs in the returned value
        // before it constructs the writer.
        IndexPageWriter::Run r;
        r.page.IndexFileName = QStringLiteral("page");
        r.CurrentDir = folder.path();
        r.TargetDir = target;
        r.Prefix = QStringLiteral("s_");
        r.MaxDots = 80;
        r.today = kToday;
        return r;
    }
    QStringList body(const QString& page) const
    {
        // Three bytes of byte order mark go first. At the end four entries go: the three closing
        // lines and the empty one that split leaves after the last CR LF. A page with one cell and
        // no info row has 14 + 7 + 4 = 25 entries, of which the 7 from <TR> to </TR> remain.
        const QString text = QString::fromUtf8(folder.read(page).mid(3));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        return lines.mid(14, lines.size() - 14 - 4);   // between the header and the closing lines
    }

    TempFolder folder;
};

TEST_F(IndexWriterTest, InfoTextsOfSizeAndDate)
{
    IndexPageWriter::Run r = run(folder.path());
    r.info.InfoSize = 1;
    r.info.InfoTime = 1;
    r.info.InfoName = 2;   // the row appears, without a name line
    // The time of day does not reach the page, just the date, with month and day padded by a blank
    // to two places.
    const qint32 time = dosDateTime(QDateTime(QDate(1999, 7, 5), QTime(12, 0)));
    {
        IndexPageWriter writer(r);
        writer.addCell({QStringLiteral("a.jpg"), 1536, time}, QSize(80, 60));
        writer.addCell({QStringLiteral("b.jpg"), 1000, time}, QSize(80, 60));
        writer.addCell({QStringLiteral("c.jpg"), 640, time}, QSize(80, 60));   // 0.625: the half goes up
        writer.close();
    }
    // Skips the picture row: its <TR>, three cells of five lines and its </TR>. Sizes are divided
    // by 1024 and given two decimals: 1536 gives 1.50 and 1000 gives 0.98. The size stands before
    // the date.
    const QStringList info = body(QStringLiteral("page.htm")).mid(1 + 15 + 1);
    EXPECT_EQ(info, QStringList({"<TR>", R"(<TD ALIGN="LEFT" VALIGN="CENTER">)", "<DIV>", "1.50KB", "</DIV>", "<DIV>",
                                 "1999/ 7/ 5", "</DIV>", "</TD>", R"(<TD ALIGN="LEFT" VALIGN="CENTER">)", "<DIV>",
                                 "0.98KB", "</DIV>", "<DIV>", "1999/ 7/ 5", "</DIV>", "</TD>",
                                 R"(<TD ALIGN="LEFT" VALIGN="CENTER">)", "<DIV>", "0.63KB", "</DIV>", "<DIV>",
                                 "1999/ 7/ 5", "</DIV>", "</TD>", "</TR>"}));
}

TEST_F(IndexWriterTest, NamesAreEscapedInTextAndEncodedInLinks)
{
    const QString name = QStringLiteral("a&b <x>\"#1 写真.jpg");
    // The target lies two folders below the pictures, so the link needs two steps up. The folder
    // has to be made before the writer is constructed, since a missing one is a write error.
    IndexPageWriter::Run r = run(folder.path() + QStringLiteral("deep/er/"));
    r.info.InfoName = 1;
    r.page.IndexTitle = QStringLiteral("\"A&B\"");
    QDir().mkpath(r.TargetDir);
    {
        IndexPageWriter writer(r);
        writer.addCell({name, 1, 0}, QSize(80, 60));
        writer.close();
    }
    // Links carry the UTF-8 bytes of the name in percent form, so # becomes %23 and cannot start a
    // fragment. In ALT and the name row # stays, while the quote becomes &quot; and cannot end the
    // attribute.
    const QString encoded = QStringLiteral("a%26b%20%3Cx%3E%22%231%20%E5%86%99%E7%9C%9F");
    EXPECT_EQ(body(QStringLiteral("deep/er/page.htm")),
              QStringList{"<TR>"} + cell(80, "../../" + encoded + ".jpg", "s_" + encoded + ".jpg", QSize(80, 60),
                                         "a&amp;b &lt;x&gt;&quot;#1 写真.jpg")
                  + QStringList{"</TR>"} + nameRow({"a&amp;b &lt;x&gt;&quot;#1 写真.jpg"}));
    const QString text = QString::fromUtf8(folder.read(QStringLiteral("deep/er/page.htm")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n&quot;A&amp;B&quot;\r\n")));
}

TEST_F(IndexWriterTest, AbsoluteLinksAreThePicturesPaths)
{
    IndexPageWriter::Run r = run(folder.path());
    r.page.IndexLinkPattern = 1;
    {
        IndexPageWriter writer(r);
        writer.addCell({QStringLiteral("my photo.jpg"), 1, 0}, QSize(10, 10));
        writer.close();
    }
    // The temporary folder's path has nothing to encode.
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^/[A-Za-z0-9_./-]+/$")).match(folder.path()).hasMatch());
    // The expected link joins the folder path unchanged, which holds because the pattern above
    // admits just characters that need no encoding. The blank in the name still becomes %20.
    const QString href = folder.path() + "my%20photo.jpg";
    // Entry 2 is the link line, after <TR> and the opening <TD>.
    EXPECT_EQ(body(QStringLiteral("page.htm")).value(2), R"(<A HREF=")" + href + R"(">)");
}

// The page takes its name only when it is closed: until then the earlier
// page stays, and a page closed while its run ends by an error is whole.
TEST_F(IndexWriterTest, ThePageIsReplacedWholeWhenItCloses)
{
    folder.write(QStringLiteral("page.htm"), "the old page");
    // The missing folder is noticed at construction, before any cell is added, so a run can fail
    // early.
    EXPECT_THROW(IndexPageWriter{run(folder.path() + QStringLiteral("missing/"))}, FileWriteError);
    {
        IndexPageWriter writer(run(folder.path()));
        writer.addCell({QStringLiteral("a.jpg"), 1, 0}, QSize(10, 10));
        // Read while the writer is still open with a cell added: the new text must not be visible
        // under the page's name yet.
        EXPECT_EQ(folder.read(QStringLiteral("page.htm")), QByteArray("the old page"));
    }   // closed by the destructor, as when the run ends by an exception
    // The destructor has to end the open row as well as the table, as close() does; a page cut off
    // after its cell would fail here.
    EXPECT_TRUE(folder.read(QStringLiteral("page.htm")).endsWith("</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.htm")});
}

// A full disk, played by a child process whose files may not grow beyond
// 16 KB: the write fails, the earlier page stays as it was and no temporary
// file is left.
using IndexWriterDeathTest = IndexWriterTest;

// The DeathTest ending of the suite name makes googletest run it ahead of the ordinary suites.
TEST_F(IndexWriterDeathTest, AFailedWriteLeavesTheOldPage)
{
    folder.write(QStringLiteral("page.htm"), "the old page");
    const auto fullDisk = [this] {
        // Soft and hard limit are both 16384 bytes. The lambda runs in the child that EXPECT_EXIT
        // starts, so the test process keeps its own limits.
        const rlimit limit{16 * 1024, 16 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Going over the limit raises SIGXFSZ, which would end the process by default. With the
        // signal ignored the write returns an error instead, and the writer can turn it into
        // FileWriteError.
        std::signal(SIGXFSZ, SIG_IGN);
        try {
            IndexPageWriter writer(run(folder.path()));
            // The opening line of a cell alone takes 60 bytes, so 1000 cells pass 60000 bytes,
            // well over the limit, even if the writer buffers its output until close().
            for (int i = 0; i < 1000; ++i)
                writer.addCell({QStringLiteral("picture%1.jpg").arg(i), 1, 0}, QSize(10, 10));
            writer.close();
        } catch (const FileWriteError&) {
            // Unwinding has destroyed the writer before the handler runs, so its temporary file
            // should be gone by now. _Exit skips the remaining destructors, which keeps the child
            // from removing the folder the parent still checks.
            std::_Exit(0);
        }
        std::_Exit(1);   // 1000 cells should not have fitted
    };
    // The exit code is how the child reports back: 0 for the expected error, 1 if all cells were
    // written. The empty pattern accepts any error output.
    EXPECT_EXIT(fullDisk(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(folder.read(QStringLiteral("page.htm")), QByteArray("the old page"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("page.htm")});
}

} // namespace
