#include "platform/Profile.h"

#include "files/FileWrite.h"

#include "platform/SettingsLocation.h"
#include "platform/TextDecoding.h"

#include <QFile>
#include <QList>

#include <cstdint>
#include <utility>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");
const QString crlf = QStringLiteral("\r\n");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only spaces and tabs count: an ideographic space is part of a Japanese text.
QString stripBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

QString stripQuotes(const QString& text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.sliced(1, text.size() - 2);
    return text;
}

// One line of the file: its text and its own line end ("\r\n" or "\n"; the
// last line may have a lone "\r" or none).
struct Line {
    QString text;
    QString end;
};

struct Document {
    bool readable = true; // false when the file exists but cannot be read
    bool hasBom = false;
    QList<Line> lines;
};

Document load(const QString& path)
{
    Document doc;
    QFile file(path);
    if (!file.exists())
        return doc;
    if (!file.open(QIODevice::ReadOnly)) {
        doc.readable = false;
        return doc;
    }
    QByteArray bytes = file.readAll();
    doc.hasBom = startsWithUtf8Bom(bytes);
    const QString text = decodeText(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = newline < 0 ? text.size() : newline + 1;
        qsizetype textEnd = newline < 0 ? text.size() : newline;
        if (textEnd > start && text[textEnd - 1] == QLatin1Char('\r'))
            --textEnd;
        doc.lines.append({text.sliced(start, textEnd - start), text.sliced(textEnd, next - textEnd)});
        start = next;
    }
    return doc;
}

// "[Name]" gives Name; anything else is not a section header.
bool sectionHeader(const QString& line, QString* name)
{
    const QString text = stripBlanks(line);
    if (!text.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = text.sliced(1, close - 1);
    return true;
}

// "Key = value" gives Key and the raw value; comments and lines without "="
// are not entries.
bool entry(const QString& line, QString* key, QString* value)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || stripBlanks(line).startsWith(QLatin1Char(';')))
        return false;
    *key = stripBlanks(QStringView(line).first(equals));
    *value = QStringView(line).sliced(equals + 1).toString();
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a key is, or where it would go, in one pass over the lines.
struct Place {
    qsizetype section = -1;   // header line of the first matching section
    qsizetype lastEntry = -1; // last non-blank line of that section
    qsizetype key = -1;       // first matching key line in it
    QString value;            // raw value of that key line
};

Place locate(const Document& doc, const QString& section, const QString& key)
{
    Place place;
    bool inSection = false;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const QString& text = doc.lines[i].text;
        QString name;
        if (sectionHeader(text, &name)) {
            if (inSection)
                break; // only the first matching section is ever seen
            inSection = sameName(name, section);
            if (inSection)
                place.section = place.lastEntry = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!stripBlanks(text).isEmpty())
            place.lastEntry = i;
        QString entryKey;
        QString value;
        if (entry(text, &entryKey, &value) && sameName(entryKey, key)) {
            place.key = i;
            place.value = std::move(value);
            break;
        }
    }
    return place;
}

QString withoutLineBreaks(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

Profile::Profile(QString path)
    : path_(std::move(path))
{
}

int Profile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = readString(section, key);
    return text.isEmpty() ? defaultValue : profileIntFromText(text);
}

QString Profile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const Place place = locate(load(path_), section, key);
    if (place.key < 0)
        return defaultValue;
    return stripQuotes(stripBlanks(place.value));
}

bool Profile::hasKey(const QString& section, const QString& key) const
{
    return locate(load(path_), section, key).key >= 0;
}

bool Profile::writeString(const QString& section, const QString& key, const QString& value) const
{
    Document doc = load(path_);
    if (!doc.readable)
        return false; // never replace a file whose contents could not be kept

    const QString cleanSection = withoutLineBreaks(section);
    const QString cleanKey = withoutLineBreaks(key);
    const QString newLine = cleanKey + QLatin1Char('=') + withoutLineBreaks(value);
    const Place place = locate(doc, cleanSection, cleanKey);
    if (place.key >= 0) {
        doc.lines[place.key].text = newLine; // the line keeps its own line end
    } else {
        // A new line goes after a line that may have had no line end.
        const qsizetype after = place.section >= 0 ? place.lastEntry : doc.lines.size() - 1;
        if (after >= 0 && !doc.lines[after].end.endsWith(QLatin1Char('\n')))
            doc.lines[after].end = crlf;
        if (place.section >= 0) {
            doc.lines.insert(after + 1, {newLine, crlf});
        } else {
            doc.lines.append({QLatin1Char('[') + cleanSection + QLatin1Char(']'), crlf});
            doc.lines.append({newLine, crlf});
        }
    }

    QString text;
    for (const Line& line : std::as_const(doc.lines))
        text += line.text + line.end;

    if (!ensureFolderOf(path_))
        return false;
    const QByteArray bytes = (doc.hasBom ? utf8Bom : QByteArray()) + text.toUtf8();
    // A write that fails (a full disk, a read-only file) leaves the file as
    // it was.
    return writeWholeFile(path_, bytes);
}

bool Profile::writeInt(const QString& section, const QString& key, int value) const
{
    return writeString(section, key, QString::number(value));
}

int profileIntFromText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::uint32_t result = 0; // unsigned, so overflow wraps around as on Windows
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        result = result * 10 + static_cast<std::uint32_t>(text[i].unicode() - '0');
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}
