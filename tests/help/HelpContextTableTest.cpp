/*
 * Holds a typed table of help numbers against two independent sources: the helpContext property
 * carried by live windows and their controls, and the title of the page that helpPage returns for
 * the same number. The test first builds or opens the windows and files them in a map under their
 * object names, then walks the table, so a window has to exist before the walk reaches its rows.
 * Controls are found by object name and page titles are compared after folding character widths,
 * so a renamed control, a changed number or a reworded title shows up as a failing row.
 */
#include "about/AboutBox.h"
#include "bookmarks/BookMarkDlg.h"
#include "browser/Costom.h"
#include "browser/OpenDlg.h"
#include "controls/JpegDlg.h"
#include "copy/AllSaveDlg.h"
#include "copy/IndexPageState.h"
#include "copy/MakeIndexDlg.h"
#include "dirtree/DirTreeWindows.h"
#include "help/HelpPages.h"
#include "imaging/JpegEncoder.h"
#include "platform/Profile.h"
#include "slideshow/SlideDlg.h"
#include "support/MainWindowTest.h"
#include "viewer/View.h"
#include "viewer/ViewerCommands.h"
#include "wallpaper/SetWallPaperDlg.h"

#include <QApplication>
#include <QImage>

#include <map>
#include <memory>

// Every help context of the windows' control tables, typed from those
// tables: the control, the number it carries, and the words by which the
// page of that number names the control (its caption, or the label beside
// it; half-width kana and full-width letters count as their plain forms).
namespace {

// One expected link from a control to its page. The window and control names must match the
// objectName strings exactly, while the title words are compared loosely.
struct HelpContext {
    const char* window;    // objectName of the window
    const char* control;   // objectName of the control, menu or menu item; "" for the window itself
    // Not unique: shared pages repeat, such as 20 for the OK buttons of several dialogs. -1 can't
    // be used here, since contextIn returns it for a control without a number.
    int context;
    // Read as UTF-8, unlike the control name, which is read as Latin-1. It may be just a part of
    // the title.
    const char* names;     // what the page's title names
};

// Rows that look like duplicates each add a check. HeaderControl1 appears twice with 89, so the
// title of page 89 must contain both captions; 504 serves three dialogs under two wordings,
// "最大ﾄﾞｯﾄ数" and "最大dot数", and its title must contain both.
const HelpContext kContexts[] = {
    // The main window's menus.
    {"Main", "File1", 100, "メニュー"},
    {"Main", "Open1", 1, "ﾌｫﾙﾀﾞを開く"},
    {"Main", "SaveAs1", 2, "一括ｺﾋﾟｰ"},
    {"Main", "HTML1", 3, "ｲﾝﾃﾞｯｸｽHTML作成"},
    {"Main", "DirTree", 4, "ﾃﾞｨﾚｸﾄﾘﾂﾘｰ"},
    {"Main", "Explore1", 5, "ｴｸｽﾌﾟﾛｰﾗ"},
    {"Main", "Customize", 6, "カスタマイズ"},
    {"Main", "Exit1", 7, "終了"},
    {"Main", "Show1", 100, "メニュー"},
    {"Main", "RePlace", 90, "再配置"},
    {"Main", "SortByName1", 91, "名前順"},
    {"Main", "Asc1", 94, "昇順"},
    {"Main", "Desc1", 95, "降順"},
    {"Main", "SortBySize1", 92, "ﾌｧｲﾙｻｲｽﾞ順"},
    {"Main", "Asc2", 94, "昇順"},
    {"Main", "Desc2", 95, "降順"},
    {"Main", "SortByTime1", 93, "更新日順"},
    {"Main", "Asc3", 94, "昇順"},
    {"Main", "Desc3", 95, "降順"},
    {"Main", "FileListView", 96, "ファイル一覧"},
    {"Main", "Slide", 97, "スライド"},
    {"Main", "BookMark", 100, "メニュー"},
    {"Main", "AddBookMark", 30, "追加"},
    {"Main", "EditBookMark", 31, "編集"},
    {"Main", "Help1", 100, "メニュー"},
    {"Main", "PopupMenu1", 100, "メニュー"},
    {"Main", "OriginalToClip", 50, "ｵﾘｼﾞﾅﾙｲﾒｰｼﾞをｺﾋﾟｰ"},
    {"Main", "ImageToClip", 51, "表示ｲﾒｰｼﾞをｺﾋﾟｰ"},
    {"Main", "NameToClip", 52, "ﾌｧｲﾙ名(ﾌﾙﾊﾟｽ)をｺﾋﾟｰ"},
    {"Main", "Rename1", 53, "名前の変更"},
    {"Main", "Delete1", 54, "削除"},
    {"Main", "View1", 55, "ﾋﾞｭｰﾜｰ表示"},
    {"Main", "ExecLink", 56, "関連ｿﾌﾄ起動"},
    {"Main", "SendToFolder", 57, "フォルダ"},
    {"Main", "SendToExe", 58, "ｱﾌﾟﾘｹｰｼｮﾝ"},
    {"Main", "BackGround1", 59, "壁紙にする"},
    // ﾌｫﾙﾀﾞを開く
    {"OpnDlg", "", 200, "ﾌｫﾙﾀﾞを開く"},
    {"OpnDlg", "DirTo", 201, "開くﾌｫﾙﾀﾞ"},
    {"OpnDlg", "BrouseBtn", 203, "参照"},
    {"OpnDlg", "ClearButton", 204, "ｻﾑﾈｲﾙを使用しない"},
    {"OpnDlg", "SubDir", 202, "ｻﾑﾈｲﾙのあるﾌｫﾙﾀﾞ"},
    {"OpnDlg", "BrouseBtn2", 203, "参照"},
    {"OpnDlg", "PreFix", 205, "ﾌﾟﾘﾌｨｯｸｽ"},
    {"OpnDlg", "OKBtn", 20, "OK"},
    {"OpnDlg", "CancelBtn", 21, "ｷｬﾝｾﾙ"},
    {"OpnDlg", "BtnCustom", 6, "ｶｽﾀﾏｲｽﾞ"},
    // カスタマイズ
    {"Customize", "", 150, "カスタマイズ"},
    {"Customize", "OKButton", 20, "OK"},
    {"Customize", "CancelButton", 21, "ｷｬﾝｾﾙ"},
    {"Customize", "SpinFrame", 151, "額サイズ"},
    {"Customize", "SpinPic", 152, "画サイズ"},
    {"Customize", "RadioPlate", 153, "プレート"},
    // ファイル一覧
    {"FileListWin", "", 80, "ファイル一覧"},
    {"FileListWin", "HeaderControl1", 89, "表示ファイル"},
    {"FileListWin", "HeaderControl1", 89, "その他ファイル"},
    {"FileListWin", "FileList", 89, "表示ファイル"},
    // JPEG変換
    {"JpegSaveDlg", "", 800, "JPEG変換"},
    {"JpegSaveDlg", "SpinEdit1", 801, "圧縮画質"},
    {"JpegSaveDlg", "ProgressiveChk", 802, "プログレッシブJPEG"},
    {"JpegSaveDlg", "OKBtn", 20, "OK"},
    {"JpegSaveDlg", "CancelBtn", 21, "ｷｬﾝｾﾙ"},
    // 一括コピー設定
    {"AllSaveDlg", "", 600, "一括コピー設定"},
    {"AllSaveDlg", "DirTo", 601, "ｺﾋﾟｰ先ﾌｫﾙﾀﾞ"},
    {"AllSaveDlg", "BrouseBtn", 18, "参照"},
    {"AllSaveDlg", "RadioCopy", 602, "ﾌｧｲﾙ単純ｺﾋﾟｰ"},
    {"AllSaveDlg", "CheckElse", 603, "対応画像ﾌｧｲﾙ以外も含める"},
    {"AllSaveDlg", "RadioJPEG", 604, "JPEG化してｺﾋﾟｰ"},
    {"AllSaveDlg", "RadioBitmap", 605, "BMP化してｺﾋﾟｰ"},
    {"AllSaveDlg", "RadioSize", 606, "ｻｲｽﾞ"},
    {"AllSaveDlg", "SpinEdit1", 504, "最大ﾄﾞｯﾄ数"},
    {"AllSaveDlg", "PreFix", 607, "ﾌﾟﾘﾌｨｯｸｽ"},
    {"AllSaveDlg", "OKBtn", 20, "OK"},
    {"AllSaveDlg", "CancelBtn", 21, "ｷｬﾝｾﾙ"},
    // ｲﾝﾃﾞｯｸｽHTML作成
    {"MakeIndexDlg", "", 700, "ｲﾝﾃﾞｯｸｽHTML作成"},
    {"MakeIndexDlg", "DirIndex", 701, "ﾌｫﾙﾀﾞ名"},
    {"MakeIndexDlg", "HtmlName", 702, "HTMLﾌｧｲﾙ名"},
    {"MakeIndexDlg", "SampleHtml", 703, "HTML参照指定"},
    {"MakeIndexDlg", "TitleEdit", 704, "表タイトル"},
    {"MakeIndexDlg", "BackColorBtn", 705, "背景色"},
    {"MakeIndexDlg", "FontColorBtn", 706, "文字色"},
    {"MakeIndexDlg", "TblColorBtn", 707, "マス色"},
    {"MakeIndexDlg", "RadioLink", 708, "リンク"},
    {"MakeIndexDlg", "SpinCols", 709, "列数"},
    {"MakeIndexDlg", "SpinWidth", 710, "枠幅"},
    {"MakeIndexDlg", "SpinSpace", 711, "間隔"},
    {"MakeIndexDlg", "SpinPad", 712, "余白"},
    {"MakeIndexDlg", "SpinEdit1", 504, "最大dot数"},
    {"MakeIndexDlg", "PreFix", 713, "ﾌﾟﾘﾌｨｯｸｽ"},
    {"MakeIndexDlg", "MakeImage", 714, "既存画像を利用"},
    {"MakeIndexDlg", "ChkInfoName", 715, "ファイル名"},
    {"MakeIndexDlg", "ChkInfoSize", 716, "ファイルサイズ"},
    {"MakeIndexDlg", "ChkInfoTime", 717, "更新日"},
    {"MakeIndexDlg", "ChkBrouser", 718, "作成後表示"},
    {"MakeIndexDlg", "OKBtn", 20, "OK"},
    {"MakeIndexDlg", "CancelBtn", 21, "ｷｬﾝｾﾙ"},
    {"MakeIndexDlg", "MakeBtn", 719, "作成"},
    // スライド表示設定
    {"SlideDlg", "", 850, "スライド表示設定"},
    {"SlideDlg", "StartImage", 851, "開始画像"},
    {"SlideDlg", "SpinSecond", 852, "表示秒数"},
    {"SlideDlg", "OKBtn", 20, "OK"},
    {"SlideDlg", "CancelBtn", 21, "ｷｬﾝｾﾙ"},
    // 壁紙設定
    {"SetWallPaperDlg", "", 500, "壁紙設定"},
    {"SetWallPaperDlg", "RadioOriginal", 501, "ｵﾘｼﾞﾅﾙｻｲｽﾞ"},
    {"SetWallPaperDlg", "RadioFit", 502, "画面フィット"},
    {"SetWallPaperDlg", "RadioStretch", 503, "拡縮"},
    {"SetWallPaperDlg", "SpinEdit1", 504, "最大ﾄﾞｯﾄ数"},
    {"SetWallPaperDlg", "RadioTile", 505, "表示位置"},
    {"SetWallPaperDlg", "OKBtn", 506, "設定"},
    {"SetWallPaperDlg", "CancelBtn", 507, "戻す"},
    {"SetWallPaperDlg", "Button1", 508, "終了"},
    // ビューワー
    {"Viewer", "", 400, "ﾋﾞｭｰﾜｰ"},
    {"Viewer", "SaveAs1", 401, "ｵﾘｼﾞﾅﾙを名前を付けて保存"},
    {"Viewer", "SaveAs2", 402, "加工後ｲﾒｰｼﾞを名前を付けて保存"},
    {"Viewer", "NextImage", 403, "次画像"},
    {"Viewer", "PrevImage", 404, "前画像"},
    {"Viewer", "ReSize", 405, "原寸に戻す"},
    {"Viewer", "InCrement", 406, "拡大"},
    {"Viewer", "DeCrement", 407, "縮小"},
    {"Viewer", "CopyOriginal", 50, "ｵﾘｼﾞﾅﾙｲﾒｰｼﾞをｺﾋﾟｰ"},
    {"Viewer", "CopyImage", 51, "加工後ｲﾒｰｼﾞをｺﾋﾟｰ"},
    {"Viewer", "CopyPath", 52, "ﾌｧｲﾙ名(ﾌﾙﾊﾟｽ)をｺﾋﾟｰ"},
    {"Viewer", "Tile1", 408, "横に並べて表示"},
    {"Viewer", "Tile2", 409, "縦に並べて表示"},
    {"Viewer", "Cascade1", 410, "重ねて表示"},
    {"Viewer", "AllClose", 411, "全て閉じる"},
    {"Viewer", "SizeRT", 400, "ﾋﾞｭｰﾜｰ"},
    // ﾃﾞｨﾚｸﾄﾘﾂﾘｰ
    {"DirForm", "", 110, "ﾃﾞｨﾚｸﾄﾘﾂﾘｰ"},
    {"DirForm", "CheckLink", 111, "連動表示"},
    {"DirForm", "DriveComboBox1", 113, "ドライブ"},
    {"DirForm", "DirectoryOutline1", 114, "フォルダ"},
    {"DirForm", "FileList1", 115, "ファイル"},
    // しおり編集
    {"BookMarkDlg", "", 250, "しおり編集"},
    {"BookMarkDlg", "GridBookMark", 251, "一覧"},
    {"BookMarkDlg", "OKBtn", 20, "OK"},
    {"BookMarkDlg", "CancelBtn", 21, "ｷｬﾝｾﾙ"},
    {"BookMarkDlg", "BtnTitle", 252, "標題変更"},
    {"BookMarkDlg", "BtnDel", 253, "削除"},
    {"BookMarkDlg", "BtnSize", 254, "サイズ変更"},
    {"BookMarkDlg", "BtnCopy", 255, "ｺﾏﾝﾄﾞﾗｲﾝｺﾋﾟｰ"},
    {"BookMarkDlg", "BtnDown", 256, "下と交換"},
    {"BookMarkDlg", "BtnUP", 257, "上と交換"},
};

// Half-width kana and full-width letters as their plain forms.
QString plain(const QString& text)
{
    // Form KC also joins a half-width kana with its separate voicing mark: the five characters of
    // "ﾌｫﾙﾀﾞ" become the four of "フォルダ". Both sides of a comparison need this, or the same word in
    // two widths would not match. Letter case is left as it is.
    return text.normalized(QString::NormalizationForm_KC);
}

// The help context the window's control carries (the first object of that
// name that has one), -1 when none does.
int contextIn(const QObject& window, const char* control)
{
    // findChildren looks below an object and leaves out the object itself, so the window's own
    // number needs this separate branch. The isValid check matters because toInt on a missing
    // property would give 0, which looks like a real number.
    if (!*control)
        return window.property("helpContext").isValid() ? window.property("helpContext").toInt() : -1;
    // The search is recursive and takes QObject rather than QWidget, so that actions, which are
    // not widgets, are found too. An object of the right name but without the property is passed
    // over and does not hide a later one that has it.
    for (const QObject* object : window.findChildren<QObject*>(QString::fromLatin1(control)))
        if (object->property("helpContext").isValid())
            return object->property("helpContext").toInt();
    // Reached both when no object has the name and when none of those found carries a number; the
    // caller sees the same -1 for either.
    return -1;
}

// Adds nothing to the base fixture; it gives the test a suite name of its own.
class HelpContextTableTest : public MainWindowTest {};

// A wrong number or title is reported and the walk goes on, while an absent window or page ends
// the test at that row.
TEST_F(HelpContextTableTest, EveryControlOpensThePageThatExplainsIt)
{
    QImage image(20, 10, QImage::Format_RGB888);
    // A QImage made from a size starts with undefined pixels, so it is filled before being
    // encoded. The colour plays no part in the checks.
    image.fill(Qt::red);
    writeJpeg(pictures.file(QStringLiteral("a.jpg")), image, 80, false);
    main->DisplayImage(1);
    main->Image1MouseMove(1);

    // Declared ahead of the dialogs, as is the page state, so both are destroyed after them and
    // outlast any reference a dialog keeps.
    const Profile profile(iniPath());
    IndexPageState page;
    // Owns the dialogs until the test ends; the map below holds plain pointers into them.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(std::make_unique<TOpnDlg>(main->folder, main->look, profile));
    dialogs.emplace_back(std::make_unique<TCustomize>(main->look, profile));
    dialogs.emplace_back(std::make_unique<TAllSaveDlg>(main->folder, main->build, profile));
    dialogs.emplace_back(std::make_unique<TMakeIndexDlg>(main->folder, page, main->build, profile));
    dialogs.emplace_back(std::make_unique<TJpegSaveDlg>(profile));
    dialogs.emplace_back(std::make_unique<TSlideDlg>(*main->viewerCommands, profile));
    dialogs.emplace_back(std::make_unique<TBookMarkDlg>(settings.file(QStringLiteral("BookMark.dat"))));
    dialogs.emplace_back(std::make_unique<TSetWallPaperDlg>(
        pictures.path(), QStringLiteral("a.jpg"), profile,
        WallpaperFiles{settings.file(QStringLiteral("Pixvoran.bmp")), settings.file(QStringLiteral("backup.bmp"))}));
    // Keys are std::string so that the table's char pointers are matched by content and not by
    // address. The map owns none of the windows.
    std::map<std::string, const QObject*> windows{{"Main", main.get()}, {"FileListWin", &fileList}};
    // The key is the dialog's own objectName, so a dialog whose name differs from the table's
    // turns up as an absent window in the walk.
    for (const auto& dialog : dialogs)
        windows[dialog->objectName().toStdString()] = dialog.get();
    windows["DirForm"] = main->dirTrees->DirTreeClick();
    // Has to come before the scan below, which picks the viewer out of the open top-level widgets
    // by name. If several match, the last one listed is kept.
    main->viewerCommands->ShowView(1);
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Viewer"))
            windows["Viewer"] = window;

    for (const HelpContext& c : kContexts) {
        // Every row fails at the same few source lines, so the trace tells which row it was. The
        // first name is made a std::string because two char pointers can't be added.
        SCOPED_TRACE(std::string(c.window) + " " + c.control);
        // Guards the at() call below, which would throw for an absent key.
        ASSERT_TRUE(windows.count(c.window));
        EXPECT_EQ(contextIn(*windows.at(c.window), c.control), c.context);
        // Hides the outer page, the index page state, within the loop body. The null check must
        // precede the use of the title.
        const HelpPage* page = helpPage(c.context);
        ASSERT_NE(page, nullptr);
        // Containment lets one title serve rows with different wording, and ignoring case covers
        // the letters that plain leaves alone. For page 6, "ｶｽﾀﾏｲｽﾞ" in the OpnDlg row folds to
        // "カスタマイズ", the words of the Main row, so one title satisfies both.
        EXPECT_TRUE(plain(page->title).contains(plain(QString::fromUtf8(c.names)), Qt::CaseInsensitive))
            << "page " << c.context << " is \"" << page->title.toStdString() << "\"";
    }
}

} // namespace
