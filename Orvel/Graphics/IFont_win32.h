#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Orvel/Graphics/FontDescription.h"

namespace Orvel::Graphics
{

// A font: a description and the GDI font made from it. The description is
// changed through the IFontDescription face; the next GetHandle reflects it.
class IFont : public virtual IFontDescription
{
public:
    // A new font of the same kind with a copy of the description, owned by
    // the caller; it makes or borrows its own handle when first asked.
    virtual IFont* Clone() const = 0;
    // The GDI font; the font keeps owning it (the caller must not delete it).
    virtual HFONT GetHandle() = 0;
    virtual HFONT GetHandle() const = 0;
    ~IFont() override {}
};

} // namespace Orvel::Graphics
