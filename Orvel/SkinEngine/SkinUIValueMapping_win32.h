#pragma once

#include <initializer_list>
#include <vector>

#include "Orvel/Core/CharString.h"
#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIValueMapping.h"

// The value-mapping routines for the element handlers: values are published
// into the handler's look-up model, the reverse flag through its model
// factory, and controls count as capture sources of its skin UI.

namespace Orvel::SkinEngine
{

// An image attribute's name in parts ({"image", "_hover"}), as the handler's
// image loaders take it.
typedef std::vector<Core::CCharString> TNames;

inline TNames Names(std::initializer_list<const char*> parts)
{
    TNames names;
    for (const char* part : parts)
        names.emplace_back(part);
    return names;
}

SValueMappingContext GetValueMappingContext(CSkinUIElementsHandler& handler);

bool ParseViewerConfigAttributes(CSkinUIElementsHandler& handler,
                                 DataModel::Controls::IParamViewerConfig& config,
                                 const Containers::IConstNamedAttributes& attributes,
                                 const char* prefix = "");
bool ParseControlAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::CParamControl& control,
                            const Containers::IConstNamedAttributes& attributes, const char* prefix = "");
bool ParseMeterAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewer& viewer,
                          const Containers::IConstNamedAttributes& attributes);
bool ParseCurveViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::ICurveViewer& viewer,
                                const Containers::IConstNamedAttributes& attributes, const char* prefix = "");
bool ParseSurfaceViewerAttributes(CSkinUIElementsHandler& handler,
                                  DataModel::Controls::ISurfaceViewer& viewer,
                                  const Containers::IConstNamedAttributes& attributes);

} // namespace Orvel::SkinEngine
