#pragma once

#include <QHash>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

// Menus built from a table: one entry per item, in order, with its depth
// (0 on the menu bar, or the menu itself for a popup; 1 in it; 2 in a
// submenu).  An entry followed by deeper entries opens a menu; the caption
// "-" is a separator.  Every action (and every menu's own action) carries the
// entry's name as objectName and its help context as the property
// "helpContext".
struct MenuEntry {
    enum Flag : unsigned {
        NoFlag = 0,
        Disabled = 1,
        Hidden = 2,
        DefaultItem = 4,  // the bold item of its menu
        BarItem = 8,      // an item right on the menu bar that opens no menu
        Checkable = 16,
        Checked = 32,
    };

    int depth;
    const char* name;
    const char* caption;
    const char* shortcut;
    int help;
    unsigned flags;
};

using MenuItems = QHash<QString, QAction*>;

// Builds the entries into a menu bar; depth-0 entries are its menus.
MenuItems buildMenuBar(QMenuBar* bar, const std::vector<MenuEntry>& entries);

// Builds the entries into `menu`; the first entry (depth 0) describes the
// menu itself.
MenuItems buildMenu(QMenu* menu, const std::vector<MenuEntry>& entries);
