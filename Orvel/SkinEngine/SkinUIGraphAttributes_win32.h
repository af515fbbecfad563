#pragma once

// Attribute readers and publishing helpers shared by the SKIN elements of the
// graphs (curve graph, grid and rulers; XY curves graph, curve grid, colour
// scale and surface colour map).

#include <cstdint>
#include <cstdlib>

#include "Orvel/Core/2DPoint.h"
#include "Orvel/Core/CharString.h"
#include "Orvel/Graphics/GraphicsTypes.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUITextAttributes.h"
#include "Orvel/SkinEngine/SkinUIValueWidgetAttributes.h"

namespace Orvel::SkinEngine::GraphAttributes
{

// The float nearest to the largest 32-bit integer.
inline constexpr float kMaxPixels = 2147483648.0f;

inline Graphics::CRGBColor ColorAttribute(const Containers::IConstNamedAttributes& attributes,
                                          const char* name, uint32_t fallback)
{
    return Graphics::CRGBColor::FromColorRef(ParseColorAttribute(attributes, name, fallback));
}

// A decimal float at the start of the text; 'fallback' when absent or not a number.
inline float ReadFloatAttribute(const Containers::IConstNamedAttributes& attributes, const char* name,
                                float fallback)
{
    const char* text = attributes.GetAttribute(name);
    if (!text)
        return fallback;
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    return end == text ? fallback : value;
}

inline DataModel::Controls::TConstCurve* CurvePlaceholder(CSkinUIElementsHandler& handler)
{
    return handler.GetLookupModel().GetNotFoundCurve();
}

inline Core::CCharString FullName(const char* id, const char* name)
{
    Core::CCharString text(id);
    text.Append(".");
    text.Append(name);
    return text;
}

// "width" and "height" (-1 when not given) as the widget's size and
// automatic-size flags.
struct SGivenSize
{
    int32_t width;
    int32_t height;
    Core::C2DPoint Size() const { return Core::C2DPoint(width < 0 ? 0 : width, height < 0 ? 0 : height); }
};

inline SGivenSize ReadGivenSize(const Containers::IConstNamedAttributes& attributes)
{
    return SGivenSize{ReadIntegerAttribute(attributes, "width", -1),
                      ReadIntegerAttribute(attributes, "height", -1)};
}

// The read-only extra-pixels values of a graph drawer with an id.
template <class TGraphics, class TNew>
bool PublishExtraPixels(CSkinUIElementsHandler& handler, const char* id, TGraphics& graphics, TNew make)
{
    if (!id || !*id)
        return true;
    const char* names[] = {"x_extra_pixels", "y_extra_pixels"};
    for (int axis = 0; axis < 2; ++axis)
    {
        const Core::CCharString name = FullName(id, names[axis]);
        if (handler.GetExposureFlags(name.GetText()) == 0)
            continue;
        const float current = axis ? graphics.GetYExtraPixels() : graphics.GetXExtraPixels();
        const DataModel::Objects::CParamInfo info(DataModel::Objects::eParamInteger, 0.0f, kMaxPixels,
                                                  current, name.GetText(), "", "");
        if (!handler.PublishConstParam(id, names[axis], make(graphics, axis == 1, info)))
            return false;
    }
    return true;
}

} // namespace Orvel::SkinEngine::GraphAttributes
