#include "controls/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// The typed text as a number: digits only, with a minus sign in front where
// the range allows one.  Nothing else counts as a number.
bool isTypedNumber(QStringView text, bool minusAllowed)
{
    if (minusAllowed && text.startsWith(QLatin1Char('-')))
        text = text.sliced(1);
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The value a typed text stands for: the minimum for a text that is no
// number, the nearest end of the range for a number outside it (also one too
// long for any integer).
int boundedValue(const QString& text, int minimum, int maximum)
{
    const QString typed = text.trimmed();
    if (!isTypedNumber(typed, minimum < 0))
        return minimum;
    bool fits = false;
    const qlonglong value = typed.toLongLong(&fits);
    if (!fits)
        return typed.startsWith(QLatin1Char('-')) ? minimum : maximum;
    return int(std::clamp<qlonglong>(value, minimum, maximum));
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QSpinBox(parent)
{
    // Leaving the box with a number outside the range (or none) puts the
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
    return boundedValue(text(), minimum(), maximum());
}

void SpinEdit::setMaxLength(int length)
{
    lineEdit()->setMaxLength(length);
}

QValidator::State SpinEdit::validate(QString& input, int& /*pos*/) const
{
    // The spin box's own check refuses the keystroke that takes a number past
    // the maximum (typing 150 where 100 is the most would leave 15).  Here any
    // number may be typed; one outside the range is brought into it when the
    // value is taken or the box is left.
    const QString typed = input.trimmed();
    const bool minusAllowed = minimum() < 0;
    if (typed.isEmpty() || (minusAllowed && typed == QLatin1String("-")))
        return QValidator::Intermediate;
    if (!isTypedNumber(typed, minusAllowed))
        return QValidator::Invalid;
    bool fits = false;
    const qlonglong value = typed.toLongLong(&fits);
    return fits && value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const
{
    input = QString::number(boundedValue(input, minimum(), maximum()));
}
