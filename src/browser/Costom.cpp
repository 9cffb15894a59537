/*
 * Lets the user choose picture size, frame size and plate visibility while one mock cell follows
 * each edit. Construction builds the controls at fixed pixel positions and then loads the stored
 * settings into them. An edit flows one way: the bevel width if the frame size changed, then the
 * frame's geometry, then the plate, which is placed from that geometry. The shared ThumbnailLook
 * is written only on OK, and the dialog's result tells the caller how much of the grid to redo.
 */
#include "browser/Costom.h"

#include "controls/Bevel.h"
#include "controls/FramedPicture.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "grid/CustomizePreview.h"
#include "grid/ThumbnailLook.h"
#include "platform/Profile.h"
#include "platform/SettingsTable.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

// --- PreviewFrame and PreviewPlate ---

PreviewFrame::PreviewFrame(QWidget* parent)
    : QWidget(parent)
{
    // Qt skips erasing the background for such a widget, so paintEvent has to cover the whole rect
    // or old pixels stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewFrame::setBevelWidth(int width)
{
    if (width == bevelWidth_)
        return;
    bevelWidth_ = width;
    update();
}

void PreviewFrame::paintEvent(QPaintEvent*)
{
    // A thumbnail's frame before its picture is in.
    QPainter painter(this);
    FramedPicturePainter().paint(painter, rect(), bevelWidth_, FramedPicturePainter::Look::Normal, palette());
}

PreviewPlate::PreviewPlate(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPlate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    // The fill covers the full rect, as the opaque attribute requires, and the bevel then goes
    // over its edge.
    painter.fillRect(rect(), colours.color(QPalette::Light));
    drawBevel(painter, rect(), false, kBevelWidth, colours);
}

// --- TCustomize ---

namespace {

// Sizes are in pixels rather than points, so the text keeps its proportion to the dialog's pixel
// geometry.
QFont gothic(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The plate owns the label, so the label moves and hides with it; `position` is relative to the
// plate's corner.
QLabel* plateLabel(const char* name, const QString& text, QPoint position, QWidget* plate)
{
    auto* label = new QLabel(text, plate);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(text);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->move(position);
    label->adjustSize();
    return label;
}

} // namespace

TCustomize::TCustomize(ThumbnailLook& look, Profile settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , look_(look)
    , settings_(std::move(settings))
{
    // FormCreate dereferences the spin boxes and the radio group, so the controls must exist
    // first. `look` is kept by reference and must outlive the dialog.
    createControls();
    FormCreate();
}

void TCustomize::createControls()
{
    setObjectName(QStringLiteral("Customize"));
    setWindowTitle(QStringLiteral("カスタマイズ"));
    setProperty("helpContext", 150);
    setFont(gothic(13));
    setFixedSize(492, 334);
    move(316, 138);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(391, 14, 75, 25);
    OKButton->setDefault(true);
    OKButton->setProperty("helpContext", 20);

    CancelButton = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(392, 45, 75, 25);
    CancelButton->setProperty("helpContext", 21);

    Label1 = new QLabel(QStringLiteral("額サイズ"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(gothic(12, true));
    Label1->move(394, 85);
    Label1->adjustSize();

    SpinFrame = new SpinEdit(this);
    SpinFrame->setObjectName(QStringLiteral("SpinFrame"));
    SpinFrame->setGeometry(397, 102, 41, 22);
    SpinFrame->setRange(kFrameSizeMin, kFrameSizeMax);
    SpinFrame->setValue(5);
    SpinFrame->setMaxLength(2);
    SpinFrame->setProperty("helpContext", 151);

    Label2 = new QLabel(QStringLiteral("画サイズ"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(gothic(12, true));
    Label2->move(397, 142);
    Label2->adjustSize();

    SpinPic = new SpinEdit(this);
    SpinPic->setObjectName(QStringLiteral("SpinPic"));
    SpinPic->setGeometry(399, 159, 48, 22);
    SpinPic->setRange(kPictureSizeMin, kPictureSizeMax);
    SpinPic->setValue(132);
    SpinPic->setMaxLength(3);
    SpinPic->setProperty("helpContext", 152);

    RadioPlate = new RadioGroup(QStringLiteral("プレート"), {QStringLiteral("表示"), QStringLiteral("非表示")}, this);
    RadioPlate->setObjectName(QStringLiteral("RadioPlate"));
    RadioPlate->setFont(gothic(13, true));
    RadioPlate->setGeometry(392, 193, 92, 67);
    RadioPlate->setItemIndex(0);
    RadioPlate->setProperty("helpContext", 153);

    // The preview as the dialog first shows it; the values read at opening
    // move it only where they differ from these.
    PanelDoc = new PreviewFrame(this);
    PanelDoc->setObjectName(QStringLiteral("PanelDoc"));
    // This matches the starting values: picture 132 plus two bevels of 5 on each side gives 132 +
    // 4 * 5 = 152.
    PanelDoc->setGeometry(111, 50, 152, 152);
    PanelDoc->setBevelWidth(5);

    // The plate is a child of the dialog, not of PanelDoc, so moving the frame does not carry it
    // along; RadioPlateClick does that.
    PanelInfo = new PreviewPlate(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(122, 203, kPreviewPlateWidth, kPreviewPlateHeight);
    QFont mincho(QStringLiteral("ＭＳ 明朝"));
    mincho.setPixelSize(12);
    // The font is set before the labels are made, because each label inherits it and is sized
    // once, in plateLabel.
    PanelInfo->setFont(mincho);

    LabelName = plateLabel("LabelName", QStringLiteral("ﾌｧｲﾙ名"), QPoint(5, 5), PanelInfo);
    Labeldpi = plateLabel("Labeldpi", QStringLiteral("画像サイズ"), QPoint(5, 20), PanelInfo);
    LabelSize = plateLabel("LabelSize", QStringLiteral("ﾌｧｲﾙｻｲｽﾞ"), QPoint(5, 35), PanelInfo);
    LabelTime = plateLabel("LabelTime", QStringLiteral("更新日"), QPoint(70, 35), PanelInfo);

    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, SpinFrame);
    setTabOrder(SpinFrame, SpinPic);
    setTabOrder(SpinPic, RadioPlate->item(0));
    setTabOrder(RadioPlate->item(0), RadioPlate->item(1));

    // Connected last: the starting values set above can then call no handler while PanelDoc is
    // still null.
    connect(OKButton, &QPushButton::clicked, this, &TCustomize::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TCustomize::reject);
    connect(SpinFrame, &SpinEdit::textEdited, this, &TCustomize::SpinFrameChange);
    connect(SpinPic, &SpinEdit::textEdited, this, &TCustomize::SpinPicChange);
    connect(RadioPlate, &RadioGroup::itemChosen, this, &TCustomize::RadioPlateClick);
}

int TCustomize::plateItem() const
{
    return RadioPlate->itemIndex();
}

void TCustomize::FormCreate()
{
    // The values in the settings file, not the main window's: a customisation
    // undone by a cancelled open-folder dialog is not offered again.
    SpinPic->setValue(setting::ImageSize.read(settings_));
    SpinFrame->setValue(setting::FrameSize.read(settings_));
    // Any value but 0 hides the plates in the main window, so it is shown
    // as "非表示" here.
    RadioPlate->setItemIndex(setting::PlateVisible.read(settings_) == 0 ? 0 : 1);
}

void TCustomize::SpinFrameChange()
{
    // The frame size affects both the bevel's width and the frame's outer size, so both are
    // updated.
    PanelDoc->setBevelWidth(SpinFrame->currentValue());
    layOutPreviewFrame();
}

void TCustomize::SpinPicChange()
{
    layOutPreviewFrame();
}

void TCustomize::layOutPreviewFrame()
{
    // Both boxes are read each time, so either one's handler can call this.
    const PreviewGeometry geometry = customizePreview(SpinFrame->currentValue(), SpinPic->currentValue());
    PanelDoc->setGeometry(geometry.frame);
    // Must follow setGeometry, since the plate's place is worked out from the frame's new
    // geometry.
    RadioPlateClick();
}

void TCustomize::RadioPlateClick()
{
    // The plate is placed even while hidden, so it is in the right spot when shown again.
    PanelInfo->setGeometry(previewPlate(PanelDoc->geometry()));
    PanelInfo->setVisible(plateItem() == 0);
}

void TCustomize::OKButtonClick()
{
    const int frameSize = SpinFrame->currentValue();
    const int pictureSize = SpinPic->currentValue();
    // Compared before look_.ImageSize is overwritten below. The comparison is with the look in
    // use, not with the settings the dialog opened with: 132 in both gives kCustomizeNo even if
    // the frame size or the plates changed.
    const int result = pictureSize == look_.ImageSize ? kCustomizeNo : kCustomizeOk;
    // The margin counts both sides, so a frame size of 5 is stored as 10; DisplayImage halves it
    // again for the grid.
    look_.FrameMargin = 2 * frameSize;
    look_.ImageSize = pictureSize;
    look_.PlateHidden = static_cast<quint16>(plateItem() == 1 ? 1 : 0);
    done(result);
}

void TCustomize::reject()
{
    // QDialog's own reject would end with 0, which is none of the three results callers know.
    // look_ is left untouched.
    done(kCustomizeCancel);
}
