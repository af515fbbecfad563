#pragma once

#include <cstdint>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Value.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/IFont_win32.h"

namespace Orvel::Graphics
{

// One line or block of text bound to a changing text value, with its own font
// (a clone of the font it was given, at first of the default font), colours,
// format and automatic sizing: with automatic width and height on, the size
// is the text's extent in the font; with the width fixed, the height follows
// the text laid out in that width. Each change of the text repaints and
// re-measures. The text source must outlive the drawer.
class CTextDrawer : public C2DGraphicsBase
{
public:
    explicit CTextDrawer(Orvel::Core::TIConstValue<const char*>& source);
    CTextDrawer(const CTextDrawer&) = delete;
    CTextDrawer& operator=(const CTextDrawer&) = delete;
    ~CTextDrawer() override;

    // Draws the whole area, whatever the region; leaves the surface's state as
    // it was, except that an opaque drawer leaves the fill colour set to its
    // background colour.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Orvel::Core::C2DPoint& point) override;
    bool IsTransparent() override { return transparent; }

    // These repaint when the value changes.
    void SetColor(const CRGBColor& color);
    void SetBackgroundColor(const CRGBColor& color);
    void SetTransparent(bool transparent);
    // Holds a clone of the font; repaints and re-measures.
    void SetFont(const IFont& font);
    // Repaints and re-measures.
    void SetFormat(const CTextFormat& format);
    void SetAutoSize(bool width, bool height);
    // Both automatic flags on.
    void EnableAutoSize();

    const CRGBColor& GetColor() const { return color; }
    // The held clone.
    IFont* GetFont() const { return font.get(); }
    const CTextFormat& GetFormat() const { return format; }

    // The current text measured in the drawer's format and font, laid out in
    // the width for a multi-line format.
    C2DSize MeasureText(int32_t width) const;

    // Measures a text off screen, with no window needed: in the font when one
    // is given (else GDI's default), with the format's layout within the
    // width. A null format measures the plain extent.
    static C2DSize ComputeTextSize(const char* text, const CTextFormat* format, int32_t width,
                                   const IFont* font);

private:
    void OnTextChanged();
    void UpdateAutoSize();
    const char* GetText() const;

    Orvel::Core::TIConstValue<const char*>* source;
    std::unique_ptr<IFont> font;
    CTextFormat format;
    CRGBColor color;
    CRGBColor backgroundColor;
    bool transparent = false;
    bool autoWidth = true;
    bool autoHeight = true;
    Orvel::Core::TCommand<CTextDrawer> textListener;
};

} // namespace Orvel::Graphics
