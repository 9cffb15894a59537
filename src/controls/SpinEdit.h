#pragma once

// The dialogs' number box: a spin box that can be read while a number is
// half typed, and that signals every change of its text.

#include <QSpinBox>

// A number box.  Any number may be typed, also one outside the range: its
// text is read at any moment, also half typed, and a text that is no number
// stands for the minimum, a number outside the range for the nearest end of
// it.  When the box loses the focus its text is brought into the range the
// same way.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The value the text stands for now.
    int currentValue() const;

    // The most characters the text may have.
    void setMaxLength(int length);

Q_SIGNALS:
    // The text changed, by typing or by setting the value.
    void textEdited();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
