/*
 * Runs the open-folder and customise dialogs, writes the look to the settings unless customising
 * was cancelled, and then, while Show1 is visible, rebuilds the pictures on OK or only re-arranges
 * them on No.
 */
#include "app/TMain.h"
#include "browser/Costom.h"
#include "browser/OpenDlg.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"

#include <QAction>

void TMain::Open1Click()
{
    TOpnDlg dialog(*this, this);
    if (dialogs().exec(dialog) == QDialog::Accepted)
        DisplayImage(1);
}

void TMain::CustomizeClick()
{
    TCustomize dialog(*this, this);
    const int result = dialogs().exec(dialog);
    if (result == kCustomizeCancel)
        return;
    CustomizeSet();
    const bool shown = menus.item(QStringLiteral("Show1"))->isVisible();
    if (result == kCustomizeOk && shown)
        DisplayImage(1);
    else if (result == kCustomizeNo && shown)
        RePlaceClick();
}

void TMain::CustomizeSet()
{
    const Profile profile = settings();
    profile.writeInt(QStringLiteral("Thumbnail"), QStringLiteral("ImageSize"), look.ImageSize);
    // The setting holds half the margin, so a FrameMargin of 6 is stored as 3.
    profile.writeInt(QStringLiteral("Thumbnail"), QStringLiteral("FrameSize"), look.FrameMargin / 2);
    profile.writeInt(QStringLiteral("Thumbnail"), QStringLiteral("PlateVisible"), look.PlateHidden);
}
