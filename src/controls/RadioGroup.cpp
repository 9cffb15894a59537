#include "controls/RadioGroup.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
    , buttons_(new QButtonGroup(this))
{
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        button->installEventFilter(this);
        buttons_->addButton(button, index);
    }
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (!checked)
            return;
        keepTabStopOnChoice();
        Q_EMIT itemChosen(index);
    });
    keepTabStopOnChoice();
}

int RadioGroup::itemIndex() const
{
    return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QAbstractButton* button = buttons_->button(index))
        button->setChecked(true);
}

QRadioButton* RadioGroup::item(int index) const
{
    return static_cast<QRadioButton*>(buttons_->button(index));
}

int RadioGroup::count() const
{
    return static_cast<int>(buttons_->buttons().size());
}

QRadioButton* RadioGroup::tabStop() const
{
    if (auto* chosen = static_cast<QRadioButton*>(buttons_->checkedButton()))
        return chosen;
    return count() > 0 ? item(0) : nullptr;
}

// Only the tab stop takes focus by Tab; the others take it by a click (and
// by the arrow keys, below).  Qt hands the tab focus to whichever item got
// the focus last, so this is done again whenever an item loses it.
void RadioGroup::keepTabStopOnChoice()
{
    const QRadioButton* stop = tabStop();
    for (int index = 0; index < count(); ++index)
        item(index)->setFocusPolicy(item(index) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::moveChoice(int from, int step)
{
    const int items = count();
    for (int k = 1; k <= items; ++k) {
        QRadioButton* next = item(((from + step * k) % items + items) % items);
        if (next->isEnabled() && next->isVisibleTo(this)) {
            next->setChecked(true);
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool RadioGroup::event(QEvent* event)
{
    // The caption's access key (the only shortcut of a group box) goes to
    // the chosen item, whichever item had the focus last.
    if (event->type() == QEvent::Shortcut) {
        if (QRadioButton* stop = tabStop(); stop && isEnabled())
            stop->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QGroupBox::event(event);
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QRadioButton*>(watched);
    const int index = button ? buttons_->id(button) : -1;
    if (index >= 0 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Left:
                moveChoice(index, -1);
                return true;
            case Qt::Key_Down:
            case Qt::Key_Right:
                moveChoice(index, 1);
                return true;
            default:
                break;
            }
        }
    }
    if (index >= 0 && event->type() == QEvent::FocusOut)
        keepTabStopOnChoice();
    return QGroupBox::eventFilter(watched, event);
}

void RadioGroup::setColumns(int columns)
{
    columns_ = std::max(1, columns);
    placeItems();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeItems();
}

// The items share the space inside the frame (under the caption, as the
// style draws it) in columns of equal width and rows of equal height; a
// column is filled from the top before the next one starts.
void RadioGroup::placeItems()
{
    const int items = count();
    if (items == 0)
        return;
    const int rows = (items + columns_ - 1) / columns_;
    const QRect inside = contentsRect();
    const int rowHeight = std::max(1, (inside.height() - 2) / rows);
    const int columnWidth = std::max(1, (inside.width() - 6) / columns_);
    for (int index = 0; index < items; ++index) {
        QRadioButton* button = item(index);
        const int buttonHeight = std::min(rowHeight, button->sizeHint().height());
        const int row = index % rows;
        const int column = index / rows;
        button->setGeometry(inside.left() + 6 + column * columnWidth,
                            inside.top() + row * rowHeight + (rowHeight - buttonHeight) / 2, columnWidth - 2,
                            buttonHeight);
    }
}
