#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A D-Bus session bus of the test process's own (dbus-run-session), so that
// no test reaches the developer's own session.  The desktop's settings
// stores (dconf, xfconf) start on it on demand, as they do in a desktop
// session, and keep their files in a folder of its own: from the first
// start on, this process's XDG_CONFIG_HOME and XDG_RUNTIME_DIR point there
// (GLib reads them once) and DBUS_SESSION_BUS_ADDRESS names the bus.  It
// lasts as long as the process; the bus ends when the process has ended.
class PrivateSessionBus {
public:
    // The bus, started at the first call; null, with the reason in
    // `failure`, when it cannot be started here.
    static const PrivateSessionBus* instance(QString* failure);

    QString address;
    QString configFolder;   // XDG_CONFIG_HOME of the bus and its stores

    // Runs `program` with `arguments` in the session; its output without
    // the final line end, or nullopt (with the reason in `failure`) when it
    // could not run or failed.
    std::optional<QString> run(const QString& program, const QStringList& arguments, QString* failure = nullptr) const;
};
