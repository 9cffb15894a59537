/*
 * Builds the whole box in the constructor from fixed pixel rectangles, without layouts; after that
 * a repeating timer flips Face1 and the key handler filters Esc. Widgets inside Panel1 are placed
 * relative to the panel, the others relative to the box itself. Labels that overlap are stacked in
 * the order they are created, so moving those lines changes what is seen.
 */
#include "about/AboutBox.h"

#include "about/AboutPictures.h"
#include "controls/DialogBevel.h"
#include "controls/DialogParts.h"
#include "platform/ProductInfo.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The label belongs to `parent`, which deletes it, and `geometry` is in that parent's coordinates.
QLabel* placedLabel(const char* name, const QString& text, const QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setFixedSize(276, 239);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setMidLineWidth(3);
    Panel1->setGeometry(1, 1, 274, 169);

    ProgramIcon = placedLabel("ProgramIcon", QString(), QRect(11, 10, 147, 149), Panel1);
    ProgramIcon->setPixmap(programPicture(QSize(147, 149)));
    ProgramIcon->setScaledContents(true);

    ProductName = placedLabel("ProductName", QStringLiteral("Zelvora"), QRect(172, 20, 96, 18), Panel1);
    QFont bold = ProductName->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    ProductName->setFont(bold);
    Label1 = placedLabel("Label1", QStringLiteral("Zelvora Picture Browser"), QRect(174, 39, 96, 30), Panel1);
    Label1->setWordWrap(true);
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);
    Version = placedLabel("Version", QStringLiteral("Version 1.03"), QRect(176, 72, 92, 16), Panel1);

    // Lies inside ProgramIcon's rectangle (x 88 to 131 within 11 to 158, y 53 to 109 within 10 to
    // 159) and must be created after it to show on top.
    Face1 = placedLabel("Face1", QString(), QRect(88, 53, 43, 56), Panel1);
    Face1->setPixmap(facePicture(QSize(43, 56)));
    // Hidden explicitly, since showing the box would otherwise show it too; the first timeout then
    // makes it appear.
    Face1->hide();

    Copyright = placedLabel("Copyright", QStringLiteral("Copyright (C) 2026 The Zelvora developers"),
                            QRect(12, 144, 254, 13), Panel1);
    // A copy of the label's font, used again for Comments and Label2 below.
    QFont small = Copyright->font();
    small.setPixelSize(10);
    Copyright->setFont(small);

    OKButton = dialogButton("OKButton", QStringLiteral("OK"), QRect(174, 118, 75, 25), 0, Panel1);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    Comments = placedLabel("Comments", QStringLiteral("公開ページ"), QRect(3, 176, 66, 12), this);
    Comments->setFont(small);
    Edit1 = new QLineEdit(QString::fromLatin1(kPublishedAt), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(63, 176, 211, 17);
    Edit1->setReadOnly(true);
    Edit1->setFrame(false);
    // Base takes the button colour, so the field blends in like a label while its text can still
    // be selected and copied.
    QPalette face = Edit1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Edit1->setPalette(face);

    Bevel1 = new DialogBevel(DialogBevel::Shape::BottomLine, false, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(5, 196, 267, 13);

    Label2 = placedLabel("Label2",
                         QStringLiteral("This software is based in part on the work of the Independent JPEG Group"),
                         QRect(7, 211, 262, 27), this);
    Label2->setWordWrap(true);
    Label2->setFont(small);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &TAboutBox::Timer1Timer);
    Timer1->start();

    OKButton->setFocus();
    centreOnScreen(*this);
}

// isHidden() is the label's own flag, whereas isVisible() is also false while the box is not on
// screen, so the flip does not depend on the box's state.
void TAboutBox::Timer1Timer()
{
    Face1->setVisible(Face1->isHidden());
}

void TAboutBox::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        // Returning here keeps Esc from QDialog, whose handler would reject the box.
        event->accept();
        return;
    }
    // Enter is handled in here: QDialog clicks the default button.
    QDialog::keyPressEvent(event);
}
