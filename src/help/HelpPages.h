#pragma once

#include <QList>
#include <QString>

// The program's help: one page per help context number, each explaining
// the window, menu item or control that carries the number, grouped into
// topics for the contents.  Page 0 is the contents' own page.
struct HelpPage {
    int context;
    QString topic;   // the group it is listed under in the contents
    QString title;
    QString text;
};

// Every page, in the order of the contents.
const QList<HelpPage>& helpPages();

// The page of `context`; null when there is none.
const HelpPage* helpPage(int context);

// The pages whose title or text holds `words` (letter case ignored).
QList<const HelpPage*> searchHelp(const QString& words);
