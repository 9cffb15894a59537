/*
 * Builds the small window a long run shows while it works, and turns the wish to stop into a flag
 * that belongs to the run. The constructor clears the flag; the button, Esc and closing the window
 * each set it. Nothing here ends the run: the caller has to look at the flag and let events be
 * handled, or the clicks never arrive.
 */
#include "controls/TBreakDlg.h"

#include "controls/DialogParts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TBreakDlg::TBreakDlg(bool& breakRequested, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , breakRequested_(breakRequested)
{
    breakRequested_ = false;
    setObjectName(QStringLiteral("BreakDlg"));
    setWindowTitle(QStringLiteral("開いています..."));
    setModal(false);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(211, 100);

    QFont gothic(QStringLiteral("ＭＳ ゴシック"));
    gothic.setPixelSize(12);

    DirNm = new QLabel(this);
    DirNm->setObjectName(QStringLiteral("DirNm"));
    DirNm->setFont(gothic);
    DirNm->setWordWrap(true);
    DirNm->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    DirNm->setGeometry(0, 0, 211, 34);

    FileNm = new QLabel(this);
    FileNm->setObjectName(QStringLiteral("FileNm"));
    FileNm->setFont(gothic);
    FileNm->setWordWrap(true);
    FileNm->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FileNm->setGeometry(0, 34, 211, 28);

    Button1 = new QPushButton(QStringLiteral("中断"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(65, 61, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TBreakDlg::Button1Click);

    Label1 = new QLabel(QStringLiteral("処理が終わるまでお待ちください..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    Label1->setGeometry(0, 86, 211, 14);

    centreOnScreen(*this);
}

void TBreakDlg::setFolderText(const QString& text)
{
    DirNm->setText(text);
}

void TBreakDlg::setFileText(const QString& text)
{
    FileNm->setText(text);
    // Painted at once, because a busy run may not get back to the event loop before the next file.
    FileNm->repaint();
}

void TBreakDlg::Button1Click()
{
    // Hiding does not destroy the dialog; the object stays until its owner lets it go.
    breakRequested_ = true;
    hide();
}

void TBreakDlg::keyPressEvent(QKeyEvent* event)
{
    // Esc asks for the stop but leaves the dialog up until the run notices.
    if (event->key() == Qt::Key_Escape) {
        breakRequested_ = true;
        // The base class must not see Esc: QDialog answers it with reject, which would hide the
        // window.
        event->accept();
        return;
    }
    // Other keys keep their QDialog meaning, so Enter still presses the default button.
    QDialog::keyPressEvent(event);
}

void TBreakDlg::closeEvent(QCloseEvent* event)
{
    // The dialog has no close button; closing it any other way is a stop too.
    breakRequested_ = true;
    event->accept();
}
