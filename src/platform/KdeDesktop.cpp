/*
 * Drives Plasma's wallpaper by sending JavaScript to the shell over the session bus. The script
 * builders only produce text; evaluate() sends it and returns what the shell printed. Reading
 * keeps the JSON list of all desktops, and restoring turns that list back into a script. Applying
 * and restoring are each followed by a fresh reading, because a reply alone does not show that the
 * values were taken.
 */
#include "platform/KdeDesktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace {

const QString kDesktops = QStringLiteral("desktops");

// `text` as a JavaScript string literal.
QString scriptString(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            literal += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            literal += c;
    }
    return literal + QLatin1Char('"');
}

// A value read from Plasma as a script literal: a text as a string literal,
// a number as it is; null when it had none.
QString scriptValue(const QJsonValue& value)
{
    if (value.isString())
        return scriptString(value.toString());
    // Seventeen significant digits bring any double back exactly, and a whole number stays short:
    // 6 gives "6".
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    // The script of restoreScript() tests for this literal and then leaves the setting unwritten.
    return QStringLiteral("null");
}

// What the shell printed; nothing when it cannot be reached.
std::optional<QString> evaluate(const QString& script)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.kde.plasmashell"),
                                                          QStringLiteral("/PlasmaShell"),
                                                          QStringLiteral("org.kde.PlasmaShell"),
                                                          QStringLiteral("evaluateScript"));
    message.setArguments({script});
    // Blocks until the shell answers or the call times out. An error and a reply that is not a
    // text both count as no answer.
    const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(message);
    if (!reply.isValid())
        return std::nullopt;
    return reply.value();
}

// The desktops as read: an array of {id, plugin, image, fill}.
std::optional<QJsonArray> readDesktops()
{
    const std::optional<QString> printed = evaluate(KdeDesktop::readScript());
    if (!printed)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(printed->trimmed().toUtf8());
    // An empty list counts as a failure too, so read() can take the first desktop without
    // checking.
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    return document.array();
}

// apply() both writes this form and compares the reading with it, so the two must be encoded
// alike: a space is "%20" in both.
QString imageUri(const QString& picture)
{
    return QString::fromUtf8(QUrl::fromLocalFile(picture).toEncoded());
}

} // namespace

QString KdeDesktop::applyScript(const DesktopWallpaper& wallpaper)
{
    // Writes go to the group chosen last, so currentConfigGroup has to be set before
    // writeConfig(). Both values are passed in one arg() call, which fills the markers in a single
    // pass; with chained calls a "%2B" in the picture's URI would be taken for marker %2.
    return QStringLiteral("var all = desktops();"
                          "for (var i = 0; i < all.length; i++) {"
                          " var d = all[i]; d.wallpaperPlugin = \"org.kde.image\";"
                          " d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
                          " d.writeConfig(\"Image\", %1); d.writeConfig(\"FillMode\", %2); }")
        .arg(scriptString(imageUri(wallpaper.picture)), wallpaper.tiled ? QStringLiteral("3") : QStringLiteral("6"));
}

QString KdeDesktop::readScript()
{
    // The null passed to readConfig() makes a setting without a value arrive as JSON null,
    // distinct from an empty text. The image group is read whichever plugin a desktop uses, so
    // image and fill are kept for the others as well.
    return QStringLiteral("var all = desktops(); var out = [];"
                          "for (var i = 0; i < all.length; i++) {"
                          " var d = all[i];"
                          " d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
                          " out.push({id: d.id, plugin: d.wallpaperPlugin,"
                          " image: d.readConfig(\"Image\", null), fill: d.readConfig(\"FillMode\", null)}); }"
                          "print(JSON.stringify(out));");
}

QString KdeDesktop::restoreScript(const QByteArray& desktops)
{
    QString script;
    for (const QJsonValue entry : QJsonDocument::fromJson(desktops).array()) {
        const QJsonObject d = entry.toObject();
        // Each desktop gets a function of its own, so that `return` skips only a desktop that is
        // gone and the rest are still restored. A kept fill of 6 becomes "var fill = 6;", a
        // missing one "var fill = null;", which writes nothing.
        script += QStringLiteral("(function () { var d = desktopById(%1); if (!d) return;"
                                 " d.wallpaperPlugin = %2;"
                                 " d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];"
                                 " var image = %3; if (image !== null) d.writeConfig(\"Image\", image);"
                                 " var fill = %4; if (fill !== null) d.writeConfig(\"FillMode\", fill); })();")
                      .arg(QString::number(d.value(QStringLiteral("id")).toInteger()),
                           scriptValue(d.value(QStringLiteral("plugin"))), scriptValue(d.value(QStringLiteral("image"))),
                           scriptValue(d.value(QStringLiteral("fill"))));
    }
    return script;
}

std::optional<DesktopState> KdeDesktop::read()
{
    const std::optional<QJsonArray> desktops = readDesktops();
    if (!desktops)
        return std::nullopt;
    // The first desktop stands for all of them in the reported wallpaper; the differences between
    // desktops survive only in the stored list.
    const QJsonObject first = desktops->first().toObject();
    DesktopState state;
    const QUrl image(first.value(QStringLiteral("image")).toString());
    // QUrl does not regard a plain path without a scheme as a local file, so such a value goes
    // through toString().
    state.wallpaper.picture = image.isLocalFile() ? image.toLocalFile() : image.toString();
    // Through a variant, so that the number 3 and the text "3" both count as tiled.
    state.wallpaper.tiled = first.value(QStringLiteral("fill")).toVariant().toString() == QLatin1String("3");
    state.stored.insert(kDesktops, QJsonDocument(*desktops).toJson(QJsonDocument::Compact));
    return state;
}

bool KdeDesktop::apply(const DesktopWallpaper& wallpaper)
{
    // The script prints nothing, so success is an empty text; only a missing one means that the
    // shell was not reached.
    if (!evaluate(applyScript(wallpaper)))
        return false;
    const std::optional<QJsonArray> desktops = readDesktops();
    if (!desktops)
        return false;
    // One desktop that differs is enough to fail, since the script sets them all.
    for (const QJsonValue entry : *desktops) {
        const QJsonObject d = entry.toObject();
        if (d.value(QStringLiteral("plugin")).toString() != QLatin1String("org.kde.image")
            || d.value(QStringLiteral("image")).toString() != imageUri(wallpaper.picture)
            || d.value(QStringLiteral("fill")).toVariant().toString() != (wallpaper.tiled ? QLatin1String("3") : QLatin1String("6")))
            return false;
    }
    return true;
}

bool KdeDesktop::restore(const DesktopState& state)
{
    const QByteArray kept = state.stored.value(kDesktops).toByteArray();
    // A state without the desktops key gives empty bytes and is refused before any script is sent.
    if (kept.isEmpty() || !evaluate(restoreScript(kept)))
        return false;
    const std::optional<QJsonArray> desktops = readDesktops();
    if (!desktops)
        return false;
    // Every desktop has its plugin back, and one that shows an image has its
    // image values back.  (A value Plasma had none of cannot be removed
    // again by a script: where it shows, the undo has failed.)
    for (const QJsonValue keptEntry : QJsonDocument::fromJson(kept).array()) {
        const QJsonObject was = keptEntry.toObject();
        // Matched by id, because positions in the list shift when desktops are added or removed.
        const auto now = std::find_if(desktops->begin(), desktops->end(), [&was](const QJsonValue& entry) {
            return entry.toObject().value(QStringLiteral("id")) == was.value(QStringLiteral("id"));
        });
        if (now == desktops->end())
            continue;   // a desktop removed meanwhile
        const QJsonObject is = now->toObject();
        if (is.value(QStringLiteral("plugin")) != was.value(QStringLiteral("plugin")))
            return false;
        // These are compared as JSON values, where the number 6 and the text "6" differ;
        // scriptValue() therefore writes each back in the type it was read in.
        if (was.value(QStringLiteral("plugin")).toString() == QLatin1String("org.kde.image")
            && (is.value(QStringLiteral("image")) != was.value(QStringLiteral("image"))
                || is.value(QStringLiteral("fill")) != was.value(QStringLiteral("fill"))))
            return false;
    }
    return true;
}
