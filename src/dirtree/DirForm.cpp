#include "dirtree/DirForm.h"

#include "dirtree/FilePane.h"
#include "dirtree/FolderOutline.h"
#include "grid/BuildControl.h"
#include "grid/FolderSource.h"
#include "grid/PictureWindow.h"
#include "platform/Dialogs.h"
#include "platform/FolderPath.h"
#include "platform/OuterPlacement.h"
#include "platform/Profile.h"
#include "platform/Screen.h"
#include "platform/SettingsTable.h"
#include "platform/Volumes.h"
#include "platform/WindowPlacement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kBevel = 2;
constexpr int kNarrowestPane = 24;

// A folder path as the tree gives it: no final "/" except for the root.
QString withoutFinalSlash(const QString& folder)
{
    return folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
}

} // namespace

TDirForm::TDirForm(int number, DirTreeContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
    , TreeNumber(number)
    , context_(context)
{
    setObjectName(QStringLiteral("DirForm"));
    setWindowTitle(QStringLiteral("ﾃﾞｨﾚｸﾄﾘﾂﾘｰ") + QString::number(number));
    setProperty("helpContext", 110);
    setAttribute(Qt::WA_DeleteOnClose);
    createControls();
    // The keys go to the folder outline from the start: arrows and typing
    // walk the folders.
    DirectoryOutline1->setFocus();
    // The design size without the frame, as every window of the program
    // keeps its size; the frame's corner at the design place.
    placeOuter(*this, [](const QMargins& frame) {
        return QRect(kDesignPlace, kDesignSize.grownBy(frame));
    });

    // The volume of the folder chosen last in any tree, at its root.
    const QString start = context_.lastChosenFolder.isEmpty() ? QDir::currentPath() : context_.lastChosenFolder;
    QStringList roots;
    for (int i = 0; i < DriveComboBox1->count(); ++i)
        roots << DriveComboBox1->itemText(i);
    const QString root = volumeRootOf(start, roots);
    DriveComboBox1->setCurrentIndex(std::max(0, DriveComboBox1->findText(root)));
    DriveComboBox1Change();
}

void TDirForm::createControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    Panel1 = new QFrame(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(kBevel);
    Panel1->setMinimumWidth(60);
    Panel1->installEventFilter(this);

    CheckLink = new QCheckBox(QStringLiteral("連動表示"), Panel1);
    CheckLink->setObjectName(QStringLiteral("CheckLink"));
    CheckLink->move(9, 5);
    CheckLink->adjustSize();
    CheckLink->setProperty("helpContext", 111);

    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    SpeedButton1->resize(23, 21);
    SpeedButton1->setToolTip(QStringLiteral("ﾌｧｲﾙﾘｽﾄ表示ON/OFF"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TDirForm::SpeedButton1Click);

    DriveComboBox1 = new QComboBox(Panel1);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->move(3, 24);
    DriveComboBox1->setProperty("helpContext", 113);
    DriveComboBox1->addItems(volumeRoots());
    connect(DriveComboBox1, &QComboBox::activated, this, &TDirForm::DriveComboBox1Change);

    DirectoryOutline1 = new FolderOutline(Panel1);
    DirectoryOutline1->setObjectName(QStringLiteral("DirectoryOutline1"));
    DirectoryOutline1->move(3, 24 + DriveComboBox1->sizeHint().height() + 2);
    DirectoryOutline1->setProperty("helpContext", 114);
    connect(DirectoryOutline1, &FolderOutline::folderChanged, this, &TDirForm::DirectoryOutline1Change);
    connect(DirectoryOutline1, &FolderOutline::failed, this,
            [this](const QString& message) { dialogs().errorBox(this, message); });
    connect(DirectoryOutline1, &FolderOutline::fileDropped, this, &TDirForm::DropFile);

    FileList1 = new FilePane(Splitter1);
    FileList1->setObjectName(QStringLiteral("FileList1"));
    FileList1->setProperty("helpContext", 115);
    // The splitter may narrow the pane to a strip, so that the tree can be
    // widened for deep folders without widening the window.
    FileList1->setMinimumWidth(kNarrowestPane);
    connect(FileList1, &FilePane::fileDropped, this, &TDirForm::DropFile);
    connect(FileList1, &FilePane::deleteRequested, this, &TDirForm::FileList1KeyDown);

    Splitter1->addWidget(Panel1);
    Splitter1->addWidget(FileList1);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({kPanelWidth, kDesignSize.width() - kPanelWidth - 3});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TDirForm::Timer1Timer);
}

bool TDirForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return QWidget::eventFilter(watched, event);
}

void TDirForm::Panel1Resize()
{
    const int width = Panel1->width();
    DriveComboBox1->resize(width - 2 * kBevel, DriveComboBox1->sizeHint().height());
    DirectoryOutline1->resize(width - 2 * kBevel, Panel1->height() - DirectoryOutline1->y() - 2 * kBevel);
    SpeedButton1->move(width - SpeedButton1->width() - kBevel, kBevel);
}

void TDirForm::SpeedButton1Click()
{
    // Before the window is first shown nothing is laid out yet.
    const int panel = isVisible() ? Panel1->width() : kPanelWidth;
    if (!FileList1->isHidden()) {
        paneWidth_ = isVisible() ? FileList1->width() + Splitter1->handleWidth() : kDesignSize.width() - kPanelWidth;
        FileList1->hide();
        resize(panel, height());
    } else {
        if (paneWidth_ <= 0)
            paneWidth_ = kDesignSize.width() - kPanelWidth;
        // The pane comes beside the panel as wide as the panel is now.
        FileList1->show();
        resize(panel + paneWidth_, height());
        Splitter1->setSizes({panel, paneWidth_ - Splitter1->handleWidth()});
    }
}

void TDirForm::FormShow()
{
    if (TreeNumber != 1)
        return;
    const Profile profile(context_.iniFileName);
    CheckLink->setChecked(setting::DirWindowLink.read(profile) == 1);
    const bool visible = setting::DirWindowFileVisible.read(profile) == 1;
    FileList1->setVisible(!visible);
    SpeedButton1Click();
    restorePlacement(*this, profile, QString::fromLatin1(setting::kDirWindowSection), kDesignSize, screenSize());
}

void TDirForm::FormCloseQuery()
{
    if (TreeNumber != 1)
        return;
    const Profile profile(context_.iniFileName);
    savePlacement(*this, profile, QString::fromLatin1(setting::kDirWindowSection));
    setting::DirWindowLink.write(profile, CheckLink->isChecked() ? 1 : 0);
    setting::DirWindowFileVisible.write(profile, FileList1->isHidden() ? 0 : 1);
}

void TDirForm::closeEvent(QCloseEvent* event)
{
    if (context_.build.Busy || Timer1->isActive()) {
        // A build runs, perhaps one this window started, or a folder chosen
        // here waits for one to end: the window must outlive both.  It is
        // hidden now and closes once they are done.
        event->ignore();
        hide();
        QTimer::singleShot(200, this, [this] { close(); });
        return;
    }
    FormCloseQuery();
    Timer1->stop();
    event->accept();
}

void TDirForm::DriveComboBox1Change()
{
    DirectoryOutline1->setRoot(DriveComboBox1->currentText());
    DirectoryOutline1Change(DirectoryOutline1->currentFolder());
}

void TDirForm::DirectoryOutline1Change(const QString& P)
{
    context_.lastChosenFolder = P;
    FileList1->showFolder(P);
    // A folder that cannot be read stays chosen (and empty in the pane) and
    // is reported; the main window stays as it is.
    if (!FolderOutline::canRead(P)) {
        dialogs().errorBox(this, FolderOutline::cannotReadText(P));
        return;
    }
    if (!CheckLink->isChecked())
        return;
    BuildControl& build = context_.build;
    build.SilentBreak = true;
    build.BreakRequested = true;
    context_.folder.CurrentDir = withTrailingSlash(P);
    context_.folder.ThumbDir.clear();
    context_.folder.ThumbPrefix.clear();
    if (build.Busy) {
        // The running build stops at its next picture, silently; the folder
        // chosen last is built once it has.
        if (!Timer1->isActive())
            Timer1->start();
        return;
    }
    Timer1->stop();
    showLinkedFolder();
}

void TDirForm::Timer1Timer()
{
    if (context_.build.Busy)
        return;
    Timer1->stop();
    showLinkedFolder();
}

void TDirForm::showLinkedFolder()
{
    context_.window.DisplayImage(0);
    context_.build.SilentBreak = false;
}

void TDirForm::DropFile(const QString& S)
{
    if (S.isEmpty())
        return;
    const QString P = DirectoryOutline1->currentFolder();
    // A file dropped on its own folder stays where it is.
    if (withoutFinalSlash(folderPartOf(S)) == P)
        return;
    if (context_.fileOperation && context_.fileOperation(S, withTrailingSlash(P), 0))
        refresh();
}

void TDirForm::FileList1KeyDown()
{
    // The main window's files are deleted there, where the cells follow.
    if (FileList1->folder() == withoutFinalSlash(context_.folder.CurrentDir))
        return;
    const QString selected = FileList1->selectedPath();
    if (selected.isEmpty())
        return;
    if (context_.fileOperation && context_.fileOperation(selected, QString(), 3))
        refresh();
}

void TDirForm::refresh()
{
    DirectoryOutline1->viewport()->update();
    FileList1->reread();
}
