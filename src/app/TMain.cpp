/*
 * Builds the main window and ties the picture grid, the file list window, the menus and the
 * command objects together. createControls makes what needs no settings; FormCreate then takes the
 * settings file's name, makes the remaining commands, applies the settings and after them the
 * command line, and opens the first folder. The command objects work on the same folder, look,
 * build and shown members, so a change made by one is seen through this window by the rest.
 * Closing waits for a running build, then saves the window state and emits closed.
 */
#include "app/TMain.h"

#include "app/CommandLine.h"
#include "controls/ElidedLabel.h"
#include "platform/WindowPlacement.h"
#include "browser/OpenAndCustomizeCommands.h"
#include "about/AboutBox.h"
#include "help/HelpWindow.h"
#include "wallpaper/SetWallPaperDlg.h"
#include "bookmarks/BookmarkCommands.h"
#include "copy/CopyCommands.h"
#include "dirtree/DirTreeWindows.h"
#include "browser/TFileListWin.h"
#include "browser/ThumbnailBrowser.h"
#include "browser/ThumbnailGrid.h"
#include "filecmd/FileCommands.h"
#include "platform/Dialogs.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/SettingsLocation.h"
#include "platform/SettingsTable.h"
#include "slideshow/SlideDlg.h"
#include "viewer/ViewerCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolTip>

namespace {

const QSize kDefaultSize(640, 480);

} // namespace

TMain::TMain(TFileListWin& fileListWin, const StartupEnvironment& startup, QWidget* parent)
    : QMainWindow(parent)
    , FileListWin(fileListWin)
{
    // The order matters: FormCreate connects to the menus and fills the grid through the browser,
    // and both are made in createControls.
    createControls();
    FormCreate(startup);
}

TMain::~TMain()
{
    // The subsystems and the grid refer to the state this window holds:
    // they go before it does.
    delete dirTrees;
    delete bookmarks;
    // Null when help was never asked for, which delete accepts.
    delete help;
    delete viewerCommands;
    delete fileCommands;
    delete openAndCustomize;
    delete copyCommands;
    delete browser;
    // Takes the grid with it. Left to QMainWindow's destructor, the grid would be deleted after
    // this class's members, among them the shown list it was built on.
    delete ScrollBox1;
}

void TMain::createControls()
{
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(applicationTitle());
    QFont font(QStringLiteral("ＭＳ 明朝"));
    font.setPixelSize(12);
    setFont(font);

    menus = buildMainMenus(menuBar(), this);
    connect(menus.item(QStringLiteral("Exit1")), &QAction::triggered, this, &QWidget::close);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setBackgroundRole(QPalette::Button);
    ScrollBox1->viewport()->setBackgroundRole(QPalette::Button);
    ScrollBox1->viewport()->setAutoFillBackground(true);
    // The grid keeps the size given to it by resize, and the scroll bars follow that size; a
    // resizable widget would be fitted to the viewport instead.
    ScrollBox1->setWidgetResizable(false);
    // With no focus here or on the grid, arrow keys reach the main window's keyPressEvent instead
    // of being used up by the scroll area.
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    grid = new ThumbnailGrid(shown);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->resize(0, 0);
    ScrollBox1->setWidget(grid);
    setCentralWidget(ScrollBox1);
    browser = new ThumbnailBrowser({*this, *ScrollBox1, *grid, FileListWin}, {look, folder, build, shown, IniFileName});

    connect(grid, &ThumbnailGrid::pictureHovered, this, &TMain::Image1MouseMove);
    connect(grid, &ThumbnailGrid::pictureDoubleClicked, this, &TMain::Image1DblClick);
    connect(grid, &ThumbnailGrid::pictureDragged, this, &TMain::Image1MouseDown);
    connect(grid, &ThumbnailGrid::pictureMenuRequested, this, [this](int N, QPoint where) {
        // Selects the picture under the pointer before the menu opens, because commands such as
        // View1 act on the selection and not on a number handed to them.
        Image1MouseMove(N);
        menus.PopupMenu1->popup(where);
    });
    FileListWin.observe(shown);
    connect(&FileListWin, &TFileListWin::pictureChosen, this, &TMain::Image1MouseMove);
    connect(menus.item(QStringLiteral("FileListView")), &QAction::triggered, this, &TMain::FileListViewClick);
    connectSortCommands();
    connectFileCommands();
    viewerCommands = new ViewerCommands(*this, shown, folder, *this, IniFileName);
    connect(menus.item(QStringLiteral("Slide")), &QAction::triggered, this, &TMain::SlideClick);
    connect(menus.item(QStringLiteral("View1")), &QAction::triggered, viewerCommands,
            [this] { viewerCommands->ShowView(shown.SelectedThumb()); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    // A long text (a deep folder's path) is shortened, never widens the window.
    statusPanel_ = new ElidedLabel(StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar1->addWidget(statusPanel_, 1);
    setStatusBar(StatusBar1);

    // Leaves 632 x 434 for the pictures. Size hints are used because the bars have not been laid
    // out yet. ReadIniFile may replace this size with the saved placement.
    resize(632, 434 + menuBar()->sizeHint().height() + StatusBar1->sizeHint().height());
}

Profile TMain::settings() const
{
    // Made anew on each call from the current IniFileName, so it is of use only once FormCreate
    // has set that name.
    return Profile(IniFileName);
}

QString TMain::statusText() const
{
    return statusPanel_->text();
}

void TMain::setStatusText(const QString& text, Paint paint)
{
    statusPanel_->setText(text);
    // repaint draws at once, while setText alone waits for the event loop, which may not run again
    // until a long job is done.
    if (paint == Paint::Now)
        statusPanel_->repaint();
}

void TMain::FormCreate(const StartupEnvironment& startup)
{
    setAcceptDrops(true);
    look = ThumbnailLook();
    folder = FolderSource();
    build.Busy = false;
    IniFileName = startup.iniFileName;
    // A first start (a new account, say) has no settings folder yet: made
    // now, so that BookMark.dat and the settings can be written into it.
    ensureFolderOf(IniFileName);

    // The commands that need the settings file, now that it is known.
    openAndCustomize = new OpenAndCustomizeCommands(*this, folder, look, settings(), *this);
    connect(menus.item(QStringLiteral("Open1")), &QAction::triggered, openAndCustomize,
            &OpenAndCustomizeCommands::Open1Click);
    connect(menus.item(QStringLiteral("Customize")), &QAction::triggered, openAndCustomize,
            &OpenAndCustomizeCommands::CustomizeClick);
    copyCommands = new CopyCommands(*this, folder, build, settings());
    connect(menus.item(QStringLiteral("SaveAs1")), &QAction::triggered, copyCommands, &CopyCommands::SaveAs1Click);
    connect(menus.item(QStringLiteral("MakeIcon")), &QAction::triggered, copyCommands, &CopyCommands::MakeIconClick);
    connect(menus.item(QStringLiteral("HTML1")), &QAction::triggered, copyCommands, &CopyCommands::HTML1Click);
    // The callback looks up fileCommands when it is called, not now; createControls has already
    // made it by this point.
    dirTrees = new DirTreeWindows(
        DirTreeContext{folder, build, *this, IniFileName,
                       [this](const QString& source, const QString& target, int operation) {
                           return fileCommands->FileOperation(source, target, operation);
                       },
                       QString()},
        this);
    connect(menus.item(QStringLiteral("DirTree")), &QAction::triggered, dirTrees, &DirTreeWindows::DirTreeClick);
    bookmarks = new BookmarkCommands(BookmarkContext{
        *this, folder, look, *this, IniFileName, *menus.menu(QStringLiteral("BookMark")),
        *menus.item(QStringLiteral("EditBookMark")), *menus.item(QStringLiteral("LineBookMark")),
        [this](const QString& sizeText) { SetImageSize(sizeText, IniFileName); }});
    connect(menus.item(QStringLiteral("AddBookMark")), &QAction::triggered, bookmarks,
            &BookmarkCommands::AddBookMarkClick);
    connect(menus.item(QStringLiteral("EditBookMark")), &QAction::triggered, bookmarks,
            &BookmarkCommands::EditBookMarkClick);
    // Passing a function instead of a window puts off making the help window until help is first
    // wanted.
    new ContextHelp([this]() -> HelpWindow& { return helpWindow(); }, this);
    connect(menus.item(QStringLiteral("BackGround1")), &QAction::triggered, this, &TMain::BackGround1Click);
    connect(menus.item(QStringLiteral("Contents1")), &QAction::triggered, this, [this] { helpWindow().showContents(); });
    connect(menus.item(QStringLiteral("SearchforHelpOn1")), &QAction::triggered, this,
            [this] { helpWindow().showSearch(); });
    connect(menus.item(QStringLiteral("About1")), &QAction::triggered, this, [this] {
        TAboutBox about(this);
        dialogs().exec(about);
    });

    // Settings come before the command line: ReadIniFile replaces the whole look, so a size set
    // earlier from the command line would be lost.
    ReadIniFile();
    CreateBookMark();
    const QString shownFile = applyCommandLine(startup);

    if (folder.CurrentDir.isEmpty())
        folder.CurrentDir = startup.programFolder;
    // The program folder may come without its "/", and so may a folder from elsewhere; both are
    // brought to the one form before LastTargetDir copies it.
    folder.CurrentDir = withTrailingSlash(folder.CurrentDir);
    folder.LastTargetDir = folder.CurrentDir;
    shown.clearSelection();

    // Tool tips in pale red (red 255, green 208, blue 208).
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(255, 208, 208));
    tips.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(tips);

    HelpFile = withTrailingSlash(startup.programFolder) + QStringLiteral("Pixvoran.hlp");
    // Shown before the folder is opened, so that the window is on the screen while the pictures
    // are being made.
    show();
    DisplayImage(0);
    // A file named on the command line (opened from a file manager) is
    // selected and scrolled into view.
    if (!shownFile.isEmpty()) {
        // Numbers start at 1 and names must match exactly; when none does, nothing is selected.
        for (int n = 1; n <= shown.count(); ++n) {
            if (shown.name(n) == shownFile) {
                Image1MouseMove(n);
                break;
            }
        }
    }
}

void TMain::ReadIniFile()
{
    const Profile profile = settings();
    const QSize screen = screenSize();

    restorePlacement(*this, profile, QString::fromLatin1(setting::kMainWindowSection), kDefaultSize, screen);

    restorePlacement(FileListWin, profile, QString::fromLatin1(setting::kListWindowSection),
                     QSize(TFileListWin::kDefaultWidth, TFileListWin::kDefaultHeight), screen);
    if (setting::ListWindowOpen.read(profile) == 1)
        FileListWin.show();

    look = ThumbnailLook::read(profile);

    // The cast wraps negative values: -1 becomes 65535, which markSortMenu turns away as an
    // unknown key. As a direction, 65535 is non-zero and so means descending.
    const auto type = static_cast<quint16>(setting::SortType.read(profile));
    const auto asc = static_cast<quint16>(setting::SortAsc.read(profile));
    markSortMenu(type, asc);

    if (setting::DirWindowOpen.read(profile) == 1)
        openStartupTreeWindow();
}

// Marks the sort key and direction read from the settings; an unknown key
// leaves the menu as it is (name order, ascending).
void TMain::markSortMenu(int type, int asc)
{
    static const char* const keys[] = {"SortByName1", "SortBySize1", "SortByTime1"};
    if (type < 0 || type > 2)
        return;
    // The settings count sort keys from 0, the menu items from 1, and a non-zero asc means
    // descending. Type 2 with asc 1 checks SortByTime1 and Desc3. setChecked does not emit
    // triggered, so marking the menu starts no sort.
    const QString number = QString::number(type + 1);
    menus.item(QString::fromLatin1(keys[type]))->setChecked(true);
    menus.item((asc != 0 ? QStringLiteral("Desc") : QStringLiteral("Asc")) + number)->setChecked(true);
}

QString TMain::applyCommandLine(const StartupEnvironment& startup)
{
    const CommandLineRequest request = interpretCommandLine(startup.arguments, startup.workingFolder);
    // An empty folder here means not given or not found, and leaves the present value alone.
    if (!request.currentDir.isEmpty())
        folder.CurrentDir = request.currentDir;
    if (!request.thumbDir.isEmpty())
        folder.ThumbDir = request.thumbDir;
    // A third argument that is empty still counts as given and clears the prefix.
    if (request.thumbPrefix)
        folder.ThumbPrefix = *request.thumbPrefix;
    if (request.sizeText)
        SetImageSize(*request.sizeText, IniFileName);
    return request.shownFile;
}

void TMain::SetImageSize(const QString& sizeText, const QString& iniFile)
{
    look.setImageSize(sizeText, Profile(iniFile));
}

void TMain::CreateBookMark()
{
    bookmarks->CreateBookMark();
}

void TMain::openStartupTreeWindow()
{
    dirTrees->DirTreeClick();
}

bool TMain::closeTreeWindowNumberOne()
{
    return dirTrees->closeNumberOne();
}

void TMain::closeEvent(QCloseEvent* event)
{
    if (build.Busy) {
        // Closing while a folder opens would pull the window from under the
        // build: stop the build first, then close.
        build.BreakRequested = true;
        build.SilentBreak = true;
        // buildEnded reads this flag and closes the window then; the present request is refused.
        closeAfterBuild_ = true;
        event->ignore();
        return;
    }
    FormCloseQuery();
    event->accept();
    // runProgram connects to closed after the constructor has returned, so a close during the
    // first folder's opening is known to it from this flag alone.
    hasClosed_ = true;
    Q_EMIT closed();
}

void TMain::FormCloseQuery()
{
    // Runs while both windows are still in place, since their visibility and positions are read
    // from the windows themselves.
    const Profile profile = settings();
    savePlacement(*this, profile, QString::fromLatin1(setting::kMainWindowSection));
    setting::ListWindowOpen.write(profile, FileListWin.isVisible() ? 1 : 0);
    savePlacement(FileListWin, profile, QString::fromLatin1(setting::kListWindowSection));
    // One call does two things: it closes the tree window and its result is saved as the flag that
    // makes ReadIniFile open a tree window at the next start.
    setting::DirWindowOpen.write(profile, closeTreeWindowNumberOne() ? 1 : 0);
    setAcceptDrops(false);
}

void TMain::connectFileCommands()
{
    fileCommands = new FileCommands(*this, shown, folder, *this);
    const std::pair<const char*, void (FileCommands::*)()> commands[] = {
        {"Rename1", &FileCommands::Rename1Click},
        {"Delete1", &FileCommands::Delete1Click},
        {"SendToFolder", &FileCommands::SendToFolderClick},
        {"SendToExe", &FileCommands::SendToExeClick},
        {"ExecLink", &FileCommands::ExecLinkClick},
        {"Explore1", &FileCommands::Explore1Click},
        {"OriginalToClip", &FileCommands::OriginalToClipClick},
        {"ImageToClip", &FileCommands::ImageToClipClick},
        {"NameToClip", &FileCommands::NameToClipClick},
        {"PopParent", &FileCommands::PopParentClick},
    };
    // The slots are plain member functions, so an entry in the table is enough to wire a new
    // command, provided that the menu has an item of that name.
    for (const auto& [item, handler] : commands)
        connect(menus.item(QString::fromLatin1(item)), &QAction::triggered, fileCommands, handler);

    FileCommands* files = fileCommands;
    // The list window outlives this one in runProgram. With the command object as the receiver, Qt
    // drops these connections when that object is deleted, so a later signal cannot reach it.
    connect(&FileListWin, &TFileListWin::otherFileOpened, files,
            [this, files](const QString& name) { files->ExecuteFile(name, {name}, folder.CurrentDir); });
    connect(&FileListWin, &TFileListWin::shownFileDeleteRequested, files, &FileCommands::Delete1Click);
    connect(&FileListWin, &TFileListWin::otherFileDeleteRequested, files,
            [this, files](const QString& name) { files->FileOperation(folder.pathOf(name), QString(), 3); });
}

void TMain::DisplayImage(int ReportEmpty)
{
    browser->DisplayImage(ReportEmpty);
}

// build.Busy must be false by the time this is called: close() leads back to closeEvent, which
// would otherwise put the close off again.
void TMain::buildEnded()
{
    // The window was closed while the build ran: it closes now.
    if (closeAfterBuild_)
        close();
}

void TMain::Image1MouseMove(int N)
{
    browser->Image1MouseMove(N);
}

void TMain::RePlaceClick()
{
    browser->RePlaceClick();
}

void TMain::setPopupCaption(const QString& fileName)
{
    // Qt takes a single "&" in a menu text as the mark of a shortcut letter. "R&D.jpg" is set as
    // "R&&D.jpg" and shows as "R&D.jpg". The copy is needed because replace changes the string in
    // place.
    QString caption = fileName;
    menus.item(QStringLiteral("PopParent"))->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void TMain::markSortKind(int SortKind)
{
    // SortKind runs from 1 to 3 here, unlike the type in markSortMenu, which starts at 0. The
    // index is not checked, so callers must keep to that range.
    static const char* const kinds[] = {"SortByName1", "SortBySize1", "SortByTime1"};
    menus.item(QString::fromLatin1(kinds[SortKind - 1]))->setChecked(true);
}

bool TMain::picturesShown() const
{
    // For an action this is the setting made by setVisible, not whether a menu is open on the
    // screen.
    return menus.item(QStringLiteral("Show1"))->isVisible();
}

void TMain::repaintCell(int N)
{
    grid->repaintCell(N);
}

void TMain::sortAgainIfByName()
{
    // Under size or time order nothing is done. Asc1 being unchecked is read as descending.
    if (menus.item(QStringLiteral("SortByName1"))->isChecked())
        browser->SortBy(1, menus.item(QStringLiteral("Asc1"))->isChecked());
}

void TMain::noPicturesLeft()
{
    // Differs from setPictureCommandsAvailable(false) in leaving AddBookMark as it is.
    menus.item(QStringLiteral("Show1"))->setVisible(false);
    menus.item(QStringLiteral("SaveAs1"))->setEnabled(false);
    menus.item(QStringLiteral("HTML1"))->setEnabled(false);
    grid->resize(grid->extentSize());
    // resize repaints nothing when the size stays the same, so the old pictures are cleared by an
    // explicit update.
    grid->update();
}

void TMain::SlideClick()
{
    // Only while pictures are shown.
    if (!menus.item(QStringLiteral("Show1"))->isVisible())
        return;
    // The dialog lives on the stack, so exec must not return before it is finished with; it works
    // through the same viewerCommands as View1.
    TSlideDlg dialog(*viewerCommands, settings(), this);
    dialogs().exec(dialog);
}

HelpWindow& TMain::helpWindow()
{
    // Made once and kept for later calls. It has no parent widget, which is why the destructor
    // deletes it.
    if (!help)
        help = new HelpWindow;
    return *help;
}

void TMain::BackGround1Click()
{
    // The dialog is given a file name, so without a selected picture there is nothing to offer and
    // the windows stay as they are.
    const QString name = shown.selectedName();
    if (name.isEmpty())
        return;
    TSetWallPaperDlg dialog(folder.CurrentDir, name, settings(), wallpaperFiles());
    // The desktop in view: the program's windows step aside while it runs.
    hide();
    FileListWin.hide();
    viewerCommands->ViewClose();
    dirTrees->DirMinimize();
    // Blocks until the dialog is closed, so the hiding has to come first. With the main window
    // hidden, the dialog may be the last window open; runProgram has switched off quitting on the
    // last window's close, so the program goes on and show() brings the main window back.
    dialogs().exec(dialog);
    show();
}
