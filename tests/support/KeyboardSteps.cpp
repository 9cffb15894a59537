/*
 * Sends keys to whatever widget has the focus and checks where the focus and the choice end up.
 * Each step starts from the focus the step before left, so their order matters.
 */
#include "support/KeyboardSteps.h"

#include "support/StringPrinting.h"

#include <QApplication>
#include <QKeySequence>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

QString focusedName()
{
    const QWidget* widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QString();
}

void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

void expectRadioSteps(const QWidget& window, std::initializer_list<RadioStep> steps)
{
    for (const RadioStep& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        pressKey(step.key);
        const QString chosen = QString::fromLatin1(step.chosen);
        EXPECT_EQ(focusedName(), chosen);
        const auto* button = window.findChild<QRadioButton*>(chosen);
        // Ends the whole run of steps, as the next line needs the button; the EXPECT checks let
        // later steps go on.
        ASSERT_TRUE(button) << step.chosen;
        EXPECT_TRUE(button->isChecked()) << step.chosen;
    }
}
