#include "bookmarks/BookmarkFile.h"

#include "imaging/PictureFileAccess.h"
#include "platform/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace {

const QChar kQuote = QLatin1Char('"');

std::runtime_error failure(const QString& path, const QString& what)
{
    return std::runtime_error((path + QStringLiteral(" ") + what).toStdString());
}

} // namespace

namespace {

// Every line of the file, the list's and the ones after its end.
QStringList allLines(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw failure(path, QStringLiteral("を読むことができません (%1)").arg(file.errorString()));
    const QString text = decodeText(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw failure(path, QStringLiteral("を読むことができません (%1)").arg(file.errorString()));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the end of the last line
    return lines;
}

// How many of `lines` belong to the list.
qsizetype listLength(const QStringList& lines)
{
    qsizetype n = 0;
    while (n < lines.size() && !lines[n].isEmpty() && !lines[n].startsWith(QChar(26)))
        ++n;
    return n;
}

} // namespace

QStringList readBookmarkLines(const QString& path)
{
    const QStringList lines = allLines(path);
    return lines.mid(0, listLength(lines));
}

Bookmark parseBookmarkLine(const QString& line)
{
    QString fields[5];
    qsizetype at = 0;
    for (QString& field : fields) {
        const qsizetype open = line.indexOf(kQuote, at);
        if (open < 0)
            break;
        const qsizetype close = line.indexOf(kQuote, open + 1);
        if (close < 0)
            break;   // this field and the ones after it stay empty
        field = line.mid(open + 1, close - open - 1);
        at = close + 1;
    }
    return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

QString bookmarkMenuTitle(const QString& line)
{
    const qsizetype close = line.indexOf(kQuote, 1);
    return close < 0 ? line.mid(1) : line.mid(1, close - 1);
}

QString formatBookmarkLine(const Bookmark& bookmark)
{
    const QString quoted[] = {bookmark.title, bookmark.folder, bookmark.thumbDir, bookmark.prefix, bookmark.size};
    QStringList parts;
    for (const QString& field : quoted)
        parts << kQuote + field + kQuote;
    return parts.join(QLatin1Char(' '));
}

void ensureBookmarkFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    writeBookmarkLines(path, {});
}

void writeBookmarkLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += (line + QStringLiteral("\r\n")).toUtf8();
    writeFileAtomically(path, bytes);
}

void appendBookmark(const QString& path, const Bookmark& bookmark)
{
    QStringList lines = allLines(path);
    lines.insert(listLength(lines), formatBookmarkLine(bookmark));
    writeBookmarkLines(path, lines);
}
