#pragma once

#include "platform/Desktop.h"

// KDE Plasma, through the shell's scripting call (D-Bus
// org.kde.PlasmaShell.evaluateScript): every desktop gets the image
// wallpaper plugin with the picture as its Image and FillMode 3 (tiled) or
// 6 (centred).  Reading notes, per desktop, its plugin and those two values
// as Plasma keeps them, so that they can be put back.
class KdeDesktop final : public Desktop {
public:
    std::optional<DesktopState> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;
    bool restore(const DesktopState& state) override;

    // The script that gives every desktop `wallpaper`.  Texts go in as
    // JavaScript string literals, so no name can change what it does.
    static QString applyScript(const DesktopWallpaper& wallpaper);
    // The script that prints, as JSON, every desktop's id, plugin, Image
    // and FillMode.
    static QString readScript();
    // The script that gives each desktop of `desktops` (what readScript()
    // printed) its values back.
    static QString restoreScript(const QByteArray& desktops);
};
