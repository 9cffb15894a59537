#include "platform/Desktop.h"

#include "platform/Profile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <memory>

namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.background");

// Runs `program` with `arguments` (no shell between); its output, or
// nullopt when it could not run or failed.
std::optional<QString> run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

std::optional<QString> gsettings(const QStringList& arguments)
{
    return run(QStringLiteral("gsettings"), arguments);
}

const QString kXfceChannel = QStringLiteral("xfce4-desktop");

// The xfce4-desktop properties ending in `suffix`.
QStringList xfceProperties(const QString& suffix)
{
    const std::optional<QString> listed = run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-l")});
    QStringList found;
    if (listed)
        for (const QString& property : listed->split(QLatin1Char('\n')))
            if (property.trimmed().endsWith(suffix))
                found << property.trimmed();
    return found;
}

// `text` as a JavaScript string literal.
QString scriptString(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            literal += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    return literal + QLatin1Char('"');
}

std::optional<QString> plasmaScript(const QString& script)
{
    for (const char* qdbus : {"qdbus6", "qdbus", "qdbus-qt5"}) {
        if (auto output = run(QString::fromLatin1(qdbus), {QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
                                                           QStringLiteral("org.kde.PlasmaShell.evaluateScript"), script}))
            return output;
    }
    return std::nullopt;
}

// gsettings prints strings in single quotes.
QString unquoted(QString text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')))
        text = text.mid(1, text.size() - 2);
    return text;
}

Desktop* installed = nullptr;

Desktop& chosen()
{
    static const std::unique_ptr<Desktop> desktop = [] () -> std::unique_ptr<Desktop> {
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString file = environment.value(QStringLiteral("ZELVORA_DESKTOP_FILE"));
        if (!file.isEmpty())
            return std::make_unique<FileDesktop>(file);
        const QString current = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP")).toUpper();
        for (const char* name : {"GNOME", "UNITY", "BUDGIE", "PANTHEON", "POP"})
            if (current.contains(QLatin1String(name)))
                return std::make_unique<GnomeDesktop>();
        if (current.contains(QLatin1String("XFCE")))
            return std::make_unique<XfceDesktop>();
        if (current.contains(QLatin1String("KDE")))
            return std::make_unique<KdeDesktop>();
        return std::make_unique<PortalDesktop>();
    }();
    return *desktop;
}

} // namespace

std::optional<DesktopWallpaper> GnomeDesktop::read()
{
    const std::optional<QString> uri = gsettings({QStringLiteral("get"), kSchema, QStringLiteral("picture-uri")});
    const std::optional<QString> options = gsettings({QStringLiteral("get"), kSchema, QStringLiteral("picture-options")});
    if (!uri || !options)
        return std::nullopt;
    const QUrl url(unquoted(*uri));
    return DesktopWallpaper{url.isLocalFile() ? url.toLocalFile() : unquoted(*uri),
                            unquoted(*options) == QLatin1String("wallpaper")};
}

bool GnomeDesktop::apply(const DesktopWallpaper& wallpaper)
{
    const QString uri = wallpaper.picture.isEmpty() ? QString() : QUrl::fromLocalFile(wallpaper.picture).toString();
    const QString options = wallpaper.tiled ? QStringLiteral("wallpaper") : QStringLiteral("centered");
    // The dark variant is absent before GNOME 42; the light one decides.
    gsettings({QStringLiteral("set"), kSchema, QStringLiteral("picture-uri-dark"), uri});
    return gsettings({QStringLiteral("set"), kSchema, QStringLiteral("picture-uri"), uri})
        && gsettings({QStringLiteral("set"), kSchema, QStringLiteral("picture-options"), options});
}

std::optional<DesktopWallpaper> XfceDesktop::read()
{
    const QStringList images = xfceProperties(QStringLiteral("/last-image"));
    if (images.isEmpty())
        return std::nullopt;
    const std::optional<QString> image =
        run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"), images.first()});
    QString stylePath = images.first();
    stylePath.replace(QStringLiteral("/last-image"), QStringLiteral("/image-style"));
    const std::optional<QString> style =
        run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"), stylePath});
    if (!image)
        return std::nullopt;
    return DesktopWallpaper{*image, style && *style == QLatin1String("2")};
}

bool XfceDesktop::apply(const DesktopWallpaper& wallpaper)
{
    const QStringList images = xfceProperties(QStringLiteral("/last-image"));
    if (images.isEmpty())
        return false;
    for (const QString& image : images) {
        QString style = image;
        style.replace(QStringLiteral("/last-image"), QStringLiteral("/image-style"));
        if (!run(QStringLiteral("xfconf-query"), {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"), image,
                                                  QStringLiteral("-s"), wallpaper.picture})
            || !run(QStringLiteral("xfconf-query"),
                    {QStringLiteral("-c"), kXfceChannel, QStringLiteral("-p"), style, QStringLiteral("--create"),
                     QStringLiteral("-t"), QStringLiteral("int"), QStringLiteral("-s"),
                     wallpaper.tiled ? QStringLiteral("2") : QStringLiteral("1")}))
            return false;
    }
    return true;
}

QString KdeDesktop::applyScript(const DesktopWallpaper& wallpaper)
{
    const QString uri = QUrl::fromLocalFile(wallpaper.picture).toString();
    return QStringLiteral("var all = desktops();"
                          "for (var i = 0; i < all.length; i++) {"
                          " var d = all[i]; d.wallpaperPlugin = \"org.kde.image\";"
                          " d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
                          " d.writeConfig(\"Image\", %1); d.writeConfig(\"FillMode\", %2); }")
        .arg(scriptString(uri), wallpaper.tiled ? QStringLiteral("3") : QStringLiteral("6"));
}

std::optional<DesktopWallpaper> KdeDesktop::read()
{
    const std::optional<QString> printed = plasmaScript(QStringLiteral(
        "var d = desktops()[0]; d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
        "print(d.readConfig(\"FillMode\") + \"\\n\" + d.readConfig(\"Image\"));"));
    if (!printed)
        return std::nullopt;
    const qsizetype newline = printed->indexOf(QLatin1Char('\n'));
    const QUrl image(newline < 0 ? QString() : printed->mid(newline + 1));
    return DesktopWallpaper{image.isLocalFile() ? image.toLocalFile() : image.toString(),
                            printed->left(newline) == QLatin1String("3")};
}

bool KdeDesktop::apply(const DesktopWallpaper& wallpaper)
{
    return plasmaScript(applyScript(wallpaper)).has_value();
}

QStringList PortalDesktop::callArguments(const DesktopWallpaper& wallpaper)
{
    QString uri = QString::fromLatin1(QUrl::fromLocalFile(wallpaper.picture).toEncoded());
    uri.replace(QLatin1Char('\''), QLatin1String("%27"));
    uri.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
            QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method"),
            QStringLiteral("org.freedesktop.portal.Wallpaper.SetWallpaperURI"), QStringLiteral("''"),
            QLatin1Char('\'') + uri + QLatin1Char('\''),
            QStringLiteral("{'show-preview': <false>, 'set-on': <'background'>}")};
}

bool PortalDesktop::apply(const DesktopWallpaper& wallpaper)
{
    return run(QStringLiteral("gdbus"), callArguments(wallpaper)).has_value();
}

std::optional<DesktopWallpaper> FileDesktop::read()
{
    const Profile profile(path_);
    const QString section = QStringLiteral("Desktop");
    return DesktopWallpaper{profile.readString(section, QStringLiteral("Wallpaper")),
                            profile.readString(section, QStringLiteral("TileWallpaper")) == QLatin1String("1")};
}

bool FileDesktop::apply(const DesktopWallpaper& wallpaper)
{
    const Profile profile(path_);
    const QString section = QStringLiteral("Desktop");
    return profile.writeString(section, QStringLiteral("Wallpaper"), wallpaper.picture)
        && profile.writeString(section, QStringLiteral("TileWallpaper"),
                               wallpaper.tiled ? QStringLiteral("1") : QStringLiteral("0"));
}

Desktop& desktop()
{
    return installed ? *installed : chosen();
}

void setDesktop(Desktop* replacement)
{
    installed = replacement;
}
