/*
 * Checks the small value types for colours, text formats, and sizes: packing into one integer and
 * back, field order, and equality.
 */
#include "Orvel/Graphics/GraphicsTypes.h"

#include <gtest/gtest.h>

using namespace Orvel::Graphics;

TEST(RGBColor, GDIColourValueIsRedLowBlueHigh)
{
    const CRGBColor c(0x12, 0x34, 0x56);
    EXPECT_EQ(0x563412u, c.ToColorRef());
    EXPECT_EQ(c, CRGBColor::FromColorRef(0x563412u));
    // Unpacking ignores the top byte, so 0xFF563412 gives the same colour as 0x563412.
    EXPECT_EQ(c, CRGBColor::FromColorRef(0xFF563412u));
    EXPECT_EQ(CRGBColor(0, 0, 0), CRGBColor());
    EXPECT_NE(c, CRGBColor(0x12, 0x34, 0x57));
}

TEST(TextFormat, FieldsInOrder)
{
    const CTextFormat f(CTextFormat::kSingleLine, Orvel::Core::Align::eVCenter, Orvel::Core::Align::eRight);
    EXPECT_EQ(1u, f.flags);
    EXPECT_EQ(Orvel::Core::Align::eVCenter, f.vertical);
    EXPECT_EQ(Orvel::Core::Align::eRight, f.horizontal);
    EXPECT_NE(f, CTextFormat());
    EXPECT_EQ(C2DSize(3, 4), C2DSize(3, 4));
    EXPECT_NE(C2DSize(3, 4), C2DSize(4, 3));
}
