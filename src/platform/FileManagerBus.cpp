#include "platform/FileManagerBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QStringList>
#include <QUrl>

namespace {

const QString kService = QStringLiteral("org.freedesktop.FileManager1");

// Whether a program on the bus answers to `service`, or the bus starts one
// that does on the first call.
bool offered(QDBusConnection& bus, const QString& service)
{
    if (bus.interface()->isServiceRegistered(service))
        return true;
    const QDBusReply<QStringList> startable = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames")));
    return startable.isValid() && startable.value().contains(service);
}

} // namespace

bool showInFileManagerOnBus(const QString& folder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !offered(bus, kService))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                       kService, QStringLiteral("ShowFolders"));
    call.setArguments({QStringList{QString::fromUtf8(QUrl::fromLocalFile(folder).toEncoded())}, QString()});
    // Not waited for: a file manager that is started for it takes a while.
    return bus.send(call);
}
