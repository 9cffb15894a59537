/*
 * Turns bytes of unknown encoding into text by trying UTF-8, then Shift_JIS, then Latin-1.
 */
#include "platform/TextDecoding.h"

#include <QStringDecoder>

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

QString utf8ElseShiftJis(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    // The Shift_JIS bytes 82 A0 are malformed as UTF-8, so they raise the error flag and go on to
    // the next decoder.
    if (!utf8.hasError())
        return text;
    QStringDecoder shiftJis("Shift_JIS");
    if (shiftJis.isValid())
        return shiftJis.decode(bytes);
    // Latin-1 gives every byte a character, so this last step cannot fail.
    return QString::fromLatin1(bytes);
}

} // namespace

bool startsWithUtf8Bom(const QByteArray& bytes)
{
    return bytes.startsWith(utf8Bom);
}

QString decodeText(QByteArray bytes)
{
    if (startsWithUtf8Bom(bytes))
        bytes.remove(0, utf8Bom.size());
    return utf8ElseShiftJis(bytes);
}

QString decodeLine(const QByteArray& bytes)
{
    return utf8ElseShiftJis(bytes);
}
