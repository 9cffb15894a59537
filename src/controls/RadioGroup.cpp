#include "controls/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
    , buttons_(new QButtonGroup(this))
{
    for (int index = 0; index < items.size(); ++index) {
        buttons_->addButton(new QRadioButton(items[index], this), index);
    }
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

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    placeItems();
}

// The items share the space inside the frame (under the caption, as the
// style draws it) in equal rows, one above the other.
void RadioGroup::placeItems()
{
    const int items = count();
    if (items == 0)
        return;
    const QRect inside = contentsRect();
    const int rowHeight = std::max(1, (inside.height() - 2) / items);
    for (int index = 0; index < items; ++index) {
        QRadioButton* button = item(index);
        const int buttonHeight = std::min(rowHeight, button->sizeHint().height());
        button->setGeometry(inside.left() + 6, inside.top() + index * rowHeight + (rowHeight - buttonHeight) / 2,
                            inside.width() - 8, buttonHeight);
    }
}
