/*
 * Writes the table of pictures of an index run as HTML into a FileWrite. The constructor opens the
 * file and writes everything up to the caption, addCell adds the cells and finds the row breaks by
 * counting them, and close ends the last row and the page and commits the file. The pictures of
 * the open row are kept in row_, because their info row can be written only after that row has
 * ended. After the byte order mark all text goes through line, which turns a failed write into an
 * exception.
 */
#include "copy/IndexPageWriter.h"

#include "copy/CopyModes.h"
#include "grid/PlateTexts.h"
#include "imaging/PictureFileErrors.h"
#include "platform/ProductInfo.h"

#include <QDir>
#include <QUrl>

namespace {

const QString Q = QStringLiteral("\"");

// A path for the page's HREF and SRC: every character that would change
// the URL (blank, #, ?, %, &, quotes, non-ASCII, ...) as %XX of its UTF-8
// bytes; "/" stays a separator.
QString urlPath(const QString& path)
{
    // Percent-encoding leaves only ASCII, so fromLatin1 loses nothing: "a b.jpg" becomes
    // "a%20b.jpg".
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/!$'()*+,;=~"));
}

// The value is written as it is, so text that may hold a quote has to be escaped by the caller
// first.
QString attribute(const char* name, const QString& value)
{
    return QLatin1String(name) + QLatin1Char('=') + Q + value + Q;
}

} // namespace

QString htmlEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // A single pass over the source characters, so the "&" of an inserted "&lt;" is not escaped
    // again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += QLatin1String("&quot;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// path() reads run_, so run_ must stay declared before file_ in the class; members are initialised
// in that order.
IndexPageWriter::IndexPageWriter(Run run) : run_(std::move(run)), file_(path())
{
    // When the constructor throws, here or in a line below, the destructor does not run, so a
    // broken header is never closed and committed.
    if (!file_.open() || !file_.write("\xEF\xBB\xBF", 3))
        throw FileWriteError(path(), file_.reason());

    const IndexPageState& page = run_.page;
    line(QStringLiteral("<HTML>"));
    line(QStringLiteral("<HEAD><TITLE>Index of [") + htmlEscaped(run_.CurrentDir) + QStringLiteral("]</TITLE></HEAD>"));
    line(QStringLiteral("<BODY ") + attribute("BGCOLOR", htmlColour(page.IndexBackColor)) + QLatin1Char(' ')
         + attribute("TEXT", htmlColour(page.IndexTextColor)) + QLatin1Char('>'));
    line(QStringLiteral("<!--"));
    line(QStringLiteral("Zelvoraによる自動生成HTMLファイル"));
    line(QStringLiteral("画像Index"));
    line(QStringLiteral("Zelvoraの最新版は ") + QLatin1String(kPublishedAt) + QStringLiteral(" で公開しています"));
    line(QStringLiteral("-->"));
    // No blank between the table colour and BORDER: the page has always
    // been written so.
    line(QStringLiteral("<TABLE ") + attribute("ALIGN", QStringLiteral("CENTER")) + QLatin1Char(' ')
         + attribute("BGCOLOR", htmlColour(page.IndexTableColor)) + attribute("BORDER", QString::number(page.IndexBorder))
         + QLatin1Char(' ') + attribute("CELLSPACING", QString::number(page.IndexCellSpacing)) + QLatin1Char(' ')
         + attribute("CELLPADDING", QString::number(page.IndexCellPadding)) + QLatin1Char(' ')
         + attribute("FRAME", QStringLiteral("BOX")) + QLatin1Char(' ') + attribute("RULES", QStringLiteral("ALL"))
         + QStringLiteral(" >"));
    line(QStringLiteral("<CAPTION ") + attribute("ALIGN", QStringLiteral("TOP")) + QLatin1Char('>'));
    line(htmlEscaped(page.IndexTitle));
    line(QStringLiteral("<BR>"));
    line(QStringLiteral("** ") + run_.today.toString(QStringLiteral("yy/MM/dd")) + QStringLiteral("作成 **"));
    line(QStringLiteral("</CAPTION>"));
}

IndexPageWriter::~IndexPageWriter()
{
    if (closed_)
        return;
    try {
        close();
    } catch (...) {
        // The run is already ending by an error; that one is reported.
    }
}

QString IndexPageWriter::path() const
{
    return run_.TargetDir + run_.page.IndexFileName + QStringLiteral(".htm");
}

void IndexPageWriter::line(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + "\r\n";
    if (!file_.write(bytes))
        throw FileWriteError(path(), file_.reason());
}

void IndexPageWriter::addCell(const AList& record, QSize out)
{
    const int cols = run_.page.IndexCols;
    // The number of the new cell, counted from 1. With 5 columns a row starts at 1, 6 and 11. With
    // one column k % 1 is 0 and never 1, hence the separate test. cols must not be 0, as it is the
    // divisor.
    const int k = cells_ + 1;
    if (cols == 1 || k % cols == 1) {
        // A row is ended by the first cell of the next one, so the last row stays open until
        // close().
        if (k > 1)
            closeRow();
        line(QStringLiteral("<TR>"));
    }

    QString link;
    // From the index folder "/p/index/" the picture "/p/sea.bmp" is linked as "../sea.bmp";
    // readIndexPage relies on that leading "../" to find the prefix.
    if (run_.page.IndexLinkPattern == 0)
        link = QDir(run_.TargetDir).relativeFilePath(run_.CurrentDir + record.Name);
    else
        link = QDir::cleanPath(run_.CurrentDir + record.Name);
    // The size of the cell, not of the picture; readIndexPage takes it back from the first cell's
    // WIDTH.
    const QString maxDots = QString::number(run_.MaxDots);
    line(QStringLiteral("<TD ") + attribute("ALIGN", QStringLiteral("CENTER")) + QLatin1Char(' ')
         + attribute("VALIGN", QStringLiteral("CENTER")) + QLatin1Char(' ') + attribute("WIDTH", maxDots)
         + QLatin1Char(' ') + attribute("HEIGHT", maxDots) + QLatin1Char('>'));
    line(QStringLiteral("<A ") + attribute("HREF", urlPath(link)) + QLatin1Char('>'));
    // Both index modes give the same name, so IndexNew serves for reused small pictures too.
    line(QStringLiteral("<IMG ") + attribute("SRC", urlPath(destinationName(IndexNew, record.Name, run_.Prefix)))
         + QLatin1Char(' ') + attribute("WIDTH", QString::number(out.width())) + QLatin1Char(' ')
         + attribute("HEIGHT", QString::number(out.height())) + QLatin1Char(' ')
         + attribute("ALT", htmlEscaped(record.Name)) + QStringLiteral(" BORDER=0>"));
    line(QStringLiteral("</A>"));
    line(QStringLiteral("</TD>"));
    // row_ is emptied at each row end, while cells_ counts on over the whole page.
    row_.push_back(record);
    ++cells_;
}

void IndexPageWriter::closeRow()
{
    line(QStringLiteral("</TR>"));
    if (run_.info.wanted())
        writeInfoRow();
    // Only after the info row, which is made from these records.
    row_.clear();
}

// Writes one cell for each kept record in the same order, so that every text stands under its
// picture.
void IndexPageWriter::writeInfoRow()
{
    const auto div = [this](const QString& text) {
        line(QStringLiteral("<DIV>"));
        line(text);
        line(QStringLiteral("</DIV>"));
    };
    line(QStringLiteral("<TR>"));
    for (const AList& record : row_) {
        line(QStringLiteral("<TD ") + attribute("ALIGN", QStringLiteral("LEFT")) + QLatin1Char(' ')
             + attribute("VALIGN", QStringLiteral("CENTER")) + QLatin1Char('>'));
        if (run_.info.InfoName == 1)
            div(htmlEscaped(record.Name));
        if (run_.info.InfoSize == 1)
            div(sizeText(record.Size));
        if (run_.info.InfoTime == 1)
            div(dateText(record.Time));
        line(QStringLiteral("</TD>"));
    }
    line(QStringLiteral("</TR>"));
}

void IndexPageWriter::close()
{
    // Set before the first write: if one below throws, the destructor does not try to close the
    // page again.
    closed_ = true;
    // Without cells no row was ever opened, so there is none to end.
    if (cells_ > 0)
        closeRow();
    line(QStringLiteral("</TABLE>"));
    line(QStringLiteral("</BODY>"));
    line(QStringLiteral("</HTML>"));
    if (!file_.commit())
        throw FileWriteError(path(), file_.reason());
}
