#include "browser/MainMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <stdexcept>
#include <vector>

namespace {

enum Flag : unsigned {
    NoFlag = 0,
    Disabled = 1,
    Hidden = 2,
    SortKey = 4,        // one of the three sort-key submenus (radio)
    SortDirection = 8,  // one of the six ascending/descending items (radio)
    Checked = 16,
    DefaultItem = 32,
};

struct Entry {
    int depth;            // 0: on the menu bar or the popup itself, 1: in it, 2: in a submenu
    const char* name;
    const char* caption;
    const char* shortcut;
    int help;
    unsigned flags;
};

// An entry followed by deeper entries is a submenu; "-" is a separator.
const std::vector<Entry> kMainMenu = {
    {0, "File1", "ﾌｧｲﾙ(&F)", "", 100, NoFlag},
    {1, "Open1", "ﾌｫﾙﾀﾞを開く(&O)...", "", 1, NoFlag},
    {1, "N6", "-", "", 0, NoFlag},
    {1, "SaveAs1", "一括ｺﾋﾟｰ(&C)...", "", 2, Disabled},
    {1, "MakeIcon", "アイコン化(&I)...", "", 0, Hidden},
    {1, "HTML1", "ｲﾝﾃﾞｯｸｽ&HTML作成...", "", 3, Disabled},
    {1, "N5", "-", "", 0, NoFlag},
    {1, "DirTree", "ﾃﾞｨﾚｸﾄﾘﾂﾘｰ", "F10", 4, NoFlag},
    {1, "Explore1", "ｴｸｽﾌﾟﾛｰﾗ(&E)", "", 5, NoFlag},
    {1, "Customize", "カスタマイズ(&C)...", "", 6, NoFlag},
    {1, "N1", "-", "", 0, NoFlag},
    {1, "Exit1", "終了(&X)", "", 7, NoFlag},
    {0, "Show1", "表示(&V)", "", 100, Hidden},
    {1, "RePlace", "再配置(&R)", "", 90, NoFlag},
    {1, "N10", "-", "", 0, NoFlag},
    {1, "SortByName1", "名前順", "", 91, SortKey | Checked},
    {2, "Asc1", "昇順(&A)", "", 94, SortDirection | Checked},
    {2, "Desc1", "降順(&D)", "", 95, SortDirection},
    {1, "SortBySize1", "ﾌｧｲﾙｻｲｽﾞ順", "", 92, SortKey},
    {2, "Asc2", "昇順(&A)", "", 94, SortDirection},
    {2, "Desc2", "降順(&D)", "", 95, SortDirection},
    {1, "SortByTime1", "更新日順", "", 93, SortKey},
    {2, "Asc3", "昇順(&A)", "", 94, SortDirection},
    {2, "Desc3", "降順(&D)", "", 95, SortDirection},
    {1, "N9", "-", "", 0, NoFlag},
    {1, "FileListView", "ファイル一覧", "F11", 96, NoFlag},
    {1, "Slide", "スライド...", "F12", 97, NoFlag},
    {0, "BookMark", "しおり(&B)", "", 100, NoFlag},
    {1, "AddBookMark", "追加(&A)...", "", 30, NoFlag},
    {1, "EditBookMark", "編集(&E)...", "", 31, Hidden},
    {1, "LineBookMark", "-", "", 0, Hidden},
    {0, "Help1", "ﾍﾙﾌﾟ(&H)", "", 100, NoFlag},
    {1, "Contents1", "目次(&C)", "", 0, NoFlag},
    {1, "SearchforHelpOn1", "ﾄﾋﾟｯｸの検索(&S)...", "", 0, NoFlag},
    {1, "n2", "-", "", 0, NoFlag},
    {1, "About1", "ﾊﾞｰｼﾞｮﾝ情報(&A)...", "", 0, NoFlag},
};

// The popup menu of a thumbnail; PopParent's caption is the selected file's name.
const std::vector<Entry> kPopupMenu = {
    {0, "PopupMenu1", "", "", 100, NoFlag},
    {1, "PopParent", "", "", 0, NoFlag},
    {1, "N7", "-", "", 0, NoFlag},
    {1, "OriginalToClip", "ｵﾘｼﾞﾅﾙｲﾒｰｼﾞをｺﾋﾟｰ(&C)", "", 50, NoFlag},
    {1, "ImageToClip", "表示ｲﾒｰｼﾞをｺﾋﾟｰ(&I)", "", 51, NoFlag},
    {1, "NameToClip", "ﾌｧｲﾙ名(ﾌﾙﾊﾟｽ)をｺﾋﾟｰ(&P)", "", 52, NoFlag},
    {1, "N8", "-", "", 0, NoFlag},
    {1, "Rename1", "名前の変更(&M)", "", 53, NoFlag},
    {1, "Delete1", "削除(&D)", "", 54, NoFlag},
    {1, "N3", "-", "", 0, NoFlag},
    {1, "View1", "ﾋﾞｭｰﾜｰ表示(&V)", "", 55, DefaultItem},
    {1, "ExecLink", "関連ｿﾌﾄ起動(&E)", "", 56, NoFlag},
    {1, "SendTo1", "送る(&N)", "", 0, NoFlag},
    {2, "SendToFolder", "フォルダ(&F)...", "", 57, NoFlag},
    {2, "SendToExe", "ｱﾌﾟﾘｹｰｼｮﾝ(&A)...", "", 58, NoFlag},
    {1, "N4", "-", "", 0, NoFlag},
    {1, "BackGround1", "壁紙にする(&W)...", "", 59, NoFlag},
};

void describe(QAction* action, const Entry& entry, MainMenus& menus)
{
    action->setObjectName(QString::fromLatin1(entry.name));
    if (entry.help != 0)
        action->setProperty("helpContext", entry.help);
    if (*entry.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    if (entry.flags & Disabled)
        action->setEnabled(false);
    if (entry.flags & Hidden)
        action->setVisible(false);
    if (entry.flags & SortKey) {
        action->setCheckable(true);
        menus.sortKeys->addAction(action);
    }
    if (entry.flags & SortDirection) {
        action->setCheckable(true);
        menus.sortDirections->addAction(action);
    }
    if (entry.flags & Checked)
        action->setChecked(true);
    menus.items.insert(action->objectName(), action);
}

// Adds the entries after the first (the menu itself) to `root`.
void fill(QMenu* root, const std::vector<Entry>& table, size_t first, MainMenus& menus)
{
    std::vector<QMenu*> parents{root};
    for (size_t i = first; i < table.size(); ++i) {
        const Entry& entry = table[i];
        parents.resize(entry.depth);
        QMenu* parent = parents.back();
        const QString caption = QString::fromUtf8(entry.caption);
        const bool opensSubmenu = i + 1 < table.size() && table[i + 1].depth > entry.depth;
        QAction* action = nullptr;
        if (opensSubmenu) {
            QMenu* submenu = parent->addMenu(caption);
            submenu->setObjectName(QString::fromLatin1(entry.name));
            action = submenu->menuAction();
            parents.push_back(submenu);
        } else if (caption == QLatin1String("-")) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(caption);
        }
        describe(action, entry, menus);
        if (entry.flags & DefaultItem)
            parent->setDefaultAction(action);
    }
}

} // namespace

QAction* MainMenus::item(const QString& name) const
{
    QAction* action = items.value(name);
    if (!action)
        throw std::logic_error("no menu item " + name.toStdString());
    return action;
}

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
    menus.sortKeys = new QActionGroup(owner);
    menus.sortDirections = new QActionGroup(owner);

    // The menu bar: each depth-0 entry starts a menu of its own.
    for (size_t i = 0; i < kMainMenu.size(); ++i) {
        if (kMainMenu[i].depth != 0)
            continue;
        QMenu* menu = bar->addMenu(QString::fromUtf8(kMainMenu[i].caption));
        menu->setObjectName(QString::fromLatin1(kMainMenu[i].name));
        describe(menu->menuAction(), kMainMenu[i], menus);
        size_t end = i + 1;
        while (end < kMainMenu.size() && kMainMenu[end].depth != 0)
            ++end;
        const std::vector<Entry> body(kMainMenu.begin() + i, kMainMenu.begin() + end);
        fill(menu, body, 1, menus);
    }

    menus.PopupMenu1 = new QMenu(nullptr);
    menus.PopupMenu1->setParent(qobject_cast<QWidget*>(owner), Qt::Popup);
    menus.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    menus.PopupMenu1->setProperty("helpContext", kPopupMenu.front().help);
    menus.PopupMenu1->setToolTipsVisible(true);
    fill(menus.PopupMenu1, kPopupMenu, 1, menus);
    menus.item(QStringLiteral("PopParent"))->setToolTip(QStringLiteral("ファイル名"));
    return menus;
}

int helpContextOf(const QAction* action)
{
    return action ? action->property("helpContext").toInt() : 0;
}
