/*
 * Computes where the nine images of a stretchable frame go, and whether they can leave parts of
 * the box uncovered. Both functions work on sizes alone and keep no state. Differences are taken
 * in 64 bits and clamped, so extreme sizes cannot overflow.
 */
#include "Orvel/DataModel/GUIWidgets/ImageGroupBoxLayout.h"

#include <algorithm>

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// Length left for a stretched part. Corners of 30 and 40 in a box of 50 leave -20, which becomes
// 0.
int32_t Rest(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX));
}

// Unlike Rest, this keeps negative results: a corner 30 wide in a box of 10 starts at -20, so its
// right edge still meets the box's.
int32_t Sub(int32_t a, int32_t b)
{
    return int32_t(std::clamp<int64_t>(int64_t(a) - b, INT32_MIN, INT32_MAX));
}

} // namespace

TGroupBoxRectangles LayOutGroupBox(const TGroupBoxSizes& s, int32_t W, int32_t H)
{
    using namespace GroupBox;
    TGroupBoxRectangles r;
    r[eTopLeft] = Core::C2DRectangle(0, 0, s[eTopLeft].width, s[eTopLeft].height);
    r[eTopRight] = Core::C2DRectangle(Sub(W, s[eTopRight].width), 0, s[eTopRight].width, s[eTopRight].height);
    r[eBottomLeft] =
        Core::C2DRectangle(0, Sub(H, s[eBottomLeft].height), s[eBottomLeft].width, s[eBottomLeft].height);
    r[eBottomRight] = Core::C2DRectangle(Sub(W, s[eBottomRight].width), Sub(H, s[eBottomRight].height),
                                         s[eBottomRight].width, s[eBottomRight].height);
    // Runs between the two corners: with W 100 and corners 10 and 15 wide, it starts at 10 and is
    // 75 wide.
    r[eTop] = Core::C2DRectangle(s[eTopLeft].width, 0,
                                 Rest(int64_t(W) - s[eTopLeft].width - s[eTopRight].width), s[eTop].height);
    r[eLeft] = Core::C2DRectangle(0, s[eTopLeft].height, s[eLeft].width,
                                  Rest(int64_t(H) - s[eTopLeft].height - s[eBottomLeft].height));
    r[eRight] = Core::C2DRectangle(Sub(W, s[eRight].width), s[eTopRight].height, s[eRight].width,
                                   Rest(int64_t(H) - s[eTopRight].height - s[eBottomRight].height));
    r[eBottom] = Core::C2DRectangle(s[eBottomLeft].width, Sub(H, s[eBottom].height),
                                    Rest(int64_t(W) - s[eBottomLeft].width - s[eBottomRight].width),
                                    s[eBottom].height);
    // Bounded by the thickness of the four edges, not by the corners.
    r[eCenter] = Core::C2DRectangle(s[eLeft].width, s[eTop].height,
                                    Rest(int64_t(W) - s[eLeft].width - s[eRight].width),
                                    Rest(int64_t(H) - s[eTop].height - s[eBottom].height));
    return r;
}

bool HasGroupBoxGaps(const TGroupBoxSizes& s)
{
    using namespace GroupBox;
    std::array<bool, PartCount> empty;
    int32_t emptyCount = 0;
    for (int32_t i = 0; i < PartCount; ++i)
    {
        empty[size_t(i)] = s[size_t(i)].width <= 0 || s[size_t(i)].height <= 0;
        emptyCount += empty[size_t(i)] ? 1 : 0;
    }
    if (emptyCount == PartCount)
        return true;
    if (emptyCount == PartCount - 1 && !empty[eCenter])
        return false;
    static constexpr int32_t lines[6][3] = {
        {eTopLeft, eTop, eTopRight},    {eLeft, eCenter, eRight}, {eBottomLeft, eBottom, eBottomRight},
        {eTopLeft, eLeft, eBottomLeft}, {eTop, eCenter, eBottom}, {eTopRight, eRight, eBottomRight}};
    // Rows and columns are both checked. A wholly empty top row passes as a row, but shows up as a
    // mixed column when the parts below it have images.
    for (const auto& line : lines)
    {
        const bool a = empty[size_t(line[0])];
        if (empty[size_t(line[1])] != a || empty[size_t(line[2])] != a)
            return true;
    }
    return false;
}

} // namespace Orvel::DataModel::GUIWidgets
