#pragma once

#include "platform/Profile.h"

#include <QDialog>

class DialogBevel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RadioGroup;
class SpinEdit;
struct BuildControl;
struct FolderSource;

// The batch copy dialog: a destination folder (typed or picked, with the free
// space of its volume), whether the pictures are copied unchanged (and with
// them the other files, if asked) or converted to JPEG or BMP (at their own
// size or fitted into a number of pixels), and a prefix for the new names.
// OK checks the folder, keeps it as the last destination, runs the copy and
// writes the dialog's choices into [BatchCopy]; Cancel writes nothing.
class TAllSaveDlg : public QDialog {
    Q_OBJECT
public:
    // Copies from folder.CurrentDir and sets folder.LastTargetDir; `build`
    // carries the interrupt of the run's progress dialog.
    TAllSaveDlg(FolderSource& folder, BuildControl& build, Profile settings, QWidget* parent = nullptr);

    DialogBevel* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* DirTo = nullptr;
    QPushButton* BrouseBtn = nullptr;
    QLabel* FreeSpace = nullptr;
    QRadioButton* RadioCopy = nullptr;
    QCheckBox* CheckElse = nullptr;
    DialogBevel* Bevel2 = nullptr;
    QRadioButton* RadioJPEG = nullptr;
    QRadioButton* RadioBitmap = nullptr;
    RadioGroup* RadioSize = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* PreFix = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormCreate();
    void DirToChange();
    void SpinEdit1Change();
    void BrouseBtnClick();
    void OKBtnClick();

    // Enables or disables every control of the dialog.  The window itself
    // stays enabled, so the run's progress dialog (a window of its own
    // owned by this one) stays usable; while disabled the dialog cannot be
    // closed.
    void FormEnabled(bool enabled);

    // Cancel, Esc and the close button pass here; refused during a run.
    void reject() override;

private:
    void createControls();
    int chosenMode() const;
    void writeSettings();

    FolderSource& folder_;
    BuildControl& build_;
    Profile settings_;
    bool formEnabled_ = true;
};
