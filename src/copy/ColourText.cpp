/*
 * Translates colours between the stored 32-bit number, the text kept in the settings, the form
 * used in the page and the QColor shown on the screen. One table of names serves both directions
 * of the text form. htmlColour cuts up the result of colourText, so changing that text's layout
 * breaks it.
 */
#include "copy/ColourText.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace {

struct NamedColour {
    const char* name;
    ColourValue value;
};

// The top bit marks a system colour and the rest is its index: clBtnFace, index 15, is 0x8000000F.
constexpr ColourValue kSystem = 0x80000000u;

// Basic colours as blue-green-red values, then the system colours in the
// order of their indexes, then clNone.
constexpr std::array<NamedColour, 42> kNames{{
    {"clBlack", 0x000000},   {"clMaroon", 0x000080}, {"clGreen", 0x008000},  {"clOlive", 0x008080},
    {"clNavy", 0x800000},    {"clPurple", 0x800080}, {"clTeal", 0x808000},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},  {"clRed", 0x0000FF},    {"clLime", 0x00FF00},   {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},    {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clScrollBar", kSystem + 0},         {"clBackground", kSystem + 1},     {"clActiveCaption", kSystem + 2},
    {"clInactiveCaption", kSystem + 3},   {"clMenu", kSystem + 4},           {"clWindow", kSystem + 5},
    {"clWindowFrame", kSystem + 6},       {"clMenuText", kSystem + 7},       {"clWindowText", kSystem + 8},
    {"clCaptionText", kSystem + 9},       {"clActiveBorder", kSystem + 10},  {"clInactiveBorder", kSystem + 11},
    {"clAppWorkSpace", kSystem + 12},     {"clHighlight", kSystem + 13},     {"clHighlightText", kSystem + 14},
    {"clBtnFace", kSystem + 15},          {"clBtnShadow", kSystem + 16},     {"clGrayText", kSystem + 17},
    {"clBtnText", kSystem + 18},          {"clInactiveCaptionText", kSystem + 19},
    {"clBtnHighlight", kSystem + 20},     {"cl3DDkShadow", kSystem + 21},    {"cl3DLight", kSystem + 22},
    {"clInfoText", kSystem + 23},         {"clInfoBk", kSystem + 24},        {"clNone", 0x1FFFFFFF},
}};

} // namespace

QString colourText(ColourValue value)
{
    for (const NamedColour& named : kNames)
        if (named.value == value)
            return QString::fromLatin1(named.name);
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Names are tried before numbers. An empty text matches no name and fails as a number, so it gives
// nullopt.
std::optional<ColourValue> colourFromText(const QString& text)
{
    for (const NamedColour& named : kNames)
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.value;
    bool ok = false;
    if (text.startsWith(QLatin1Char('$'))) {
        const QString digits = text.mid(1);
        // Only hexadecimal digits: no sign, blank or "0x" after the "$".
        for (const QChar c : digits)
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c))
                return std::nullopt;
        // A lone "$" leaves no digits and fails here; "$1FFFFFFFF" can be read but does not fit 32
        // bits.
        const qulonglong value = digits.toULongLong(&ok, 16);
        if (!ok || value > 0xFFFFFFFFull)
            return std::nullopt;
        return ColourValue(value);
    }
    const qlonglong value = text.toLongLong(&ok, 10);
    // toLongLong skips blanks around the number, so the comparison with the trimmed text is what
    // refuses them. Negative numbers stand for values with the top bit set: -2147483633 becomes
    // 0x8000000F, which is clBtnFace.
    if (!ok || text.trimmed() != text || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return ColourValue(qint32(value));
}

QString htmlColour(ColourValue value)
{
    const QString text = colourText(value);
    if (text.startsWith(QLatin1String("cl")))
        return text.mid(2);
    // The digits run blue, green, red after the "$" and the top byte, so the pairs are taken from
    // the back: "$00804020" becomes "#204080".
    return QLatin1Char('#') + text.mid(7, 2) + text.mid(5, 2) + text.mid(3, 2);
}

QColor shownColour(ColourValue value)
{
    // 24 is the last system index in the table. Other values show their low three bytes, so
    // clNone, 0x1FFFFFFF, shows as white.
    if ((value & kSystem) != 0 && (value & ~kSystem) <= 24) {
        const QPalette palette = QApplication::palette();
        switch (value & ~kSystem) {
        case 5: return palette.color(QPalette::Base);
        case 8: return palette.color(QPalette::Text);
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 18: return palette.color(QPalette::ButtonText);
        case 23: return palette.color(QPalette::ToolTipText);
        case 24: return palette.color(QPalette::ToolTipBase);
        default: return palette.color(QPalette::Button);
        }
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The top byte of the result is zero, so a system colour that went through shownColour comes back
// as a plain colour, without its name.
ColourValue colourValueOf(const QColor& colour)
{
    return ColourValue(colour.red()) | ColourValue(colour.green()) << 8 | ColourValue(colour.blue()) << 16;
}
