/*
 * Makes a picture the desktop wallpaper and can put the former one back. The constructor builds
 * the controls, then fills them from the settings and reads the present desktop into Prev.
 * OKBtnClick() writes the picture, sized by the chosen mode, into the program's own wallpaper file
 * and applies it; CancelBtnClick() goes back to Prev, and Button1Click() drops the backup and
 * closes. Applied ties these together: it tells whether there is something to undo and whether the
 * backup is already taken.
 */
#include "wallpaper/SetWallPaperDlg.h"

#include "controls/BusyCursor.h"
#include "controls/DialogParts.h"
#include "controls/RadioGroup.h"
#include "controls/RadioKeys.h"
#include "controls/SpinEdit.h"
#include "imaging/BmpWriter.h"
#include "imaging/Picture.h"
#include "imaging/PictureFileErrors.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/Screen.h"
#include "platform/SettingsTable.h"
#include "wallpaper/WallpaperSize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

// `folder` is joined to `fileName` as it stands, so it must end in a separator. The controls have
// to be made before FormCreate() fills them.
TSetWallPaperDlg::TSetWallPaperDlg(const QString& folder, const QString& fileName, Profile settings,
                                   WallpaperFiles files, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , picturePath_(folder + fileName)
    , settings_(std::move(settings))
    , files_(std::move(files))
{
    createControls();
    FileNM->setText(fileName);
    FormCreate();
}

void TSetWallPaperDlg::createControls()
{
    setObjectName(QStringLiteral("SetWallPaperDlg"));
    setWindowTitle(QStringLiteral("壁紙設定"));
    setProperty("helpContext", 500);
    setFixedSize(330, 190);

    FileNM = autoSizedLabel("FileNM", QString(), QPoint(60, 12), this);
    // From x = 60 the label ends at 240, short of the buttons at 246, so a long name does not run
    // under them.
    FileNM->setFixedWidth(180);
    Image1 = autoSizedLabel("Image1", QString(), QPoint(12, 8), this);
    Image1->setPixmap(windowIcon().pixmap(32, 32));
    Image1->setToolTip(QStringLiteral("Zelvora"));
    Image1->adjustSize();

    const auto radio = [this](const char* name, const QString& text, QPoint at, int help) {
        auto* button = new QRadioButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->move(at);
        button->adjustSize();
        button->setProperty("helpContext", help);
        return button;
    };
    RadioOriginal = radio("RadioOriginal", QStringLiteral("ｵﾘｼﾞﾅﾙｻｲｽﾞ(&O)"), QPoint(20, 48), 501);
    RadioFit = radio("RadioFit", QStringLiteral("画面フィット(&F)"), QPoint(20, 72), 502);
    RadioStretch = radio("RadioStretch", QStringLiteral("拡縮(&S)"), QPoint(20, 96), 503);
    // Stays chosen when the stored mode is none of 0, 1 and 2.
    RadioOriginal->setChecked(true);
    // By keyboard the three work as one group: Tab stops at the chosen one.
    new RadioKeys({RadioOriginal, RadioFit, RadioStretch}, this);

    SpinEdit1 = new SpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(setting::WallpaperSize.minimum, setting::WallpaperSize.maximum);
    SpinEdit1->setValue(setting::WallpaperSize.defaultValue);
    SpinEdit1->setMaxLength(4);
    SpinEdit1->setGeometry(100, 94, 64, 22);
    SpinEdit1->setProperty("helpContext", 504);
    Label1 = autoSizedLabel("Label1", QStringLiteral("(最大ﾄﾞｯﾄ数)"), QPoint(170, 98), this);

    RadioTile = new RadioGroup(QStringLiteral("表示位置"), {QStringLiteral("全体(&T)"), QStringLiteral("中央(&C)")}, this);
    RadioTile->setObjectName(QStringLiteral("RadioTile"));
    RadioTile->setColumns(2);
    RadioTile->setGeometry(16, 126, 220, 44);
    RadioTile->setProperty("helpContext", 505);
    // Item 0 is 全体 (tiled) and item 1 is 中央; FormCreate() and OKBtnClick() depend on this order.
    RadioTile->setItemIndex(0);

    OKBtn = dialogButton("OKBtn", QStringLiteral("設定"), QRect(246, 40, 75, 25), 506, this);
    OKBtn->setDefault(true);
    CancelBtn = dialogButton("CancelBtn", QStringLiteral("戻す"), QRect(246, 70, 75, 25), 507, this);
    Button1 = dialogButton("Button1", QStringLiteral("終了(&X)"), QRect(246, 150, 75, 25), 508, this);

    connect(SpinEdit1, &SpinEdit::textEdited, this, &TSetWallPaperDlg::SpinEdit1Change);
    connect(OKBtn, &QPushButton::clicked, this, &TSetWallPaperDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSetWallPaperDlg::CancelBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TSetWallPaperDlg::Button1Click);

    centreOnScreen(*this);
}

void TSetWallPaperDlg::FormCreate()
{
    SpinEdit1->setValue(setting::WallpaperSize.read(settings_));
    // After the number box, whose change chooses 拡縮: the stored choice wins.
    switch (setting::WallpaperSizeMode.read(settings_)) {
    case 0: RadioOriginal->setChecked(true); break;
    case 1: RadioFit->setChecked(true); break;
    case 2: RadioStretch->setChecked(true); break;
    default: break;
    }
    Applied = false;
    // Read once, before anything is changed, so after several settings in a row "戻す" still returns
    // to this state. If it could not be read, the position keeps its default and "戻す" can only
    // report failure.
    Prev = desktop().read();
    if (Prev)
        RadioTile->setItemIndex(Prev->wallpaper.tiled ? 0 : 1);
}

void TSetWallPaperDlg::SpinEdit1Change()
{
    // Entering a number is enough to choose mode 2, with no extra click on the radio button.
    RadioStretch->setChecked(true);
}

void TSetWallPaperDlg::tell(const QString& text)
{
    Dialogs::Message box;
    box.owner = this;
    box.caption = applicationTitle();
    box.text = text;
    dialogs().message(box);
}

void TSetWallPaperDlg::OKBtnClick()
{
    const BusyCursor busy;
    // The program's own bitmap on the desktop now: kept for "戻す".
    if (Prev && Prev->wallpaper.picture == wallpaperFile() && !Applied)
        writeBackup(wallpaperFile(), backupFile());
    // Set before the work starts, because a failure further down may come after the file was
    // overwritten, and "戻す" must still act then.
    Applied = true;

    try {
        Picture picture;
        if (picture.load(picturePath_) == LoadStatus::NotDecodable)
            throw NotDecodableError(picture, QFileInfo(picturePath_).fileName());
        // The same numbers that FormCreate() reads back from the settings.
        const int mode = RadioOriginal->isChecked() ? 0 : RadioFit->isChecked() ? 1 : 2;
        const QSize size = wallpaperSize(mode, picture.size(), screenSize(), SpinEdit1->currentValue());
        // The folder may not exist yet; mkpath() also succeeds when it does.
        QDir().mkpath(QFileInfo(wallpaperFile()).absolutePath());
        writeBmp(wallpaperFile(), size == picture.size() ? picture.image() : picture.scaled(size));
        // Comes after the write, so the desktop is pointed at a finished file.
        if (!desktop().apply({wallpaperFile(), RadioTile->itemIndex() == 0})) {
            tell(QStringLiteral("設定に失敗しました"));
            return;
        }
        // Stored only once the desktop has taken the picture; a failed attempt leaves the former
        // settings.
        setting::WallpaperSizeMode.write(settings_, mode);
        setting::WallpaperSize.write(settings_, SpinEdit1->currentValue());
    } catch (const std::exception& error) {
        dialogs().errorBox(this, error);
    }
}

void TSetWallPaperDlg::CancelBtnClick()
{
    if (!Applied)
        return;
    // With this cleared, the next "設定" takes a new backup of the restored file.
    Applied = false;
    if (!Prev) {
        tell(QStringLiteral("戻せませんでした。"));
        return;
    }
    // If the former wallpaper was the program's own file, its path still fits but its content was
    // replaced, so the backup is copied back before the desktop is restored. Any other file was
    // not written to, and restoring the desktop settings is enough.
    if (Prev->wallpaper.picture == wallpaperFile() && !copyReplacing(backupFile(), wallpaperFile())) {
        tell(QStringLiteral("戻せませんでした。"));
        return;
    }
    if (!desktop().restore(*Prev))
        tell(QStringLiteral("戻せませんでした。"));
}

void TSetWallPaperDlg::Button1Click()
{
    // Leaving keeps the wallpaper as it is now, so the backup has no more use. When none was made,
    // remove() just returns false.
    QFile::remove(backupFile());
    accept();
}

void TSetWallPaperDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape; going through Button1Click() removes the backup
    // and ends with Accepted instead.
    if (event->key() == Qt::Key_Escape) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
