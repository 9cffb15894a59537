#pragma once

#include <QPixmap>
#include <QSize>

// The About box's two pictures, drawn by the program: a turtle (želva, the
// program's namesake) carrying a stack of framed pictures on its shell, and
// the turtle's head peeking out, shown over it now and then.
QPixmap programPicture(QSize size);
QPixmap facePicture(QSize size);
