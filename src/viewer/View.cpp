// The viewer window itself: its controls and menus, fitting the window to
// its picture, zoom, the arrange commands and closing.

#include "viewer/View.h"

#include "grid/PictureWindow.h"
#include "grid/ShownPictures.h"
#include "platform/Dialogs.h"
#include "platform/MenuTable.h"
#include "platform/OuterPlacement.h"
#include "platform/Screen.h"
#include "platform/WindowList.h"
#include "viewer/ViewerFit.h"
#include "viewer/ViewerWindows.h"

#include <QAction>
#include <QHelpEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolTip>

#include <algorithm>
#include <optional>
#include <vector>

using namespace viewerfit;

namespace {

// The first field of a row is its depth: 0 stands on the bar, 1 in the menu above it, 2 in the
// submenu opened by the level 1 row before it. The second is the key under which createMenus finds
// the action, so both must change together. The text of SizeRT must start at 100, because zoom()
// reads it back as the current zoom.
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

// --- the window ---

TViewer::TViewer(ViewerContext* context, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                              | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
    , context_(context)
    , pictures_(context)
{
    setObjectName(QStringLiteral("Viewer"));
    // Closing also destroys the viewer, so it has to be created with new, and a pointer kept
    // across a close needs a guard such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", kHelpContext);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    // Image1 keeps the size the zoom commands give it. FormFit reads that size as the picture's,
    // and a window smaller than it scrolls.
    ScrollBox->setWidgetResizable(false);
    ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The window decides the client size; the scrolling area takes any.
    ScrollBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ScrollBox->setBackgroundRole(QPalette::Button);
    ScrollBox->viewport()->setBackgroundRole(QPalette::Button);
    ScrollBox->viewport()->setAutoFillBackground(true);
    // Created without a parent, because setWidget below hands it over to the scroll area.
    Image1 = new ViewerImage;
    Image1->setObjectName(QStringLiteral("Image1"));
    ScrollBox->setWidget(Image1);
    Image1->setBackgroundRole(QPalette::Button);
    setCentralWidget(ScrollBox);

    // Has to run before anything asks for the zoom, as zoom() and setZoom() go through SizeRT.
    createMenus();
    connect(Image1, &ViewerImage::doubleClicked, this, &TViewer::Image1DblClick);

    // Only a starting place: FormFit later takes its top-left corner from here and replaces the
    // size.
    placeOnWorkArea(*this, kInitialOuterGeometry);
    windowList().created(this);
}

TViewer::~TViewer() = default;

void TViewer::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // Lets eventFilter see the bar's tooltip events before the bar handles them.
    bar->installEventFilter(this);

    items = buildMenuBar(bar, kViewerMenu);

    // A name that is not in kViewerMenu gives a null pointer here, which the connections below
    // could not use.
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

    // Both save commands share one method; the flag chooses between the picture as loaded and as
    // displayed.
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
        // The position is relative to the bar, which is what actionAt expects. Other items fall
        // through to the default handling.
        if (menuBar()->actionAt(help->pos()) == SizeRT) {
            QToolTip::showText(help->globalPos(), SizeRT->toolTip(), menuBar());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

int TViewer::zoom() const
{
    // The caption is where the zoom is stored, there is no separate field. " 80%" gives its first
    // three characters, and so 80.
    return zoomFromCaption(SizeRT->text());
}

void TViewer::setZoom(int percent)
{
    SizeRT->setText(zoomCaption(percent));
}

// --- fitting ---

int TViewer::menuBarHeightFor(int width) const
{
    const QMenuBar* bar = menuBar();
    // With the bar hidden the client area gets the whole height inside the frame.
    if (bar->isHidden())
        return 0;
    // The bar may wrap onto more lines in a narrow window, so its height depends on the width
    // asked about, not on its present one.
    int height = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    // A negative answer means the bar has no height that depends on width; the size hint then
    // stands in.
    if (height < 0)
        height = bar->sizeHint().height();
    return std::max(height, bar->minimumSizeHint().height());
}

void TViewer::FormFit()
{
    // Collects the present state for fitOnWorkArea. With a 1920 x 1080 screen and work area, an
    // 800 x 600 picture, the corner at 294, 118, a menu bar of 20, and a frame of 24 above and 4
    // on the other sides, the outer size becomes 808 x 648 and the corner stays.
    FitInput input;
    input.screen = screenSize();
    input.workArea = screenWorkArea();
    // The control's size, zoom included, so callers must resize Image1 before they call FormFit.
    input.picture = Image1->size();
    input.outer = outerGeometry(*this);
    input.clientWidth = width();
    // Passed as a function because the fitting asks twice: at the present client width and at the
    // new one, where the bar may wrap differently.
    input.menuBarHeight = [this](int clientWidth) { return menuBarHeightFor(clientWidth); };
    // Fitted with the frame the window has or expects now, and fitted again
    // from the same start when the window manager reports another frame.
    placeOuter(*this, [input](const QMargins& frame) mutable {
        // Only the frame changes between calls; the captured copy keeps the corner and picture
        // size from when FormFit ran.
        input.frame = frame;
        return fitOnWorkArea(input);
    });
}

// Fits the window when the program shows it. Show events sent by the window system are left out,
// so that they do not undo a size the user has chosen.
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
    // Always computed from the loaded picture, not from the present size, so rounding errors do
    // not add up over several steps. A side of 33 at 120 % is 39.6 and becomes 40.
    Image1->resize(zoomedSize(Image1->picture().size(), percent));
    setZoom(percent);
    FormFit();
}

void TViewer::ReSizeClick()
{
    // The same display mode as in the zoom commands, so 100 % is a zoom step like the others.
    // Cascade1Click uses this method for each viewer too.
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
    // From 100 this gives 120. From 980 the next step would reach the limit of 1000, so there is
    // no value and the size stays.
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
    // From 40 this gives 20, and from 20 nothing, which keeps the picture from shrinking to zero.
    const std::optional<int> percent = zoomOut(zoom());
    if (!percent) {
        dialogs().info(this, kCannotReduce);
        return;
    }
    showZoomed(*percent);
}

// --- arranging ---

QList<QWidget*> TViewer::viewersInFocusOrder()
{
    // The meta object limits the list to viewer windows, which the cast in Cascade1Click relies
    // on.
    return windowsInFocusOrder(staticMetaObject, *this);
}

void TViewer::Tile1Click()
{
    // With five program windows, three share the area: 1920 wide gives 640 each, and viewer 1
    // starts at 640.
    tileWindows(viewersInFocusOrder(), tileSideBySide);
}

void TViewer::Tile2Click()
{
    // The same division on the height: with three sharing, 1080 gives 360 each, and viewer 2
    // starts at 720.
    tileWindows(viewersInFocusOrder(), tileAboveEachOther);
}

void TViewer::Cascade1Click()
{
    // Each one back to its picture's own size, fitted from its corner.
    cascadeWindows(viewersInFocusOrder(), captionStep(*this),
                   [](QWidget& viewer) { static_cast<TViewer&>(viewer).ReSizeClick(); });
}

// --- closing and the main window ---

void TViewer::AllCloseClick()
{
    // Without a main window, or once it has gone and cleared the pointer, this viewer closes only
    // itself.
    if (context_)
        closeWindowsOfKind(staticMetaObject);   // the main window's ViewClose
    else
        close();
}

void TViewer::Exit1Click()
{
    close();
}

void TViewer::Image1DblClick()
{
    if (!context_)
        return;
    // Picture numbers count from 1, so 0 is refused below along with numbers past the end.
    const int N = pictureNumber();
    if (N < 1 || N > context_->shown().count())
        return;   // the main window no longer shows that many pictures
    context_->window().Image1MouseMove(N);
}
