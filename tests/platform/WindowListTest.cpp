/*
 * Checks which widgets the program's window list takes in and in what order it gives them. The
 * list returned by windowList() outlives a single test, so the tests compare against an earlier
 * count or pick out their own windows first. Real focus changes drive the order in one test;
 * others call created and activated directly, which needs no window system to cooperate.
 */
#include "platform/WindowList.h"

#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The windows of `list` that are among `ours`, in the list's order.
QList<QWidget*> amongst(const QList<QWidget*>& list, const QList<QWidget*>& ours)
{
    QList<QWidget*> result;
    for (QWidget* window : list) {
        if (ours.contains(window))
            result << window;
    }
    return result;
}

// Waits until the window is really active, because activation arrives through events and a second
// request could otherwise overtake the first. It returns void since ASSERT_TRUE requires that.
void focus(QWidget& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(WindowList, WhatCountsAsAWindowOfTheProgram)
{
    QWidget plain;
    QDialog dialog;
    QWidget tool(nullptr, Qt::Tool);
    QWidget child(&plain);
    QMenu menu;
    QWidget tip(nullptr, Qt::ToolTip);
    QWidget splash(nullptr, Qt::SplashScreen);

    const struct {
        const QWidget* widget;
        bool counts;
        const char* what;
    } cases[] = {
        {&plain, true, "a top-level widget"},   {&dialog, true, "a dialog"},
        {&tool, true, "a tool window"},         {&child, false, "a widget inside a window"},
        {&menu, false, "a pop-up menu"},        {&tip, false, "a tool tip"},
        {&splash, false, "a splash screen"},    {nullptr, false, "nothing"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowList::isProgramWindow(c.widget), c.counts) << c.what;
}

TEST(WindowList, CountsEveryWindowShownOrHiddenAndForgetsDestroyedOnes)
{
    // Windows from elsewhere may already be in the list, so only the difference counts.
    const int before = windowList().count();
    auto shown = std::make_unique<QWidget>();
    shown->show();
    QWidget hidden;
    QMenu popup;   // not a window of the program
    popup.addAction(QStringLiteral("x"));
    // Two more, not three: the hidden window counts although it was never shown, the menu does
    // not.
    EXPECT_EQ(windowList().count(), before + 2);

    shown.reset();
    EXPECT_EQ(windowList().count(), before + 1);
    // A destroyed window must leave the list altogether, not stay behind as a null entry.
    EXPECT_FALSE(windowList().windows().contains(nullptr));
}

TEST(WindowList, TheMostRecentlyFocusedWindowComesFirst)
{
    QWidget a, b, c;
    const QList<QWidget*> ours{&a, &b, &c};
    for (QWidget* window : ours) {
        window->resize(100, 100);
        window->show();
    }
    focus(b);
    focus(c);
    focus(a);
    // The reverse of the focus order b, c, a. Focusing c again below moves it to the front and
    // leaves a before b.
    EXPECT_EQ(amongst(windowList().windows(), ours), QList<QWidget*>({&a, &c, &b}));

    focus(c);
    EXPECT_EQ(amongst(windowList().windows(), ours), QList<QWidget*>({&c, &a, &b}));
}

TEST(WindowList, WindowsNeverFocusedComeLastInTheOrderTheyWereMade)
{
    QWidget focused;
    focused.show();
    focus(focused);
    QWidget first;
    QWidget second;
    windowList().created(&first);
    windowList().created(&second);
    // Deliberately not in the expected order, so the result can only come from the list itself.
    const QList<QWidget*> ours{&second, &first, &focused};
    EXPECT_EQ(amongst(windowList().windows(), ours), QList<QWidget*>({&focused, &first, &second}));

    windowList().activated(&second);
    // Only the activated window moves; the focused one and the one never focused keep their order
    // behind it.
    EXPECT_EQ(amongst(windowList().windows(), ours), QList<QWidget*>({&second, &focused, &first}));
}

TEST(WindowList, SomethingThatIsNoWindowDoesNotJoin)
{
    QWidget window;
    QWidget child(&window);
    QMenu menu;
    // Reporting an activation must not let in a widget that would not count as a window by itself.
    windowList().activated(&child);
    windowList().activated(&menu);
    const QList<QWidget*> all = windowList().windows();
    EXPECT_FALSE(all.contains(&child));
    EXPECT_FALSE(all.contains(&menu));
    EXPECT_TRUE(all.contains(&window));
}

} // namespace
