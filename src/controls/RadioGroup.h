#pragma once

// The dialogs' captioned group of radio buttons: the chosen item is one
// number, and choosing another one is one signal.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class RadioKeys;

// A captioned group of radio buttons, one of which is chosen; items are
// counted from 0.
//
// By keyboard it works as radio groups do on every desktop (RadioKeys.h):
// the group is one stop of Tab and Shift+Tab, at the chosen item (the first
// when none is chosen), and so is the caption's access key; the arrow keys
// move the choice round the group; Space chooses the focused item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int itemIndex() const;   // -1 when none is chosen
    void setItemIndex(int index);
    QRadioButton* item(int index) const;
    int count() const;
    // The items stand in `columns` columns, filled one after the other from
    // the top (one column at first).
    void setColumns(int columns);

Q_SIGNALS:
    // Another item became the chosen one, by a click, by keyboard or by
    // setItemIndex.
    void itemChosen(int index);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();

    QButtonGroup* buttons_ = nullptr;
    RadioKeys* keys_ = nullptr;
    int columns_ = 1;
};
