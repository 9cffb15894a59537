/*
 * Checks by tables that a 32-bit colour value, its settings text and its page text agree. Values
 * with a name go both ways by that name, the rest as "$" and eight hex digits; a text that cannot
 * be read gives an empty optional.
 */
#include "copy/ColourText.h"

#include <gtest/gtest.h>

// Colour values, their texts in the settings file and their form in a page.
namespace {

TEST(ColourText, NamesOrEightHexDigits)
{
    // The lowest byte is red, the next green, the next blue, so 0x00123456 turns into #563412. The
    // highest byte is dropped in a page: 0x80000019 gives #190000.
    const struct {
        ColourValue value;
        const char* text;
        const char* html;
    } cases[] = {
        {0x00D0D0FF, "$00D0D0FF", "#FFD0D0"},   // the default colours
        {0x00000080, "clMaroon", "Maroon"},
        {0x00B0B0FF, "$00B0B0FF", "#FFB0B0"},
        {0x000000FF, "clRed", "Red"},           // pure red has a name
        {0x00FF0000, "clBlue", "Blue"},
        {0x00C0C0C0, "clSilver", "Silver"},
        {0x00123456, "$00123456", "#563412"},
        {0x80000000, "clScrollBar", "ScrollBar"},
        {0x8000000F, "clBtnFace", "BtnFace"},
        {0x80000018, "clInfoBk", "InfoBk"},
        {0x80000019, "$80000019", "#190000"},   // past the last system colour
        {0x1FFFFFFF, "clNone", "None"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colourText(c.value).toStdString(), c.text);
        EXPECT_EQ(htmlColour(c.value).toStdString(), c.html);
        EXPECT_EQ(colourFromText(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(ColourText, ReadingNamesInAnyCaseAndIntegers)
{
    // Decimal -1 wraps to 0xFFFFFFFF, while "$1FFFFFFFF" is refused because its nine digits exceed
    // 32 bits; a leading space or a sign after "$" is refused too.
    const struct {
        const char* text;
        std::optional<ColourValue> value;
    } cases[] = {
        {"clmaroon", 0x80},       {"CLRED", 0xFF},      {"cl3ddkshadow", 0x80000015},
        {"$00d0d0ff", 0x00D0D0FF}, {"255", 0xFF},        {"-1", 0xFFFFFFFF},
        {"16777215", 0xFFFFFF},   {"Orange", std::nullopt}, {"clOrange", std::nullopt},
        {"$xyz", std::nullopt},   {"$", std::nullopt},  {"", std::nullopt},
        {" 12", std::nullopt},    {"$1FFFFFFFF", std::nullopt}, {"$-1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colourFromText(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(ColourText, ShownColourAndBack)
{
    EXPECT_EQ(shownColour(0x00D0D0FF), QColor(0xFF, 0xD0, 0xD0));
    EXPECT_EQ(colourValueOf(QColor(0xFF, 0xD0, 0xD0)), 0x00D0D0FFu);
    EXPECT_EQ(colourValueOf(QColor(255, 0, 0)), 0x000000FFu);
}

} // namespace
