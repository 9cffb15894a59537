#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QTextBrowser;
class QTreeWidget;

// The program's help window: the contents by topic on the left, with a
// search field above them, and the chosen page on the right.  Like a help
// program of its own, it stays usable while any of the program's dialogs is
// up (they are modal to the whole program), and stays when the dialog
// closes.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    QLineEdit* Search = nullptr;
    QTreeWidget* Contents = nullptr;
    QTextBrowser* Page = nullptr;

    // The contents, at their own page.
    void showContents();
    // The contents with the search field ready for typing.
    void showSearch();
    // The page of `context` (the contents' page when there is none).
    void showContext(int context);
    int shownContext() const { return shown_; }

protected:
    bool event(QEvent* event) override;

private:
    void fillContents(const QString& words);
    void bringUp();
    // Rests on the modal window that blocks the help, so that it does not.
    void standOnModalWindow();

    int shown_ = 0;
    QMetaObject::Connection modalHides_;
};

// F1 anywhere in the program opens the help window at the page of the help
// context of what F1 was pressed on: the item of an open menu, else the
// focused control or the nearest of its parents that has one.  So do the
// title bar's help button (the control then clicked) and the help buttons of
// the windows below the help (requestHelp).
class ContextHelp : public QObject {
    Q_OBJECT
public:
    // `window` gives the help window, made when it is first needed.
    explicit ContextHelp(std::function<HelpWindow&()> window, QObject* parent = nullptr);
    ~ContextHelp() override;

    // The help context F1 would open now; 0 when nothing carries one.
    static int currentContext();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<HelpWindow&()> window_;
};
