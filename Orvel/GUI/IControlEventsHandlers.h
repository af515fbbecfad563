#pragma once

#include <cstdint>

namespace Orvel::GUI
{

// What a check box reports to the class that derives from it.
class IButtonEventsHandler
{
public:
    virtual void OnClicked() = 0;
    virtual ~IButtonEventsHandler() {}
};

// What a drop-down list reports to the class that derives from it.
class IDropDownListEventsHandler
{
public:
    virtual void OnSelectionEndOk() = 0;
    // The index of the current selection (-1: none).
    virtual void OnSelectionChanged(int32_t index) = 0;
    virtual void OnSelectionEndCancel() = 0;
    virtual ~IDropDownListEventsHandler() {}
};

} // namespace Orvel::GUI
