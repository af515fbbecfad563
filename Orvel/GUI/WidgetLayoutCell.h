#pragma once

#include <cstdint>

#include "Orvel/GUI/ILightWidget.h"
#include "Orvel/GUI/IWidget.h"
#include "Orvel/Layout/GroupLayoutCell.h"

namespace Orvel::GUI
{

// The layout cell of a windowless widget: a group whose size is the widget's
// (auto sizing off, the fixed size read once from the widget's content
// graphics) and whose children are laid out relative to the widget's origin.
// Arranging the cell shows or hides the widget, moves it and sizes its
// graphics. The cell neither owns the widget nor touches it when destroyed;
// a null widget gives an empty cell that moves nothing.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    CLightWidgetLayoutCell(ILightWidget* widget, int32_t hMargin, int32_t vMargin, int32_t spacing,
                           int32_t layoutType);
    ~CLightWidgetLayoutCell() override;

    // Stores the flag and shows the widget when the flag is set and the cell
    // is displayed in its parent, else hides it.
    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible();

    // Marks the fixed size as known (the widget's own size is not read any
    // more); relayouts when the size changes.
    void SetFixedSize(const Graphics::C2DSize& size) override;
    void UpdateSize() override;
    void Arrange(const Core::C2DPoint& position) override;

    ILightWidget* GetWidget() const { return widget; }

private:
    ILightWidget* widget;
    bool fixedSizeKnown = false;
    bool widgetVisible;
    bool destroying = false;
};

// The layout cell of a native child widget: an outer group standing for the
// widget's whole window rectangle, holding the client group (the client area,
// at the client offset) into which the children go. Layout positions are in
// the coordinates of the parent widget's outer rectangle; the widget is moved
// in its parent's client coordinates. The cell neither owns the widget nor
// touches it when destroyed; a null widget gives an empty cell that moves
// nothing.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    CWidgetLayoutCell(IWidget* widget, int32_t hMargin, int32_t vMargin, int32_t spacing, int32_t layoutType);
    ~CWidgetLayoutCell() override;

    // Removes the child from the client group and deletes it when owned.
    virtual void RemoveChildCell(Layout::ILayoutCell* cell);
    virtual void SetWidgetVisible(bool visible);
    virtual bool IsWidgetVisible();

    // Into the client group.
    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::CLayoutOptions& options,
                                    bool owned) override;
    void SetInternalAlign(const std::pair<int32_t, int32_t>& align) override;
    void RemoveAllCells() override;

    void SetFixedSize(const Graphics::C2DSize& size) override;
    void UpdateSize() override;
    void Arrange(const Core::C2DPoint& position) override;

    IWidget* GetWidget() const { return widget; }
    Layout::CGroupLayoutCell& GetClientGroup() { return client; }

private:
    IWidget* widget;
    Layout::CGroupLayoutCell client;
    bool fixedSizeKnown = false;
    bool widgetVisible;
    bool destroying = false;
};

} // namespace Orvel::GUI
