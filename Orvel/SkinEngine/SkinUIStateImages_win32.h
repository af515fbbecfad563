#pragma once

#include <vector>

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"

namespace Orvel::SkinEngine
{

// The five state images of a pushable widget, in this order: "image" into
// state 1 (normal), "image_disabled" into 0, "image_hover" into 3,
// "image_focus" into 2 and "image_pushed" into 4 (each by attribute or as
// the image file with the suffix before its extension; each with its
// masks). A state whose file is not found keeps no image. The caller's
// graphics take their size from the images afterwards. Always true.
template <class TImageSet>
bool LoadStateImages(CSkinUIElementsHandler& handler, TImageSet& imageSet,
                     const Containers::IConstNamedAttributes& attributes)
{
    struct SState
    {
        const char* suffix;
        int32_t index;
    };
    static const SState states[] = {
        {nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
    for (const SState& state : states)
    {
        std::vector<Core::CCharString> names{Core::CCharString("image")};
        if (state.suffix)
            names.emplace_back(state.suffix);
        handler.LoadStateImage(imageSet, attributes, names, state.index);
    }
    return true;
}

} // namespace Orvel::SkinEngine
