/*
 * Asks for the folder to open and, optionally, for a second folder with prepared thumbnails and
 * their name prefix. The constructor builds the controls, then FormCreate fills them from the
 * shared FolderSource and remembers the shared look. The browse and clear buttons change only the
 * texts; OKBtnClick checks the folders and copies the texts to folder_. Customising is different:
 * it changes look_ at once, so done() puts the remembered values back unless the dialog was
 * accepted.
 */
#include "browser/OpenDlg.h"

#include "browser/Costom.h"
#include "controls/DialogBevel.h"
#include "controls/DialogParts.h"
#include "controls/TypingLimit.h"
#include "grid/FolderSource.h"
#include "grid/ThumbnailLook.h"
#include "platform/Dialogs.h"
#include "platform/FolderPath.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// How many characters of a thumbnail prefix the user can type.
constexpr int kPrefixTypingLimit = 10;

const QString kCaption = QStringLiteral("開く");

QLineEdit* folderEdit(const char* name, const QRect& geometry, int helpContext, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setProperty("helpContext", helpContext);
    // Folders are typed in Latin letters mostly; the input method starts off.
    edit->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    return edit;
}

// Empty text, a missing path and a plain file all give false; QFileInfo follows symbolic links, so
// a link to a folder passes.
bool isExistingFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}


void tellUser(const QString& text)
{
    Dialogs::Message box;
    box.owner = nullptr;
    box.caption = kCaption;
    box.text = text;
    dialogs().message(box);
}

} // namespace

TOpnDlg::TOpnDlg(FolderSource& folder, ThumbnailLook& look, Profile settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , folder_(folder)
    , look_(look)
    , settings_(std::move(settings))
{
    // FormCreate writes into the line edits, so they must exist by then.
    createControls();
    FormCreate();
}

void TOpnDlg::createControls()
{
    setObjectName(QStringLiteral("OpnDlg"));
    setWindowTitle(QStringLiteral("ﾌｫﾙﾀﾞを開く"));
    setProperty("helpContext", 200);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(439, 208);

    Bevel1 = new DialogBevel(DialogBevel::Shape::Frame, true, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(9, 2, 345, 193);

    Label1 = autoSizedLabel("Label1", QStringLiteral("開くﾌｫﾙﾀﾞ(&F)  ﾌﾙﾊﾟｽで指定"), QPoint(20, 10), this);
    DirTo = folderEdit("DirTo", QRect(44, 23, 241, 20), 201, this);
    Label1->setBuddy(DirTo);
    BrouseBtn = dialogButton("BrouseBtn", QStringLiteral("参照(&D)"), QRect(288, 20, 52, 25), 203, this);

    ClearButton = dialogButton("ClearButton", QStringLiteral("ｻﾑﾈｲﾙを使用しない"), QRect(45, 53, 130, 20), 204, this);
    ClearButton->setToolTip(QStringLiteral("ｻﾑﾈｲﾙ指定を消去します"));

    Label3 = new QLabel(QStringLiteral("ｻﾑﾈｲﾙを別のﾌｫﾙﾀﾞから参照する場合のみ下の項目を設定してください。"
                                       "省略すると開くﾌｫﾙﾀﾞの画像を縮小表示します。"),
                        this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setGeometry(18, 86, 321, 24);

    Bevel2 = new DialogBevel(DialogBevel::Shape::TopLine, false, this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(21, 116, 321, 10);

    Label2 = autoSizedLabel("Label2", QStringLiteral("ｻﾑﾈｲﾙのあるﾌｫﾙﾀﾞ(&S)  ﾌﾙﾊﾟｽで指定"), QPoint(20, 123), this);
    SubDir = folderEdit("SubDir", QRect(44, 136, 241, 20), 202, this);
    Label2->setBuddy(SubDir);
    BrouseBtn2 = dialogButton("BrouseBtn2", QStringLiteral("参照(&E)"), QRect(286, 134, 52, 25), 203, this);

    Label4 = autoSizedLabel("Label4", QStringLiteral("ｻﾑﾈｲﾙにつけられているﾌﾟﾘﾌｨｯｸｽ(&P)(接頭語)"), QPoint(49, 173),
                            this);
    PreFix = new QLineEdit(this);
    PreFix->setObjectName(QStringLiteral("PreFix"));
    PreFix->setGeometry(287, 168, 33, 20);
    limitTyping(*PreFix, kPrefixTypingLimit);
    PreFix->setProperty("helpContext", 205);
    // The label's "(&P)" is underlined only when it has a control to focus.
    Label4->setBuddy(PreFix);

    OKBtn = dialogButton("OKBtn", QStringLiteral("OK"), QRect(359, 8, 75, 25), 20, this);
    // Enter in one of the edits presses this button.
    OKBtn->setDefault(true);
    CancelBtn = dialogButton("CancelBtn", QStringLiteral("ｷｬﾝｾﾙ"), QRect(359, 39, 75, 25), 21, this);
    BtnCustom = dialogButton("BtnCustom", QStringLiteral("ｶｽﾀﾏｲｽﾞ(&C)"), QRect(359, 168, 75, 25), 6, this);

    // Each call puts its second widget right after its first, so the chain has to be set in this
    // order from DirTo on.
    setTabOrder(DirTo, BrouseBtn);
    setTabOrder(BrouseBtn, ClearButton);
    setTabOrder(ClearButton, SubDir);
    setTabOrder(SubDir, BrouseBtn2);
    setTabOrder(BrouseBtn2, PreFix);
    setTabOrder(PreFix, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, BtnCustom);
    DirTo->setFocus();

    connect(BrouseBtn, &QPushButton::clicked, this, &TOpnDlg::BrouseBtnClick);
    connect(BrouseBtn2, &QPushButton::clicked, this, &TOpnDlg::BrouseBtn2Click);
    connect(ClearButton, &QPushButton::clicked, this, &TOpnDlg::ClearButtonClick);
    connect(BtnCustom, &QPushButton::clicked, this, &TOpnDlg::BtnCustomClick);
    connect(OKBtn, &QPushButton::clicked, this, &TOpnDlg::OKBtnClick);
    // reject() ends in done(), which restores the look.
    connect(CancelBtn, &QPushButton::clicked, this, &TOpnDlg::reject);

    centreOnScreen(*this);
}

void TOpnDlg::FormCreate()
{
    DirTo->setText(folder_.CurrentDir);
    SubDir->setText(folder_.ThumbDir);
    // A longer prefix from the command line, a bookmark or the settings file
    // is kept whole; ten characters is what the user can type.
    setProgramText(*PreFix, folder_.ThumbPrefix);
    Customized = false;
    // done() needs the look as it was before BtnCustom could change it, so it is saved while the
    // dialog is being built.
    SavedImageSize = look_.ImageSize;
    SavedFrameMargin = look_.FrameMargin;
    SavedPlateHidden = look_.PlateHidden;
}

void TOpnDlg::chooseFolderInto(QLineEdit* edit, const QString& caption)
{
    // Only an existing folder can be opened: the picker offers no new one.
    const std::optional<QString> folder =
        dialogs().chooseFolder(this, caption, edit->text(), Dialogs::NewFolders::Refused);
    // No value means that no folder was chosen, and the text in the edit stays.
    if (folder)
        edit->setText(*folder);
}

void TOpnDlg::BrouseBtnClick()
{
    chooseFolderInto(DirTo, QStringLiteral("開くﾌｫﾙﾀﾞの選択"));
}

void TOpnDlg::BrouseBtn2Click()
{
    chooseFolderInto(SubDir, QStringLiteral("ｻﾑﾈｲﾙのあるﾌｫﾙﾀﾞの選択"));
}

void TOpnDlg::ClearButtonClick()
{
    // Only the edits are emptied here. On OK the empty SubDir clears ThumbDir, but the emptied
    // prefix is not copied, so ThumbPrefix keeps its earlier value.
    SubDir->clear();
    PreFix->clear();
}

void TOpnDlg::BtnCustomClick()
{
    // The new values go straight into the shared look. Cancelling a second round does not reset
    // Customized, since the values of an earlier OK or No are still waiting to be written.
    TCustomize customize(look_, settings_, this);
    const int result = dialogs().exec(customize);
    // OK and No both mean the look now holds the new values.
    if (result == kCustomizeOk || result == kCustomizeNo)
        Customized = true;
}

// Both folders are checked before anything changes, so a failed check leaves
// the main window as it was and the dialog open with the texts as typed.
void TOpnDlg::OKBtnClick()
{
    if (!isExistingFolder(DirTo->text())) {
        tellUser(QStringLiteral("開くフォルダが見つかりません"));
        return;
    }
    // An empty SubDir is allowed and means no separate thumbnail folder; any other text must name
    // an existing one.
    if (!SubDir->text().isEmpty() && !isExistingFolder(SubDir->text())) {
        tellUser(QStringLiteral("ｻﾑﾈｲﾙのあるフォルダが見つかりません"));
        return;
    }

    if (!SubDir->text().isEmpty()) {
        // The text with its trailing slash goes through the edit first, so the dialog and folder_
        // hold the same path.
        SubDir->setText(withTrailingSlash(SubDir->text()));
        folder_.ThumbDir = SubDir->text();
        folder_.ThumbPrefix = PreFix->text();
    } else {
        // The prefix stays: it comes back into use with the next folder of
        // prepared thumbnails.
        folder_.ThumbDir.clear();
    }
    DirTo->setText(withTrailingSlash(DirTo->text()));
    folder_.CurrentDir = DirTo->text();

    // The look is written only if it was customised from this dialog; a plain OK leaves the stored
    // settings alone.
    if (Customized)
        look_.write(settings_);   // CustomizeSet
    // accept() calls done() with Accepted, so it comes last, when folder_ and the settings are
    // complete.
    accept();
}

void TOpnDlg::done(int result)
{
    // Cancel, Esc and the title bar's close button all arrive here as Rejected. The look is
    // restored before the base call, because that call ends exec() and emits finished() and
    // rejected(), after which other code may read the look.
    if (result != QDialog::Accepted) {
        look_.ImageSize = SavedImageSize;
        look_.FrameMargin = SavedFrameMargin;
        look_.PlateHidden = SavedPlateHidden;
    }
    QDialog::done(result);
}
