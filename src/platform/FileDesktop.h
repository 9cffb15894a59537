#pragma once

#include "platform/Desktop.h"

// A settings file standing in for the desktop, with the keys Wallpaper and
// TileWallpaper ("1" tiled) in its section [Desktop]: for tests, and for
// desktops the program cannot drive ($ZELVORA_DESKTOP_FILE).  Reading keeps
// the file's bytes (or that there was none), and restoring puts them back.
class FileDesktop final : public Desktop {
public:
    explicit FileDesktop(QString path) : path_(std::move(path)) {}
    std::optional<DesktopState> read() override;
    bool apply(const DesktopWallpaper& wallpaper) override;
    bool restore(const DesktopState& state) override;

private:
    QString path_;
};
