#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class DialogBevel;

// The About box: the program's picture, name and version, its rights
// notice and where it is published, and the credit to the Independent JPEG
// Group.  Every 10 seconds the small picture Face1 appears over the big one
// or goes again.  OK (or Enter) and the close button close the box; Esc
// does nothing.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Face1 = nullptr;
    QLabel* Copyright = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* Comments = nullptr;
    QLineEdit* Edit1 = nullptr;
    DialogBevel* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
