#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// The desktop's wallpaper as the program sees it: a picture file and whether
// it is tiled (else centred).
struct DesktopWallpaper {
    QString picture;
    bool tiled = false;
};

// What a desktop held, when read, in every value that applying a wallpaper
// changes: `wallpaper` as the program understands it, and `stored`, each
// value under the desktop's own name for it exactly as the desktop kept it
// (its type and every byte), for that desktop's restore() alone.  A name
// whose value is an invalid QVariant had no value of its own then (the
// desktop's default, or no such entry).
struct DesktopState {
    DesktopWallpaper wallpaper;
    QVariantMap stored;
};

// The desktop the program sets the wallpaper of.  Every answer is honest: a
// change counts only when the desktop's values read back as written.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The values now; nullopt when the desktop cannot be asked.
    virtual std::optional<DesktopState> read() = 0;
    // Shows `wallpaper`; true only when the desktop took it.
    virtual bool apply(const DesktopWallpaper& wallpaper) = 0;
    // Puts back every value of `state` (read() of this desktop) exactly as it
    // was; true only when they all read back so.
    virtual bool restore(const DesktopState& state) = 0;
};

// A desktop that cannot be driven: nothing to read, every change fails.
class NoDesktop final : public Desktop {
public:
    std::optional<DesktopState> read() override { return std::nullopt; }
    bool apply(const DesktopWallpaper&) override { return false; }
    bool restore(const DesktopState&) override { return false; }
};

// The desktop in force: the one a test installed, else the file of
// $ZELVORA_DESKTOP_FILE, else by $XDG_CURRENT_DESKTOP GNOME-family, XFCE or
// KDE Plasma, else the desktop portal (which fails honestly where there is
// none).
Desktop& desktop();
void setDesktop(Desktop* replacement);   // null restores the chosen one
