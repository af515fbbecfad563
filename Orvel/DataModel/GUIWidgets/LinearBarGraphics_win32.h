#pragma once

#include <cstdint>
#include <memory>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/Value.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/GUIWidgets/LinearBarGeometry.h"
#include "Orvel/DataModel/GUIWidgets/ParamWidgetGraphics_win32.h"
#include "Orvel/DataModel/GUIWidgets/WidgetStates.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/Graphics/2DGraphicsBase.h"
#include "Orvel/Graphics/IDrawSurface_win32.h"
#include "Orvel/Graphics/ISimple2DRegion.h"
#include "Orvel/Graphics/ImageCatalog_win32.h"
#include "Orvel/Graphics/ImageDrawers_win32.h"

namespace Orvel::DataModel::GUIWidgets
{

// A bar lit from its start (bottom or left) up to a position, composed of
// an unlit and a lit picture per state: the caps (start and end margins) and
// the two parts of the middle are cut from the same place of either
// picture, never stretched.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase
{
public:
    CMultiBitmapLinearDrawer() = default;

    // Each setter redraws the whole bar when the value changes.
    void SetValue(float value);
    float GetValue() const { return value; }
    void SetIndex(int32_t index);
    int32_t GetIndex() const { return index; }
    void SetReversed(bool reversed);
    bool IsReversed() const { return reversed; }
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return horizontal; }
    void SetStartMargin(int32_t margin);
    int32_t GetStartMargin() const { return startMargin; }
    void SetEndMargin(int32_t margin);
    int32_t GetEndMargin() const { return endMargin; }

    Graphics::CDynamicImageCatalog& GetUnlitCatalog() { return unlit; }
    Graphics::CDynamicImageCatalog& GetLitCatalog() { return lit; }
    // The largest width and height over both catalogs.
    Graphics::C2DSize GetMaxImageSize() const;
    void UpdateSize() { SetSize(GetMaxImageSize()); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

private:
    void Pieces(CBarPiece pieces[4]) const;
    template <class T> void Store(T& field, T newValue)
    {
        if (field == newValue)
            return;
        field = newValue;
        Invalidate();
    }

    Graphics::CDynamicImageCatalog unlit;
    Graphics::CDynamicImageCatalog lit;
    float value = 0.0f;
    int32_t index = 0;
    bool reversed = false;
    bool horizontal = false;
    int32_t startMargin = 0;
    int32_t endMargin = 0;
};

namespace Detail
{

// Draws 'graphics' moved by 'offset', with the area moved the other way and cut to
// the graphics' own rectangle.
void DrawMoved(Graphics::I2DGraphics& graphics, Graphics::IDrawSurface& surface,
               const Graphics::ISimple2DRegion* region, const Core::C2DPoint& offset);

} // namespace Detail

// A bar and a cursor that travels along it, both pictures per state, showing
// a binder's position. N catalog entries; the state S is mapped to an entry
// by the instance: itself (N = 4, the slider), or disabled and everything
// else (N = 2, the meter).
template <class E, int32_t N, class S>
class TGUISkinParamLinearMeterGraphics : public Graphics::C2DGraphicsBase
{
public:
    // Neither the viewer nor the state is owned; both outlive the graphics.
    TGUISkinParamLinearMeterGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<S>& state)
        : viewer(viewer), state(state), valueCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateValue),
          stateCommand(this, &TGUISkinParamLinearMeterGraphics::UpdateState),
          barRedraw(this, &TGUISkinParamLinearMeterGraphics::OnBarRedraw),
          cursorRedraw(this, &TGUISkinParamLinearMeterGraphics::OnCursorRedraw)
    {
        bar.GetUnlitCatalog().SetCount(N);
        bar.GetLitCatalog().SetCount(N);
        cursor.GetCatalog().SetCount(N);
        viewer.GetPositionChangedEvent().AddListener(&valueCommand);
        viewer.GetConfigChangedEvent().AddListener(&valueCommand);
        state.GetValueChangedEvent().AddListener(&stateCommand);
        bar.GetRedrawEventProvider().AddListener(&barRedraw);
        cursor.GetRedrawEventProvider().AddListener(&cursorRedraw);
        UpdateState();
        UpdateValue();
    }
    ~TGUISkinParamLinearMeterGraphics() override
    {
        cursor.GetRedrawEventProvider().RemoveListener(&cursorRedraw);
        bar.GetRedrawEventProvider().RemoveListener(&barRedraw);
        state.GetValueChangedEvent().RemoveListener(&stateCommand);
        viewer.GetConfigChangedEvent().RemoveListener(&valueCommand);
        viewer.GetPositionChangedEvent().RemoveListener(&valueCommand);
    }

    // The entry of a state: itself, or for two entries 0 (disabled) or 1.
    static int32_t MapState(S s)
    {
        const int32_t v = int32_t(s);
        if (N == 2)
            return v == 0 ? 0 : 1;
        return v;
    }

    void SetBarAnchor(const Core::C2DPoint& anchor)
    {
        barAnchor = anchor;
        Invalidate();
    }
    void SetCursorAnchor(const Core::C2DPoint& anchor)
    {
        cursorAnchor = anchor;
        Invalidate();
    }
    void SetHorizontal(bool horizontal) { bar.SetHorizontal(horizontal); }
    bool IsHorizontal() const { return bar.IsHorizontal(); }
    void SetStartMargin(int32_t margin) { bar.SetStartMargin(margin); }
    void SetEndMargin(int32_t margin) { bar.SetEndMargin(margin); }

    // The SKIN handlers fill the pictures: bar (unlit, lit) and cursor per entry.
    void SetBarImages(int32_t entry, Graphics::ISharedImage* unlitImage, Graphics::ISharedImage* litImage,
                      Graphics::ISharedBitmap* mouseMask)
    {
        bar.GetUnlitCatalog().SetAlphaImage(entry, unlitImage, mouseMask, 255);
        bar.GetLitCatalog().SetAlphaImage(entry, litImage, mouseMask, 255);
        bar.Invalidate();
    }
    void SetCursorImage(int32_t entry, Graphics::ISharedImage* image, Graphics::ISharedBitmap* mouseMask)
    {
        cursor.GetCatalog().SetAlphaImage(entry, image, mouseMask, 255);
        cursor.Invalidate();
    }

    // The bar and the cursor take their largest images; the graphics the
    // whole size.
    void UpdateSizeFromImages()
    {
        bar.UpdateSize();
        cursor.SizeToLargestImage();
        C2DGraphicsBase::SetSize(Layout().WholeSize());
    }
    // The bar keeps its extent across the axis and takes along it what the
    // cursor's overhangs leave.
    void SetSize(const Graphics::C2DSize& size) override
    {
        C2DGraphicsBase::SetSize(size);
        const Graphics::C2DSize barSize = bar.GetSize();
        const int32_t length = Layout().BarLengthFor(size);
        bar.SetSize(IsHorizontal() ? Graphics::C2DSize(length, barSize.height)
                                   : Graphics::C2DSize(barSize.width, length));
    }

    CLinearBarLayout Layout() const
    {
        CLinearBarLayout layout;
        layout.horizontal = bar.IsHorizontal();
        layout.bar = bar.GetSize();
        layout.cursor = cursor.GetMaxImageSize();
        layout.barAnchor = barAnchor;
        layout.cursorAnchor = cursorAnchor;
        layout.startMargin = bar.GetStartMargin();
        layout.endMargin = bar.GetEndMargin();
        return layout;
    }
    Core::C2DPoint GetBarOffset() const { return Layout().BarOffset(); }
    Core::C2DPoint GetCursorOffset() const { return Layout().CursorOffset(bar.GetValue()); }

    CMultiBitmapLinearDrawer& GetBar() { return bar; }
    Graphics::CMultiImageDrawer& GetCursor() { return cursor; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override
    {
        Detail::DrawMoved(bar, surface, region, GetBarOffset());
        Detail::DrawMoved(cursor, surface, region, GetCursorOffset());
    }
    bool HitTest(const Core::C2DPoint& point) override
    {
        const Core::C2DPoint b = GetBarOffset();
        if (bar.HitTest(Core::C2DPoint(point.x - b.x, point.y - b.y)))
            return true;
        const Core::C2DPoint c = GetCursorOffset();
        return cursor.HitTest(Core::C2DPoint(point.x - c.x, point.y - c.y));
    }
    bool IsTransparent() override
    {
        if (bar.IsTransparent())
            return true;
        const Graphics::C2DSize whole = Layout().WholeSize();
        const Graphics::C2DSize barSize = bar.GetSize();
        return whole.width > barSize.width || whole.height > barSize.height;
    }

private:
    void UpdateValue()
    {
        bar.SetValue(viewer.GetParamPosition());
        bar.SetReversed(viewer.IsReverse());
        Invalidate();
    }
    void UpdateState()
    {
        const int32_t i = MapState(state.GetValue());
        bar.SetIndex(i);
        cursor.SetIndex(i);
        Invalidate();
    }
    void OnBarRedraw(const Core::C2DRectangle& area) { Moved(area, GetBarOffset()); }
    void OnCursorRedraw(const Core::C2DRectangle& area) { Moved(area, GetCursorOffset()); }
    void Moved(const Core::C2DRectangle& area, const Core::C2DPoint& offset)
    {
        Detail::ForwardRedraw(
            *this, Core::C2DRectangle(area.x + offset.x, area.y + offset.y, area.width, area.height));
    }

    Controls::IParamViewer& viewer;
    Core::TIConstValue<S>& state;
    Core::C2DPoint barAnchor{-1, -1};
    Core::C2DPoint cursorAnchor{-1, -1};
    CMultiBitmapLinearDrawer bar;
    Graphics::CMultiImageDrawer cursor;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> valueCommand;
    Core::TCommand<TGUISkinParamLinearMeterGraphics> stateCommand;
    Core::TArgCommand<TGUISkinParamLinearMeterGraphics, const Core::C2DRectangle&> barRedraw;
    Core::TArgCommand<TGUISkinParamLinearMeterGraphics, const Core::C2DRectangle&> cursorRedraw;
};

// The slider's bar: an entry per widget state (disabled, normal, focus,
// mouse over).
using CSkinParamLinearSliderGraphics =
    TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState>;
// The linear meter's bar: disabled and normal.
using CGUIImageParamLinearMeterGraphics =
    TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2, GUI::IWidgetBase::EWidgetState>;

} // namespace Orvel::DataModel::GUIWidgets
