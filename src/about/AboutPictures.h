#pragma once

#include <QPixmap>
#include <QSize>

// The About box's two pictures, drawn by the program: a turtle (želva, the
// program's namesake) carrying a stack of framed pictures on its shell, and
// the turtle's head peeking out, shown over it now and then.
QPixmap programPicture(QSize size);
QPixmap facePicture(QSize size);

// The program's icon at `side` x `side` pixels: the turtle with one framed
// picture on its shell, on a transparent ground (dist/zelvora.svg draws the
// same).
QPixmap iconPicture(int side);
