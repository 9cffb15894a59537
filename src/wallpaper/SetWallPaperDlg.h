#pragma once

#include "platform/Desktop.h"
#include "platform/Profile.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class RadioGroup;
class SpinEdit;

// The wallpaper dialog: the selected picture made the desktop's wallpaper
// at its own size, fitted to the screen or scaled to a number of pixels,
// tiled or centred.  "設定" applies it (as often as wanted), "戻す" brings
// back the wallpaper the desktop had when the dialog opened, "終了(&X)"
// closes the dialog.  The wallpaper bitmap is Pixvoran.bmp in the program's
// data folder; when the desktop showed that bitmap already, a backup of it
// in the temporary folder lets "戻す" restore it.
class TSetWallPaperDlg : public QDialog {
    Q_OBJECT
public:
    // The picture `folder` + `fileName`; the bitmap and its backup go into
    // `dataFolder` and `tempFolder` (both ending in "/").
    TSetWallPaperDlg(const QString& folder, const QString& fileName, Profile settings, QString dataFolder,
                     QString tempFolder, QWidget* parent = nullptr);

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
    std::optional<DesktopWallpaper> Prev;   // the wallpaper when the dialog opened
    QString wallpaperFile() const { return dataFolder_ + QStringLiteral("Pixvoran.bmp"); }
    QString backupFile() const { return tempFolder_ + QStringLiteral("Pixvoran.bmp"); }

protected:
    // Esc presses 終了(&X); the close button closes without it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void tell(const QString& text);

    QString picturePath_;
    Profile settings_;
    QString dataFolder_;
    QString tempFolder_;
};
