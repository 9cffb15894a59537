#include "controls/RadioKeys.h"

#include <QKeyEvent>
#include <QRadioButton>

RadioKeys::RadioKeys(const QList<QRadioButton*>& buttons, QObject* parent)
    : QObject(parent)
{
    for (QRadioButton* button : buttons) {
        buttons_ << button;
        button->installEventFilter(this);
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                keepTabStopOnChoice();
        });
    }
    keepTabStopOnChoice();
}

QRadioButton* RadioKeys::tabStop() const
{
    QRadioButton* first = nullptr;
    for (QRadioButton* button : buttons_) {
        if (button && button->isChecked())
            return button;
        if (!first)
            first = button;
    }
    return first;
}

// Only the tab stop takes focus by Tab; the others take it by a click (and
// by the arrow keys, below).  Qt hands the tab focus to whichever button got
// the focus last, so this is done again whenever a button loses it.
void RadioKeys::keepTabStopOnChoice()
{
    const QRadioButton* stop = tabStop();
    for (QRadioButton* button : buttons_) {
        if (button)
            button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void RadioKeys::moveChoice(int from, int step)
{
    const auto count = buttons_.size();
    for (qsizetype k = 1; k <= count; ++k) {
        QRadioButton* next = buttons_[((from + step * k) % count + count) % count];
        if (next && next->isEnabled() && next->isVisibleTo(next->parentWidget())) {
            next->setChecked(true);
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool RadioKeys::eventFilter(QObject* watched, QEvent* event)
{
    // A button being destroyed is no radio button any more: passed over.
    auto* button = qobject_cast<QRadioButton*>(watched);
    const auto index = button ? buttons_.indexOf(button) : -1;
    if (index >= 0 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                moveChoice(int(index), -1);
                return true;
            case Qt::Key_Down:
            case Qt::Key_Right:
                moveChoice(int(index), 1);
                return true;
            default:
                break;
            }
        }
    }
    if (index >= 0 && event->type() == QEvent::FocusOut)
        keepTabStopOnChoice();
    return QObject::eventFilter(watched, event);
}
