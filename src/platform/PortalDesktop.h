#pragma once

#include "platform/Desktop.h"

// Any other desktop, through the desktop portal's wallpaper call
// (org.freedesktop.portal.Wallpaper on the session bus): the picture goes to
// the background, and the portal's answer tells whether the desktop took it
// (a user who refuses it, or a portal that gives no answer, is a failure).
// The portal knows no tiling and cannot tell the current wallpaper, so
// nothing can be read or put back.
class PortalDesktop final : public Desktop {
public:
    // `answerTimeout`: how long the portal may take to answer, in
    // milliseconds (it may ask the user first).
    explicit PortalDesktop(int answerTimeout = 120000) : answerTimeout_(answerTimeout) {}

    std::optional<DesktopState> read() override { return std::nullopt; }
    bool apply(const DesktopWallpaper& wallpaper) override;
    bool restore(const DesktopState&) override { return false; }

private:
    int answerTimeout_;
};
