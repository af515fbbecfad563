#pragma once

#include <cstdint>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Graphics/GraphicsTypes.h"

namespace Orvel::DataModel::GUIWidgets
{

// One piece of a bar along its axis: [from, to) in rows (vertical bar) or
// columns (horizontal bar), drawn from the lit or the unlit picture.
struct CBarPiece
{
    int32_t from = 0;
    int32_t to = 0;
    bool lit = false;
};

// The four pieces of a bar of 'length' pixels along its axis with the
// margins a (start cap) and b (end cap) at position p: in drawing order
// (top to bottom for a vertical bar: end cap, far part, near part, start
// cap; left to right for a horizontal one: start cap, near part, far part,
// end cap). The middle never counts below 0 and every piece is cut to the
// bar, so margins longer than the bar draw only their caps.
void ComputeBarPieces(bool horizontal, int32_t length, int32_t a, int32_t b, float p, bool reversed,
                      CBarPiece pieces[4]);

// The layout of a bar and a cursor (thumb) that travels along it.
struct CLinearBarLayout
{
    bool horizontal = false;
    Graphics::C2DSize bar;    // the bar drawer's size
    Graphics::C2DSize cursor; // the largest cursor image
    Core::C2DPoint barAnchor{-1, -1};
    Core::C2DPoint cursorAnchor{-1, -1};
    int32_t startMargin = 0;
    int32_t endMargin = 0;

    // Anchors with -1 taken as the middle, (extent - 1) / 2.
    Core::C2DPoint ResolvedBarAnchor() const;
    Core::C2DPoint ResolvedCursorAnchor() const;
    // The cursor's overhang beyond the end and beyond the start of the bar
    // along the axis (0 when the cursor has no extent along it).
    int32_t EndOverhang() const;
    int32_t StartOverhang() const;
    Core::C2DPoint BarOffset() const;
    Core::C2DPoint CursorOffset(float p) const;
    // The bar, the cursor and its overhangs together.
    Graphics::C2DSize WholeSize() const;
    // The bar's length along the axis for a whole extent (not below 0).
    int32_t BarLengthFor(const Graphics::C2DSize& whole) const;
};

} // namespace Orvel::DataModel::GUIWidgets
