/*
 * Interprets the shared widget attributes, mostly by exact, case-sensitive comparison, so "True"
 * does not count as "true".
 */
#include "Orvel/SkinEngine/SkinUIWidgetAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Orvel::SkinEngine
{

bool IsAttributeValue(const Containers::IConstNamedAttributes& attributes, const char* name,
                      const char* value)
{
    const char* text = attributes.GetAttribute(name);
    return text && value && std::strcmp(text, value) == 0;
}

float ParseWidgetOpacity(const char* text)
{
    if (!text)
        return 1.0f;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // strtod also accepts "nan" and "inf"; the finite test turns them down, as std::clamp would
    // let a NaN through.
    const bool number = end != text && std::isfinite(value);
    // A "%" anywhere in the text counts: "50%" gives 0.5 and a bare "%" gives 1, while "50" is
    // clamped to 1.
    if (std::strchr(text, '%'))
        value = (number ? value : 100.0) * 0.01;
    else if (!number)
        value = 1.0;
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

bool ReadMouseSensitive(const Containers::IConstNamedAttributes& attributes, bool byDefault)
{
    if (byDefault)
        return !IsAttributeValue(attributes, "mouse_sensitive", "false");
    return IsAttributeValue(attributes, "mouse_sensitive", "true");
}

int32_t ReadOffscreenMode(const Containers::IConstNamedAttributes& attributes)
{
    int32_t mode = 2;
    if (IsAttributeValue(attributes, "offscreen_type", "card"))
        mode = 1;
    else if (IsAttributeValue(attributes, "offscreen_type", "none"))
        mode = 0;
    // These tests come last so that they override "card": with "anti_flicker" at "false" the mode
    // falls from 1 to 0.
    if (attributes.GetAttribute("anti_flicker") && !IsAttributeValue(attributes, "anti_flicker", "true"))
        mode = 0;
    if (attributes.GetAttribute("buffered") && !IsAttributeValue(attributes, "buffered", "true"))
        mode = 0;
    return mode;
}

bool ReadBuffered(const Containers::IConstNamedAttributes& attributes)
{
    // A present "buffered" decides alone, even when "anti_flicker" is "true".
    if (attributes.GetAttribute("buffered"))
        return IsAttributeValue(attributes, "buffered", "true");
    return IsAttributeValue(attributes, "anti_flicker", "true");
}

} // namespace Orvel::SkinEngine
