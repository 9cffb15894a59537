#pragma once

#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "imaging/BmpWriter.h"
#include "imaging/JpegEncoder.h"
#include "platform/Screen.h"
#include "support/MainWindowTest.h"
#include "support/GeometryPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"
#include "viewer/View.h"
#include "viewer/ViewerCommands.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// A main window on a folder of pictures, and the viewers opened from it.
class ViewerTest : public MainWindowTest {
protected:
    static constexpr QSize kScreen{1024, 768};

    void SetUp() override
    {
        setScreenSizeForTesting(kScreen);
        MainWindowTest::SetUp();
    }

    void TearDown() override
    {
        for (TViewer* viewer : openViewers())
            viewer->close();
        settle();
        main.reset();
        setScreenSizeForTesting(QSize());
    }

    static QImage solid(QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        return image;
    }

    // Writes JPEG pictures (or BMP for a ".bmp" name) of the given sizes into
    // `folder` and shows that folder in the main window.
    void build(const std::vector<std::pair<QString, QSize>>& files, const TempFolder& folder)
    {
        for (const auto& [name, size] : files) {
            if (name.endsWith(QLatin1String(".bmp")))
                writeBmp(folder.file(name), solid(size, Qt::blue));
            else
                writeJpeg(folder.file(name), solid(size, Qt::darkGreen), 90, false);
        }
        main->folder.CurrentDir = folder.path();
        main->DisplayImage(1);
        ASSERT_EQ(main->shown.count(), int(files.size()));
    }
    void build(const std::vector<std::pair<QString, QSize>>& files) { build(files, pictures); }

    // `count` pictures p1.jpg, p2.jpg, ... of 40 x 30, 41 x 31, ...
    void buildNumbered(int count)
    {
        std::vector<std::pair<QString, QSize>> files;
        for (int i = 1; i <= count; ++i)
            files.emplace_back(QStringLiteral("p%1.jpg").arg(i), QSize(39 + i, 29 + i));
        build(files);
    }

    static QList<TViewer*> openViewers()
    {
        QList<TViewer*> viewers;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<TViewer*>(window); viewer && viewer->isVisible())
                viewers << viewer;
        }
        return viewers;
    }

    // Opens a viewer for cell N the way the main window does, and returns it.
    TViewer* open(int N)
    {
        const QList<TViewer*> before = openViewers();
        main->viewerCommands->ShowView(N);
        for (TViewer* viewer : openViewers()) {
            if (!before.contains(viewer))
                return viewer;
        }
        ADD_FAILURE() << "no viewer opened for " << N;
        return nullptr;
    }

    // Lets closed viewers be destroyed.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static void focus(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

};
