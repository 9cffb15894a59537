#pragma once

#include <QString>
#include <QWidget>

// One line of plain text that never makes its window wider: a text wider
// than the label loses its middle to "…", so that its beginning and its end
// stay in view, and the whole text is then the label's tool tip.  Its
// smallest width is nothing, so the window's width decides how much of the
// text is shown, never the other way round.
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The text as it is shown at the label's width now.
    QString shownText() const;

    // As wide as the whole text would like; no width at the least.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    QString text_;
};
