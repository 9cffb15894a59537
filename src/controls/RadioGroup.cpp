#include "controls/RadioGroup.h"

#include "controls/RadioKeys.h"

#include <QButtonGroup>
#include <QEvent>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
    , buttons_(new QButtonGroup(this))
{
    QList<QRadioButton*> buttons;
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        buttons_->addButton(button, index);
        buttons << button;
    }
    keys_ = new RadioKeys(buttons, this);
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            Q_EMIT itemChosen(index);
    });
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

bool RadioGroup::event(QEvent* event)
{
    // The caption's access key (the only shortcut of a group box) goes to
    // the chosen item, whichever item had the focus last.
    if (event->type() == QEvent::Shortcut) {
        if (QRadioButton* stop = keys_->tabStop(); stop && isEnabled())
            stop->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return QGroupBox::event(event);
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
