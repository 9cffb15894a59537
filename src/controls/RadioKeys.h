#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QRadioButton;

// The keyboard of radio buttons that exclude each other, as radio groups
// work on every desktop: the buttons are one stop of Tab and Shift+Tab, at
// the chosen one (the first when none is chosen); the arrow keys move the
// choice to the button before or after (Left and Up, Right and Down alike),
// round the buttons, past disabled and hidden ones; Space chooses the
// focused one.  The buttons are in their order; they must exclude each other
// already (one button group, or auto-exclusive siblings).
class RadioKeys : public QObject {
    Q_OBJECT
public:
    RadioKeys(const QList<QRadioButton*>& buttons, QObject* parent);

    // The button Tab stops at.
    QRadioButton* tabStop() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepTabStopOnChoice();
    void moveChoice(int from, int step);

    // Buttons destroyed before this object (a window's children go in the
    // order they were made) are passed over.
    QList<QPointer<QRadioButton>> buttons_;
};
