/*
 * Draws the text of an observed value and, where automatic sizing is on, fits its own size to that
 * text. A change of text, font or format first invalidates the drawer and then measures again; a
 * change of colour or transparency only invalidates. Measuring runs on a temporary memory DC, so
 * it needs no target surface. The text source is held by pointer and must outlive the drawer.
 */
#include "Orvel/Graphics/TextDrawer_win32.h"

#include "Orvel/Graphics/Bitmap_win32.h"
#include "Orvel/Graphics/BitmapSurface_win32.h"
#include "Orvel/Graphics/FontManager_win32.h"

namespace Orvel::Graphics
{

using Orvel::Core::C2DRectangle;

CTextDrawer::CTextDrawer(Orvel::Core::TIConstValue<const char*>& textSource)
    : source(&textSource), font(CFontManager::GetDefaultFont()->Clone()),
      format(CTextFormat::kSingleLine, Orvel::Core::Align::eVCenter, Orvel::Core::Align::eHCenter),
      textListener(this, &CTextDrawer::OnTextChanged)
{
    source->GetValueChangedEvent().AddListenerEntry(&textListener);
    UpdateAutoSize();
}

CTextDrawer::~CTextDrawer()
{
    // The listener is a member, so the source must drop it before it is destroyed.
    source->GetValueChangedEvent().RemoveListener(&textListener);
}

const char* CTextDrawer::GetText() const
{
    return source->GetValue();
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*)
{
    const C2DSize size = GetSize();
    const C2DRectangle area(0, 0, size.width, size.height);
    // Saving and restoring keeps the colours and font set here from affecting whatever is drawn
    // next.
    surface.SaveState();
    surface.SetForegroundColor(color);
    surface.SetTransparentBackground(transparent);
    surface.SetFont(*font);
    if (!transparent)
    {
        surface.SetBackgroundColor(backgroundColor);
        surface.FillRectangle(area);
    }
    surface.DrawTextInRect(GetText(), area, format);
    surface.RestoreState();
}

bool CTextDrawer::HitTest(const Orvel::Core::C2DPoint&)
{
    // The whole area counts as hit, including the gaps between letters.
    return true;
}

void CTextDrawer::SetColor(const CRGBColor& newColor)
{
    if (newColor == color)
        return;
    color = newColor;
    Invalidate();
}

void CTextDrawer::SetBackgroundColor(const CRGBColor& newColor)
{
    if (newColor == backgroundColor)
        return;
    backgroundColor = newColor;
    Invalidate();
}

void CTextDrawer::SetTransparent(bool newTransparent)
{
    if (newTransparent == transparent)
        return;
    transparent = newTransparent;
    Invalidate();
}

void CTextDrawer::SetFont(const IFont& newFont)
{
    // The clone comes first: the given font may be the one held.
    std::unique_ptr<IFont> clone(newFont.Clone());
    font = std::move(clone);
    Invalidate();
    UpdateAutoSize();
}

void CTextDrawer::SetFormat(const CTextFormat& newFormat)
{
    format = newFormat;
    Invalidate();
    UpdateAutoSize();
}

void CTextDrawer::SetAutoSize(bool width, bool height)
{
    if (width == autoWidth && height == autoHeight)
        return;
    autoWidth = width;
    autoHeight = height;
    // With both flags now off this changes nothing, so the drawer keeps its last size.
    UpdateAutoSize();
}

void CTextDrawer::EnableAutoSize()
{
    if (autoWidth && autoHeight)
        return;
    autoWidth = true;
    autoHeight = true;
    UpdateAutoSize();
}

C2DSize CTextDrawer::MeasureText(int32_t width) const
{
    return ComputeTextSize(GetText(), &format, width, font.get());
}

void CTextDrawer::OnTextChanged()
{
    Invalidate();
    UpdateAutoSize();
}

void CTextDrawer::UpdateAutoSize()
{
    if (!autoWidth && !autoHeight)
        return;
    const C2DSize current = GetSize();
    // A fixed width is passed on so that the height can follow from it. If the size is 120 x 20,
    // only the height is automatic and the text measures 95 x 40, the new size is 120 x 40.
    C2DSize size = ComputeTextSize(GetText(), &format, autoWidth ? 0 : current.width, font.get());
    if (!autoWidth)
        size.width = current.width;
    if (!autoHeight)
        size.height = current.height;
    SetSize(size);
}

C2DSize CTextDrawer::ComputeTextSize(const char* text, const CTextFormat* format, int32_t width,
                                     const IFont* font)
{
    // A new memory DC holds a monochrome bitmap, so a tiny 32-bit one is selected for measuring.
    // Declared first, it is destroyed last, after the surface has let go of it.
    CDIBBitmap bitmap(C2DSize(2, 2), 32);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return C2DSize();
    HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
    std::unique_ptr<CBitmapSurface> surface(CreateBitmapSurfaceForDC(dc));
    if (!surface)
    {
        // Without a surface nobody else cleans up the DC, so the old bitmap goes back and the DC
        // is deleted here.
        SelectObject(dc, previous);
        DeleteDC(dc);
        return C2DSize();
    }
    // From here on the surface is responsible for putting the old bitmap back.
    surface->SetPreviousBitmap(previous);
    surface->SaveState();
    if (font)
        surface->SetFont(*font);
    const C2DSize extent =
        format ? surface->GetTextExtent(text, *format, width) : surface->GetTextExtent(text);
    surface->RestoreState();
    // The surface selects the previous bitmap back and deletes the DC.
    surface.reset();
    return extent;
}

} // namespace Orvel::Graphics
