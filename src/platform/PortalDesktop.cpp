/*
 * Sets the wallpaper through the desktop portal and waits for the outcome. The D-Bus call itself
 * returns only a request handle; the result comes later as a Response signal on that request's
 * path, so apply() subscribes first, calls, and then runs a local event loop until the signal or
 * the timeout.
 */
#include "platform/PortalDesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

// The answer to one portal request: its Response signal.
class PortalAnswer : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    uint code = 2;   // the portal's "other error" until it answers

public Q_SLOTS:
    // Connected by its text signature in apply(), so a changed name or parameter type would fail
    // only at run time.
    void Response(uint response, const QVariantMap&)
    {
        answered = true;
        code = response;
        Q_EMIT received();
    }

Q_SIGNALS:
    void received();
};

bool PortalDesktop::apply(const DesktopWallpaper& wallpaper)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;

    // The request's object path follows from the caller's name and a token
    // of its own: the answer is listened for before the call, so it cannot
    // come too early to be heard.
    const QString token = QStringLiteral("zelvora%1").arg(QRandomGenerator::global()->generate());
    // Builds the path the portal derives from the connection name: ":1.42" loses its colon and
    // becomes "1_42".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    PortalAnswer answer;
    const char* slot = SLOT(Response(uint, QVariantMap));
    bus.connect(kPortal, request, kRequest, QStringLiteral("Response"), &answer, slot);

    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.Wallpaper"),
                                                       QStringLiteral("SetWallpaperURI"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("show-preview"), false},
                              {QStringLiteral("set-on"), QStringLiteral("background")}};
    // The encoded form keeps spaces and non-ASCII letters in the file name valid within a URI.
    call.setArguments({QString(), QString::fromUtf8(QUrl::fromLocalFile(wallpaper.picture).toEncoded()), options});
    const QDBusReply<QDBusObjectPath> handle = bus.call(call);
    if (handle.isValid() && handle.value().path() != request) {
        // An older portal chooses the path itself.
        bus.disconnect(kPortal, request, kRequest, QStringLiteral("Response"), &answer, slot);
        // Kept up to date because the final disconnect must name the path that is then subscribed.
        request = handle.value().path();
        bus.connect(kPortal, request, kRequest, QStringLiteral("Response"), &answer, slot);
    }
    // An answer that is already in has emitted received() before the loop could listen, so waiting
    // would last until the timeout.
    if (handle.isValid() && !answer.answered) {
        QEventLoop wait;
        QObject::connect(&answer, &PortalAnswer::received, &wait, &QEventLoop::quit);
        QTimer::singleShot(answerTimeout_, &wait, &QEventLoop::quit);
        // User input is held back during the wait, so the user cannot start another action in the
        // program while this one is unfinished; timers and D-Bus messages still get through.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    bus.disconnect(kPortal, request, kRequest, QStringLiteral("Response"), &answer, slot);
    // A failed call, a timeout and any response code but 0 all count as failure.
    return handle.isValid() && answer.answered && answer.code == 0;
}

#include "PortalDesktop.moc"
