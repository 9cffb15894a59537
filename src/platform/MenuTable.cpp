/*
 * Turns a flat table of entries into Qt menus, for a menu bar or for one menu. Both entry points
 * feed the same loop, which keeps a stack of open menus, creates what an entry asks for under the
 * top one, and then puts the entry's name, help context, shortcut and flags on the resulting
 * action. The returned hash finds the actions by name but does not own them.
 */
#include "platform/MenuTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

void describe(QAction* action, const MenuEntry& entry, MenuItems& items)
{
    action->setObjectName(QString::fromLatin1(entry.name));
    if (entry.help != 0)
        action->setProperty("helpContext", entry.help);
    // The shortcut must not be null; an empty text means none.
    if (*entry.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    if (entry.flags & MenuEntry::Disabled)
        action->setEnabled(false);
    if (entry.flags & MenuEntry::Hidden)
        action->setVisible(false);
    if (entry.flags & MenuEntry::Checkable)
        action->setCheckable(true);
    if (entry.flags & MenuEntry::Checked)
        action->setChecked(true);
    // Entries with the same name share one key, so the last one is found.
    items.insert(action->objectName(), action);
}

// Builds entries[first..] with `root` standing for depth 0; a null root means
// the menu bar `bar`.
void build(QMenuBar* bar, QMenu* root, const std::vector<MenuEntry>& entries, size_t first, MenuItems& items)
{
    std::vector<QMenu*> parents;
    if (root)
        parents.push_back(root);
    for (size_t i = first; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        // Closes the menus deeper than this entry: with depths 0, 1, 2, 1 the last entry cuts the
        // stack from two menus to one and lands beside the second. Depth may rise by only one per
        // entry, as a larger step would pad the stack with null parents.
        parents.resize(size_t(entry.depth));
        QMenu* parent = parents.empty() ? nullptr : parents.back();
        const QString caption = QString::fromUtf8(entry.caption);
        const bool opensMenu = i + 1 < entries.size() && entries[i + 1].depth > entry.depth;
        QAction* action = nullptr;
        if (opensMenu) {
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(QString::fromLatin1(entry.name));
            // A menu is named, disabled or hidden through its own action, like a plain item.
            action = menu->menuAction();
            parents.push_back(menu);
        } else if (!parent) {
            action = bar->addAction(caption);
        } else if (caption == QLatin1String("-")) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(caption);
        }
        describe(action, entry, items);
        if ((entry.flags & MenuEntry::DefaultItem) && parent)
            parent->setDefaultAction(action);
    }
}

} // namespace

MenuItems buildMenuBar(QMenuBar* bar, const std::vector<MenuEntry>& entries)
{
    MenuItems items;
    build(bar, nullptr, entries, 0, items);
    return items;
}

MenuItems buildMenu(QMenu* menu, const std::vector<MenuEntry>& entries)
{
    MenuItems items;
    if (entries.empty())
        return items;
    menu->setObjectName(QString::fromLatin1(entries.front().name));
    if (entries.front().help != 0)
        menu->setProperty("helpContext", entries.front().help);
    // Starts at 1 because entry 0 was used for the menu itself.
    build(nullptr, menu, entries, 1, items);
    return items;
}
