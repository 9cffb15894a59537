#pragma once

#include "dirtree/DirForm.h"

#include <QList>
#include <QObject>
#include <QPointer>

// The directory tree windows of the program: opened by number (one more
// than the highest number open, 1 when none is), closed one by one by the
// user, number 1 closed by the main window when the program ends.  The
// windows are windows of their own (a build that disables the main window
// leaves them usable); those still open when the program ends go with this
// object.
class DirTreeWindows : public QObject {
    Q_OBJECT
public:
    explicit DirTreeWindows(DirTreeContext context, QObject* parent = nullptr);
    ~DirTreeWindows() override;

    // Opens a new tree window and returns it.
    TDirForm* DirTreeClick();
    // Closes window number 1 (which keeps its settings); whether it was open.
    bool closeNumberOne();
    // Minimises every tree window.
    void DirMinimize();

    QList<TDirForm*> windows() const;
    DirTreeContext& context() { return context_; }

private:
    DirTreeContext context_;
    QList<QPointer<TDirForm>> windows_;
};
