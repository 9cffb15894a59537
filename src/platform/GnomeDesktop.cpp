// GIO first: its headers use names that Qt's would otherwise take.  The
// backend's header tells which store GIO keeps settings in.
#include <gio/gio.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include "platform/GnomeDesktop.h"

#include <QByteArray>
#include <QFile>

#include <memory>
#include <vector>

namespace {

const char kSchema[] = "org.gnome.desktop.background";
// openBackground() picks from these the keys the installed schema has; asking GIO for a key that
// is not in the schema would abort the program.
const char* const kKeys[] = {"picture-uri", "picture-uri-dark", "picture-options"};

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using Settings = std::unique_ptr<GSettings, Unref>;
using Variant = std::unique_ptr<GVariant, VariantUnref>;
using Schema = std::unique_ptr<GSettingsSchema, SchemaUnref>;

// Where GIO keeps settings when it has no real store: changes there reach
// no desktop.
bool settingsAreKept()
{
    // The backend comes with a reference that must be given back. Its type name is copied into the
    // QByteArray before that.
    GSettingsBackend* backend = g_settings_backend_get_default();
    const QByteArray kind = G_OBJECT_TYPE_NAME(backend);
    g_object_unref(backend);
    return kind != "GMemorySettingsBackend" && kind != "GNullSettingsBackend";
}

// The desktop's background settings and the keys of them the program
// changes; nothing when the schema is not installed or no store keeps
// settings.
struct Background {
    Settings settings;
    // The pointers refer to the literals in kKeys, so they need no owner and stay valid when the
    // structure is moved.
    std::vector<const char*> keys;
};

std::optional<Background> openBackground()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source || !settingsAreKept())
        return std::nullopt;
    // The lookup returns null for a schema that is not installed, whereas g_settings_new() would
    // abort the program. That is why apply() and restore() may use g_settings_new() once this
    // function has succeeded.
    const Schema schema(g_settings_schema_source_lookup(source, kSchema, TRUE));
    if (!schema)
        return std::nullopt;
    Background background{Settings(g_settings_new_full(schema.get(), nullptr, nullptr)), {}};
    for (const char* key : kKeys)
        if (g_settings_schema_has_key(schema.get(), key))
            background.keys.push_back(key);
    if (background.keys.size() < 2)   // picture-uri and picture-options at least
        return std::nullopt;
    return background;
}

QString stringOf(GSettings* settings, const char* key)
{
    const std::unique_ptr<gchar, Free> text(g_settings_get_string(settings, key));
    return QString::fromUtf8(text.get());
}

QString uriOf(const QString& picture)
{
    // GLib wants the path in the file system's encoding and returns null for one that is not
    // absolute. That null becomes an empty text, on which apply() gives up before changing
    // anything.
    const std::unique_ptr<gchar, Free> uri(g_filename_to_uri(QFile::encodeName(picture).constData(), nullptr, nullptr));
    return uri ? QString::fromUtf8(uri.get()) : QString();
}

QString pictureOf(const QString& uri)
{
    const std::unique_ptr<gchar, Free> file(g_filename_from_uri(uri.toUtf8().constData(), nullptr, nullptr));
    // A value that is no local file URI is passed on as it is stored.
    return file ? QFile::decodeName(file.get()) : uri;
}

// A key's own value kept as its serialised bytes; invalid when it has none.
QVariant keptValue(GSettings* settings, const char* key)
{
    // Unlike g_settings_get_value(), this does not fall back to the schema's default, so null
    // means the user has set nothing.
    const Variant value(g_settings_get_user_value(settings, key));
    if (!value)
        return {};
    // Equal values have the same bytes in normal form, which lets restore() compare kept bytes
    // with fresh ones. The bytes belong to the variant, so the QByteArray takes a copy.
    const Variant normal(g_variant_get_normal_form(value.get()));
    return QByteArray(static_cast<const char*>(g_variant_get_data(normal.get())), qsizetype(g_variant_get_size(normal.get())));
}

// The key's value back from its kept bytes.
Variant valueFromKept(GSettings* settings, const char* key, const QByteArray& bytes)
{
    // The kept bytes do not say what type they are, so the type comes from the key's current
    // value.
    Variant current(g_settings_get_value(settings, key));
    GBytes* data = g_bytes_new(bytes.constData(), gsize(bytes.size()));
    // A new variant has a floating reference, which g_settings_set_value() would consume. Sinking
    // it first makes the smart pointer its owner, so it is released exactly once.
    Variant value(g_variant_ref_sink(g_variant_new_from_bytes(g_variant_get_type(current.get()), data, FALSE)));
    g_bytes_unref(data);
    return value;
}

// Writes every change made since g_settings_delay() at once and waits until
// the store has it (or refused it).
void applyAndWait(GSettings* settings)
{
    g_settings_apply(settings);
    g_settings_sync();
}

} // namespace

std::optional<DesktopState> GnomeDesktop::read()
{
    const std::optional<Background> background = openBackground();
    if (!background)
        return std::nullopt;
    GSettings* settings = background->settings.get();
    DesktopState state;
    state.wallpaper.picture = pictureOf(stringOf(settings, "picture-uri"));
    state.wallpaper.tiled = stringOf(settings, "picture-options") == QLatin1String("wallpaper");
    // A key the user never set goes in as well, with an invalid value: restore() resets such a key
    // but leaves one that is absent from the map alone.
    for (const char* key : background->keys)
        state.stored.insert(QString::fromLatin1(key), keptValue(settings, key));
    return state;
}

bool GnomeDesktop::apply(const DesktopWallpaper& wallpaper)
{
    const std::optional<Background> background = openBackground();
    const QString uri = uriOf(wallpaper.picture);
    if (!background || uri.isEmpty())
        return false;
    GSettings* settings = background->settings.get();
    const QByteArray uriText = uri.toUtf8();
    const char* options = wallpaper.tiled ? "wallpaper" : "centered";
    // From here on changes are held back until applyAndWait(), so the desktop does not show the
    // new picture with the old placement in between.
    g_settings_delay(settings);
    bool accepted = true;
    for (const char* key : background->keys) {
        const bool isUri = qstrcmp(key, "picture-options") != 0;
        // The call stands left of && so that each key is still written after another was refused.
        accepted = g_settings_set_string(settings, key, isUri ? uriText.constData() : options) && accepted;
    }
    applyAndWait(settings);
    if (!accepted)
        return false;
    // The store may have refused or never been reached: what it holds now
    // tells.
    const Settings fresh(g_settings_new(kSchema));
    // Compared through the new settings object, key by key: for a tiled picture the URI keys must
    // read back as the URI and picture-options as "wallpaper".
    for (const char* key : background->keys) {
        const bool isUri = qstrcmp(key, "picture-options") != 0;
        if (stringOf(fresh.get(), key) != (isUri ? uri : QString::fromLatin1(options)))
            return false;
    }
    return true;
}

// Follows the steps of apply(): delayed changes, one write, then a check through a new settings
// object. Keys that the state does not hold are skipped both times.
bool GnomeDesktop::restore(const DesktopState& state)
{
    const std::optional<Background> background = openBackground();
    if (!background)
        return false;
    GSettings* settings = background->settings.get();
    g_settings_delay(settings);
    bool accepted = true;
    for (const char* key : background->keys) {
        const QVariant kept = state.stored.value(QString::fromLatin1(key));
        // value() is invalid both for an absent key and for one kept as unset. Only contains()
        // tells them apart; without it a key that was never read would be reset.
        if (!state.stored.contains(QString::fromLatin1(key)))
            continue;
        if (!kept.isValid()) {
            // Writing the default's text instead would leave a value of the user's own, and the
            // check below would fail.
            g_settings_reset(settings, key);
            continue;
        }
        const Variant value = valueFromKept(settings, key, kept.toByteArray());
        accepted = g_settings_set_value(settings, key, value.get()) && accepted;
    }
    applyAndWait(settings);
    if (!accepted)
        return false;
    const Settings fresh(g_settings_new(kSchema));
    // Compares the user's own values, so a key that was reset must read as invalid again, just as
    // it was kept.
    for (const char* key : background->keys)
        if (state.stored.contains(QString::fromLatin1(key))
            && keptValue(fresh.get(), key) != state.stored.value(QString::fromLatin1(key)))
            return false;
    return true;
}
