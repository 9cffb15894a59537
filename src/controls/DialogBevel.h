#pragma once

// The etched groove that groups a dialog's controls: a frame around them or
// a line above them.  It only paints; the mouse goes through it to the
// controls it encloses.

#include <QWidget>

// A bevel drawn as an etched line or frame, raised or lowered, like the
// grooves that group the controls of a dialog.
class DialogBevel : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Frame, TopLine, BottomLine };

    DialogBevel(Shape shape, bool raised, QWidget* parent = nullptr);

    Shape shape() const { return shape_; }
    bool raised() const { return raised_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Shape shape_;
    bool raised_;
};
