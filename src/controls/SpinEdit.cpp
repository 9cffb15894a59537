#include "controls/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

SpinEdit::SpinEdit(QWidget* parent)
    : QSpinBox(parent)
{
    // Leaving the box with a number below the range (or none) puts the
    // nearest allowed value in, not the value the box had before.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The box puts the text of a new value into its editor with the editor's
    // signals blocked, so both are needed: the box's own signal for values
    // set, the editor's for text typed.
    connect(this, &QSpinBox::textChanged, this, &SpinEdit::textEdited);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::textEdited);
}

int SpinEdit::currentValue() const
{
    bool isNumber = false;
    const int typed = text().trimmed().toInt(&isNumber);
    if (!isNumber)
        return minimum();
    return std::clamp(typed, minimum(), maximum());
}

void SpinEdit::setMaxLength(int length)
{
    lineEdit()->setMaxLength(length);
}
