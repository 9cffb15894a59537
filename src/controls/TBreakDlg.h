#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The small progress dialog of long runs (opening a folder, copying): it
// names the folder and the file being worked on, and its "中断" button or the
// Esc key asks the run to stop by setting the flag it was given.  It is shown
// without blocking and stays on top.
class TBreakDlg : public QDialog {
    Q_OBJECT
public:
    // Creating the dialog clears `breakRequested`.
    TBreakDlg(bool& breakRequested, QWidget* parent = nullptr);

    QLabel* DirNm = nullptr;
    QLabel* FileNm = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;

    void setFolderText(const QString& text);
    // Shows the file being worked on at once.
    void setFileText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Button1Click();

    bool& breakRequested_;
};
