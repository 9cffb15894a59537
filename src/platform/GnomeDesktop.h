#pragma once

#include "platform/Desktop.h"

// GNOME-family desktops, through GIO's settings (the store is dconf): the
// keys picture-uri, picture-uri-dark (where the schema has it) and
// picture-options ("wallpaper" tiled, "centered") of
// org.gnome.desktop.background.  A value the user never set reads as none
// of its own and is put back by resetting the key.
class GnomeDesktop final : public Desktop {
public:
    std::optional<DesktopState> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;
    bool restore(const DesktopState& state) override;
};
