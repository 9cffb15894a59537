#pragma once

#include "platform/Profile.h"

#include <QDialog>

class DialogBevel;
class QCheckBox;
class QLabel;
class QPushButton;
class SpinEdit;

// The JPEG quality dialog shown before every run that writes JPEG files:
// the quality (1-100) and whether the files are progressive.  It starts from
// [JPEG] of the settings and writes both values there on OK; Cancel writes
// nothing.
class TJpegSaveDlg : public QDialog {
    Q_OBJECT
public:
    explicit TJpegSaveDlg(Profile settings, QWidget* parent = nullptr);

    DialogBevel* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QCheckBox* ProgressiveChk = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    void FormCreate();
    void OKBtnClick();

private:
    void createControls();

    Profile settings_;
};
