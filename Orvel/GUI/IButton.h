#pragma once

#include "Orvel/GUI/IWidget.h"

namespace Orvel::GUI
{

// A push button.
class IButton : public virtual IWidget
{
public:
    // Sets or clears the default-button look.
    virtual void SetDefault(bool isDefault) = 0;
    virtual void Click() = 0;
    ~IButton() override {}
};

} // namespace Orvel::GUI
