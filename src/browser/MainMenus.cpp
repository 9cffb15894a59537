/*
 * Turns two tables into the window's menu bar and the thumbnail popup menu, and gives access to
 * their actions by name. buildMainMenus first fills one hash from both tables, then looks names up
 * in it through MainMenus::item to set a tooltip and to group the sort items, so both menus have
 * to be built before those lookups. A name absent from the hash ends in a logic_error rather than
 * a null pointer.
 */
#include "browser/MainMenus.h"

#include "platform/MenuTable.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>

namespace {

// Each row gives depth, item name, caption, shortcut, help context and flags. Row order carries
// the nesting: Asc1 at depth 2 belongs to SortByName1 at depth 1 just above it. Names are hash
// keys and must differ across both tables, so separators have names of their own too; a name
// repeated in kPopupMenu would replace the main menu's entry in the hash.
const std::vector<MenuEntry> kMainMenu = {
    {0, "File1", "ﾌｧｲﾙ(&F)", "", 100, MenuEntry::NoFlag},
    {1, "Open1", "ﾌｫﾙﾀﾞを開く(&O)...", "", 1, MenuEntry::NoFlag},
    {1, "N6", "-", "", 0, MenuEntry::NoFlag},
    {1, "SaveAs1", "一括ｺﾋﾟｰ(&C)...", "", 2, MenuEntry::Disabled},
    {1, "MakeIcon", "アイコン化(&I)...", "", 0, MenuEntry::Hidden},
    {1, "HTML1", "ｲﾝﾃﾞｯｸｽ&HTML作成...", "", 3, MenuEntry::Disabled},
    {1, "N5", "-", "", 0, MenuEntry::NoFlag},
    {1, "DirTree", "ﾃﾞｨﾚｸﾄﾘﾂﾘｰ", "F10", 4, MenuEntry::NoFlag},
    {1, "Explore1", "ｴｸｽﾌﾟﾛｰﾗ(&E)", "", 5, MenuEntry::NoFlag},
    {1, "Customize", "カスタマイズ(&C)...", "", 6, MenuEntry::NoFlag},
    {1, "N1", "-", "", 0, MenuEntry::NoFlag},
    {1, "Exit1", "終了(&X)", "", 7, MenuEntry::NoFlag},
    {0, "Show1", "表示(&V)", "", 100, MenuEntry::Hidden},
    {1, "RePlace", "再配置(&R)", "", 90, MenuEntry::NoFlag},
    {1, "N10", "-", "", 0, MenuEntry::NoFlag},
    {1, "SortByName1", "名前順", "", 91, MenuEntry::Checkable | MenuEntry::Checked},
    {2, "Asc1", "昇順(&A)", "", 94, MenuEntry::Checkable | MenuEntry::Checked},
    {2, "Desc1", "降順(&D)", "", 95, MenuEntry::Checkable},
    {1, "SortBySize1", "ﾌｧｲﾙｻｲｽﾞ順", "", 92, MenuEntry::Checkable},
    {2, "Asc2", "昇順(&A)", "", 94, MenuEntry::Checkable},
    {2, "Desc2", "降順(&D)", "", 95, MenuEntry::Checkable},
    {1, "SortByTime1", "更新日順", "", 93, MenuEntry::Checkable},
    {2, "Asc3", "昇順(&A)", "", 94, MenuEntry::Checkable},
    {2, "Desc3", "降順(&D)", "", 95, MenuEntry::Checkable},
    {1, "N9", "-", "", 0, MenuEntry::NoFlag},
    {1, "FileListView", "ファイル一覧", "F11", 96, MenuEntry::NoFlag},
    {1, "Slide", "スライド...", "F12", 97, MenuEntry::NoFlag},
    {0, "BookMark", "しおり(&B)", "", 100, MenuEntry::NoFlag},
    {1, "AddBookMark", "追加(&A)...", "", 30, MenuEntry::NoFlag},
    {1, "EditBookMark", "編集(&E)...", "", 31, MenuEntry::Hidden},
    {1, "LineBookMark", "-", "", 0, MenuEntry::Hidden},
    {0, "Help1", "ﾍﾙﾌﾟ(&H)", "", 100, MenuEntry::NoFlag},
    {1, "Contents1", "目次(&C)", "", 0, MenuEntry::NoFlag},
    {1, "SearchforHelpOn1", "ﾄﾋﾟｯｸの検索(&S)...", "", 0, MenuEntry::NoFlag},
    {1, "n2", "-", "", 0, MenuEntry::NoFlag},
    {1, "About1", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", "", 0, MenuEntry::NoFlag},
};

// The popup menu of a thumbnail; PopParent's caption is the selected file's name.
const std::vector<MenuEntry> kPopupMenu = {
    {0, "PopupMenu1", "", "", 100, MenuEntry::NoFlag},
    {1, "PopParent", "", "", 0, MenuEntry::NoFlag},
    {1, "N7", "-", "", 0, MenuEntry::NoFlag},
    {1, "OriginalToClip", "ｵﾘｼﾞﾅﾙｲﾒｰｼﾞをｺﾋﾟｰ(&C)", "", 50, MenuEntry::NoFlag},
    {1, "ImageToClip", "表示ｲﾒｰｼﾞをｺﾋﾟｰ(&I)", "", 51, MenuEntry::NoFlag},
    {1, "NameToClip", "ﾌｧｲﾙ名(ﾌﾙﾊﾟｽ)をｺﾋﾟｰ(&P)", "", 52, MenuEntry::NoFlag},
    {1, "N8", "-", "", 0, MenuEntry::NoFlag},
    {1, "Rename1", "名前の変更(&M)", "", 53, MenuEntry::NoFlag},
    {1, "Delete1", "削除(&D)", "", 54, MenuEntry::NoFlag},
    {1, "N3", "-", "", 0, MenuEntry::NoFlag},
    {1, "View1", "ﾋﾞｭｰﾜｰ表示(&V)", "", 55, MenuEntry::DefaultItem},
    {1, "ExecLink", "関連ｿﾌﾄ起動(&E)", "", 56, MenuEntry::NoFlag},
    {1, "SendTo1", "送る(&N)", "", 0, MenuEntry::NoFlag},
    {2, "SendToFolder", "フォルダ(&F)...", "", 57, MenuEntry::NoFlag},
    {2, "SendToExe", "ｱﾌﾟﾘｹｰｼｮﾝ(&A)...", "", 58, MenuEntry::NoFlag},
    {1, "N4", "-", "", 0, MenuEntry::NoFlag},
    {1, "BackGround1", "壁紙にする(&W)...", "", 59, MenuEntry::NoFlag},
};

// Every name here must exist in a menu table, or buildMainMenus throws while grouping.
const char* const kSortKeys[] = {"SortByName1", "SortBySize1", "SortByTime1"};
const char* const kSortDirections[] = {"Asc1", "Desc1", "Asc2", "Desc2", "Asc3", "Desc3"};

} // namespace

QAction* MainMenus::item(const QString& name) const
{
    // QHash::value gives a null pointer for a missing key.
    QAction* action = items.value(name);
    if (!action)
        throw std::logic_error("no menu item " + name.toStdString());
    return action;
}

// An unknown name already throws inside item(); the check here catches an item without a submenu,
// such as Exit1.
QMenu* MainMenus::menu(const QString& name) const
{
    QMenu* submenu = item(name)->menu();
    if (!submenu)
        throw std::logic_error("menu item " + name.toStdString() + " opens no menu");
    return submenu;
}

MainMenus buildMainMenus(QMenuBar* bar, QObject* owner)
{
    MainMenus menus;
    menus.items = buildMenuBar(bar, kMainMenu);

    // A QMenu takes only a widget as parent; for any other owner the cast gives null and the popup
    // has no parent.
    menus.PopupMenu1 = new QMenu(qobject_cast<QWidget*>(owner));
    // QMenu does not show its actions' tooltips by default, so without this the one set on
    // PopParent would not appear.
    menus.PopupMenu1->setToolTipsVisible(true);
    menus.items.insert(buildMenu(menus.PopupMenu1, kPopupMenu));
    menus.item(QStringLiteral("PopParent"))->setToolTip(QStringLiteral("ファイル名"));

    // The sort key and the direction are each one choice among their items.
    menus.sortKeys = new QActionGroup(owner);
    for (const char* name : kSortKeys)
        menus.sortKeys->addAction(menus.item(QString::fromLatin1(name)));
    // An action group is exclusive by default, so all six share a single check mark: choosing
    // Desc2 unchecks Asc1, though they sit in different submenus.
    menus.sortDirections = new QActionGroup(owner);
    for (const char* name : kSortDirections)
        menus.sortDirections->addAction(menus.item(QString::fromLatin1(name)));
    return menus;
}

int helpContextOf(const QAction* action)
{
    // A property that was not set reads as an invalid QVariant, which toInt turns into 0.
    return action ? action->property("helpContext").toInt() : 0;
}
