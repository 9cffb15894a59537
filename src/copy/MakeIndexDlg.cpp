/*
 * Shows the dialog that sets up an index page and runs the copy engine to make it. The constructor
 * builds the controls and then fills them from the settings; an earlier page, chosen with a button
 * or dropped on the dialog, can replace many of the values. OK and the make button share
 * OKBtnClick, which checks the input, fills page_, stores the settings and runs the engine while
 * the form is disabled. The colours live in members beside the frames that show them, and
 * formEnabled_ tells the drop and close handlers whether a run is going on.
 */
#include "copy/MakeIndexDlg.h"

#include "controls/BusyCursor.h"
#include "controls/DialogBevel.h"
#include "controls/DialogParts.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/TypingLimit.h"
#include "copy/CopyEngine.h"
#include "copy/CopyModes.h"
#include "copy/IndexPageReader.h"
#include "copy/IndexPageState.h"
#include "controls/JpegDlg.h"
#include "grid/FolderSource.h"
#include "platform/Dialogs.h"
#include "platform/SettingsTable.h"
#include "platform/Shell.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include <exception>

namespace {

// How many characters of the index folder's name the user can type.
constexpr int kFolderTypingLimit = 15;

const QString kMessageCaption = QStringLiteral("ｲﾝﾃﾞｯｸｽ作成");

QString section()
{
    return QString::fromLatin1(setting::kIndexSection);
}

QString readText(const Profile& settings, const char* key, const QString& defaultValue)
{
    return settings.readString(section(), QString::fromLatin1(key), defaultValue);
}

// The default goes in as text and is parsed like a stored value. A text that gives no colour falls
// back to the default as well, so the dialog always has a colour to show.
ColourValue readColour(const Profile& settings, const char* key, ColourValue defaultValue)
{
    return colourFromText(readText(settings, key, colourText(defaultValue))).value_or(defaultValue);
}

// The control belongs to `parent`, which deletes it; that is why the dialog can keep plain
// pointers. The same holds for the other helpers here.
QLineEdit* edit(const char* name, const QRect& geometry, int helpContext, QWidget* parent)
{
    auto* created = new QLineEdit(parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setGeometry(geometry);
    created->setProperty("helpContext", helpContext);
    return created;
}

// Limits and default come from the IntSetting that also reads and stores the value, so the box and
// the settings cannot drift apart. The range is set before the value, because the box brings a
// value into the range it has. `digits` only bounds the length of the text.
SpinEdit* numberBox(const char* name, const IntSetting& range, int digits, const QRect& geometry, int helpContext,
                    QWidget* parent)
{
    auto* box = new SpinEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(range.minimum, range.maximum);
    box->setValue(range.defaultValue);
    box->setMaxLength(digits);
    box->setGeometry(geometry);
    box->setProperty("helpContext", helpContext);
    return box;
}

QCheckBox* checkBox(const char* name, const QString& text, QPoint at, int helpContext, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->move(at);
    // Only a position is given, so the box takes its size from its text.
    box->adjustSize();
    box->setProperty("helpContext", helpContext);
    return box;
}

QFrame* sample(const char* name, const QRect& geometry, QWidget* parent)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(geometry);
    // Without this a child widget does not paint its own background, and the colour that
    // showColour puts into the palette would not be seen.
    shape->setAutoFillBackground(true);
    return shape;
}

void tellUser(QWidget* owner, const QString& caption, const QString& text)
{
    Dialogs::Message box;
    box.owner = owner;
    box.caption = caption;
    box.text = text;
    dialogs().message(box);
}

} // namespace

TMakeIndexDlg::TMakeIndexDlg(FolderSource& folder, IndexPageState& page, BuildControl& build, Profile settings,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowContextHelpButtonHint)
    , folder_(folder)
    , page_(page)
    , build_(build)
    , settings_(std::move(settings))
{
    // Has to come first: FormCreate writes into the controls made here.
    createControls();
    FormCreate();
}

// Builds the fixed layout, the tab order and the connections. The values set on the way are
// defaults, which FormCreate replaces by the stored ones.
void TMakeIndexDlg::createControls()
{
    setObjectName(QStringLiteral("MakeIndexDlg"));
    setWindowTitle(QStringLiteral("ｲﾝﾃﾞｯｸｽHTML作成"));
    setProperty("helpContext", 700);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);
    setFixedSize(480, 372);
    // Without this Qt does not deliver drags to dragEnterEvent and dropEvent.
    setAcceptDrops(true);

    Bevel1 = new DialogBevel(DialogBevel::Shape::Frame, true, this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 4, 384, 360);

    QFont bold = font;
    bold.setBold(true);
    Label6 = autoSizedLabel("Label6", QStringLiteral("ｲﾝﾃﾞｯｸｽ"), QPoint(16, 12), this);
    Label6->setFont(bold);
    // The label got its size before the font turned bold, so it is measured again.
    Label6->adjustSize();
    Label1 = autoSizedLabel("Label1", QStringLiteral("ﾌｫﾙﾀﾞ名(&F)"), QPoint(26, 36), this);
    DirIndex = edit("DirIndex", QRect(100, 32, 110, 20), 701, this);
    DirIndex->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
    limitTyping(*DirIndex, kFolderTypingLimit);
    // As a buddy the label passes its shortcut on: Alt+F puts the cursor into DirIndex. The other
    // labels with a marked letter work the same way.
    Label1->setBuddy(DirIndex);
    Label3 = linedLabel("Label3", {QStringLiteral("ｲﾝﾃﾞｯｸｽを作るﾌｫﾙﾀﾞの"), QStringLiteral("下層ﾌｫﾙﾀﾞとなります")},
                        QPoint(218, 28), this);

    Label7 = autoSizedLabel("Label7", QStringLiteral("&HTMLﾌｧｲﾙ名 (拡張子は不要)"), QPoint(26, 64), this);
    HtmlName = edit("HtmlName", QRect(180, 60, 110, 20), 702, this);
    Label7->setBuddy(HtmlName);
    SampleHtml = dialogButton("SampleHtml", QStringLiteral("HTML参照指定"), QRect(296, 58, 88, 24), 703, this);
    SampleHtml->setToolTip(QStringLiteral("以前に作ったHTMLの値を参照します"));

    Label12 = autoSizedLabel("Label12", QStringLiteral("表タイトル(&T)"), QPoint(26, 92), this);
    TitleEdit = edit("TitleEdit", QRect(100, 88, 284, 20), 704, this);
    Label12->setBuddy(TitleEdit);

    BackColorBtn = dialogButton("BackColorBtn", QStringLiteral("背景色"), QRect(26, 116, 60, 24), 705, this);
    BackColor = sample("BackColor", QRect(90, 118, 26, 20), this);
    FontColorBtn = dialogButton("FontColorBtn", QStringLiteral("文字色"), QRect(136, 116, 60, 24), 706, this);
    FontColor = sample("FontColor", QRect(200, 118, 26, 20), this);
    TblColorBtn = dialogButton("TblColorBtn", QStringLiteral("マス色"), QRect(246, 116, 60, 24), 707, this);
    TableColor = sample("TableColor", QRect(310, 118, 26, 20), this);

    // The order of the items matters: the index is stored and handed on as IndexLinkPattern, where
    // 0 is relative and 1 absolute.
    RadioLink = new RadioGroup(QStringLiteral("リンク(&L)"), {QStringLiteral("相対パス"), QStringLiteral("絶対パス")}, this);
    RadioLink->setObjectName(QStringLiteral("RadioLink"));
    RadioLink->setGeometry(26, 148, 120, 60);
    RadioLink->setProperty("helpContext", 708);
    RadioLink->setItemIndex(0);

    Label11 = autoSizedLabel("Label11", QStringLiteral("列数(&C)"), QPoint(164, 160), this);
    SpinCols = numberBox("SpinCols", setting::IndexCols, 2, QRect(212, 156, 48, 22), 709, this);
    Label11->setBuddy(SpinCols);
    Label8 = autoSizedLabel("Label8", QStringLiteral("枠幅(&W)"), QPoint(278, 160), this);
    SpinWidth = numberBox("SpinWidth", setting::IndexBorder, 2, QRect(328, 156, 48, 22), 710, this);
    Label8->setBuddy(SpinWidth);
    Label9 = autoSizedLabel("Label9", QStringLiteral("間隔(&S)"), QPoint(164, 188), this);
    SpinSpace = numberBox("SpinSpace", setting::IndexCellSpacing, 2, QRect(212, 184, 48, 22), 711, this);
    Label9->setBuddy(SpinSpace);
    Label10 = autoSizedLabel("Label10", QStringLiteral("余白(&A)"), QPoint(278, 188), this);
    SpinPad = numberBox("SpinPad", setting::IndexCellPadding, 2, QRect(328, 184, 48, 22), 712, this);
    Label10->setBuddy(SpinPad);

    Label5 = autoSizedLabel("Label5", QStringLiteral("ｻﾑﾈｲﾙ画像"), QPoint(16, 222), this);
    Label5->setFont(bold);
    Label5->adjustSize();
    Label2 = autoSizedLabel("Label2", QStringLiteral("ｻｲｽﾞ(最大d&ot数)"), QPoint(26, 246), this);
    SpinEdit1 = numberBox("SpinEdit1", setting::IndexSize, 3, QRect(130, 242, 56, 22), 504, this);
    Label2->setBuddy(SpinEdit1);
    Label4 = autoSizedLabel("Label4", QStringLiteral("ﾌﾟﾘﾌｨｯｸｽ(&P)(接頭語)"), QPoint(204, 246), this);
    PreFix = edit("PreFix", QRect(318, 242, 66, 20), 713, this);
    Label4->setBuddy(PreFix);
    // Checked, the run uses the small pictures already there (IndexReuse) and the JPEG quality is
    // not asked for; unchecked, they are made anew (IndexNew).
    MakeImage = checkBox("MakeImage", QStringLiteral("既存画像を利用"), QPoint(26, 270), 714, this);

    GroupInfo = new QGroupBox(QStringLiteral("情報(&I)"), this);
    GroupInfo->setObjectName(QStringLiteral("GroupInfo"));
    GroupInfo->setGeometry(26, 294, 270, 44);
    // A child of the group box, so its position counts from the corner of GroupInfo and not from
    // the dialog's.
    ChkInfoName = checkBox("ChkInfoName", QStringLiteral("ファイル名"), QPoint(10, 18), 715, GroupInfo);
    ChkInfoSize = checkBox("ChkInfoSize", QStringLiteral("ファイルサイズ"), QPoint(96, 18), 716, GroupInfo);
    ChkInfoTime = checkBox("ChkInfoTime", QStringLiteral("更新日"), QPoint(196, 18), 717, GroupInfo);
    ChkBrouser = checkBox("ChkBrouser", QStringLiteral("作成後表示"), QPoint(26, 342), 718, this);
    ChkBrouser->setChecked(true);

    OKBtn = dialogButton("OKBtn", QStringLiteral("OK"), QRect(398, 8, 75, 25), 20, this);
    OKBtn->setDefault(true);
    CancelBtn = dialogButton("CancelBtn", QStringLiteral("ｷｬﾝｾﾙ"), QRect(398, 39, 75, 25), 21, this);
    MakeBtn = dialogButton("MakeBtn", QStringLiteral("作成"), QRect(398, 70, 75, 25), 719, this);

    // The whole tab order in one place. setTabOrder links only two neighbours, so the loop goes
    // through the pairs; a new control has to be entered here at its place.
    QWidget* order[] = {DirIndex,    HtmlName,  SampleHtml, TitleEdit, BackColorBtn, FontColorBtn,
                        TblColorBtn, RadioLink, SpinCols,   SpinWidth, SpinSpace,    SpinPad,
                        SpinEdit1,   PreFix,    MakeImage,  ChkInfoName, ChkInfoSize, ChkInfoTime,
                        ChkBrouser,  OKBtn,     CancelBtn,  MakeBtn};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    DirIndex->setFocus();

    connect(BackColorBtn, &QPushButton::clicked, this, &TMakeIndexDlg::BackColorBtnClick);
    connect(FontColorBtn, &QPushButton::clicked, this, &TMakeIndexDlg::FontColorBtnClick);
    connect(TblColorBtn, &QPushButton::clicked, this, &TMakeIndexDlg::TblColorBtnClick);
    connect(SampleHtml, &QPushButton::clicked, this, &TMakeIndexDlg::SampleHtmlClick);
    // Both buttons make the page. OK closes the dialog afterwards, while the make button leaves it
    // open for another page.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(true); });
    connect(MakeBtn, &QPushButton::clicked, this, [this] { OKBtnClick(false); });
    connect(CancelBtn, &QPushButton::clicked, this, &TMakeIndexDlg::reject);

    centreOnScreen(*this);
}

// Fills the controls from the settings, with a default for each text and colour. The title is the
// exception: it is made from the current folder each time and is not stored.
void TMakeIndexDlg::FormCreate()
{
    TitleEdit->setText(QLatin1Char('[') + folder_.CurrentDir + QStringLiteral("]のIndex"));
    setProgramText(*DirIndex, readText(settings_, setting::kIndexDirKey, QStringLiteral("index")));
    HtmlName->setText(readText(settings_, setting::kIndexFileKey, QStringLiteral("index")));
    setBackColour(readColour(settings_, setting::kIndexBackColourKey, 0x00D0D0FF));
    setFontColour(readColour(settings_, setting::kIndexTextColourKey, 0x00000080));
    setTableColour(readColour(settings_, setting::kIndexTableColourKey, 0x00B0B0FF));
    RadioLink->setItemIndex(setting::IndexLinkPattern.read(settings_));
    SpinCols->setValue(setting::IndexCols.read(settings_));
    SpinWidth->setValue(setting::IndexBorder.read(settings_));
    SpinSpace->setValue(setting::IndexCellSpacing.read(settings_));
    SpinPad->setValue(setting::IndexCellPadding.read(settings_));
    SpinEdit1->setValue(setting::IndexSize.read(settings_));
    PreFix->setText(readText(settings_, setting::kIndexPrefixKey, QStringLiteral("Idx_")));
    // Here any value but 0 checks the box, while the two switches below need exactly 1.
    ChkInfoName->setChecked(setting::IndexInfoName.read(settings_) != 0);
    ChkInfoSize->setChecked(setting::IndexInfoSize.read(settings_) != 0);
    ChkInfoTime->setChecked(setting::IndexInfoTime.read(settings_) != 0);
    MakeImage->setChecked(setting::IndexUseExistImage.read(settings_) == 1);
    ChkBrouser->setChecked(setting::IndexViewHtml.read(settings_) == 1);
}

// palette() gives a read-only reference, so a copy is changed and set back. This alters only what
// is shown; the value itself is kept by the callers.
void TMakeIndexDlg::showColour(QFrame* shape, ColourValue value)
{
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, shownColour(value));
    shape->setPalette(palette);
}

// Value and sample change together. Setting backColour_ alone would leave a sample on show that
// differs from the colour written to the page.
void TMakeIndexDlg::setBackColour(ColourValue value)
{
    backColour_ = value;
    showColour(BackColor, value);
}

void TMakeIndexDlg::setFontColour(ColourValue value)
{
    fontColour_ = value;
    showColour(FontColor, value);
}

void TMakeIndexDlg::setTableColour(ColourValue value)
{
    tableColour_ = value;
    showColour(TableColor, value);
}

// `value` refers to one of the dialog's colour members, so a choice takes effect at once, and the
// picker opens on the present colour. Cancelling leaves value, sample and tool tip as they were.
void TMakeIndexDlg::chooseColour(QFrame* shape, ColourValue& value)
{
    const std::optional<QColor> chosen = dialogs().chooseColor(this, shownColour(value));
    if (!chosen)
        return;
    value = colourValueOf(*chosen);
    showColour(shape, value);
    // The value in decimal: 0x00000080 shows as "128".
    shape->setToolTip(QString::number(value));
}

void TMakeIndexDlg::BackColorBtnClick()
{
    chooseColour(BackColor, backColour_);
}

void TMakeIndexDlg::FontColorBtnClick()
{
    chooseColour(FontColor, fontColour_);
}

void TMakeIndexDlg::TblColorBtnClick()
{
    chooseColour(TableColor, tableColour_);
}

void TMakeIndexDlg::SampleHtmlClick()
{
    // Starts in the index folder named in the dialog, which is where a run with that name puts its
    // page.
    const std::optional<QString> chosen =
        dialogs().openFile(this, QStringLiteral("参照するHTML"), folder_.CurrentDir + DirIndex->text(),
                           QStringLiteral("HTMLファイル(*.htm *.html)"));
    if (chosen)
        HtmlExtract(*chosen);
}

// Takes over only what the page gave; the controls for missing values keep what they show. A file
// that cannot be read is reported and changes nothing.
void TMakeIndexDlg::HtmlExtract(const QString& FileName)
{
    ExtractedIndex read;
    try {
        read = readIndexPage(FileName);
    } catch (const std::exception& error) {
        dialogs().errorBox(this, error);
        return;
    }
    if (read.BackColor)
        setBackColour(*read.BackColor);
    if (read.FontColor)
        setFontColour(*read.FontColor);
    if (read.TableColor)
        setTableColour(*read.TableColor);
    // Pairs each number with its box. The first half is a reference into `read`, so testing it in
    // the loop tests the field itself.
    const std::pair<const std::optional<int>&, SpinEdit*> numbers[] = {
        {read.SpinWidth, SpinWidth}, {read.SpinSpace, SpinSpace}, {read.SpinPad, SpinPad},
        {read.SpinCols, SpinCols},   {read.SpinEdit1, SpinEdit1},
    };
    for (const auto& [value, box] : numbers)
        if (value)
            box->setValue(*value);   // brought into the box's range
    if (read.TitleEdit)
        TitleEdit->setText(*read.TitleEdit);
    if (read.PreFix)
        PreFix->setText(*read.PreFix);
    // Reported last, when the values found before the unreadable colour are already in the
    // controls.
    if (!read.error.isEmpty())
        dialogs().errorBox(this, read.error);
}

// Asks only whether URLs are dragged; whether the first one is a local file is decided in
// dropEvent.
void TMakeIndexDlg::dragEnterEvent(QDragEnterEvent* event)
{
    // Not while a page is being made.
    if (formEnabled_ && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMakeIndexDlg::dropEvent(QDropEvent* event)
{
    // Asked again, since the form may have been disabled after the drag came in.
    if (!formEnabled_)
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Only the first URL counts. The others are ignored, and one that is not a local file does
    // nothing.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        HtmlExtract(QFileInfo(urls.first().toLocalFile()).absoluteFilePath());
}

// The order is deliberate: the names are checked and the quality is asked for before the folder is
// made, and page_ and the settings are written only once the folder is there. Every early return
// leaves the dialog open with its input, even when OK was pressed.
void TMakeIndexDlg::OKBtnClick(bool closing)
{
    if (DirIndex->text().isEmpty()) {
        tellUser(this, kMessageCaption, QStringLiteral("ﾌｫﾙﾀﾞ名を指定してください"));
        return;
    }
    if (HtmlName->text().isEmpty()) {
        tellUser(this, kMessageCaption, QStringLiteral("HTMLファイル名を指定してください"));
        return;
    }
    const BusyCursor busy;
    // Only new small pictures need a quality. It is not passed on from here, because the engine
    // reads its JPEG values from the settings when the run starts. Cancelling this dialog gives up
    // the whole action.
    if (!MakeImage->isChecked()) {
        TJpegSaveDlg quality(settings_, this);
        if (dialogs().exec(quality) != QDialog::Accepted)
            return;
    }
    // The engine expects a target folder ending in "/", and the page's path below is built on it
    // too.
    const QString indexFolder = folder_.CurrentDir + DirIndex->text() + QLatin1Char('/');
    // An existing folder is used as it is. mkdir makes a single level, so "a/b" fails when "a"
    // does not exist.
    if (!QFileInfo(indexFolder).isDir() && !QDir().mkdir(indexFolder)) {
        tellUser(this, applicationTitle(), QStringLiteral("ｲﾝﾃﾞｯｸｽﾌｫﾙﾀﾞの作成に失敗しました。"));
        return;
    }

    // Filled before the run, which reads the page's name, title, colours and table values from
    // here.
    page_.IndexFileName = HtmlName->text();
    page_.IndexTitle = TitleEdit->text();
    page_.IndexBackColor = backColour_;
    page_.IndexTextColor = fontColour_;
    page_.IndexTableColor = tableColour_;
    page_.IndexLinkPattern = RadioLink->itemIndex();
    page_.IndexCols = SpinCols->currentValue();
    page_.IndexBorder = SpinWidth->currentValue();
    page_.IndexCellSpacing = SpinSpace->currentValue();
    page_.IndexCellPadding = SpinPad->currentValue();
    // Before the run for two reasons: the input is kept even if the run fails, and the info check
    // boxes have no field in page_, so they leave the dialog only through the settings.
    writeSettings();

    // Keeps a second click from starting another run inside this one; drops and closing are
    // refused as well until the form is enabled again.
    FormEnabled(false);
    bool made = true;
    try {
        CopyEngine engine(*this, folder_, build_, settings_);
        // The engine gets only the address, so page_ has to stay in place and unchanged until
        // CopyFiles returns.
        engine.indexPage = &page_;
        // The index modes work on pictures only, so AllFile is false. The value of SpinEdit1 goes
        // in as MaxDots, the bound for the small pictures.
        engine.CopyFiles(MakeImage->isChecked() ? IndexReuse : IndexNew, false, indexFolder, PreFix->text(), 1,
                         SpinEdit1->currentValue());
    } catch (const std::exception& error) {
        // Only the display of the page depends on this. After a failure the form is still enabled
        // again, and OK still closes the dialog.
        made = false;
        dialogs().errorBox(this, error);
    }
    if (made && ChkBrouser->isChecked())
        launch(HtmlName->text() + QStringLiteral(".htm"), {indexFolder + HtmlName->text() + QStringLiteral(".htm")},
               indexFolder);
    FormEnabled(true);
    if (closing)
        accept();
}

// The counterpart of FormCreate, with the same keys: a control that should be remembered needs a
// line in both. The title is left out, as it is made anew for each folder.
void TMakeIndexDlg::writeSettings()
{
    const auto text = [this](const char* key, const QString& value) {
        settings_.writeString(section(), QString::fromLatin1(key), value);
    };
    text(setting::kIndexDirKey, DirIndex->text());
    text(setting::kIndexFileKey, HtmlName->text());
    // Colours are stored as text, in the form that readColour parses back.
    text(setting::kIndexBackColourKey, colourText(backColour_));
    text(setting::kIndexTextColourKey, colourText(fontColour_));
    text(setting::kIndexTableColourKey, colourText(tableColour_));
    setting::IndexLinkPattern.write(settings_, RadioLink->itemIndex());
    setting::IndexCols.write(settings_, SpinCols->currentValue());
    setting::IndexBorder.write(settings_, SpinWidth->currentValue());
    setting::IndexCellSpacing.write(settings_, SpinSpace->currentValue());
    setting::IndexCellPadding.write(settings_, SpinPad->currentValue());
    setting::IndexSize.write(settings_, SpinEdit1->currentValue());
    text(setting::kIndexPrefixKey, PreFix->text());
    // Written as exactly 1 or 0, because the page writer adds an info line only for the value 1.
    setting::IndexInfoName.write(settings_, ChkInfoName->isChecked() ? 1 : 0);
    setting::IndexInfoSize.write(settings_, ChkInfoSize->isChecked() ? 1 : 0);
    setting::IndexInfoTime.write(settings_, ChkInfoTime->isChecked() ? 1 : 0);
    setting::IndexUseExistImage.write(settings_, MakeImage->isChecked() ? 1 : 0);
    setting::IndexViewHtml.write(settings_, ChkBrouser->isChecked() ? 1 : 0);
}

// Disabling the controls does not stop drops on the dialog or its title bar's close button. For
// these the flag is kept, which the drag and drop handlers and reject ask.
void TMakeIndexDlg::FormEnabled(bool enabled)
{
    formEnabled_ = enabled;
    enableControls(*this, enabled);
}

// Cancel, the Esc key and the title bar's close button all end up here in a QDialog. During a run
// the call is ignored, so that the dialog, which the engine uses as its owner, stays open until
// the run is over.
void TMakeIndexDlg::reject()
{
    if (formEnabled_)
        QDialog::reject();
}
