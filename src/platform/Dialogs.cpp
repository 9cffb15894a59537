/*
 * Gives the program its dialog service and the short forms for plain messages. dialogs() returns
 * the service set by setDialogs(), or else a QtDialogs built on first need; info() and errorBox()
 * fill a Message and pass it to message().
 */
#include "platform/Dialogs.h"

#include "platform/QtDialogs.h"

#include <QCoreApplication>

namespace {

Dialogs* installed = nullptr;

Dialogs& realDialogs()
{
    static QtDialogs real;
    return real;
}

} // namespace

Dialogs& dialogs()
{
    return installed ? *installed : realDialogs();
}

void setDialogs(Dialogs* service)
{
    installed = service;
}

QString applicationTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Zelvora") : name;
}

// A text ending in ")" (0x29) stays as it is, because that sorts below "." (0x2E); one ending in a
// letter gains the stop. The empty check comes first since back() needs a character.
QString withFullStop(const QString& message)
{
    // A text that already ends in the Japanese full stop gets no second one.
    if (!message.isEmpty() && message.back() > QLatin1Char('.') && message.back() != QChar(0x3002))
        return message + QLatin1Char('.');
    return message;
}

void Dialogs::info(QWidget* owner, const QString& text)
{
    Message box;
    box.owner = owner;
    box.caption = applicationTitle();
    box.text = text;
    message(box);
}

void Dialogs::errorBox(QWidget* owner, const QString& text)
{
    Message box;
    box.owner = owner;
    box.caption = applicationTitle();
    box.text = withFullStop(text);
    box.icon = Icon::Error;
    message(box);
}

// what() is read as UTF-8, the encoding the picture file errors store their text in.
void Dialogs::errorBox(QWidget* owner, const std::exception& error)
{
    errorBox(owner, QString::fromUtf8(error.what()));
}
