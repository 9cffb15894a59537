/*
 * Runs the two dialogs on the folder, look and settings it was given, then has the window rebuild
 * on OK or re-arrange on No, provided pictures are shown.
 */
#include "browser/OpenAndCustomizeCommands.h"

#include "browser/Costom.h"
#include "browser/OpenDlg.h"
#include "grid/PictureWindow.h"
#include "grid/ThumbnailLook.h"
#include "platform/Dialogs.h"

#include <QWidget>

// Everything but the settings is held by reference and must outlive this object, which is a child
// of owner and deleted with it.
OpenAndCustomizeCommands::OpenAndCustomizeCommands(QWidget& owner, FolderSource& folder, ThumbnailLook& look,
                                                   Profile settings, PictureWindow& window)
    : QObject(&owner), owner_(owner), folder_(folder), look_(look), settings_(std::move(settings)), window_(window)
{
}

void OpenAndCustomizeCommands::Open1Click()
{
    TOpnDlg dialog(folder_, look_, settings_, &owner_);
    if (dialogs().exec(dialog) == QDialog::Accepted)
        window_.DisplayImage(1);
}

void OpenAndCustomizeCommands::CustomizeClick()
{
    TCustomize dialog(look_, settings_, &owner_);
    const int result = dialogs().exec(dialog);
    if (result == kCustomizeCancel)
        return;
    // Written even when no pictures are shown, so the choice is kept.
    CustomizeSet();
    const bool shown = window_.picturesShown();
    if (result == kCustomizeOk && shown)
        window_.DisplayImage(1);
    else if (result == kCustomizeNo && shown)
        window_.RePlaceClick();
}

void OpenAndCustomizeCommands::CustomizeSet()
{
    look_.write(settings_);
}
