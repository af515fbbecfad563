#pragma once

#include "Orvel/SkinEngine/SkinUIElementsHandler.h"
#include "Orvel/SkinEngine/SkinUIValueMapping.h"

// The value-mapping routines for the element handlers: values are published
// into the handler's look-up model, the reverse flag through its model
// factory, and controls count as capture sources of its skin UI.

namespace Orvel::SkinEngine
{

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
