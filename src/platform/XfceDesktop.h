#pragma once

#include "platform/Desktop.h"

#include <QStringList>

// XFCE, through xfconf's D-Bus service: in the channel xfce4-desktop, every
// monitor's and workspace's backdrop ("/backdrop/.../workspaceN/") has its
// last-image (the picture) and image-style (2 tiled, 1 centred).  The
// desktop is read from the first backdrop; a change goes to all of them.
class XfceDesktop final : public Desktop {
public:
    std::optional<DesktopState> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;
    bool restore(const DesktopState& state) override;

private:
    // The backdrops (their property paths up to and including the last "/"),
    // in order; empty when the service cannot be reached or has none.
    QStringList backdrops(QVariantMap* properties = nullptr) const;
};
