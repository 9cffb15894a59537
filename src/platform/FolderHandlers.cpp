// GIO first: its headers use names that Qt's would otherwise take.
#include <gio/gio.h>

#include "platform/FolderHandlers.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

const char kFolderType[] = "inode/directory";

// Gives back the one reference its pointer owns.
struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, Unref>;

// Takes the applications of a list GIO hands over, in its order.
void take(GList* list, std::vector<AppInfo>& into)
{
    // Each element carries a reference that the AppInfo takes over, so afterwards only the list's
    // cells are freed, not the applications.
    for (GList* item = list; item; item = item->next)
        into.emplace_back(static_cast<GAppInfo*>(item->data));
    g_list_free(list);
}

FolderHandler describe(GAppInfo* application)
{
    FolderHandler handler;
    if (const char* id = g_app_info_get_id(application))
        handler.id = QString::fromUtf8(id);
    if (const char* executable = g_app_info_get_executable(application)) {
        handler.program = QFile::decodeName(executable);
        // A bare name such as "files" becomes a full path when PATH has it; otherwise it stays as
        // the entry gives it.
        if (gchar* found = g_find_program_in_path(executable)) {
            handler.program = QFile::decodeName(found);
            g_free(found);
        }
    }
    return handler;
}

} // namespace

bool isThisProgram(const FolderHandler& handler, const QString& ownProgram)
{
    if (handler.id.contains(QLatin1String("zelvora"), Qt::CaseInsensitive))
        return true;
    // With no program known, only the id could have told, so the entry counts as another
    // program's.
    if (handler.program.isEmpty())
        return false;
    const QFileInfo program(handler.program);
    const QFileInfo own(ownProgram);
    if (program.fileName() == own.fileName())
        return true;
    // Catches a link under another name, since both sides resolve to the same file. Without the
    // exists() test two missing files would match, as both canonical paths are empty.
    return program.exists() && program.canonicalFilePath() == own.canonicalFilePath();
}

bool openWithFolderHandler(const QString& folder, const QString& ownProgram)
{
    // The user's choice, then the others that handle folders themselves, then
    // those that handle a kind folders belong to.
    std::vector<AppInfo> candidates;
    // FALSE also admits applications that take only local paths, not URIs. An application may
    // appear again in the lists below; it is then tried again only if its first launch failed.
    if (GAppInfo* preferred = g_app_info_get_default_for_type(kFolderType, FALSE))
        candidates.emplace_back(preferred);
    take(g_app_info_get_recommended_for_type(kFolderType), candidates);
    take(g_app_info_get_fallback_for_type(kFolderType), candidates);

    const QByteArray uri = QUrl::fromLocalFile(folder).toEncoded();
    for (const AppInfo& candidate : candidates) {
        if (isThisProgram(describe(candidate.get()), ownProgram))
            continue;
        // A one-element list on the stack is enough, because the launch only reads it.
        GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
        GError* error = nullptr;
        if (g_app_info_launch_uris(candidate.get(), &uris, nullptr, &error))
            return true;
        // A failed launch is not final: its error is freed and the next candidate gets its turn.
        g_clear_error(&error);
    }
    return false;
}
