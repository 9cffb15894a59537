#pragma once

#include <QString>
#include <Qt>

#include <initializer_list>

class QWidget;

// Working a window by keyboard in a test.

// The object name of the widget that has the keyboard focus; empty when none
// has it.
QString focusedName();

// Presses `key` where the keyboard focus is.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A key pressed in a set of radio buttons, and the button that is then
// chosen and has the focus.
struct RadioStep {
    Qt::Key key;
    const char* chosen;
};

// Presses each step's key where the focus is and checks that the radio
// button of `window` named `chosen` is then checked and has the focus.
void expectRadioSteps(const QWidget& window, std::initializer_list<RadioStep> steps);
