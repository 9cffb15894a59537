/*
 * Picks the one Desktop the program talks to. A replacement given to setDesktop() wins; otherwise
 * the environment is examined on the first desktop() call that finds none, and that choice stays
 * for the rest of the run.
 */
#include "platform/Desktop.h"

#include "platform/FileDesktop.h"
#include "platform/GnomeDesktop.h"
#include "platform/KdeDesktop.h"
#include "platform/PortalDesktop.h"
#include "platform/XfceDesktop.h"

#include <memory>

namespace {

// Borrowed, not owned: whoever sets it keeps it alive until another or null is set.
Desktop* installed = nullptr;

Desktop& chosen()
{
    static const std::unique_ptr<Desktop> desktop = []() -> std::unique_ptr<Desktop> {
        const QString file = qEnvironmentVariable("ZELVORA_DESKTOP_FILE");
        if (!file.isEmpty())
            return std::make_unique<FileDesktop>(file);
        const QString current = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toUpper();
        // Matched as substrings, since the variable may list several names: "ubuntu:GNOME" becomes
        // "UBUNTU:GNOME" and picks GnomeDesktop.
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

Desktop& desktop()
{
    return installed ? *installed : chosen();
}

void setDesktop(Desktop* replacement)
{
    installed = replacement;
}
