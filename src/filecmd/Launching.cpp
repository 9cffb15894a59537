/*
 * Carries out the main window's commands on the selected picture and its folder: starting it,
 * opening the folder, copying to the clipboard and showing its information. Each command reads the
 * selection when it is triggered and does nothing when there is none, except that opening the
 * folder needs no selection. connectFileCommands ties the menu items and the file list's signals
 * to these handlers, so it has to run before they have an effect.
 */
#include "app/TMain.h"
#include "grid/PictureFileChoice.h"
#include "browser/TFileListWin.h"
#include "filecmd/FileInfo.h"
#include "imaging/Picture.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

bool TMain::ExecuteFile(const QString& Path, const QStringList& Parameters, const QString& WorkDir)
{
    return launch(Path, Parameters, WorkDir);
}

void TMain::ExecLinkClick()
{
    const QString name = selectedName();
    if (!name.isEmpty())
        ExecuteFile(name, {name}, folder.CurrentDir);
}

void TMain::Explore1Click()
{
    ExecuteFile(folder.CurrentDir, {}, folder.CurrentDir);
}

void TMain::OriginalToClipClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    Picture picture;
    try {
        // The folder and the name are joined without a separator, so CurrentDir has to end with
        // one. A file that cannot be decoded comes back as a status, other failures as exceptions;
        // both leave the clipboard as it was.
        if (picture.load(folder.CurrentDir + name) == LoadStatus::NotDecodable) {
            reportNotDecodable(this, name);
            return;
        }
    } catch (const std::exception& error) {
        dialogs().errorBox(this, error);
        return;
    }
    QGuiApplication::clipboard()->setImage(picture.image());
}

void TMain::ImageToClipClick()
{
    // An index below 1 means that no cell is selected. This copies the cell's own bitmap and does
    // not read the file again, unlike OriginalToClipClick.
    if (shown.SelectedThumb() >= 1)
        QGuiApplication::clipboard()->setImage(shown.cell(shown.SelectedThumb()).bitmap);
}

void TMain::NameToClipClick()
{
    const QString name = selectedName();
    if (!name.isEmpty())
        QGuiApplication::clipboard()->setText(folder.CurrentDir + name);
}

void TMain::PopParentClick()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    const ThumbCell& cell = shown.cell(shown.SelectedThumb());
    TInfoForm form(fileInfoText(name, cell.Labeldpi, cell.LabelSize, cell.LabelTime), this);
    dialogs().exec(form);
}

void TMain::connectFileCommands()
{
    const std::pair<const char*, void (TMain::*)()> commands[] = {
        {"Rename1", &TMain::Rename1Click},
        {"Delete1", &TMain::Delete1Click},
        {"SendToFolder", &TMain::SendToFolderClick},
        {"SendToExe", &TMain::SendToExeClick},
        {"ExecLink", &TMain::ExecLinkClick},
        {"Explore1", &TMain::Explore1Click},
        {"OriginalToClip", &TMain::OriginalToClipClick},
        {"ImageToClip", &TMain::ImageToClipClick},
        {"NameToClip", &TMain::NameToClipClick},
        {"PopParent", &TMain::PopParentClick},
    };
    // Each name is looked up in the menus, so the strings in the table must match the names the
    // menu items are registered under.
    for (const auto& [item, handler] : commands)
        connect(menus.item(QString::fromLatin1(item)), &QAction::triggered, this, handler);

    // The list passes the name itself, so the file started need not be the selected one. With this
    // window as context, the connection ends when the window is destroyed.
    connect(&FileListWin, &TFileListWin::otherFileOpened, this,
            [this](const QString& name) { ExecuteFile(name, {name}, folder.CurrentDir); });
    connect(&FileListWin, &TFileListWin::shownFileDeleteRequested, this, &TMain::Delete1Click);
    connect(&FileListWin, &TFileListWin::otherFileDeleteRequested, this,
            [this](const QString& name) { FileOperation(folder.CurrentDir + name, QString(), 3); });
}
