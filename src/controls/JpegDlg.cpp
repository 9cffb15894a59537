/*
 * Asks for the JPEG quality and the progressive choice and keeps both in the settings. The
 * constructor builds the controls with default values, then FormCreate replaces these with the
 * stored ones. OK writes the values back before closing the dialog, while Cancel goes straight to
 * reject, so the caller learns from the dialog's result whether to go on.
 */
#include "controls/JpegDlg.h"

#include "controls/DialogBevel.h"
#include "controls/DialogParts.h"
#include "controls/SpinEdit.h"
#include "platform/SettingsTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

TJpegSaveDlg::TJpegSaveDlg(Profile settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , settings_(std::move(settings))
{
    // The controls must exist before FormCreate, which fills them through their pointers.
    createControls();
    FormCreate();
}

void TJpegSaveDlg::createControls()
{
    setObjectName(QStringLiteral("JpegSaveDlg"));
    setWindowTitle(QStringLiteral("JPEG変換"));
    setProperty("helpContext", 800);
    setFixedSize(330, 190);

    Bevel1 = new DialogBevel(DialogBevel::Shape::Frame, false, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 8, 314, 140);

    Label1 = autoSizedLabel("Label1", QStringLiteral("画像をJPEGｲﾒｰｼﾞに変換します。"), QPoint(20, 18), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // The label was sized for the normal font; bold text is wider and would be cut off without a
    // second sizing.
    Label1->adjustSize();
    Label2 = autoSizedLabel("Label2", QStringLiteral("圧縮画質を指定してください。(1～100%)"), QPoint(20, 42), this);

    SpinEdit1 = new SpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range comes before the value, because a spin box forces a new value into the range it
    // has at that moment.
    SpinEdit1->setRange(setting::CompressionQuality.minimum, setting::CompressionQuality.maximum);
    SpinEdit1->setValue(setting::CompressionQuality.defaultValue);
    // Three characters are enough for 100, the largest quality.
    SpinEdit1->setMaxLength(3);
    QFont larger = SpinEdit1->font();
    // Scaled from the font in use, so a 10 point font becomes 13 point.
    larger.setPointSizeF(larger.pointSizeF() * 1.3);
    SpinEdit1->setFont(larger);
    SpinEdit1->setGeometry(20, 64, 70, 28);
    SpinEdit1->setProperty("helpContext", 801);

    Label3 = autoSizedLabel("Label3", QStringLiteral("値が大きければ画質の劣化はより少なく、"), QPoint(20, 102), this);
    Label4 = autoSizedLabel("Label4", QStringLiteral("値が小さければﾌｧｲﾙｻｲｽﾞは小さくなります。"), QPoint(20, 122), this);

    ProgressiveChk = new QCheckBox(QStringLiteral("プログレッシブJPEG"), this);
    ProgressiveChk->setObjectName(QStringLiteral("ProgressiveChk"));
    ProgressiveChk->move(12, 158);
    ProgressiveChk->adjustSize();
    ProgressiveChk->setProperty("helpContext", 802);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(166, 156, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setProperty("helpContext", 20);
    connect(OKBtn, &QPushButton::clicked, this, &TJpegSaveDlg::OKBtnClick);

    CancelBtn = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(247, 156, 75, 25);
    CancelBtn->setProperty("helpContext", 21);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Centring uses the window's size, fixed at 330 by 190 above.
    centreOnScreen(*this);
}

void TJpegSaveDlg::FormCreate()
{
    SpinEdit1->setValue(setting::CompressionQuality.read(settings_));
    // Only a stored 1 ticks the box; any other number leaves it clear.
    ProgressiveChk->setChecked(setting::Progressive.read(settings_) == 1);
}

void TJpegSaveDlg::OKBtnClick()
{
    // A value typed outside 1-100 counts as the nearest bound.
    const int quality = SpinEdit1->currentValue();
    // Puts the number being saved into the box: a typed 150 turns into 100, and an empty text into
    // the minimum.
    SpinEdit1->setValue(quality);
    setting::CompressionQuality.write(settings_, quality);
    setting::Progressive.write(settings_, ProgressiveChk->isChecked() ? 1 : 0);
    accept();
}
