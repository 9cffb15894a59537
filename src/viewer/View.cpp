#include "viewer/View.h"

#include "grid/FolderSource.h"
#include "grid/PictureWindow.h"
#include "grid/PlateTexts.h"
#include "grid/ShownPictures.h"
#include "imaging/NearestScale.h"
#include "platform/Dialogs.h"
#include "platform/MenuTable.h"
#include "platform/OuterPlacement.h"
#include "platform/Screen.h"
#include "platform/WindowFrame.h"
#include "platform/WindowList.h"
#include "viewer/ViewerCommands.h"
#include "viewer/ViewerFit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolTip>

#include <cstring>
#include <stdexcept>
#include <vector>

using namespace viewerfit;

// --- scaling a part ---

QImage scaledPart(const QImage& source, QSize target, const QRect& part)
{
    if (source.isNull() || target.isEmpty() || part.isEmpty())
        return {};
    const QImage picture = source.depth() >= 8 && source.depth() % 8 == 0
        ? source
        : source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QImage result(part.size(), picture.format());
    if (result.isNull())
        return {};
    result.setColorTable(picture.colorTable());

    const int bytesPerPixel = picture.depth() / 8;
    const size_t rowBytes = size_t(part.width()) * size_t(bytesPerPixel);
    std::vector<size_t> columnOffsets(size_t(part.width()));
    for (int x = 0; x < part.width(); ++x)
        columnOffsets[size_t(x)] =
            size_t(nearestSourceIndex(part.left() + x, picture.width(), target.width())) * size_t(bytesPerPixel);

    int previousSourceRow = -1;
    for (int y = 0; y < part.height(); ++y) {
        const int sourceRow = nearestSourceIndex(part.top() + y, picture.height(), target.height());
        uchar* row = result.scanLine(y);
        if (sourceRow == previousSourceRow) {
            std::memcpy(row, result.constScanLine(y - 1), rowBytes);   // a repeated row
        } else {
            const uchar* from = picture.constScanLine(sourceRow);
            for (const size_t offset : columnOffsets) {
                std::memcpy(row, from + offset, size_t(bytesPerPixel));
                row += bytesPerPixel;
            }
        }
        previousSourceRow = sourceRow;
    }
    return result;
}

// --- the picture control ---

ViewerImage::ViewerImage(QWidget* parent)
    : QWidget(parent)
{
    resize(kEmptyPictureSize);
}

void ViewerImage::setPicture(const Picture& picture)
{
    picture_ = picture;
    if (autoSize_ && !picture_.isEmpty())
        resize(picture_.size());
    update();
}

void ViewerImage::setAutoSize(bool on)
{
    autoSize_ = on;
    if (autoSize_ && !picture_.isEmpty())
        resize(picture_.size());
}

void ViewerImage::setStretch(bool on)
{
    if (stretch_ != on) {
        stretch_ = on;
        update();
    }
}

void ViewerImage::setCenter(bool on)
{
    if (center_ != on) {
        center_ = on;
        update();
    }
}

void ViewerImage::setPlacedRect(std::optional<QRect> placed)
{
    placed_ = placed;
    update();
}

QRect ViewerImage::pictureRect() const
{
    if (placed_)
        return *placed_;
    if (stretch_)
        return rect();
    const QSize own = picture_.size();
    if (center_)
        return QRect(QPoint((width() - own.width()) / 2, (height() - own.height()) / 2), own);
    return QRect(QPoint(0, 0), own);
}

void ViewerImage::paintEvent(QPaintEvent* event)
{
    if (picture_.isEmpty())
        return;
    const QRect target = pictureRect();
    const QRect exposed = event->rect() & target;
    if (exposed.isEmpty())
        return;
    const QImage& image = picture_.image();
    const QRect part = exposed.translated(-target.topLeft());
    QPainter painter(this);
    if (target.size() == image.size()) {
        painter.drawImage(exposed.topLeft(), image, part);   // at its own size: straight from the picture
        return;
    }
    // Only the exposed part is made, whatever the zoom.
    const QImage piece = scaledPart(image, target.size(), part);
    if (!piece.isNull())
        painter.drawImage(exposed.topLeft(), piece);
}

void ViewerImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    const QRect area = placed_ ? *placed_ : rect();
    if (event->button() == Qt::LeftButton && area.contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ViewerImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

// --- the window ---

namespace {

const std::vector<MenuEntry> kViewerMenu = {
    {0, "File1", "ﾌｧｲﾙ(&F)", "", 0, MenuEntry::NoFlag},
    {1, "SaveAs1", "ｵﾘｼﾞﾅﾙを名前を付けて保存...", "", 401, MenuEntry::NoFlag},
    {1, "SaveAs2", "加工後ｲﾒｰｼﾞを名前を付けて保存...", "", 402, MenuEntry::NoFlag},
    {1, "N3", "-", "", 0, MenuEntry::NoFlag},
    {1, "NextImage", "次画像", "F2", 403, MenuEntry::NoFlag},
    {1, "PrevImage", "前画像", "F3", 404, MenuEntry::NoFlag},
    {1, "N9", "-", "", 0, MenuEntry::NoFlag},
    {1, "Exit1", "終了(&X)", "", 0, MenuEntry::NoFlag},
    {0, "Edit1", "編集(&E)", "", 0, MenuEntry::NoFlag},
    {1, "N1", "拡縮", "", 0, MenuEntry::NoFlag},
    {2, "ReSize", "原寸に戻す", "F10", 405, MenuEntry::DefaultItem},
    {2, "InCrement", "拡大", "Ins", 406, MenuEntry::NoFlag},
    {2, "DeCrement", "縮小", "Del", 407, MenuEntry::NoFlag},
    {1, "N5", "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ(&C)", "", 0, MenuEntry::NoFlag},
    {2, "CopyOriginal", "ｵﾘｼﾞﾅﾙｲﾒｰｼﾞをｺﾋﾟｰ", "Ctrl+C", 50, MenuEntry::NoFlag},
    {2, "CopyImage", "加工後ｲﾒｰｼﾞをｺﾋﾟｰ(&I)", "", 51, MenuEntry::NoFlag},
    {2, "CopyPath", "ﾌｧｲﾙ名(ﾌﾙﾊﾟｽ)をｺﾋﾟｰ(&P)", "", 52, MenuEntry::NoFlag},
    {0, "Window2", "ｳｨﾝﾄﾞｳ(&W)", "", 0, MenuEntry::NoFlag},
    {1, "Tile1", "横に並べて表示(&T)", "", 408, MenuEntry::NoFlag},
    {1, "Tile2", "縦に並べて表示(&R)", "", 409, MenuEntry::NoFlag},
    {1, "Cascade1", "重ねて表示(&C)", "", 410, MenuEntry::NoFlag},
    {1, "N2", "-", "", 0, MenuEntry::NoFlag},
    {1, "AllClose", "全て閉じる(&A)", "", 411, MenuEntry::NoFlag},
    {0, "SizeRT", "100%", "", TViewer::kHelpContext, MenuEntry::BarItem},
};

const QString kCannotEnlarge = QStringLiteral("これ以上は拡大できません。");
const QString kCannotReduce = QStringLiteral("これ以上は縮小できません。");

} // namespace

TViewer::TViewer(ViewerCommands* commands, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                              | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
    , commands_(commands)
{
    setObjectName(QStringLiteral("Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", kHelpContext);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The window decides the client size; the scrolling area takes any.
    ScrollBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ScrollBox->setBackgroundRole(QPalette::Button);
    ScrollBox->viewport()->setBackgroundRole(QPalette::Button);
    ScrollBox->viewport()->setAutoFillBackground(true);
    Image1 = new ViewerImage;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox->setWidget(Image1);
    Image1->setBackgroundRole(QPalette::Button);
    setCentralWidget(ScrollBox);

    createMenus();
    connect(Image1, &ViewerImage::doubleClicked, this, &TViewer::Image1DblClick);

    setOuterGeometry(kInitialOuterGeometry);
    windowList().created(this);
}

TViewer::~TViewer() = default;

void TViewer::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->installEventFilter(this);

    items = buildMenuBar(bar, kViewerMenu);

    SaveAs1 = items.value(QStringLiteral("SaveAs1"));
    SaveAs2 = items.value(QStringLiteral("SaveAs2"));
    NextImage = items.value(QStringLiteral("NextImage"));
    PrevImage = items.value(QStringLiteral("PrevImage"));
    Exit1 = items.value(QStringLiteral("Exit1"));
    ReSize = items.value(QStringLiteral("ReSize"));
    InCrement = items.value(QStringLiteral("InCrement"));
    DeCrement = items.value(QStringLiteral("DeCrement"));
    CopyOriginal = items.value(QStringLiteral("CopyOriginal"));
    CopyImage = items.value(QStringLiteral("CopyImage"));
    CopyPath = items.value(QStringLiteral("CopyPath"));
    Tile1 = items.value(QStringLiteral("Tile1"));
    Tile2 = items.value(QStringLiteral("Tile2"));
    Cascade1 = items.value(QStringLiteral("Cascade1"));
    AllClose = items.value(QStringLiteral("AllClose"));
    SizeRT = items.value(QStringLiteral("SizeRT"));
    SizeRT->setToolTip(QStringLiteral("表示倍率"));

    connect(SaveAs1, &QAction::triggered, this, [this] { SaveAs(true); });
    connect(SaveAs2, &QAction::triggered, this, [this] { SaveAs(false); });
    connect(NextImage, &QAction::triggered, this, &TViewer::NextImageClick);
    connect(PrevImage, &QAction::triggered, this, &TViewer::PrevImageClick);
    connect(Exit1, &QAction::triggered, this, &TViewer::Exit1Click);
    connect(ReSize, &QAction::triggered, this, &TViewer::ReSizeClick);
    connect(InCrement, &QAction::triggered, this, &TViewer::InCrementClick);
    connect(DeCrement, &QAction::triggered, this, &TViewer::DeCrementClick);
    connect(CopyOriginal, &QAction::triggered, this, &TViewer::CopyOriginalClick);
    connect(CopyImage, &QAction::triggered, this, &TViewer::CopyImageClick);
    connect(CopyPath, &QAction::triggered, this, &TViewer::CopyPathClick);
    connect(Tile1, &QAction::triggered, this, &TViewer::Tile1Click);
    connect(Tile2, &QAction::triggered, this, &TViewer::Tile2Click);
    connect(Cascade1, &QAction::triggered, this, &TViewer::Cascade1Click);
    connect(AllClose, &QAction::triggered, this, &TViewer::AllCloseClick);
}

// The menu bar shows the hint of the zoom item.
bool TViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == menuBar() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (menuBar()->actionAt(help->pos()) == SizeRT) {
            QToolTip::showText(help->globalPos(), SizeRT->toolTip(), menuBar());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

int TViewer::zoom() const
{
    return zoomFromCaption(SizeRT->text());
}

void TViewer::setZoom(int percent)
{
    SizeRT->setText(zoomCaption(percent));
}

// --- loading ---

void TViewer::writePixelSize(int cell)
{
    // The plate belongs to the main window's folder: a viewer whose folder the
    // main window has left leaves the plates of the new folder alone.
    if (!commands_ || commands_->folder().CurrentDir != ViewDir || Image1->picture().isEmpty())
        return;
    ShownPictures& shown = commands_->shown();
    if (cell < 1 || cell > shown.count())
        return;
    shown.cell(cell).Labeldpi = pixelSizeText(Image1->picture().size());
    commands_->window().repaintCell(cell);
}

// --- fitting ---

void TViewer::setOuterGeometry(const QRect& outer)
{
    const QRect workArea = screenWorkArea();
    placeOuter(*this, [outer, workArea](const QMargins&) { return keepOnWorkArea(outer, workArea); });
}

int TViewer::menuBarHeightFor(int width) const
{
    const QMenuBar* bar = menuBar();
    if (bar->isHidden())
        return 0;
    int height = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    if (height < 0)
        height = bar->sizeHint().height();
    return std::max(height, bar->minimumSizeHint().height());
}

void TViewer::FormFit()
{
    FitInput input;
    input.screen = screenSize();
    input.workArea = screenWorkArea();
    input.picture = Image1->size();
    input.outer = outerGeometry(*this);
    input.clientWidth = width();
    input.menuBarHeight = [this](int clientWidth) { return menuBarHeightFor(clientWidth); };
    // Fitted with the frame the window has or expects now, and fitted again
    // from the same start when the window manager reports another frame.
    placeOuter(*this, [input](const QMargins& frame) mutable {
        input.frame = frame;
        return fitOnWorkArea(input);
    });
}

void TViewer::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window shown full-screen (the slide show) keeps the screen.
    if (!event->spontaneous() && !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)))
        FormFit();
}

// --- zoom ---

void TViewer::showZoomed(int percent)
{
    Image1->resize(zoomedSize(Image1->picture().size(), percent));
    setZoom(percent);
    FormFit();
}

void TViewer::ReSizeClick()
{
    Image1->setAutoSize(false);
    Image1->setStretch(true);
    Image1->resize(Image1->picture().size());
    setZoom(100);
    FormFit();
}

void TViewer::InCrementClick()
{
    Image1->setAutoSize(false);
    Image1->setStretch(true);
    const std::optional<int> percent = zoomIn(zoom());
    if (!percent) {
        dialogs().info(this, kCannotEnlarge);
        return;
    }
    showZoomed(*percent);
}

void TViewer::DeCrementClick()
{
    Image1->setAutoSize(false);
    Image1->setStretch(true);
    const std::optional<int> percent = zoomOut(zoom());
    if (!percent) {
        dialogs().info(this, kCannotReduce);
        return;
    }
    showZoomed(*percent);
}

// --- paging ---

ShownPictures* TViewer::shownPictures() const
{
    return commands_ ? &commands_->shown() : nullptr;
}

void TViewer::reportListIndexError(int index)
{
    dialogs().errorBox(this, QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

void TViewer::NextImageClick()
{
    const ShownPictures* list = shownPictures();
    if (!list)
        return;
    const int N = pictureNumber();
    if (N < 0 || N >= list->count()) {
        // The main window shows fewer pictures now than when this one was shown.
        reportListIndexError(N);
        return;
    }
    const QString shownCaption = windowTitle();
    const QString name = list->name(N + 1);
    setWindowTitle(name);
    try {
        LoadPicture(ViewDir + name);
    } catch (const std::exception&) {
        setWindowTitle(shownCaption);   // silently stay on this picture
        return;
    }
    ReSizeClick();
    writePixelSize(N + 1);
    Image1->Tag = N + 1;
    PrevImage->setEnabled(true);
    if (N + 1 == list->count())
        NextImage->setEnabled(false);
    notePage(1);
}

void TViewer::PrevImageClick()
{
    const ShownPictures* list = shownPictures();
    const int N = pictureNumber();
    if (!list || N < 2)
        return;   // nothing comes before the first picture
    if (N - 2 >= list->count()) {
        reportListIndexError(N - 2);
        return;
    }
    const QString name = list->name(N - 1);
    try {
        LoadPicture(ViewDir + name);
    } catch (const std::exception&) {
        return;   // silently stay on this picture
    }
    setWindowTitle(name);
    Image1->Tag = N - 1;
    ReSizeClick();
    writePixelSize(N - 1);
    NextImage->setEnabled(true);
    if (pictureNumber() == 1)
        PrevImage->setEnabled(false);
    notePage(-1);
}

// --- clipboard ---

void TViewer::CopyOriginalClick()
{
    if (Image1->picture().isEmpty())
        return;
    QGuiApplication::clipboard()->setImage(Image1->picture().image());
}

void TViewer::CopyImageClick()
{
    const QSize shown = Image1->size();
    if (Image1->picture().isEmpty() || shown.isEmpty())
        return;
    // The displayed picture becomes one bitmap here; one larger than the
    // largest picture the program decodes is refused rather than risked.
    if (exceedsPixelLimit(shown.width(), shown.height())) {
        dialogs().errorBox(this, QStringLiteral("表示ｲﾒｰｼﾞ(%1×%2ﾋﾟｸｾﾙ)は大きすぎてｺﾋﾟｰできません")
                                     .arg(shown.width())
                                     .arg(shown.height()));
        return;
    }
    const QImage bitmap = scaleNearest(Image1->picture().image(), shown);
    if (bitmap.isNull()) {
        dialogs().errorBox(this, QStringLiteral("メモリが足りないため表示ｲﾒｰｼﾞをｺﾋﾟｰできません"));
        return;
    }
    QGuiApplication::clipboard()->setImage(bitmap);
}

void TViewer::CopyPathClick()
{
    QGuiApplication::clipboard()->setText(ViewDir + windowTitle());
}

// --- arranging ---

QList<TViewer*> TViewer::viewersInFocusOrder()
{
    // Using this window's menu gave it the focus.
    windowList().activated(this);
    QList<TViewer*> viewers;
    for (QWidget* window : windowList().windows()) {
        if (auto* viewer = qobject_cast<TViewer*>(window))
            viewers << viewer;
    }
    return viewers;
}

int TViewer::captionStep() const
{
    // The title bar and its frame as the window manager draws them; without
    // a window manager, the height of a title bar in the style.
    const QMargins frame = expectedFrameMargins(*this);
    const int decoration = frame.top() + frame.bottom();
    if (decoration > 0)
        return decoration;
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
}

namespace {

void makeNormal(QWidget& window)
{
    window.setWindowState(window.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

// Every viewer, in focus order, back to normal and into tile k of `place`.
void TViewer::tileViewers(QRect (*place)(QSize screen, int windowCount, int k))
{
    const QList<TViewer*> viewers = viewersInFocusOrder();
    const int W = windowList().count();
    const QSize screen = screenSize();
    int k = 0;
    for (TViewer* viewer : viewers) {
        makeNormal(*viewer);
        viewer->setOuterGeometry(place(screen, W, k++));
    }
}

void TViewer::Tile1Click()
{
    tileViewers(tileSideBySide);
}

void TViewer::Tile2Click()
{
    tileViewers(tileAboveEachOther);
}

void TViewer::Cascade1Click()
{
    const QList<TViewer*> viewers = viewersInFocusOrder();
    const int step = captionStep();
    int k = 0;
    for (TViewer* viewer : viewers) {
        viewer->setOuterGeometry(QRect(cascadePosition(k++, step), outerGeometry(*viewer).size()));
        viewer->ReSizeClick();
        viewer->raise();
    }
}

// --- closing and the main window ---

void TViewer::AllCloseClick()
{
    if (commands_)
        commands_->ViewClose();
    else
        close();
}

void TViewer::Exit1Click()
{
    close();
}

void TViewer::Image1DblClick()
{
    if (!commands_)
        return;
    const int N = pictureNumber();
    if (N < 1 || N > commands_->shown().count())
        return;   // the main window no longer shows that many pictures
    commands_->window().Image1MouseMove(N);
}
