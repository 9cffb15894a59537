#pragma once

// The dialogs' captioned group of radio buttons: the chosen item is one
// number, and choosing another one is one signal.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons, one of which is chosen; items are
// counted from 0.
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
    // Another item became the chosen one, by a click or by setItemIndex.
    void itemChosen(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeItems();

    QButtonGroup* buttons_ = nullptr;
    int columns_ = 1;
};
