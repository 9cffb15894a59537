#include "app/TMain.h"
#include "browser/Costom.h"
#include "imaging/JpegEncoder.h"
#include "filecmd/FileCommands.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

// Every way of re-arranging the grid (the re-arrange command, re-sorting,
// deleting a cell, the customise dialog answered with the same picture size)
// puts a cell on exactly the rectangles the build gave a cell of that number,
// whatever the shape of its picture: very wide and very tall pictures whose
// shown size has a side of 0 pixels included.
namespace {

struct Shape {
    const char* name;
    int width;
    int height;
};

void PrintTo(const Shape& shape, std::ostream* os)
{
    *os << shape.name;
}

struct Rects {
    QRect frame;
    QRect picture;
    QRect plate;
    bool operator==(const Rects&) const = default;
};

void PrintTo(const Rects& r, std::ostream* os)
{
    const auto print = [os](const char* what, QRect q) {
        *os << what << "(" << q.x() << "," << q.y() << " " << q.width() << "x" << q.height() << ") ";
    };
    print("frame", r.frame);
    print("picture", r.picture);
    print("plate", r.plate);
}

class RearrangeTest : public MainWindowTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->resize(632, 400);
        // Two pictures of the same shape: a.jpg in cell 1, b.jpg in cell 2.
        QImage image(GetParam().width, GetParam().height, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        const QByteArray data = encodeJpeg(image, 90, false);
        pictures.write(QStringLiteral("a.jpg"), data);
        pictures.write(QStringLiteral("b.jpg"), data);
        main->DisplayImage(1);
        ASSERT_EQ(shownNames(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        built = {rects(1), rects(2)};
    }

    Rects rects(int N) const
    {
        const ThumbCell& cell = main->shown.cell(N);
        return Rects{cell.frame, cell.picture, cell.plate};
    }

    std::array<Rects, 2> built;
};

TEST_P(RearrangeTest, RearrangeCommandKeepsTheBuiltRectangles)
{
    item("RePlace")->trigger();
    EXPECT_EQ(rects(1), built[0]);
    EXPECT_EQ(rects(2), built[1]);
}

TEST_P(RearrangeTest, ResortPutsEachCellOnTheRectanglesOfItsNewNumber)
{
    item("Desc1")->trigger();
    ASSERT_EQ(shownNames(), (QStringList{QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}));
    EXPECT_EQ(rects(1), built[0]);
    EXPECT_EQ(rects(2), built[1]);
}

TEST_P(RearrangeTest, DeletePutsTheNextCellOnTheRectanglesOfTheDeletedOne)
{
    main->Image1MouseMove(1);
    dialogs.answer(Dialogs::Answer::Yes);
    main->fileCommands->Delete1Click();
    ASSERT_EQ(shownNames(), QStringList{QStringLiteral("b.jpg")});
    EXPECT_EQ(rects(1), built[0]);
}

TEST_P(RearrangeTest, CustomiseWithTheSamePictureSizeKeepsTheBuiltRectangles)
{
    dialogs.runDialog([](QDialog& shown) {
        auto& customize = dynamic_cast<TCustomize&>(shown);
        customize.OKButton->click();
        return customize.result();
    });
    item("Customize")->trigger();
    EXPECT_EQ(rects(1), built[0]);
    EXPECT_EQ(rects(2), built[1]);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RearrangeTest,
                         ::testing::Values(Shape{"Square", 300, 300}, Shape{"Landscape4to3", 400, 300},
                                           Shape{"Portrait3to4", 300, 400}, Shape{"OnePixelHigh", 1000, 1},
                                           Shape{"OnePixelWide", 1, 1000}, Shape{"TwoThousandByTen", 2000, 10},
                                           Shape{"OneByOne", 1, 1}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// The build itself, worked by hand for the defaults (picture area 132, frame
// margin 10, plates shown, 4 columns): cell 1's slot is at (6, 1).
class BuiltRectanglesTest : public MainWindowTest {
protected:
    Rects buildOne(int width, int height)
    {
        main->resize(632, 400);
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(Qt::darkCyan);
        pictures.write(QStringLiteral("a.jpg"), encodeJpeg(image, 90, false));
        main->DisplayImage(1);
        const ThumbCell& cell = main->shown.cell(1);
        return Rects{cell.frame, cell.picture, cell.plate};
    }
};

TEST_F(BuiltRectanglesTest, OnePixelHighPictureStandsOnTheBottomLine)
{
    // 1000 x 1: height Trunc(132 / 1000) = 0, frame 152 x 20 standing on the
    // line 1 + 152; the plate below a full frame, at 1 + 152 + 1.
    EXPECT_EQ(buildOne(1000, 1),
              (Rects{QRect(6, 133, 152, 20), QRect(16, 143, 132, 0), QRect(16, 154, 132, 51)}));
}

TEST_F(BuiltRectanglesTest, OnePixelWidePictureIsCentredInItsColumn)
{
    // 1 x 1000: width 0, frame 20 x 152 moved right by Trunc(132 / 2) = 66.
    EXPECT_EQ(buildOne(1, 1000),
              (Rects{QRect(72, 1, 20, 152), QRect(82, 11, 0, 132), QRect(16, 154, 132, 51)}));
}

} // namespace
