/*
 * Draws the nine-part box from coded pictures and reads pixels back to see which part, and which
 * place in its tile, ended up where. The fixture makes and keeps the part images and hands them to
 * a box through Load; each test then sets a size and probes either a rendering or the part
 * rectangles. Images and size may be set in either order. The last test goes through the widget,
 * which owns such a box graphics and passes its own size on to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Orvel/DataModel/GUIWidgets/ImageGroupBox_win32.h"
#include "tests/Orvel/DataModel/GUIWidgets/WidgetTestSupport_win32.h"

using namespace Orvel;
using namespace Orvel::DataModel::GUIWidgets;
using namespace GUIWidgetsTesting;

namespace
{

// Part i filled with Code(i + 1, x % tile, y % tile) over its own image
// pixels, so that a pixel tells the part and where in its tile it lies.
class GroupBoxTest : public ::testing::Test
{
protected:
    // Gives the box its nine pictures, or eight when 'skip' names a part to leave out; the default
    // of -1 matches no part. The sizes follow the part order: corners, top, left, right, bottom,
    // centre.
    void Load(CImageGroupBoxGraphics& box, int skip = -1)
    {
        const int sizes[GroupBox::PartCount][2] = {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {4, 10},
                                                   {10, 4},  {10, 4},  {4, 10},  {7, 7}};
        for (int i = 0; i < GroupBox::PartCount; ++i)
        {
            if (i == skip)
                continue;
            // The fixture owns the images through unique_ptrs, so the pointer given to the box
            // stays valid when the vector grows, and the images outlive the boxes declared in the
            // test bodies.
            images.push_back(std::make_unique<Graphics::CSharedImage>(
                MakePicture(sizes[i][0], sizes[i][1],
                            [i](int x, int y) { return Code(uint8_t(i + 1), uint8_t(x), uint8_t(y)); })));
            box.SetPartImage(i, images.back().get(), nullptr);
        }
    }
    // Undoes the i + 1 of the picture code; a pixel with no red gives -1, which is no part.
    static int Part(const CRendering& picture, int x, int y) { return picture.Red(x, y) - 1; }

    std::vector<std::unique_ptr<Graphics::CSharedImage>> images;
};

} // namespace

TEST_F(GroupBoxTest, TheNinePartsLandAtExactPixels)
{
    CImageGroupBoxGraphics box;
    Load(box);
    box.SetSize(Graphics::C2DSize(100, 60));
    const CRendering picture(box, 100, 60);
    struct Probe
    {
        int x, y, part;
    };
    // The first and the last pixel of each part's rectangle, so that a border off by one pixel
    // shows up.
    const Probe probes[] = {{0, 0, 0},   {9, 9, 0},   {90, 0, 1},  {99, 9, 1},  {0, 50, 2},  {9, 59, 2},
                            {90, 50, 3}, {99, 59, 3}, {10, 0, 4},  {89, 9, 4},  {0, 10, 5},  {9, 49, 5},
                            {90, 10, 6}, {99, 49, 6}, {10, 50, 7}, {89, 59, 7}, {10, 10, 8}, {89, 49, 8}};
    for (const Probe& p : probes)
        EXPECT_EQ(p.part, Part(picture, p.x, p.y)) << p.x << "," << p.y;
    // The top edge (4 wide) and the centre (7 x 7) are tiled from their corner.
    EXPECT_EQ(Code(5, 1, 3) & 0xFFFFFF, picture.At(10 + 4 * 3 + 1, 3));
    // Pixel (26, 41) lies 16 and 31 from the centre's corner; 16 % 7 = 2 and 31 % 7 = 3 give the
    // place in the tile. The mask drops the top byte, leaving the three colour bytes to compare.
    EXPECT_EQ(Code(9, 2, 3) & 0xFFFFFF, picture.At(10 + 7 * 2 + 2, 10 + 7 * 4 + 3));
    // The corners show their own pixels, not a copy of another place.
    EXPECT_EQ(Code(4, 3, 6) & 0xFFFFFF, picture.At(93, 56));
    EXPECT_EQ(Core::C2DRectangle(10, 0, 80, 10), box.GetPartRectangle(GroupBox::eTop));
    EXPECT_EQ(Core::C2DRectangle(10, 10, 80, 40), box.GetPartRectangle(GroupBox::eCenter));
    EXPECT_EQ(Core::C2DRectangle(90, 50, 10, 10), box.GetPartRectangle(GroupBox::eBottomRight));
}

TEST_F(GroupBoxTest, ResizingLaysThePartsOutAgain)
{
    CImageGroupBoxGraphics box;
    // The size comes before the images here, the reverse of the other tests. The expected corner
    // is 40 - 10 = 30 and 30 - 10 = 20.
    box.SetSize(Graphics::C2DSize(40, 30));
    Load(box); // images set after the size: laid out at once
    EXPECT_EQ(Core::C2DRectangle(30, 20, 10, 10), box.GetPartRectangle(GroupBox::eBottomRight));
    box.SetSize(Graphics::C2DSize(64, 48));
    EXPECT_EQ(Core::C2DRectangle(54, 38, 10, 10), box.GetPartRectangle(GroupBox::eBottomRight));
    const CRendering picture(box, 64, 48);
    EXPECT_EQ(3, Part(picture, 63, 47));
    // The last centre pixel, just before the right edge at 54 and the bottom edge at 38.
    EXPECT_EQ(8, Part(picture, 53, 37));
}

TEST_F(GroupBoxTest, OpaqueWithNineImagesTransparentWithAPartMissing)
{
    CImageGroupBoxGraphics full;
    Load(full);
    full.SetSize(Graphics::C2DSize(50, 50));
    EXPECT_FALSE(full.IsTransparent());
    EXPECT_TRUE(full.HitTest(Core::C2DPoint(25, 25)));
    // The right border is exclusive: a box 50 wide covers x from 0 to 49.
    EXPECT_FALSE(full.HitTest(Core::C2DPoint(50, 25)));
    EXPECT_FALSE(full.HitTest(Core::C2DPoint(-1, 0)));

    CImageGroupBoxGraphics gap;
    // The left edge is missing while the corners of its column are present, so the background can
    // show through and the box must report itself as transparent.
    Load(gap, GroupBox::eLeft);
    gap.SetSize(Graphics::C2DSize(50, 50));
    EXPECT_TRUE(gap.IsTransparent());
    EXPECT_FALSE(gap.HasPartImage(GroupBox::eLeft));
    EXPECT_TRUE(gap.HasPartImage(GroupBox::eRight));

    CImageGroupBoxGraphics none;
    none.SetSize(Graphics::C2DSize(50, 50));
    EXPECT_TRUE(none.IsTransparent());
    // A box with no images is not hit even inside its bounds.
    EXPECT_FALSE(none.HitTest(Core::C2DPoint(25, 25)));
}

TEST_F(GroupBoxTest, TheWidgetIsNotMouseSensitiveAndDrawsItsGraphics)
{
    CGUIImageGroupBox widget;
    EXPECT_FALSE(widget.IsMouseSensitive());
    Load(widget.GetBoxGraphics());
    // The size is set on the widget alone; the graphics must follow, or the drawing below would
    // use an old layout.
    widget.SetSize(Graphics::C2DSize(30, 30));
    EXPECT_EQ(Graphics::C2DSize(30, 30), widget.GetBoxGraphics().GetSize());
    const CRendering picture(widget.GetGraphics(), 30, 30);
    // At 30 x 30 the centre covers 10 to 19 and the bottom-right corner 20 to 29 in both
    // directions.
    EXPECT_EQ(8, Part(picture, 15, 15));
    EXPECT_EQ(3, Part(picture, 25, 25));
}
