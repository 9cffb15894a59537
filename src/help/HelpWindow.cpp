/*
 * Shows the help pages in a window and finds the page that fits what the user is at. ContextHelp
 * filters the application's events, turns F1 or a "what's this" click into the number in a
 * "helpContext" property, and hands it to the window its callback gives. showContext() is where
 * the ways in meet: the tree's selection, showContents(), showSearch() and ContextHelp all go
 * through it, and it renders the page, records its number and raises the window. Typing in the
 * search field only refills the tree. While a modal window blocks the help, the help makes itself
 * that window's transient child.
 */
#include "help/HelpWindow.h"

#include "help/HelpPages.h"
#include "platform/HelpRequest.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int kContextRole = Qt::UserRole;

// Climbs from `object` to the nearest ancestor with a positive number. An unset property reads as
// 0 and the climb goes on: a field without one inside a group box with 12 gives 12. A null object
// gives 0.
int contextOfObject(const QObject* object)
{
    for (; object; object = object->parent()) {
        const int context = object->property("helpContext").toInt();
        if (context > 0)
            return context;
    }
    return 0;
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Zelvora ヘルプ"));
    resize(640, 440);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    Search = new QLineEdit(left);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setPlaceholderText(QStringLiteral("検索する語句"));
    Search->setClearButtonEnabled(true);
    Contents = new QTreeWidget(left);
    Contents->setObjectName(QStringLiteral("Contents"));
    Contents->setHeaderHidden(true);
    leftLayout->addWidget(Search);
    leftLayout->addWidget(Contents);
    Page = new QTextBrowser(splitter);
    Page->setObjectName(QStringLiteral("Page"));
    splitter->addWidget(left);
    splitter->addWidget(Page);
    splitter->setSizes({220, 420});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(Search, &QLineEdit::textChanged, this, &HelpWindow::fillContents);
    connect(Contents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Topic rows carry no number and are skipped. isValid() has to decide this, since toInt()
        // gives 0 for unset data and 0 is also the contents' page.
        if (item && item->data(0, kContextRole).isValid())
            showContext(item->data(0, kContextRole).toInt());
    });
    fillContents(QString());
    // This also shows and activates the window, so constructing it is enough to bring it up.
    showContext(0);
}

void HelpWindow::fillContents(const QString& words)
{
    // Rebuilding the tree must not count as a choice: a currentItemChanged from here would reach
    // showContext(), changing the page while the user types.
    const QSignalBlocker quiet(Contents);
    Contents->clear();
    QList<const HelpPage*> pages;
    if (words.trimmed().isEmpty())
        for (const HelpPage& page : helpPages())
            pages << &page;
    else
        pages = searchHelp(words);
    // A new topic row starts whenever the topic differs from that of the page before, so pages of
    // one topic must be neighbours: A, A, B gives two rows, A, B, A gives three.
    QTreeWidgetItem* topic = nullptr;
    for (const HelpPage* page : pages) {
        if (!topic || topic->text(0) != page->topic) {
            topic = new QTreeWidgetItem(Contents, QStringList{page->topic});
            topic->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(topic, QStringList{page->title});
        item->setData(0, kContextRole, page->context);
    }
    Contents->expandAll();
}

void HelpWindow::showContext(int context)
{
    // Page 0 must exist, as the second lookup is not tested. shown_ takes the number of the page
    // found, not the one asked for.
    const HelpPage* page = helpPage(context);
    if (!page)
        page = helpPage(0);
    shown_ = page->context;
    // One arg() call fills the four places in a single pass, so a "%2" inside a title stays text.
    // Chained calls would replace it.
    Page->setHtml(QStringLiteral("<h3>%1</h3><p>%2</p><p style=\"color:gray\">(%3: %4)</p>")
                      .arg(page->title.toHtmlEscaped(), page->text.toHtmlEscaped(), page->topic.toHtmlEscaped(),
                           QString::number(page->context)));
    bringUp();
}

void HelpWindow::showContents()
{
    // Clearing a filled field emits textChanged, which lists all pages again through
    // fillContents().
    Search->clear();
    showContext(0);
    Contents->setFocus();
}

void HelpWindow::showSearch()
{
    showContext(0);
    Search->setFocus();
    // The old words stay, with the tree still filtered by them, until typing replaces the
    // selection.
    Search->selectAll();
}

bool HelpWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowBlocked)
        standOnModalWindow();
    return QWidget::event(event);
}

// A modal window blocks every other window but its own transient children:
// the help becomes one of the topmost modal window while that is up (the
// window manager keeps it above the dialog), and is on its own again when
// that window goes.  A modal window below then blocks it, and it rests on
// that one in turn.
void HelpWindow::standOnModalWindow()
{
    QWindow* own = windowHandle();
    QWindow* modal = QGuiApplication::modalWindow();
    if (!own || !modal || modal == own || own->transientParent() == modal)
        return;
    // With a second dialog opened over the first, the watch on the first ends here, so one
    // connection at most is live.
    disconnect(modalHides_);
    own->setTransientParent(modal);
    // `modal` is only compared in the handler, never dereferenced. The comparison keeps a window
    // the help has since left from detaching it from its present one.
    modalHides_ = connect(modal, &QWindow::visibleChanged, this, [this, modal](bool visible) {
        if (visible || !windowHandle() || windowHandle()->transientParent() != modal)
            return;
        disconnect(modalHides_);
        windowHandle()->setTransientParent(nullptr);
    });
}

// Shown, restored when it was minimised (a maximised window stays
// maximised), and brought to the front.
void HelpWindow::bringUp()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

ContextHelp::ContextHelp(std::function<HelpWindow&()> window, QObject* parent)
    : QObject(parent), window_(std::move(window))
{
    qApp->installEventFilter(this);
    answerHelpRequests([this](int context) { window_().showContext(context); });
}

ContextHelp::~ContextHelp()
{
    // The handler set in the constructor captures `this`, so an empty one takes its place before
    // the object goes.
    answerHelpRequests({});
}

int ContextHelp::currentContext()
{
    // An open menu comes before the focused widget, which may still be the control behind it. A
    // menu without a number falls through to that widget, then to the active window.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (const QAction* action = menu->activeAction(); action && action->property("helpContext").toInt() > 0)
            return action->property("helpContext").toInt();
        if (const int context = contextOfObject(menu->menuAction()); context > 0)
            return context;
    }
    if (const int context = contextOfObject(QApplication::focusWidget()); context > 0)
        return context;
    return contextOfObject(QApplication::activeWindow());
}

bool ContextHelp::eventFilter(QObject* watched, QEvent* event)
{
    // Repeats of a held key are passed on, so one press opens the help once. A context of 0 still
    // opens it, at the contents.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1
        && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        const int context = currentContext();
        window_().showContext(context);
        return true;
    }
    // The title bar's help button puts the pointer in "what's this" mode; the
    // control then clicked asks whether it has help (for the pointer's shape)
    // and for its help.
    if ((event->type() == QEvent::QueryWhatsThis || event->type() == QEvent::WhatsThis) && watched->isWidgetType()) {
        const int context = contextOfObject(watched);
        if (context <= 0)
            return QObject::eventFilter(watched, event);
        // The query only wants to know whether there is help, and accepting it says yes; the page
        // opens on the click itself.
        if (event->type() == QEvent::WhatsThis)
            window_().showContext(context);
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
