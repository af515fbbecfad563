#pragma once

#include <cstdint>

#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/GUI/KeyboardTarget.h"
#include "Orvel/GUI/Targets.h"

namespace Orvel::DataModel::GUIWidgets
{

namespace DropDownList
{

// The most items a menu button's menu lists: a positions count from a skin
// beyond it is held to it.
constexpr int32_t MaxItems = 1000;

// The number of items for a binder's (visible) positions count: its whole
// part, held to MaxItems; 0 when below 2 (no positions, or a single one,
// lists nothing: there is no choice to make).
int32_t ItemCount(float positions);

// The normalized position item 'index' of 'count' items stands for
// (index / (count - 1)); 0 when count is below 2.
float ItemPosition(int32_t index, int32_t count);

// The item of 'count' that shows position p as current: the nearest, halves
// upwards, held to 0 .. count - 1; 0 when count is below 2 or p is not a
// number.
int32_t CurrentItem(float position, int32_t count);

} // namespace DropDownList

// The input in front of a menu button's own: a right click resets the
// parameter to its default in one capture, the key D (either case) resets it
// in one capture of its own. Every other event goes on to the next targets
// unchanged, and so do the handled ones afterwards.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // Nothing is owned.
    CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouse, GUI::IKeyboardTarget* nextKeys,
                                  Controls::IParamControl& control);
    ~CSkinParamDropDownUserControl() override {}

    void OnRightClick(const GUI::IMouseEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;

private:
    void Reset();

    Controls::IParamControl& control;
};

} // namespace Orvel::DataModel::GUIWidgets
