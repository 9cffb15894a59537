/*
 * Starts one D-Bus session bus for the test process and runs programs in it. The first call of
 * instance makes the folders, points the environment at them, launches the bus through a shell and
 * reads its address from the first line of output. The address then goes into this process's
 * environment, which the programs started by run inherit. The session, or the reason it failed, is
 * kept for later calls, so a failed start is not tried again.
 */
#include "support/PrivateSessionBus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct Session {
    PrivateSessionBus bus;
    QString failure;
    QTemporaryDir folder;
    QProcess* runner = nullptr;
};

Session* startSession()
{
    auto* session = new Session;   // for the process's lifetime
    const auto fail = [session](const QString& why) {
        session->failure = why;
        return session;
    };
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        return fail(QStringLiteral("dbus-run-session is not installed (Debian package dbus-daemon)"));
    if (!session->folder.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString config = session->folder.filePath(QStringLiteral("config"));
    const QString runtime = session->folder.filePath(QStringLiteral("runtime"));
    // The XDG specification wants the runtime directory open to its owner alone.
    if (!QDir().mkpath(config) || !QDir().mkpath(runtime)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return fail(QStringLiteral("cannot make the session's folders"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qunsetenv("GSETTINGS_BACKEND");
    qunsetenv("DCONF_PROFILE");

    // The bus runs as long as the shell under it waits for input on a pipe
    // from this process, which closes when the process ends (the process
    // object is kept for that reason); then the session's folder goes.
    session->folder.setAutoRemove(false);
    auto* runner = session->runner = new QProcess;
    runner->setProgram(QStringLiteral("sh"));
    // The outer shell leaves the single-quoted text alone, so the address variable is expanded by
    // the inner shell, where dbus-run-session has set it. The argument after the script becomes
    // $0, the folder that the outer shell removes once the bus has ended.
    runner->setArguments({QStringLiteral("-c"),
                          QStringLiteral("dbus-run-session -- sh -c 'echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null';"
                                         " rm -rf \"$0\""),
                          session->folder.path()});
    runner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runner->start();
    if (!runner->waitForStarted(10000))
        return fail(QStringLiteral("dbus-run-session did not start: ") + runner->errorString());
    // A read may bring only part of the line, hence the loop; each wait for more has ten seconds
    // of its own.
    while (!runner->canReadLine())
        if (!runner->waitForReadyRead(10000))
            return fail(QStringLiteral("dbus-run-session gave no bus address"));
    session->bus.address = QString::fromUtf8(runner->readLine()).trimmed();
    if (session->bus.address.isEmpty())
        return fail(QStringLiteral("dbus-run-session gave an empty bus address"));
    session->bus.configFolder = config;
    qputenv("DBUS_SESSION_BUS_ADDRESS", session->bus.address.toUtf8());
    return session;
}

} // namespace

const PrivateSessionBus* PrivateSessionBus::instance(QString* failure)
{
    static Session* const session = startSession();
    // Written on success too, so the caller's string is then emptied.
    if (failure)
        *failure = session->failure;
    return session->failure.isEmpty() ? &session->bus : nullptr;
}

std::optional<QString> PrivateSessionBus::run(const QString& program, const QStringList& arguments,
                                             QString* failure) const
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(20000);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // A crash, a timeout and a non-zero exit code all count as failure. When the wait itself
    // failed, as for a program that could not start, errorString gives the reason instead of the
    // error output.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (failure)
            *failure = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                + (finished ? QString::fromUtf8(process.readAllStandardError()) : process.errorString());
        return std::nullopt;
    }
    // Only one line end goes: an output ending in two keeps the first.
    return output.endsWith(QLatin1Char('\n')) ? output.chopped(1) : output;
}
