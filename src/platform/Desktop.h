#pragma once

#include <QString>

#include <optional>

// The desktop's wallpaper: a picture file and whether it is tiled (else
// centred).
struct DesktopWallpaper {
    QString picture;
    bool tiled = false;
};

// The desktop the program sets the wallpaper of.  Reading gives the current
// wallpaper (nullopt when the desktop cannot be asked); applying reports
// honestly whether the desktop took the new one.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual std::optional<DesktopWallpaper> read() = 0;
    virtual bool apply(const DesktopWallpaper& wallpaper) = 0;
};

// GNOME-family desktops, through the gsettings tool: the keys picture-uri
// and picture-uri-dark (file URIs) and picture-options ("wallpaper" tiled,
// "centered") of org.gnome.desktop.background.
class GnomeDesktop final : public Desktop {
public:
    std::optional<DesktopWallpaper> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;
};

// XFCE, through xfconf-query: every backdrop's last-image and image-style
// (2 tiled, 1 centred) in the channel xfce4-desktop.
class XfceDesktop final : public Desktop {
public:
    std::optional<DesktopWallpaper> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;
};

// KDE Plasma, through the shell's scripting call (qdbus): every desktop's
// image wallpaper and its fill mode (3 tiled, 6 centred).
class KdeDesktop final : public Desktop {
public:
    std::optional<DesktopWallpaper> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;

    // The script that gives every desktop `wallpaper`; the path goes in as
    // a JavaScript string literal, so no name can change what it does.
    static QString applyScript(const DesktopWallpaper& wallpaper);
};

// Any other desktop, through the desktop portal's wallpaper call (gdbus):
// the picture goes to the background (the portal knows no tiling, and
// cannot tell the current wallpaper, so it cannot be read back).
class PortalDesktop final : public Desktop {
public:
    std::optional<DesktopWallpaper> read() override { return std::nullopt; }
    bool apply(const DesktopWallpaper& wallpaper) override;

    // The gdbus arguments of the call; the URI holds no quote or backslash,
    // so it stays one string of the call.
    static QStringList callArguments(const DesktopWallpaper& wallpaper);
};

// A settings file with the keys Wallpaper and TileWallpaper ("1" tiled):
// for tests, and for desktops the program cannot drive ($ZELVORA_DESKTOP_FILE).
class FileDesktop final : public Desktop {
public:
    explicit FileDesktop(QString path) : path_(std::move(path)) {}
    std::optional<DesktopWallpaper> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;

private:
    QString path_;
};

// A desktop that cannot be driven: nothing to read, every change fails.
class NoDesktop final : public Desktop {
public:
    std::optional<DesktopWallpaper> read() override { return std::nullopt; }
    bool apply(const DesktopWallpaper&) override { return false; }
};

// The desktop in force: the one a test installed, else the file of
// $ZELVORA_DESKTOP_FILE, else by $XDG_CURRENT_DESKTOP GNOME-family, XFCE or
// KDE, else the desktop portal (which fails honestly where there is none).
Desktop& desktop();
void setDesktop(Desktop* replacement);   // null restores the chosen one
