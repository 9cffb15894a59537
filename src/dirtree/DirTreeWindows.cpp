/*
 * Opens and numbers the tree windows and holds them through guarded pointers, so a window that has
 * been destroyed drops out by itself; the loops here walk the list of live ones that windows()
 * builds.
 */
#include "dirtree/DirTreeWindows.h"

DirTreeWindows::DirTreeWindows(DirTreeContext context, QObject* parent)
    : QObject(parent), context_(std::move(context))
{
}

DirTreeWindows::~DirTreeWindows()
{
    // The windows have no parent and refer to context_, so they must go before that member does.
    for (TDirForm* window : windows())
        delete window;
}

QList<TDirForm*> DirTreeWindows::windows() const
{
    QList<TDirForm*> open;
    for (const QPointer<TDirForm>& window : windows_)
        if (window)
            open << window.data();
    return open;
}

TDirForm* DirTreeWindows::DirTreeClick()
{
    int number = 1;
    // With 1 and 3 open, number goes 1, 2, 4: the gap at 2 is not filled.
    for (TDirForm* window : windows())
        if (window->TreeNumber >= number)
            number = window->TreeNumber + 1;
    auto* window = new TDirForm(number, context_);
    windows_.removeAll(nullptr);
    windows_ << window;
    window->FormShow();
    window->show();
    return window;
}

bool DirTreeWindows::closeNumberOne()
{
    for (TDirForm* window : windows()) {
        if (window->TreeNumber == 1) {
            window->close();
            return true;
        }
    }
    return false;
}

void DirTreeWindows::DirMinimize()
{
    for (TDirForm* window : windows())
        window->showMinimized();
}
