#pragma once

#include "platform/Profile.h"

#include <QDialog>

class DialogBevel;
class QLabel;
class QLineEdit;
class QPushButton;
struct FolderSource;
struct ThumbnailLook;

// The open-folder dialog: the folder to show and, optionally, a folder of
// prepared thumbnails with their file-name prefix.  Its customise button
// changes the thumbnail look in the main window at once; that change is
// undone unless the dialog ends with OK, and written into the settings file
// when it does.
class TOpnDlg : public QDialog {
    Q_OBJECT
public:
    // Shows and changes `folder`; its customise button changes `look`, and
    // OK writes a customised look into `settings`.
    TOpnDlg(FolderSource& folder, ThumbnailLook& look, Profile settings, QWidget* parent = nullptr);

    DialogBevel* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* DirTo = nullptr;
    QPushButton* BrouseBtn = nullptr;
    QPushButton* ClearButton = nullptr;
    QLabel* Label3 = nullptr;
    DialogBevel* Bevel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* SubDir = nullptr;
    QPushButton* BrouseBtn2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* PreFix = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* BtnCustom = nullptr;

    void FormCreate();
    void BrouseBtnClick();
    void BrouseBtn2Click();
    void ClearButtonClick();
    void BtnCustomClick();
    void OKBtnClick();

    // Every way the dialog ends (OK, Cancel, Esc, the close button) passes
    // here; anything but OK gives the main window back its thumbnail look.
    void done(int result) override;

private:
    void createControls();
    void chooseFolderInto(QLineEdit* edit, const QString& caption);

    FolderSource& folder_;
    ThumbnailLook& look_;
    Profile settings_;
    bool Customized = false;
    int SavedImageSize = 0;
    int SavedFrameMargin = 0;
    quint16 SavedPlateHidden = 0;
};
