#pragma once

#include "Orvel/GUI/NativeTypes.h"

namespace Orvel::GUI
{

// A mouse cursor. Clones share the native cursor; the caller owns a clone.
class ICursor
{
public:
    virtual HCURSOR GetHandle() const = 0;
    virtual HCURSOR GetHandle() = 0;
    virtual ICursor* Clone() const = 0;
    virtual ICursor* Clone() = 0;
    virtual ~ICursor() {}
};

} // namespace Orvel::GUI
