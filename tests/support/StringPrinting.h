#pragma once

#include <QString>

#include <ostream>

// Readable failure messages for texts: the text itself, quoted.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
