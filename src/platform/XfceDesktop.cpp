/*
 * Reads, sets and puts back the desktop picture through blocking calls on the session bus. The
 * backdrops are found by listing the channel's properties and keeping the paths that end in the
 * picture's name. read() records both properties of each backdrop, and restore() works from that
 * record alone. Both apply() and restore() write everything first and then read it back, so true
 * means that the values were found in place, not only that the calls were answered.
 */
#include "platform/XfceDesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace {

const QString kChannel = QStringLiteral("xfce4-desktop");
const QString kImage = QStringLiteral("last-image");
const QString kStyle = QStringLiteral("image-style");
constexpr int kTiled = 2;
constexpr int kCentred = 1;

// A call of xfconf's service about the channel; the reply, or the error.
QDBusMessage call(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                                                          QStringLiteral("org.xfce.Xfconf"), method);
    message.setArguments(QVariantList{kChannel} + arguments);
    return QDBusConnection::sessionBus().call(message);
}

bool succeeded(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The property's value; invalid when it does not exist or cannot be read.
QVariant property(const QString& name)
{
    const QDBusReply<QDBusVariant> reply = call(QStringLiteral("GetProperty"), {name});
    return reply.isValid() ? reply.value().variant() : QVariant();
}

bool setProperty(const QString& name, const QVariant& value)
{
    return succeeded(call(QStringLiteral("SetProperty"), {name, QVariant::fromValue(QDBusVariant(value))}));
}

// A property that is already absent counts as removed, so the reset is sent only when the service
// says it exists. A failed question counts as failure.
bool removeProperty(const QString& name)
{
    const QDBusReply<bool> exists = call(QStringLiteral("PropertyExists"), {name});
    if (!exists.isValid())
        return false;
    return !exists.value() || succeeded(call(QStringLiteral("ResetProperty"), {name, false}));
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two invalid values are equal, which is how a removed property passes the check in restore().
    // Types are compared too, since QVariant can find an int and an unsigned int equal.
    return a.isValid() == b.isValid() && (!a.isValid() || (a.metaType() == b.metaType() && a == b));
}

} // namespace

QStringList XfceDesktop::backdrops(QVariantMap* properties) const
{
    const QDBusReply<QVariantMap> all = call(QStringLiteral("GetAllProperties"), {QStringLiteral("/backdrop")});
    if (!all.isValid())
        return {};
    QStringList found;
    for (auto entry = all.value().cbegin(); entry != all.value().cend(); ++entry) {
        // "/backdrop/m/workspace0/last-image" gives "/backdrop/m/workspace0/"; the slash stays, so
        // a property name can be appended directly.
        if (entry.key().endsWith(QLatin1Char('/') + kImage))
            found << entry.key().chopped(kImage.size());
    }
    found.sort();
    if (properties)
        *properties = all.value();
    return found;
}

std::optional<DesktopState> XfceDesktop::read()
{
    QVariantMap properties;
    const QStringList places = backdrops(&properties);
    if (places.isEmpty())
        return std::nullopt;
    DesktopState state;
    state.wallpaper.picture = properties.value(places.first() + kImage).toString();
    state.wallpaper.tiled = properties.value(places.first() + kStyle).toInt() == kTiled;
    // A property the backdrop lacks is stored as an invalid value, not skipped, so that restore()
    // knows to remove it.
    for (const QString& place : places)
        for (const QString& name : {kImage, kStyle})
            state.stored.insert(place + name, properties.value(place + name));
    return state;
}

bool XfceDesktop::apply(const DesktopWallpaper& wallpaper)
{
    const QStringList places = backdrops();
    if (places.isEmpty())
        return false;
    const QVariant picture(wallpaper.picture);
    const QVariant style(wallpaper.tiled ? kTiled : kCentred);
    for (const QString& place : places)
        if (!setProperty(place + kImage, picture) || !setProperty(place + kStyle, style))
            return false;
    // Checked only after all writes, so a later write that disturbed an earlier backdrop is
    // noticed as well.
    for (const QString& place : places)
        if (!sameValue(property(place + kImage), picture)
            || !sameValue(property(place + kStyle), style))
            return false;
    return true;
}

bool XfceDesktop::restore(const DesktopState& state)
{
    if (state.stored.isEmpty())
        return false;
    for (auto kept = state.stored.cbegin(); kept != state.stored.cend(); ++kept) {
        // An invalid value marks a property that was absent when the state was read.
        const bool written = kept.value().isValid() ? setProperty(kept.key(), kept.value())
                                                    : removeProperty(kept.key());
        if (!written)
            return false;
    }
    for (auto kept = state.stored.cbegin(); kept != state.stored.cend(); ++kept)
        if (!sameValue(property(kept.key()), kept.value()))
            return false;
    return true;
}
