#include "bookmarks/BookmarkFile.h"

#include "files/FailureReason.h"
#include "files/FileWrite.h"
#include "imaging/PictureFileAccess.h"
#include "imaging/PictureFileErrors.h"
#include "platform/TextDecoding.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QChar kQuote = QLatin1Char('"');

std::runtime_error failure(const QString& path, const QString& what)
{
    return std::runtime_error((path + QStringLiteral(" ") + what).toStdString());
}

// One line of the file: where its bytes lie, and its text.
struct FileLine {
    qsizetype start = 0;   // its first byte
    QString text;          // without the line end, decoded on its own
};

// The file's bytes; none when there is no file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int number = errno;
        if (fd >= 0)
            ::close(fd);
        throw failure(path, QStringLiteral("を読むことができません (%1)").arg(failureReason(number)));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw failure(path, QStringLiteral("を読むことができません (%1)").arg(deviceFailureReason(file)));
    return bytes;
}

// Every line, the list's and the ones after its end.  Lines are split at
// the line feed (which no Shift-JIS character contains) and each is decoded
// by itself, so one line of the old encoding leaves the others as they are.
std::vector<FileLine> linesOf(const QByteArray& bytes)
{
    std::vector<FileLine> lines;
    qsizetype start = startsWithUtf8Bom(bytes) ? 3 : 0;
    while (start < bytes.size()) {
        const qsizetype feed = bytes.indexOf('\n', start);
        const qsizetype next = feed < 0 ? bytes.size() : feed + 1;
        qsizetype end = feed < 0 ? bytes.size() : feed;
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.push_back({start, decodeLine(bytes.mid(start, end - start))});
        start = next;
    }
    return lines;
}

// How many of `lines` belong to the list.
size_t listLength(const std::vector<FileLine>& lines)
{
    size_t n = 0;
    while (n < lines.size() && !lines[n].text.isEmpty() && !lines[n].text.startsWith(QChar(26)))
        ++n;
    return n;
}

} // namespace

QStringList readBookmarkLines(const QString& path)
{
    const std::vector<FileLine> lines = linesOf(fileBytes(path));
    QStringList list;
    for (size_t k = 0; k < listLength(lines); ++k)
        list << lines[k].text;
    return list;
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

int findChosenBookmark(const QStringList& lines, int k, const QString& line)
{
    if (k >= 1 && k <= lines.size() && lines[k - 1] == line)
        return k - 1;
    if (const qsizetype same = lines.indexOf(line); same >= 0)
        return int(same);
    const QString title = bookmarkMenuTitle(line);
    int found = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (bookmarkMenuTitle(lines[i]) != title)
            continue;
        if (found >= 0)
            return -1;
        found = int(i);
    }
    return found;
}

const QStringList& bookmarkFieldNames()
{
    static const QStringList names{QStringLiteral("標題"), QStringLiteral("フォルダ"), QStringLiteral("ｻﾑﾈｲﾙのﾌｫﾙﾀﾞ"),
                                   QStringLiteral("ﾌﾟﾚﾌｨｯｸｽ"), QStringLiteral("画像ｻｲｽﾞ")};
    return names;
}

int fieldWithDoubleQuote(const Bookmark& bookmark)
{
    const QString* fields[] = {&bookmark.title, &bookmark.folder, &bookmark.thumbDir, &bookmark.prefix, &bookmark.size};
    for (int k = 0; k < 5; ++k)
        if (fields[k]->contains(kQuote))
            return k;
    return -1;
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
    const QByteArray bytes = fileBytes(path);
    const std::vector<FileLine> lines = linesOf(bytes);
    const size_t n = listLength(lines);
    QByteArray line = (formatBookmarkLine(bookmark) + QStringLiteral("\r\n")).toUtf8();
    if (n < lines.size()) {
        // Lines after the list's end: the new one goes in before them, and
        // the file is written anew.
        const qsizetype at = lines[n].start;
        writeFileAtomically(path, bytes.left(at) + line + bytes.mid(at));
        return;
    }
    if (!lines.empty() && !bytes.endsWith('\n'))
        line.prepend("\r\n");   // the last line had no line end yet
    QString reason;
    if (!appendToFile(path, line, &reason))
        throw FileWriteError(path, reason);
}
