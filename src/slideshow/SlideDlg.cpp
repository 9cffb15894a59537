/*
 * Runs a slide show from its settings dialog: OK stores the settings, makes a viewer window,
 * strips it to a bare black screen and steps it through the shown pictures. Each step is a cycle:
 * the next picture is preloaded, its arrival starts the timer, and the timer's tick shows it and
 * preloads the one after. The show ends after the last picture, on Esc or when the window is
 * closed, all through LastImage(); a click also ends it but keeps the window as an ordinary
 * viewer. The flag showing_ tells callbacks that arrive late whether a show is still running.
 */
#include "slideshow/SlideDlg.h"

#include "controls/DialogBevel.h"
#include "controls/DialogParts.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "grid/FolderSource.h"
#include "grid/PictureWindow.h"
#include "grid/ShownPictures.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/SettingsTable.h"
#include "slideshow/SlideFit.h"
#include "viewer/View.h"
#include "viewer/ViewerContext.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <exception>

TSlideDlg::TSlideDlg(ViewerContext& viewers, Profile settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , viewers_(viewers)
    , settings_(std::move(settings))
{
    createControls();
    // Needs the controls to exist, as it replaces their initial values with the stored ones.
    FormCreate();
}

TSlideDlg::~TSlideDlg()
{
    // A dialog destroyed during a show takes the show window with it.
    if (showing_ && SlideViewer)
        SlideViewer->close();
}

void TSlideDlg::createControls()
{
    setObjectName(QStringLiteral("SlideDlg"));
    setWindowTitle(QStringLiteral("スライド表示設定"));
    setProperty("helpContext", 850);
    // Modal for the main window only: the show window takes clicks.
    setWindowModality(Qt::WindowModal);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(300, 170);

    Bevel1 = new DialogBevel(DialogBevel::Shape::Frame, false, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 8, 204, 116);

    StartImage = new RadioGroup(QStringLiteral("開始画像(&S)"),
                                {QStringLiteral("カレント(選択されている)画像"), QStringLiteral("先頭の画像")}, this);
    StartImage->setObjectName(QStringLiteral("StartImage"));
    StartImage->setGeometry(16, 14, 188, 66);
    StartImage->setProperty("helpContext", 851);
    StartImage->setItemIndex(0);

    Label1 = autoSizedLabel("Label1", QStringLiteral("表示秒数（&T)"), QPoint(22, 94), this);
    SpinSecond = new SpinEdit(this);
    SpinSecond->setObjectName(QStringLiteral("SpinSecond"));
    SpinSecond->setRange(setting::SlideInterval.minimum, setting::SlideInterval.maximum);
    SpinSecond->setValue(setting::SlideInterval.defaultValue);
    SpinSecond->setMaxLength(3);
    SpinSecond->setGeometry(110, 90, 60, 22);
    SpinSecond->setProperty("helpContext", 852);
    Label1->setBuddy(SpinSecond);

    Label2 = new QLabel(QStringLiteral("スライド表示中画面クリックするとその画像で止まります。"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setGeometry(10, 132, 284, 32);

    OKBtn = dialogButton("OKBtn", QStringLiteral("OK"), QRect(218, 8, 75, 25), 20, this);
    OKBtn->setDefault(true);
    CancelBtn = dialogButton("CancelBtn", QStringLiteral("ｷｬﾝｾﾙ"), QRect(218, 39, 75, 25), 21, this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    setTabOrder(StartImage, SpinSecond);
    setTabOrder(SpinSecond, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &TSlideDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSlideDlg::reject);
    connect(Timer1, &QTimer::timeout, this, &TSlideDlg::Timer1Timer);

    centreOnScreen(*this);
}

void TSlideDlg::FormCreate()
{
    // Any stored value other than 0 selects the second choice, so the index is always valid.
    StartImage->setItemIndex(setting::SlideStartImage.read(settings_) == 0 ? 0 : 1);
    SpinSecond->setValue(setting::SlideInterval.read(settings_));
}

int TSlideDlg::count() const
{
    return viewers_.shown().count();
}

QString TSlideDlg::pathOf(int N) const
{
    // Pictures are numbered from 1 to count(). The folder and name are joined as they are, so
    // CurrentDir must already end in a separator.
    return viewers_.folder().CurrentDir + viewers_.shown().name(N);
}

int TSlideDlg::stepInterval() const
{
    // In milliseconds: 5 seconds give 5001.
    return SpinSecond->currentValue() * 1000 + 1;
}

void TSlideDlg::OKBtnClick()
{
    // With a show running or no pictures to show, OK does nothing and the dialog stays open.
    if (showing_ || count() == 0)
        return;
    setting::SlideStartImage.write(settings_, StartImage->itemIndex());
    setting::SlideInterval.write(settings_, SpinSecond->currentValue());

    int N = 1;
    // The selected picture; the first when none is selected.
    if (StartImage->itemIndex() == 0 && viewers_.shown().SelectedThumb() >= 1)
        N = viewers_.shown().SelectedThumb();

    auto* viewer = new TViewer(&viewers_);
    SlideViewer = viewer;
    viewer->ViewDir = viewers_.folder().CurrentDir;
    // The number of the picture on screen travels with the viewer; Timer1Timer() updates it at
    // each step.
    viewer->Image1->Tag = N;
    viewer->installEventFilter(this);
    connect(viewer, &QObject::destroyed, this, [this] {
        // Closed by other means than a click: the show ends.
        if (showing_)
            LastImage(false);
    });

    // The window is shown whatever happens while it is made ready.
    try {
        if (N == 1)
            viewer->PrevImage->setEnabled(false);
        // NextImage also decides below whether there is anything to preload. With a single picture
        // both actions are disabled, and the timer starts at once to end the show after one
        // interval.
        if (N == count())
            viewer->NextImage->setEnabled(false);
        viewer->setWindowTitle(viewers_.shown().name(N));
        viewer->LoadPicture(pathOf(N));
        viewer->writePixelSize(N);
        makeBare();
        viewer->Image1->setAutoSize(false);
        connect(viewer->Image1, &ViewerImage::clicked, this, &TSlideDlg::ClickImg);
        // Set only once the picture has loaded: if LoadPicture() throws, no show is running. It
        // must precede preload(), whose callback does nothing while the flag is false.
        showing_ = true;
        CenterImg();
        FitImg();
        Timer1->setInterval(stepInterval());
        if (viewer->NextImage->isEnabled())
            preload(N + 1);
        else
            Timer1->start();
    } catch (const std::exception& error) {
        viewer->show();
        dialogs().errorBox(viewer, error);
        return;
    }
    viewer->showFullScreen();
    viewer->raise();
    viewer->activateWindow();
}

void TSlideDlg::makeBare()
{
    TViewer* viewer = SlideViewer;
    // Kept before the full-screen geometry replaces it; ClickImg() gives it back to the window.
    normalGeometry_ = viewer->geometry();
    viewer->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    viewer->setWindowTitle(QString());
    viewer->menuBar()->hide();
    QPalette black = viewer->palette();
    black.setColor(QPalette::Button, Qt::black);
    black.setColor(QPalette::Window, Qt::black);
    viewer->setPalette(black);
    viewer->setGeometry(QRect(QPoint(0, 0), screenSize()));
}

// Undoes the previous picture's fit and centres the image unscaled over the whole screen. This is
// also the state that remains when FitImg() finds no rectangle to fit.
void TSlideDlg::CenterImg()
{
    ViewerImage* image = SlideViewer->Image1;
    image->setPlacedRect(std::nullopt);
    image->setStretch(false);
    image->setCenter(true);
    image->setGeometry(QRect(QPoint(0, 0), screenSize()));
}

void TSlideDlg::FitImg()
{
    ViewerImage* image = SlideViewer->Image1;
    // Uses the size of the picture now in the image, so a new picture must be set before this is
    // called.
    const std::optional<QRect> fitted = fitToScreen(image->picture().size(), screenSize());
    if (!fitted)
        return;
    image->setCenter(false);
    image->setStretch(true);
    image->setPlacedRect(fitted);
}

void TSlideDlg::preload(int N)
{
    PreloadImg = viewers_.pictures().holdNext(
        pathOf(N), [this](const PictureCache::Outcome& outcome) { preloadSettled(outcome); });
}

void TSlideDlg::preloadSettled(const PictureCache::Outcome& outcome)
{
    // The decoding may finish after the show has ended; starting the timer then would step a show
    // that is over.
    if (!showing_)
        return;
    // The interval counts from the moment the next picture is ready, so slow decoding prolongs the
    // current picture instead of showing an unfinished one.
    if (outcome.ready)
        Timer1->start();
    else   // the show stays on the current picture; a click still stops it
        dialogs().errorBox(SlideViewer, outcome.message);
}

void TSlideDlg::Timer1Timer()
{
    if (!SlideViewer)
        return;
    TViewer* viewer = SlideViewer;
    int N = viewer->pictureNumber();
    // The last picture gets its full interval too. With 3 pictures, the tick at 2 shows picture 3
    // and restarts the timer without preloading; the next tick finds 3 >= 3 and ends the show.
    if (N >= count()) {
        LastImage(true);
        return;
    }
    // Stopped until the following picture is ready; otherwise a tick could come while PreloadImg
    // is still being decoded.
    Timer1->stop();
    CenterImg();
    // Must come before preload(N + 1), which replaces PreloadImg.
    viewer->showHeld(PreloadImg);   // decoded already: only shared
    FitImg();
    ++N;
    viewer->Image1->Tag = N;
    viewer->writePixelSize(N);
    if (N < count())
        preload(N + 1);
    else
        Timer1->start();
    // After any step there is a picture before the current one, even if the show began at the
    // first.
    viewer->PrevImage->setEnabled(true);
}

void TSlideDlg::ClickImg()
{
    if (!showing_ || !SlideViewer)
        return;
    TViewer* viewer = SlideViewer;
    Timer1->stop();
    // Cleared before the window is rebuilt, so that neither a late preload nor the viewer's
    // destruction is taken as part of a running show.
    showing_ = false;
    viewer->hide();
    const int N = viewer->pictureNumber();
    // The steps of the show leave NextImage alone, so its state is corrected here for a show
    // stopped on the last picture.
    if (N == count())
        viewer->NextImage->setEnabled(false);

    // A new native window: the window manager then frames and places it as
    // any new window, with nothing left of the full-screen one.
    if (QWindow* native = viewer->windowHandle())
        native->destroy();
    viewer->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                           | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    viewer->setWindowTitle(viewers_.shown().name(N));
    viewer->menuBar()->show();
    viewer->setWindowState(Qt::WindowNoState);
    viewer->setGeometry(normalGeometry_);   // where a viewer opens, before it fits its picture
    viewer->setPalette(QPalette());

    ViewerImage* image = viewer->Image1;
    // The viewer outlives the show, and its later clicks must not reach ClickImg(), which would
    // act on whatever show is running then.
    disconnect(image, &ViewerImage::clicked, this, &TSlideDlg::ClickImg);
    image->setPlacedRect(std::nullopt);
    image->setCenter(false);
    image->move(0, 0);
    image->setAutoSize(true);
    viewer->removeEventFilter(this);

    viewers_.window().Image1MouseMove(N);

    viewer->ReSizeClick();
    viewer->show();
    viewer->activateWindow();
    // An ordinary viewer now: it has its neighbours decoded ahead (the next
    // picture, decoded already, among them) before the show lets go of it.
    viewer->prepareNeighbours();
    PreloadImg = {};
    // False leaves the viewer open; only the show and the dialog end.
    LastImage(false);
}

void TSlideDlg::LastImage(bool FreeViewer)
{
    // Cleared first because closing the viewer may destroy it, and the handler connected to its
    // destruction would otherwise call this method again.
    showing_ = false;
    Timer1->stop();
    PreloadImg = {};
    if (FreeViewer && SlideViewer) {
        SlideViewer->removeEventFilter(this);
        SlideViewer->close();
    }
    // However the show ended, the dialog closes as accepted.
    done(QDialog::Accepted);
}

bool TSlideDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Esc during the show ends it, as closing the window does.  The event's
    // type is looked at first: the viewer sends events of its own while it
    // is being destroyed, when it can no longer be taken for a viewer.
    if (showing_ && event->type() == QEvent::KeyPress && watched == SlideViewer
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        LastImage(true);
        // The key is consumed here, so the viewer, which may be closing, does not handle it as
        // well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
