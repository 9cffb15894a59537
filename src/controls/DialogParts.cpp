#include "controls/DialogParts.h"

#include "platform/Screen.h"

#include <QLabel>
#include <QPushButton>

QLabel* autoSizedLabel(const char* name, const QString& text, QPoint position, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    label->adjustSize();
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
    window.move((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

void enableControls(QWidget& window, bool enabled)
{
    for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!control->isWindow())
            control->setEnabled(enabled);
}
