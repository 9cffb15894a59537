#include "platform/Desktop.h"

#include "platform/Profile.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

#include <memory>

namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.background");

// Runs gsettings with `arguments`; its output, or nullopt when it failed.
std::optional<QString> gsettings(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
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
        return std::make_unique<NoDesktop>();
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
