/*
 * Overloads that googletest finds by argument-dependent lookup, which is why they stand in the
 * global namespace beside Qt's types. A rectangle is printed as position and size, not as its
 * right and bottom edges.
 */
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <ostream>

// Readable failure messages for Qt's geometry types.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}

inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << "QSize(" << s.width() << " x " << s.height() << ")";
}

inline void PrintTo(const QMargins& m, std::ostream* os)
{
    *os << "QMargins(" << m.left() << ", " << m.top() << ", " << m.right() << ", " << m.bottom() << ")";
}
