/*
 * Checks the order in which SortImageList fills its list. The fixture lays out a small folder, and
 * sortedWith writes a [Sort] section, runs the sort and returns the record names, so a single test
 * can go through many settings with the same window.
 */
#include "browser/ThumbnailBrowser.h"
#include "app/TMain.h"
#include "browser/TFileListWin.h"
#include "support/MainWindowTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

// The main window lists its current folder in the order stored in the
// settings file, reading [Sort] anew at every call.
class SortImageListTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The sizes 300, 100 and 200 make size order differ from name order, so a mixed-up sort
        // type shows. The subfolder must not turn up in the results.
        pictures.write(QStringLiteral("b.jpg"), QByteArray(300, 'x'));
        pictures.write(QStringLiteral("A.bmp"), QByteArray(100, 'x'));
        pictures.write(QStringLiteral("c.txt"), QByteArray(200, 'x'));
        pictures.makeFolder(QStringLiteral("sub"));
    }

    QStringList sortedWith(const QByteArray& sortSection)
    {
        settings.write(QStringLiteral("Pixvoran.ini"), "[Sort]\r\n" + sortSection);
        ImageList list;
        main->browser->SortImageList(list);
        QStringList names;
        for (const AList& record : list)
            names << record.Name;
        return names;
    }

};

TEST_F(SortImageListTest, OrderFollowsTheSettingsAtEveryCall)
{
    const QStringList byName{"A.bmp", "b.jpg", "c.txt"};
    const QStringList bySize{"A.bmp", "c.txt", "b.jpg"};
    // A section without keys means by name, ascending.
    EXPECT_EQ(sortedWith(""), byName);
    EXPECT_EQ(sortedWith("Type=1\r\n"), bySize);
    EXPECT_EQ(sortedWith("Type=1\r\nAsc=1\r\n"), QStringList({"b.jpg", "c.txt", "A.bmp"}));
    EXPECT_EQ(sortedWith("Type=0\r\nAsc=1\r\n"), QStringList({"c.txt", "b.jpg", "A.bmp"}));
    EXPECT_EQ(sortedWith("Type=65537\r\n"), bySize);            // low 16 bits: 1
    EXPECT_EQ(sortedWith("Type=1\r\nAsc=65536\r\n"), bySize);   // low 16 bits: 0
}

TEST_F(SortImageListTest, MissingFolderGivesAnEmptyList)
{
    // The folder is changed but not created, and the settings are still written, so only the
    // listing meets the missing path.
    main->folder.CurrentDir = pictures.path() + QStringLiteral("gone/");
    EXPECT_TRUE(sortedWith("Type=1\r\n").isEmpty());
}

} // namespace
