/*
 * Helpers that build and arrange the parts of a dialog; the new controls belong to the parent
 * passed in, which deletes them with itself.
 */
#include "controls/DialogParts.h"

#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

QLabel* autoSizedLabel(const char* name, const QString& text, QPoint position, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    label->adjustSize();
    return label;
}

QLabel* linedLabel(const char* name, const QStringList& lines, QPoint position, QWidget* parent)
{
    // Joined with nothing between them: only wrapping at the width worked out below separates the
    // lines.
    auto* label = new QLabel(lines.join(QString()), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, label->fontMetrics().horizontalAdvance(line));
    // One pixel more: a line exactly as wide as the label still fits.
    width += 1 + label->contentsMargins().left() + label->contentsMargins().right();
    // The height depends on the wrapping, so it is asked for once the width is final.
    label->setGeometry(QRect(position, QSize(width, label->heightForWidth(width))));
    return label;
}

QPushButton* dialogButton(const char* name, const QString& text, const QRect& geometry, int helpContext,
                          QWidget* parent)
{
    auto* push = new QPushButton(text, parent);
    push->setObjectName(QString::fromLatin1(name));
    push->setGeometry(geometry);
    push->setProperty("helpContext", helpContext);
    return push;
}

void centreOnScreen(QWidget& window)
{
    const QSize screen = screenSize();
    // The window needs its final size first: 330 wide on a 1920 screen, it lands at x = 795.
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

void enableControls(QWidget& window, bool enabled)
{
    // Direct children are enough, since Qt disables the widgets inside a disabled one too.
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow())
            control->setEnabled(enabled);
}
