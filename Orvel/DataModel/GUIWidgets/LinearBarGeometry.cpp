/*
 * Computes where the parts of a bar and its travelling cursor lie, in whole pixels and without
 * drawing anything. One function cuts the bar into lit and unlit pieces for a position. The layout
 * lines up bar and cursor by their anchors across the axis and adds room along it where the cursor
 * sticks out. A vertical bar has its end at the top, so the two margins swap sides there.
 */
#include "Orvel/DataModel/GUIWidgets/LinearBarGeometry.h"

#include <algorithm>

namespace Orvel::DataModel::GUIWidgets
{

namespace
{

// Extents of 15 and 16 both give 7; an extent of 0 gives 0, as the division rounds towards zero.
int32_t Middle(int32_t anchor, int32_t extent)
{
    return anchor == -1 ? (extent - 1) / 2 : anchor;
}

// The upper limit is never below 0 and 'to' is held at or above 'from', so each clamp gets ordered
// bounds and a crossed piece becomes empty.
CBarPiece Piece(int32_t from, int32_t to, bool lit, int32_t length)
{
    CBarPiece piece;
    piece.from = std::clamp(from, 0, std::max(length, 0));
    piece.to = std::clamp(to, piece.from, std::max(length, 0));
    piece.lit = lit;
    return piece;
}

} // namespace

void ComputeBarPieces(bool horizontal, int32_t length, int32_t a, int32_t b, float p, bool reversed,
                      CBarPiece pieces[4])
{
    const int32_t middle = std::max(0, length - a - b);
    // Rounds to the nearest pixel. Length 100, margins of 10 and p 0.25 give middle 80 and n 20:
    // the horizontal cuts fall at 10, 30 and 90, the vertical ones at 10, 70 and 90.
    const int32_t n = std::clamp(int32_t(float(middle) * p + 0.5f), 0, middle);
    const bool nearLit = !reversed;
    // The start cap is lit as soon as p leaves 0, the end cap only at exactly 1; reversing inverts
    // both.
    const bool startCapLit = reversed ? p == 0.0f : p != 0.0f;
    const bool endCapLit = reversed ? p != 1.0f : p == 1.0f;
    if (horizontal)
    {
        pieces[0] = Piece(0, a, startCapLit, length);
        pieces[1] = Piece(a, a + n, nearLit, length);
        pieces[2] = Piece(a + n, length - b, !nearLit, length);
        pieces[3] = Piece(length - b, length, endCapLit, length);
    }
    else
    {
        pieces[0] = Piece(0, b, endCapLit, length);
        pieces[1] = Piece(b, b + middle - n, !nearLit, length);
        pieces[2] = Piece(b + middle - n, length - a, nearLit, length);
        pieces[3] = Piece(length - a, length, startCapLit, length);
    }
}

Core::C2DPoint CLinearBarLayout::ResolvedBarAnchor() const
{
    return Core::C2DPoint(Middle(barAnchor.x, bar.width), Middle(barAnchor.y, bar.height));
}

Core::C2DPoint CLinearBarLayout::ResolvedCursorAnchor() const
{
    return Core::C2DPoint(Middle(cursorAnchor.x, cursor.width), Middle(cursorAnchor.y, cursor.height));
}

// Counts the cursor pixels past its anchor that the margin does not cover. A cursor 21 wide with
// its anchor at 10 and a margin of 4 overhangs by 20 - 10 - 4 = 6.
int32_t CLinearBarLayout::EndOverhang() const
{
    const Core::C2DPoint c = ResolvedCursorAnchor();
    if (horizontal)
        return cursor.width == 0 ? 0 : std::max(0, cursor.width - 1 - c.x - endMargin);
    return cursor.height == 0 ? 0 : std::max(0, c.y - endMargin);
}

int32_t CLinearBarLayout::StartOverhang() const
{
    const Core::C2DPoint c = ResolvedCursorAnchor();
    if (horizontal)
        return cursor.width == 0 ? 0 : std::max(0, c.x - startMargin);
    return cursor.height == 0 ? 0 : std::max(0, cursor.height - 1 - c.y - startMargin);
}

// Along the axis the bar moves in by the overhang at its left or top. Across it, the larger anchor
// wins: anchors of 3 for the bar and 8 for the cursor shift the bar by 5.
Core::C2DPoint CLinearBarLayout::BarOffset() const
{
    const Core::C2DPoint ba = ResolvedBarAnchor();
    const Core::C2DPoint ca = ResolvedCursorAnchor();
    if (horizontal)
        return Core::C2DPoint(std::max(0, ca.x - startMargin), std::max(ba.y, ca.y) - ba.y);
    return Core::C2DPoint(std::max(ba.x, ca.x) - ba.x, std::max(0, ca.y - endMargin));
}

Core::C2DPoint CLinearBarLayout::CursorOffset(float p) const
{
    const Core::C2DPoint ba = ResolvedBarAnchor();
    const Core::C2DPoint ca = ResolvedCursorAnchor();
    const Core::C2DPoint bo = BarOffset();
    if (horizontal)
    {
        // One less than the free length, so that p 1 lands on the last free pixel. With a 100
        // pixel bar, margins of 4 and the 21 pixel cursor above, travel is 91 and the offset runs
        // from 6 + 4 - 10 = 0 to 91.
        const int32_t travel = bar.width - startMargin - endMargin - 1;
        return Core::C2DPoint(bo.x + startMargin + int32_t(float(travel) * p + 0.5f) - ca.x,
                              std::max(ba.y, ca.y) - ca.y);
    }
    const int32_t travel = bar.height - startMargin - endMargin - 1;
    return Core::C2DPoint(std::max(ba.x, ca.x) - ca.x,
                          bo.y + endMargin + int32_t(float(travel) * (1.0f - p) + 0.5f) - ca.y);
}

// Along the axis, that bar and its two overhangs of 6 make 112, just enough for the cursor's last
// column at 111. Across it, the larger parts before and after the common anchor line are added.
Graphics::C2DSize CLinearBarLayout::WholeSize() const
{
    const Core::C2DPoint ba = ResolvedBarAnchor();
    const Core::C2DPoint ca = ResolvedCursorAnchor();
    const int32_t along = (horizontal ? bar.width : bar.height) + EndOverhang() + StartOverhang();
    if (horizontal)
        return Graphics::C2DSize(along,
                                 std::max(bar.height - ba.y, cursor.height - ca.y) + std::max(ba.y, ca.y));
    return Graphics::C2DSize(std::max(bar.width - ba.x, cursor.width - ca.x) + std::max(ba.x, ca.x), along);
}

// Undoes WholeSize along the axis: 112 less both overhangs of 6 gives back 100.
int32_t CLinearBarLayout::BarLengthFor(const Graphics::C2DSize& whole) const
{
    const int32_t extent = horizontal ? whole.width : whole.height;
    return std::max(0, extent - EndOverhang() - StartOverhang());
}

} // namespace Orvel::DataModel::GUIWidgets
