#include "platform/KdeDesktop.h"
#include "platform/PortalDesktop.h"
#include "platform/XfceDesktop.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

// The XFCE, KDE Plasma and portal desktops on a session bus of the test's
// own: XFCE's real settings service (xfconfd, looked into with
// xfconf-query), and stand-ins for Plasma's shell (which runs the program's
// scripts against a model of its desktops) and for the desktop portal.
namespace {

// The function returns a value, so it can only use EXPECT: a failure is noted but the pointer
// still comes back null. Callers check it with ASSERT before they go on, and ServiceThread uses it
// without a check.
const PrivateSessionBus* sessionBus()
{
    QString failure;
    const PrivateSessionBus* bus = PrivateSessionBus::instance(&failure);
    EXPECT_NE(bus, nullptr) << "no session bus for the test: " << failure.toStdString();
    return bus;
}

// A service of the test on the session bus, answering in a thread of its
// own: the program waits for a reply on its own thread.
class ServiceThread {
public:
    // Takes over the object, which must have no parent or it could not move to another thread. The
    // running number gives each instance a connection name of its own. registered() is true only
    // if connecting, claiming the name and exporting the object all worked, so tests check it
    // before they call the service.
    ServiceThread(const QString& service, const QString& path, QObject* object)
        : name_(QStringLiteral("test-service-%1").arg(++count_)), object_(object)
    {
        // Moved before it is registered, so that calls arriving over the bus run its slots in the
        // new thread and not in the waiting one.
        object_->moveToThread(&thread_);
        thread_.start();
        const QDBusConnection connection = QDBusConnection::connectToBus(sessionBus()->address, name_);
        // The copies are there because the registering functions are not const; a copied
        // QDBusConnection refers to the same connection.
        registered_ = connection.isConnected() && QDBusConnection(connection).registerService(service)
            && QDBusConnection(connection).registerObject(path, object_, QDBusConnection::ExportAllSlots);
    }
    // The order matters: the connection goes first, so no new call comes in; then the event loop
    // ends and the thread is waited for; only then is the object deleted, when no slot can be
    // running on it.
    ~ServiceThread()
    {
        QDBusConnection::disconnectFromBus(name_);
        thread_.quit();
        thread_.wait();
        delete object_;
    }
    bool registered() const { return registered_; }

private:
    static inline int count_ = 0;
    QString name_;
    QThread thread_;
    // Owned, though the test keeps its own pointer for looking into the service; that pointer is
    // valid only as long as this ServiceThread.
    QObject* object_;
    bool registered_ = false;
};

// ---- XFCE ------------------------------------------------------------------

class XfceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bus = sessionBus();
        ASSERT_NE(bus, nullptr);
        // Without the tool the test fails instead of being skipped.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xfconf-query")).isEmpty())
            << "XFCE's settings service and its tool (Debian package xfconf) are needed";
        // Resets everything below /backdrop, since the settings on the shared bus may come from
        // the test before. A failure is let through, as there may be nothing to reset.
        query({QStringLiteral("-p"), QStringLiteral("/backdrop"), QStringLiteral("-r"), QStringLiteral("-R")}, true);
    }
    // Runs the tool on the channel xfce4-desktop and returns its output, or nothing if it failed.
    // The arguments are taken by value because the channel is put in front of them; "-c" is
    // prepended last and so ends up first. With mayFail a failed run is not counted against the
    // test.
    std::optional<QString> query(QStringList arguments, bool mayFail = false) const
    {
        arguments.prepend(QStringLiteral("xfce4-desktop"));
        arguments.prepend(QStringLiteral("-c"));
        QString failure;
        const std::optional<QString> output = bus->run(QStringLiteral("xfconf-query"), arguments, &failure);
        EXPECT_TRUE(output || mayFail) << failure.toStdString();
        return output;
    }
    // Makes a new property of the given type. The ASSERT leaves only this function, so a test goes
    // on after a failure here, though it is marked as failed.
    void create(const QString& property, const QString& type, const QString& value) const
    {
        ASSERT_TRUE(query({QStringLiteral("-p"), property, QStringLiteral("-n"), QStringLiteral("-t"), type,
                           QStringLiteral("-s"), value}));
    }
    // Every property of the channel with its value, as the tool lists them.
    std::string listing() const
    {
        // A std::string, because GoogleTest prints it readably when two listings differ.
        return query({QStringLiteral("-l"), QStringLiteral("-v")}).value_or(QString()).toStdString();
    }

    const PrivateSessionBus* bus = nullptr;
};

// Two monitors, one with two workspaces: 設定 reaches every backdrop, and
// putting back gives each its own picture and style again (the one that had
// no style has none again).
TEST_F(XfceStoreTest, EveryBackdropChangesAndComesBackAsItWas)
{
    const QString a = QStringLiteral("/backdrop/screen0/monitorA/workspace0/");
    const QString a1 = QStringLiteral("/backdrop/screen0/monitorA/workspace1/");
    const QString b = QStringLiteral("/backdrop/screen0/monitorB/workspace0/");
    // The apostrophe here and the "%20" in monitorB's picture are plain characters of the paths:
    // neither may be treated as a quote or as an encoded blank on the way there and back.
    create(a + QStringLiteral("last-image"), QStringLiteral("string"), QStringLiteral("/home/u/it's here.jpg"));
    create(a + QStringLiteral("image-style"), QStringLiteral("int"), QStringLiteral("5"));
    // This workspace gets no image-style on purpose: apply() has to create one, and restore() has
    // to remove it instead of leaving some value.
    create(a1 + QStringLiteral("last-image"), QStringLiteral("string"), QStringLiteral("/home/u/two.png"));
    create(b + QStringLiteral("last-image"), QStringLiteral("string"), QStringLiteral("/home/u/%20b.png"));
    create(b + QStringLiteral("image-style"), QStringLiteral("int"), QStringLiteral("2"));
    const std::string before = listing();

    XfceDesktop xfce;
    const std::optional<DesktopState> state = xfce.read();
    ASSERT_TRUE(state);
    // With several backdrops, the one reported is that of monitorA's first workspace; the state
    // also has to carry what restore() needs for the rest.
    EXPECT_EQ(state->wallpaper.picture, QStringLiteral("/home/u/it's here.jpg"));
    EXPECT_FALSE(state->wallpaper.tiled);   // style 5 is zoomed

    // Tiled is written as style 2 at all three places, also where no style existed before; untiled
    // is written as 1 further down.
    ASSERT_TRUE(xfce.apply({QStringLiteral("/data/Pixvoran.bmp"), true}));
    for (const QString& place : {a, a1, b}) {
        EXPECT_EQ(query({QStringLiteral("-p"), place + QStringLiteral("last-image")}), QStringLiteral("/data/Pixvoran.bmp"));
        EXPECT_EQ(query({QStringLiteral("-p"), place + QStringLiteral("image-style")}), QStringLiteral("2"));
    }
    ASSERT_TRUE(xfce.apply({QStringLiteral("/data/Pixvoran.bmp"), false}));
    EXPECT_EQ(query({QStringLiteral("-p"), a1 + QStringLiteral("image-style")}), QStringLiteral("1"));

    // The state was read before both apply() calls, so putting it back must undo the two together.
    // Comparing whole listings also finds a property that was left over.
    ASSERT_TRUE(xfce.restore(*state));
    EXPECT_EQ(listing(), before);
}

// SetUp() has emptied the channel. With no backdrop to change, apply() has to report failure and
// may not count zero changes as success.
TEST_F(XfceStoreTest, NoBackdropsIsAFailure)
{
    XfceDesktop xfce;
    EXPECT_FALSE(xfce.read());
    EXPECT_FALSE(xfce.apply({QStringLiteral("/data/Pixvoran.bmp"), true}));
}

// ---- the desktop portal ------------------------------------------------------

// The portal's wallpaper call: it notes the picture and answers with
// `answer` (0 done, 1 refused by the user), or never when it is -1.
class FakePortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")
public:
    explicit FakePortal(int answer) : answer_(answer) {}

    // Called from the test's thread while the slot runs in the service's, so it returns a copy
    // made under the lock.
    QStringList uris() const
    {
        QMutexLocker lock(&mutex_);
        return uris_;
    }
    QVariantMap options() const
    {
        QMutexLocker lock(&mutex_);
        return options_;
    }

public Q_SLOTS:
    // Notes the call, then returns the path of the request at which the answer will appear. The
    // types of the parameters and of the result make up the D-Bus signature, so the first argument
    // has to stay although it is not used.
    QDBusObjectPath SetWallpaperURI(const QString&, const QString& uri, const QVariantMap& options)
    {
        {
            QMutexLocker lock(&mutex_);
            uris_ << uri;
            options_ = options;
        }
        // The request's path is built from the caller's bus name and its token: ":1.42" with the
        // token "t" ends in "1_42/t". A caller can work it out beforehand and listen before it
        // makes the call.
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // With -1 the caller still gets its request path, but no signal follows.
        if (answer_ >= 0) {
            // The answer comes after the reply, as the portal's does.
            const QDBusConnection bus = connection();
            const uint code = uint(answer_);
            // The timer fires from the service thread's event loop after the slot has returned. By
            // then connection() and message() no longer belong to this call, so the connection,
            // the path and the code are captured as copies.
            QTimer::singleShot(0, this, [bus, request, code] {
                QDBusMessage response = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                                   QStringLiteral("Response"));
                response << code << QVariantMap();
                QDBusConnection(bus).send(response);
            });
        }
        return QDBusObjectPath(request);
    }

private:
    int answer_;
    mutable QMutex mutex_;
    QStringList uris_;
    QVariantMap options_;
};

TEST(PortalDesktop, OnlyThePortalsYesIsSuccess)
{
    ASSERT_NE(sessionBus(), nullptr);
    // An apostrophe, a blank and a backslash have to survive being turned into a URI and back.
    const QString picture = QStringLiteral("/data/it's a\\b.bmp");
    // 2 is neither yes nor a refusal by the user and must fail as well. With -1 no answer comes,
    // so apply() has to stop waiting by itself.
    const struct {
        int answer;
        bool succeeds;
    } cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The service below owns the portal, so this pointer may be used until the end of the loop
        // body. There the service gives up its bus name, which the next case can then register
        // again.
        auto* portal = new FakePortal(c.answer);
        const ServiceThread service(QStringLiteral("org.freedesktop.portal.Desktop"),
                                    QStringLiteral("/org/freedesktop/portal/desktop"), portal);
        ASSERT_TRUE(service.registered());
        EXPECT_EQ(PortalDesktop(1500).apply({picture, true}), c.succeeds);
        // Exactly one call is expected; the ASSERT also keeps first() from being used on an empty
        // list.
        ASSERT_EQ(portal->uris().size(), 1);
        EXPECT_EQ(QUrl(portal->uris().first()).toLocalFile(), picture);
        EXPECT_EQ(portal->options().value(QStringLiteral("set-on")).toString(), QStringLiteral("background"));
    }
    // No portal on the bus at all.
    EXPECT_FALSE(PortalDesktop(1500).apply({picture, true}));
    EXPECT_FALSE(PortalDesktop().read());
}

// ---- KDE Plasma ------------------------------------------------------------

// Plasma's shell: runs each script it is given against a model of its
// desktops (their id, wallpaper plugin and configuration groups), with the
// scripting calls the program uses.
class FakePlasmaShell : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    explicit FakePlasmaShell(QByteArray desktops) : desktops_(std::move(desktops)) {}

    QByteArray desktops() const
    {
        QMutexLocker lock(&mutex_);
        return desktops_;
    }
    bool scriptRanForeignCode() const { return foreign_; }

public Q_SLOTS:
    // Each call gets a fresh script engine, so nothing but the JSON text in desktops_ lasts from
    // one script to the next. The model is parsed, the calls Plasma offers are defined around it,
    // the script runs, the changed model is stored, and what the script printed is returned.
    QString evaluateScript(const QString& script)
    {
        QJSEngine engine;
        // Passed as a property and not pasted into the source, so the model's text needs no
        // quoting.
        engine.globalObject().setProperty(QStringLiteral("model"), QString::fromUtf8(desktops()));
        // wrap() keeps a reference to the entry in store, so changes made through it end up in the
        // model. The group starts empty for each wrapper and must be set before a value is read or
        // written: ["Wallpaper", "org.kde.image", "General"] is joined to
        // "Wallpaper/org.kde.image/General" and used as the key. evil() is there only to be
        // noticed if a script calls it.
        engine.evaluate(QStringLiteral(R"(
            var store = JSON.parse(model);
            var printed = [];
            var foreign = false;
            function evil() { foreign = true; }
            function print(text) { printed.push(String(text)); }
            function wrap(s) {
                var group = [];
                return {
                    get id() { return s.id; },
                    get wallpaperPlugin() { return s.plugin; },
                    set wallpaperPlugin(v) { s.plugin = v; },
                    get currentConfigGroup() { return group; },
                    set currentConfigGroup(g) { group = g; },
                    readConfig: function (key, fallback) {
                        var c = s.config[group.join("/")] || {};
                        return key in c ? c[key] : fallback;
                    },
                    writeConfig: function (key, value) {
                        var name = group.join("/");
                        s.config[name] = s.config[name] || {};
                        s.config[name][key] = value;
                    }
                };
            }
            function desktops() { return store.map(wrap); }
            function desktopById(id) {
                for (var i = 0; i < store.length; i++)
                    if (store[i].id === id)
                        return wrap(store[i]);
                return null;
            })"));
        const QJSValue result = engine.evaluate(script);
        // A script that throws is answered with a D-Bus error, and the model stays as it was even
        // if the script had changed part of it.
        if (result.isError()) {
            sendErrorReply(QDBusError::Failed, result.toString());
            return {};
        }
        if (engine.evaluate(QStringLiteral("foreign")).toBool())
            foreign_ = true;
        {
            // The lock covers only the assignment. QMutex is not recursive, so calling desktops()
            // while holding it would block for good.
            QMutexLocker lock(&mutex_);
            desktops_ = engine.evaluate(QStringLiteral("JSON.stringify(store)")).toString().toUtf8();
        }
        // Printed lines are the only data a script can hand back, one line for each print() call.
        return engine.evaluate(QStringLiteral("printed.join('\\n')")).toString();
    }

private:
    mutable QMutex mutex_;
    QByteArray desktops_;
    std::atomic<bool> foreign_{false};
};

const QString kImageGroup = QStringLiteral("Wallpaper/org.kde.image/General");

// Returns an empty object if no desktop has the id.
QJsonObject desktopOf(const QByteArray& model, int id)
{
    for (const QJsonValue entry : QJsonDocument::fromJson(model).array())
        if (entry.toObject().value(QStringLiteral("id")).toInt() == id)
            return entry.toObject();
    return {};
}

// Two desktops, one showing a picture, one a plain colour: 設定 gives both
// the picture (a name no script can break out of), and putting back gives
// each its plugin and picture values again.
TEST(KdeDesktop, EveryDesktopChangesAndComesBack)
{
    ASSERT_NE(sessionBus(), nullptr);
    // Desktop 1 has a picture with an encoded blank in its URL; desktop 4 has another plugin and
    // no configuration. The ids are not consecutive, so a position in the list cannot pass for an
    // id.
    const QByteArray model = R"([{"id":1,"plugin":"org.kde.image","config":{"Wallpaper/org.kde.image/General":)"
                             R"({"Image":"file:///home/u/it's%20here.jpg","FillMode":2}}},)"
                             R"({"id":4,"plugin":"org.kde.color","config":{}}])";
    auto* shell = new FakePlasmaShell(model);
    const ServiceThread service(QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"), shell);
    ASSERT_TRUE(service.registered());

    KdeDesktop kde;
    const std::optional<DesktopState> state = kde.read();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->wallpaper.picture, QStringLiteral("/home/u/it's here.jpg"));
    EXPECT_FALSE(state->wallpaper.tiled);

    // Quote, backslash and line break all need escaping inside a script. Put in as it stands, the
    // name would end the string literal at its first quote, and the rest of it could run as code
    // and call evil().
    const QString odd = QStringLiteral("/data/a\"b\\c\n\"); evil(); (\".bmp");
    ASSERT_TRUE(kde.apply({odd, true}));
    EXPECT_FALSE(shell->scriptRanForeignCode());
    // Both desktops must end with the picture plugin, the exact file name and fill mode 3 for
    // tiled; for desktop 4 the plugin has to change and the group has to be created.
    for (const int id : {1, 4}) {
        const QJsonObject d = desktopOf(shell->desktops(), id);
        EXPECT_EQ(d.value(QStringLiteral("plugin")).toString(), QStringLiteral("org.kde.image"));
        const QJsonObject group = d.value(QStringLiteral("config")).toObject().value(kImageGroup).toObject();
        EXPECT_EQ(QUrl(group.value(QStringLiteral("Image")).toString()).toLocalFile(), odd);
        EXPECT_EQ(group.value(QStringLiteral("FillMode")).toInt(), 3);
    }

    ASSERT_TRUE(kde.restore(*state));
    // Desktop 1 is compared as a whole: plugin, fill mode and the picture's URL in its encoded
    // spelling.
    EXPECT_EQ(desktopOf(shell->desktops(), 1), desktopOf(model, 1));
    EXPECT_EQ(desktopOf(shell->desktops(), 4).value(QStringLiteral("plugin")).toString(), QStringLiteral("org.kde.color"));
}

TEST(KdeDesktop, NoShellIsAFailure)
{
    ASSERT_NE(sessionBus(), nullptr);
    KdeDesktop kde;
    EXPECT_FALSE(kde.read());
    EXPECT_FALSE(kde.apply({QStringLiteral("/data/Pixvoran.bmp"), true}));
}

} // namespace

#include "DesktopServicesTest.moc"
