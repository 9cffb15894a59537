/*
 * Recovers the index dialog's values from an HTML page by looking for a few keys in each line
 * instead of parsing the markup. The file is read at once, decoded and split into lines, and every
 * part of the page has a flag that stops it from being taken again once it is done. Keys are
 * searched in an upper-case copy of the line, and the values are cut from the line itself at the
 * same positions. An unreadable colour leaves the scan as a ColourError and comes back as a
 * message beside the values found so far.
 */
#include "copy/IndexPageReader.h"

#include "files/FailureReason.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureFileErrors.h"
#include "platform/TextDecoding.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

namespace {

// Upper case for finding keys: ASCII letters only, so every position in it
// is the same position in the line.
QString searchForm(const QString& line)
{
    QString upper = line;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

// The text after `key` and its double quote, up to the next double quote
// (`rest` gets everything after that first quote).  Empty when the key is
// missing or its value is empty.
QString valueOf(const QString& line, const QString& upper, const QString& key, QString* rest = nullptr)
{
    // The quote belongs to the search text, so an unquoted attribute such as BORDER=8 counts as
    // missing.
    const QString withQuote = key + QLatin1Char('"');
    const qsizetype at = upper.indexOf(withQuote);
    if (at < 0)
        return QString();
    const qsizetype start = at + withQuote.size();
    if (rest)
        *rest = line.mid(start);
    // Without a closing quote the value runs to the end of the line.
    const qsizetype end = line.indexOf(QLatin1Char('"'), start);
    return line.mid(start, end < 0 ? -1 : end - start);
}

// Sets `into` only when the whole value is a decimal number: "80" gives 80, while "80%" or an
// empty value leaves the field unset.
void takeNumber(const QString& value, std::optional<int>& into)
{
    bool ok = false;
    const int number = value.toInt(&ok, 10);
    if (!value.isEmpty() && ok)
        into = number;
}

// Carries the unreadable colour text from takeColour to the catch in readIndexPage.
struct ColourError {
    QString text;
};

// "#RRGGBB" (taken from the six characters after the "#", wherever the
// closing quote stands) or a colour name without its "cl".
void takeColour(const QString& line, const QString& upper, const QString& key, std::optional<ColourValue>& into)
{
    QString rest;
    const QString value = valueOf(line, upper, key, &rest);
    if (value.isEmpty())
        return;
    QString text;
    // `rest` starts at the "#", so the pairs at 1, 3 and 5 are red, green and blue. They are put
    // in reverse order: "#FFD0D0" becomes "$00D0D0FF".
    if (value.startsWith(QLatin1Char('#')))
        text = QStringLiteral("$00") + rest.mid(5, 2) + rest.mid(3, 2) + rest.mid(1, 2);
    else
        text = QStringLiteral("cl") + value;
    const std::optional<ColourValue> colour = colourFromText(text);
    if (!colour)
        throw ColourError{text};
    into = colour;
}

QString htmlUnescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // Has to come last: done first, "&amp;lt;" would become "&lt;" and then "<", although the page
    // means the text "&lt;".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QString urlDecoded(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The text from `start` up to the first "." after it.
QString upToDot(const QString& line, qsizetype start)
{
    const qsizetype dot = line.indexOf(QLatin1Char('.'), start);
    return line.mid(start, dot < 0 ? -1 : dot - start);
}

// Takes LF and CR LF line ends alike; the empty piece behind the final line end is not counted as
// a line.
QStringList linesOf(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

ExtractedIndex readIndexPage(const QString& path)
{
    QFile file(path);
    openForReading(file);
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading broke off, so the error is asked for before
    // the bytes are used.
    if (file.error() != QFileDevice::NoError)
        throw FileReadError(path, deviceFailureReason(file));
    const QStringList lines = linesOf(decodeText(bytes));

    ExtractedIndex found;
    bool body = false, table = false, caption = false, columns = false, cellSeen = false, prefix = false;
    int cells = 0;
    QString linkedName;
    try {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Copies, because the caption step below moves both on to the next line.
            QString line = lines[i];
            QString upper = searchForm(line);

            // The tests do not exclude each other, so one line can complete several parts.
            if (!body && upper.contains(QLatin1String("<BODY"))) {
                body = true;
                takeColour(line, upper, QStringLiteral("BGCOLOR="), found.BackColor);
                takeColour(line, upper, QStringLiteral("TEXT="), found.FontColor);
            }
            if (!table && upper.contains(QLatin1String("<TABLE"))) {
                table = true;
                takeColour(line, upper, QStringLiteral("BGCOLOR="), found.TableColor);
                // The keys are searched without a blank in front, since the page writer sets
                // BORDER directly behind the table colour's closing quote.
                takeNumber(valueOf(line, upper, QStringLiteral("BORDER=")), found.SpinWidth);
                takeNumber(valueOf(line, upper, QStringLiteral("CELLSPACING=")), found.SpinSpace);
                takeNumber(valueOf(line, upper, QStringLiteral("CELLPADDING=")), found.SpinPad);
            }
            if (!caption && upper.contains(QLatin1String("<CAPTION"))) {
                caption = true;
                // The caption's text is the next line; the checks below look
                // at that one.
                if (i + 1 < lines.size()) {
                    line = lines[++i];
                    upper = searchForm(line);
                }
                found.TitleEdit = htmlUnescaped(line);
            }
            if (!columns) {
                // Lines with cells are counted, so a row written on one line
                // counts one.
                if (upper.contains(QLatin1String("<TD"))) {
                    ++cells;
                    if (!cellSeen) {
                        cellSeen = true;
                        takeNumber(valueOf(line, upper, QStringLiteral("WIDTH=")), found.SpinEdit1);
                    }
                }
                if (upper.contains(QLatin1String("</TR>"))) {
                    // The first row end fixes the count. An info row comes after it, so its cells
                    // are not counted: five pictures in the first row give 5.
                    columns = true;
                    found.SpinCols = cells;
                }
            }
            if (!prefix) {
                const QString link = QStringLiteral("<A HREF=\"../");
                const qsizetype at = upper.indexOf(link);
                if (at >= 0) {
                    // However deep the index folder: past every "../".
                    qsizetype start = at + link.size();
                    while (line.mid(start, 3) == QLatin1String("../"))
                        start += 3;
                    const QString name = urlDecoded(upToDot(line, start));
                    // The link stands before its picture, so the name is kept until an <IMG turns
                    // up on this line or a later one.
                    if (!name.isEmpty())
                        linkedName = name;
                }
                const QString source = QStringLiteral("<IMG SRC=\"");
                const qsizetype src = upper.indexOf(source);
                if (src >= 0) {
                    prefix = true;
                    const QString small = urlDecoded(upToDot(line, src + source.size()));
                    // A link to "../sea.bmp" leaves "sea" and the source "Idx_sea.jpg" leaves
                    // "Idx_sea"; the name is found at 4, which makes the prefix "Idx_". When it is
                    // not found the prefix is set to empty, not left unset.
                    const qsizetype name = linkedName.isEmpty() ? -1 : small.indexOf(linkedName, 0, Qt::CaseInsensitive);
                    found.PreFix = name < 0 ? QString() : small.left(name);
                }
            }
            if (body && table && caption && columns && cellSeen && prefix)
                break;
        }
    } catch (const ColourError& error) {
        found.error = QStringLiteral("'%1' は整数ではありません").arg(error.text);
    }
    return found;
}
