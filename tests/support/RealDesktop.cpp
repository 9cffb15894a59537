/*
 * Brings up an X server and then a window manager on it, and takes both down again. start launches
 * the server with a pipe, waits for the display number it writes there, writes the window
 * manager's configuration and launches it with DISPLAY set to that number; a marker file tells
 * that it runs. Both waits share one deadline of twenty seconds. When a step fails, the half-built
 * object is destroyed, which ends whatever was already started.
 */
#include "support/RealDesktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Starts `program` with `arguments` and the settings `environment` added to
// this process's environment; the descriptor `keep` stays open in the child.
// The child is killed when this process ends.  Its id, or -1.
pid_t spawn(const QString& program, const QStringList& arguments, const QStringList& environment, int keep = -1)
{
    std::vector<QByteArray> strings;
    strings.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        strings.push_back(argument.toLocal8Bit());
    // The pointers lead into the byte arrays of strings, which must stay unchanged until execve.
    // All of this is built before fork, because allocating memory in the child is not
    // async-signal-safe.
    std::vector<char*> argv;
    for (QByteArray& string : strings)
        argv.push_back(string.data());
    argv.push_back(nullptr);
    // The child's environment: this process's, and the settings given.
    std::vector<QByteArray> settings;
    for (const QString& setting : environment)
        settings.push_back(setting.toLocal8Bit());
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable) {
        // An inherited variable that is also given anew is left out, so that no name appears
        // twice. An inherited DISPLAY=:0 gives the name "DISPLAY=", the setting DISPLAY=:5 starts
        // with it, and the old entry is dropped. The equals sign keeps a longer name with the same
        // beginning from matching.
        const QByteArray name = QByteArray(*variable).split('=').front() + '=';
        if (std::none_of(settings.begin(), settings.end(),
                         [&name](const QByteArray& setting) { return setting.startsWith(name); }))
            envp.push_back(*variable);
    }
    for (QByteArray& setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child != 0)
        return child;
    // In the child: only async-signal-safe calls from here on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no signal would ever come; a changed parent id
    // shows that case.
    if (getppid() != parent)
        _exit(127);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // Clears close-on-exec in the child's copy of the descriptor only, so that it survives execve
    // here while the parent's stays as it was.
    if (keep >= 0)
        fcntl(keep, F_SETFD, 0);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
}

// Asks with SIGTERM, waits about a second (50 checks, 20 ms apart), then sends SIGKILL. Either way
// the child is reaped and its id set to -1, so a second call does nothing and cannot signal a
// process that got the same id later.
void end(pid_t& process)
{
    // To kill, 0 means the caller's own process group and -1 every process it may signal, so
    // neither must get through.
    if (process <= 0)
        return;
    kill(process, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(process, nullptr, WNOHANG) == process) {
            process = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    process = -1;
}

// A true result has also reaped the child, so the caller must drop the id: asked again, waitpid
// would fail and this would return false.
bool exited(pid_t process)
{
    return waitpid(process, nullptr, WNOHANG) == process;
}

// openbox's settings: its defaults, and the margins that stand in for the
// panels.
QByteArray windowManagerSettings(const QMargins& panels)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                          "<margins><top>%1</top><bottom>%2</bottom><left>%3</left><right>%4</right></margins>\n"
                          "</openbox_config>\n")
        .arg(panels.top())
        .arg(panels.bottom())
        .arg(panels.left())
        .arg(panels.right())
        .toUtf8();
}

} // namespace

std::unique_ptr<RealDesktop> RealDesktop::start(const Setup& setup, std::string& whyNot)
{
    const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString windowManager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (server.isEmpty() || windowManager.isEmpty()) {
        whyNot = "Xvfb and openbox are needed to see windows on a real desktop (scripts/deps test installs them)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<RealDesktop> desktop(new RealDesktop);

    // The server chooses a free display itself and writes its number into
    // the pipe.
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        whyNot = std::string("no pipe: ") + std::strerror(errno);
        return nullptr;
    }
    const QString screen =
        QStringLiteral("%1x%2x24").arg(setup.screen.width()).arg(setup.screen.height());
    desktop->server_ = spawn(server,
                             {QStringLiteral("-displayfd"), QString::number(pipe[1]), QStringLiteral("-screen"),
                              QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                             {}, pipe[1]);
    ::close(pipe[1]);
    // The number may arrive in pieces and is complete only at its line end. With this process's
    // writing end closed, a server that dies gives end of file, which ends the loop without using
    // up the deadline.
    QByteArray number;
    pollfd wait{pipe[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!number.endsWith('\n') && std::chrono::steady_clock::now() < deadline) {
        if (::poll(&wait, 1, 100) <= 0)
            continue;
        char bytes[16];
        const ssize_t got = ::read(pipe[0], bytes, sizeof bytes);
        if (got <= 0)
            break;
        number.append(bytes, got);
    }
    ::close(pipe[0]);
    if (desktop->server_ < 0 || !number.endsWith('\n')) {
        whyNot = "Xvfb did not start";
        return nullptr;
    }
    // The line "5" becomes the display name ":5".
    desktop->display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // The window manager touches a file once it runs.
    desktop->folder_ = QDir::tempPath() + QStringLiteral("/zelvora-openbox-") + QString::number(getpid());
    QDir().mkpath(desktop->folder_);
    const QString settings = desktop->folder_ + QStringLiteral("/rc.xml");
    const QString running = desktop->folder_ + QStringLiteral("/running");
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly) || file.write(windowManagerSettings(setup.panels)) < 0) {
        whyNot = "cannot write openbox's settings";
        return nullptr;
    }
    file.close();
    desktop->windowManager_ =
        spawn(windowManager,
              {QStringLiteral("--config-file"), settings, QStringLiteral("--startup"),
               QStringLiteral("/bin/touch ") + running},
              {QStringLiteral("DISPLAY=") + desktop->display_});
    while (!QFile::exists(running) && std::chrono::steady_clock::now() < deadline) {
        if (desktop->windowManager_ < 0 || exited(desktop->windowManager_)) {
            // exited may already have reaped the process, so the id is cleared before the
            // destructor could signal it.
            desktop->windowManager_ = -1;
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    if (!QFile::exists(running)) {
        whyNot = "openbox did not start";
        return nullptr;
    }
    return desktop;
}

RealDesktop::~RealDesktop()
{
    // The window manager goes first, while the display it is connected to still exists.
    end(windowManager_);
    end(server_);
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

std::string& realDesktopMissing()
{
    static std::string reason;
    return reason;
}
