#pragma once

#include <array>
#include <cstdint>

#include "Orvel/DataModel/GUIWidgets/ImageGroupBoxLayout.h"
#include "Orvel/GUI/LightWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A frame of nine images that stretches to any size: four corners at their
// image sizes, four edges and the centre tiled between them (numbered as
// GroupBox::EPart). Every size change lays the parts out again.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase
{
public:
    CImageGroupBoxGraphics();
    ~CImageGroupBoxGraphics() override {}

    // The part shows the image (not owned, may be null) by plain copy, the
    // mask (may be null) driving hit testing; lays out and redraws. An index
    // outside 0..8 is ignored.
    void SetPartImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask);
    // The same, drawn by alpha blending at full opacity.
    void SetPartAlphaImage(int32_t index, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask);

    bool HasPartImage(int32_t index) const;
    // The part's rectangle in the graphics' coordinates; empty for a bad index.
    Core::C2DRectangle GetPartRectangle(int32_t index) const;

    // Lays the parts out for the size (also when it is unchanged) and redraws.
    void SetSize(const Graphics::C2DSize& size) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    // A point belongs to the box when it lies in a part that is hit there.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

private:
    struct CPart
    {
        Graphics::CImageGraphics graphics;
        bool hasImage = false;
        Core::C2DRectangle rectangle;
    };

    void LayOut(const Graphics::C2DSize& size);
    void Refresh();

    std::array<CPart, GroupBox::PartCount> parts;
};

// A passive decoration drawn by a CImageGroupBoxGraphics; not mouse-sensitive
// at first and without input handling of its own.
class CGUIImageGroupBox : public GUI::CLightWidget
{
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics& GetBoxGraphics() { return graphics; }
    Graphics::I2DGraphics& GetGraphics() override { return graphics; }

private:
    CImageGroupBoxGraphics graphics;
};

} // namespace Orvel::DataModel::GUIWidgets
