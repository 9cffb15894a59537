/*
 * Lets the user choose how a whole folder is copied and runs the copy from its own OK handler. The
 * constructor builds the controls first and then fills them from the settings; by then the signals
 * are connected, so the order of filling matters. On OK the destination is checked, the JPEG
 * quality is asked for if needed, the controls are disabled and CopyEngine works while the dialog
 * stays open. The choices are stored after a run that throws nothing, whereas the destination goes
 * into the shared folder object before the run starts.
 */
#include "copy/AllSaveDlg.h"

#include "controls/BusyCursor.h"
#include "controls/DialogBevel.h"
#include "controls/DialogParts.h"
#include "controls/RadioGroup.h"
#include "controls/RadioKeys.h"
#include "controls/SpinEdit.h"
#include "controls/TypingLimit.h"
#include "copy/CopyEngine.h"
#include "copy/CopyModes.h"
#include "copy/FreeSpaceText.h"
#include "controls/JpegDlg.h"
#include "grid/FolderSource.h"
#include "platform/Dialogs.h"
#include "platform/FolderPath.h"
#include "platform/FreeSpace.h"
#include "platform/SettingsTable.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace {

// How many characters of a prefix the user can type.
constexpr int kPrefixTypingLimit = 10;

const QString kCaption = QStringLiteral("一括コピー設定");

template <typename Button>
Button* choice(const char* name, const QString& text, QPoint at, int helpContext, QWidget* parent)
{
    auto* created = new Button(text, parent);
    created->setObjectName(QString::fromLatin1(name));
    created->move(at);
    // The size comes from the text in the font inherited from the parent, so the dialog's font has
    // to be set before the buttons are made.
    created->adjustSize();
    created->setProperty("helpContext", helpContext);
    return created;
}

void tellUser(QWidget* owner, const QString& text)
{
    Dialogs::Message box;
    box.owner = owner;
    box.caption = kCaption;
    box.text = text;
    dialogs().message(box);
}

} // namespace

// The folder and the build control are held by reference and must outlive the dialog.
TAllSaveDlg::TAllSaveDlg(FolderSource& folder, BuildControl& build, Profile settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , folder_(folder)
    , build_(build)
    , settings_(std::move(settings))
{
    // The order is fixed: FormCreate writes into controls that are null until createControls has
    // made them.
    createControls();
    FormCreate();
}

void TAllSaveDlg::createControls()
{
    setObjectName(QStringLiteral("AllSaveDlg"));
    setWindowTitle(kCaption);
    setProperty("helpContext", 600);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(439, 274);

    Bevel1 = new DialogBevel(DialogBevel::Shape::Frame, true, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(9, 2, 345, 264);

    Label1 = autoSizedLabel("Label1", QStringLiteral("ｺﾋﾟｰ先ﾌｫﾙﾀﾞ(&F)  ﾌﾙﾊﾟｽで指定"), QPoint(20, 10), this);
    DirTo = new QLineEdit(this);
    DirTo->setObjectName(QStringLiteral("DirTo"));
    DirTo->setGeometry(44, 26, 241, 20);
    DirTo->setProperty("helpContext", 601);
    // Folders are typed in Latin letters mostly; the input method starts off.
    DirTo->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    // The buddy is what makes the label's mnemonic work: Alt+F moves the focus to the field.
    Label1->setBuddy(DirTo);
    BrouseBtn = dialogButton("BrouseBtn", QStringLiteral("参照(&D)"), QRect(288, 23, 52, 25), 18, this);

    FreeSpace = new QLabel(this);
    FreeSpace->setObjectName(QStringLiteral("FreeSpace"));
    QFont smaller = font;
    smaller.setPixelSize(10);
    FreeSpace->setFont(smaller);
    FreeSpace->setWordWrap(true);
    FreeSpace->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FreeSpace->setGeometry(46, 50, 290, 26);

    RadioCopy = choice<QRadioButton>("RadioCopy", QStringLiteral("ﾌｧｲﾙ単純ｺﾋﾟｰ"), QPoint(20, 78), 602, this);
    RadioCopy->setChecked(true);
    CheckElse = choice<QCheckBox>("CheckElse", QStringLiteral("対応画像ﾌｧｲﾙ以外も含める(&E)"), QPoint(40, 98), 603, this);

    Bevel2 = new DialogBevel(DialogBevel::Shape::TopLine, false, this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(21, 124, 321, 10);

    RadioJPEG = choice<QRadioButton>("RadioJPEG", QStringLiteral("&JPEG化してｺﾋﾟｰ"), QPoint(20, 132), 604, this);
    RadioBitmap = choice<QRadioButton>("RadioBitmap", QStringLiteral("&BMP化してｺﾋﾟｰ"), QPoint(20, 152), 605, this);
    // By keyboard the three modes work as one group: Tab stops at the chosen one.
    new RadioKeys({RadioCopy, RadioJPEG, RadioBitmap}, this);

    // The order of the texts gives the item numbers used elsewhere: 0 is the original size, 1 the
    // size given in dots.
    RadioSize = new RadioGroup(QStringLiteral("ｻｲｽﾞ(&S)"),
                               {QStringLiteral("ｵﾘｼﾞﾅﾙｻｲｽﾞ"), QStringLiteral("ｻｲｽﾞ指定(最大ﾄﾞｯﾄ数)")}, this);
    RadioSize->setObjectName(QStringLiteral("RadioSize"));
    RadioSize->setGeometry(40, 174, 200, 60);
    RadioSize->setProperty("helpContext", 606);
    RadioSize->setItemIndex(0);

    SpinEdit1 = new SpinEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range goes in before the value, because setValue cuts its value to the range in force at
    // that moment.
    SpinEdit1->setRange(setting::BatchCopySize.minimum, setting::BatchCopySize.maximum);
    SpinEdit1->setValue(setting::BatchCopySize.defaultValue);
    SpinEdit1->setMaxLength(4);
    SpinEdit1->setGeometry(246, 208, 60, 22);
    SpinEdit1->setProperty("helpContext", 504);

    Label4 = autoSizedLabel("Label4", QStringLiteral("ｺﾋﾟｰしたﾌｧｲﾙ名につけるﾌﾟﾘﾌｨｯｸｽ(&P)(接頭語)"), QPoint(20, 244), this);
    PreFix = new QLineEdit(this);
    PreFix->setObjectName(QStringLiteral("PreFix"));
    PreFix->setGeometry(262, 240, 80, 20);
    PreFix->setProperty("helpContext", 607);
    limitTyping(*PreFix, kPrefixTypingLimit);
    Label4->setBuddy(PreFix);

    OKBtn = dialogButton("OKBtn", QStringLiteral("OK"), QRect(359, 8, 75, 25), 20, this);
    OKBtn->setDefault(true);
    CancelBtn = dialogButton("CancelBtn", QStringLiteral("ｷｬﾝｾﾙ"), QRect(359, 39, 75, 25), 21, this);

    // Each call links one pair, so the calls have to follow the chain from the destination down to
    // the cancel button.
    setTabOrder(DirTo, BrouseBtn);
    setTabOrder(BrouseBtn, RadioCopy);
    setTabOrder(RadioCopy, CheckElse);
    setTabOrder(CheckElse, RadioJPEG);
    setTabOrder(RadioJPEG, RadioBitmap);
    setTabOrder(RadioBitmap, RadioSize);
    setTabOrder(RadioSize, SpinEdit1);
    setTabOrder(SpinEdit1, PreFix);
    setTabOrder(PreFix, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    DirTo->setFocus();

    // Connected after the first values are set, so those do not reach the handlers; the values
    // FormCreate sets later do.
    connect(DirTo, &QLineEdit::textChanged, this, &TAllSaveDlg::DirToChange);
    connect(SpinEdit1, &SpinEdit::textEdited, this, &TAllSaveDlg::SpinEdit1Change);
    connect(BrouseBtn, &QPushButton::clicked, this, &TAllSaveDlg::BrouseBtnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TAllSaveDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TAllSaveDlg::reject);

    centreOnScreen(*this);
}

// Loads the stored choices into the controls. The handlers are live here, so filling one control
// can change another.
void TAllSaveDlg::FormCreate()
{
    DirTo->setText(settings_.readString(QString::fromLatin1(setting::kBatchCopySection),
                                        QString::fromLatin1(setting::kBatchCopyDirKey), folder_.LastTargetDir));
    DirToChange();   // also when the text did not change
    SpinEdit1->setValue(setting::BatchCopySize.read(settings_));
    // After the number box, whose change chooses the fitted size: the
    // stored choice wins.
    RadioSize->setItemIndex(setting::BatchCopySizeMode.read(settings_));
    // The three buttons share a parent, so checking one unchecks the others. A stored mode that is
    // neither JPEG nor BMP ends as the plain copy.
    switch (setting::BatchCopyMode.read(settings_)) {
    case CopyJpeg: RadioJPEG->setChecked(true); break;
    case CopyBmp: RadioBitmap->setChecked(true); break;
    default: RadioCopy->setChecked(true); break;
    }
    CheckElse->setChecked(setting::BatchCopyAllFile.read(settings_) == 1);
    // Put in through setProgramText, so that a stored prefix longer than the ten characters a user
    // may type stays whole.
    setProgramText(*PreFix, settings_.readString(QString::fromLatin1(setting::kBatchCopySection),
                                                 QString::fromLatin1(setting::kBatchCopyPrefixKey)));
}

// Runs at every change of the field, so the free space follows a half-typed path too. An empty
// field shows nothing instead of asking for a volume.
void TAllSaveDlg::DirToChange()
{
    const QString typed = DirTo->text();
    FreeSpace->setText(typed.isEmpty() ? QString() : freeSpaceText(freeBytesOfVolumeHolding(typed)));
}

// A change of the number implies the fitted size, so the user need not choose it separately. The
// signal also comes when the program sets the value, which is why FormCreate restores the size
// choice afterwards.
void TAllSaveDlg::SpinEdit1Change()
{
    RadioSize->setItemIndex(1);
}

void TAllSaveDlg::BrouseBtnClick()
{
    // A destination may be new: the picker offers to create it.
    const std::optional<QString> folder =
        dialogs().chooseFolder(this, QStringLiteral("ｺﾋﾟｰ先ﾌｫﾙﾀﾞの選択"), DirTo->text(), Dialogs::NewFolders::Offered);
    // Without a choice the field keeps its text; a chosen folder goes through the field and so
    // refreshes the free space as well.
    if (folder)
        DirTo->setText(*folder);
}

// Works out the mode from the buttons, for the run and for the settings alike, so both agree. The
// plain copy is what remains when neither conversion is checked.
int TAllSaveDlg::chosenMode() const
{
    if (RadioJPEG->isChecked())
        return CopyJpeg;
    if (RadioBitmap->isChecked())
        return CopyBmp;
    return CopyPlain;
}

// Checks, runs and stores, in that order. A failed check leaves the dialog open for a correction.
// Cancelling the JPEG dialog or an error in the run closes it as rejected. A run the user
// interrupts returns normally from the engine, so its choices are stored and the dialog is
// accepted.
void TAllSaveDlg::OKBtnClick()
{
    const QString typed = DirTo->text();
    if (typed.isEmpty() || !QFileInfo(typed).isDir()) {
        tellUser(this, QStringLiteral("コピー先が見つかりません"));
        return;
    }
    // The slash is needed twice: for the comparison with CurrentDir below, and because the engine
    // puts each file name straight behind the folder. For example, C:/Pics becomes C:/Pics/.
    DirTo->setText(withTrailingSlash(typed));
    if (DirTo->text() == folder_.CurrentDir) {
        tellUser(this, QStringLiteral("コピー元とコピー先が同じ場所です"));
        return;
    }

    const BusyCursor busy;
    // Kept before the run, so it stays even if the JPEG dialog is cancelled or the copy fails.
    folder_.LastTargetDir = DirTo->text();
    const int mode = chosenMode();
    if (mode == CopyJpeg) {
        TJpegSaveDlg quality(settings_, this);
        // Cancelling the quality dialog gives up the whole copy, before any file is touched.
        if (dialogs().exec(quality) != QDialog::Accepted) {
            QDialog::reject();
            return;
        }
    }

    // The engine handles events between files, so with live controls the user could press OK again
    // in the middle of the run.
    FormEnabled(false);
    try {
        CopyEngine engine(*this, folder_, build_, settings_);
        // The check box for other files counts for the plain copy alone, the size choice for the
        // conversions alone; the values that do not apply are passed as false or 0.
        if (mode == CopyPlain)
            engine.CopyFiles(CopyPlain, CheckElse->isChecked(), DirTo->text(), PreFix->text(), 0, 0);
        else
            engine.CopyFiles(mode, false, DirTo->text(), PreFix->text(), RadioSize->itemIndex(),
                             SpinEdit1->currentValue());
    } catch (const std::exception& error) {
        // The run ended by an error: reported, and the choices not kept.
        FormEnabled(true);
        dialogs().errorBox(this, error);
        QDialog::reject();
        return;
    }
    FormEnabled(true);
    writeSettings();
    accept();
}

// Stores under the same keys that FormCreate reads. The number of dots is stored even when the
// original size is chosen, so it is there again next time.
void TAllSaveDlg::writeSettings()
{
    const QString section = QString::fromLatin1(setting::kBatchCopySection);
    settings_.writeString(section, QString::fromLatin1(setting::kBatchCopyDirKey), DirTo->text());
    setting::BatchCopySize.write(settings_, SpinEdit1->currentValue());
    setting::BatchCopySizeMode.write(settings_, RadioSize->itemIndex());
    setting::BatchCopyMode.write(settings_, chosenMode());
    setting::BatchCopyAllFile.write(settings_, CheckElse->isChecked() ? 1 : 0);
    settings_.writeString(section, QString::fromLatin1(setting::kBatchCopyPrefixKey), PreFix->text());
}

// The flag and the controls change together, since reject looks at the flag and not at the
// controls.
void TAllSaveDlg::FormEnabled(bool enabled)
{
    formEnabled_ = enabled;
    enableControls(*this, enabled);
}

// Disabling the buttons would not hold back Esc or the close button, so the flag is tested here.
// OKBtnClick calls QDialog::reject directly and passes this test by.
void TAllSaveDlg::reject()
{
    if (formEnabled_)
        QDialog::reject();
}
