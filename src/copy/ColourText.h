#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <optional>

// Colours as the index page's settings keep them: a 32-bit value with red in
// the lowest byte, green in the next and blue in the third, or one of the
// named system colours (0x80000000 + the system colour's index) or clNone.
using ColourValue = quint32;

// The colour's name when it has one ("clMaroon", "clBtnFace", "clNone"),
// else "$" and the value as eight upper-case hexadecimal digits
// ("$00D0D0FF").
QString colourText(ColourValue value);

// A name of the table (letter case ignored), or an integer: decimal with an
// optional sign, or hexadecimal after "$".  nullopt for anything else.
std::optional<ColourValue> colourFromText(const QString& text);

// The page's form: the name without "cl" ("Maroon"), or "#" and the red,
// green and blue bytes as two upper-case hexadecimal digits each ("#FFD0D0").
QString htmlColour(ColourValue value);

// Between the stored value and the colour shown on the screen (the low three
// bytes; the named system colours show as the palette's nearest role).
QColor shownColour(ColourValue value);
ColourValue colourValueOf(const QColor& colour);
