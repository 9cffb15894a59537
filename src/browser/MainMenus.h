#pragma once

#include <QHash>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;

// The main window's menu bar and the popup menu of a thumbnail, built from
// one table each: captions, shortcuts, initial states and help context
// numbers.  Every action (and every menu's own action) carries its item name
// as objectName and its help context as the property "helpContext".
struct MainMenus {
    QHash<QString, QAction*> items;   // by item name: "Open1", "Show1", "Asc2", "View1", ...
    QMenu* PopupMenu1 = nullptr;
    QActionGroup* sortKeys = nullptr;        // 名前順 / ﾌｧｲﾙｻｲｽﾞ順 / 更新日順
    QActionGroup* sortDirections = nullptr;  // the six 昇順 / 降順 items

    QAction* item(const QString& name) const;   // never null for a known name
    QMenu* menu(const QString& name) const;     // the menu of a menu item ("File1", "BookMark", ...)
};

// Builds the main menu into `bar` and the popup menu (owned by `owner`).
MainMenus buildMainMenus(QMenuBar* bar, QObject* owner);

// The help context number of an action or menu item, 0 when it has none.
int helpContextOf(const QAction* action);
