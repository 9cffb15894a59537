/*
 * Shows one line of text cut to the present width. The shortened text is never stored: painting
 * and the tool tip both work it out from the full text, so whatever changes text, width or font
 * has to refresh the tip.
 */
#include "controls/ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QtMath>
#include <QPainter>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QWidget(parent)
{
    // Ignored makes layouts disregard the hinted width, so a long text cannot push its neighbours
    // aside.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    updateToolTip();
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text_, Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const
{
    // Rounded up: at that width the whole text fits.
    const int width = qCeil(QFontMetricsF(font()).horizontalAdvance(text_));
    return QSize(width, fontMetrics().height()).grownBy(contentsMargins());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height()).grownBy(contentsMargins());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          shownText(), foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateToolTip();
        updateGeometry();
    }
}

void ElidedLabel::updateToolTip()
{
    // An empty tip switches the tool tip off while the whole text is in view.
    setToolTip(shownText() == text_ ? QString() : text_);
}
