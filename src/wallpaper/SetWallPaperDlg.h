#pragma once

#include "platform/Desktop.h"
#include "platform/Profile.h"
#include "wallpaper/WallpaperFiles.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class RadioGroup;
class SpinEdit;

// The wallpaper dialog: the selected picture made the desktop's wallpaper
// at its own size, fitted to the screen or scaled to a number of pixels,
// tiled or centred.  "設定" applies it (as often as wanted), "戻す" puts
// back every value the desktop had when the dialog opened, exactly, and
// "終了(&X)" closes the dialog.  When the desktop showed the program's
// wallpaper bitmap already, a backup of it lets "戻す" restore it too.
class TSetWallPaperDlg : public QDialog {
    Q_OBJECT
public:
    // The picture `folder` + `fileName`, made the bitmap of `files`.
    TSetWallPaperDlg(const QString& folder, const QString& fileName, Profile settings, WallpaperFiles files,
                     QWidget* parent = nullptr);

    QLabel* FileNM = nullptr;
    QRadioButton* RadioOriginal = nullptr;
    QRadioButton* RadioFit = nullptr;
    QRadioButton* RadioStretch = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    QLabel* Label1 = nullptr;
    RadioGroup* RadioTile = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Image1 = nullptr;

    void FormCreate();
    void SpinEdit1Change();
    void OKBtnClick();
    void CancelBtnClick();
    void Button1Click();

    bool Applied = false;
    std::optional<DesktopState> Prev;   // the desktop when the dialog opened
    const QString& wallpaperFile() const { return files_.bitmap; }
    const QString& backupFile() const { return files_.backup; }

protected:
    // Esc presses 終了(&X); the close button closes without it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void tell(const QString& text);

    QString picturePath_;
    Profile settings_;
    WallpaperFiles files_;
};
