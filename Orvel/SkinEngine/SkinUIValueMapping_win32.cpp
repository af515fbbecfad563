/*
 * Forwards each value-mapping call of an element handler to the overload that takes an
 * SValueMappingContext, passing config, attributes and prefix on unchanged and handing back its
 * bool result.
 */
#include "Orvel/SkinEngine/SkinUIValueMapping_win32.h"

#include "Orvel/SkinEngine/SkinModel.h"

namespace Orvel::SkinEngine
{

using Containers::IConstNamedAttributes;

// Gathers the handler's model factory, look-up model, exposure and skin UI for one call. The
// context holds references and a raw pointer, so it owns nothing and must not outlive them. The
// look-up model must have an exposure, since the context binds it by reference.
SValueMappingContext GetValueMappingContext(CSkinUIElementsHandler& handler)
{
    ISkinModel& model = handler.GetLookupModel();
    return SValueMappingContext{handler.GetModelFactory(), model, *model.GetExposure(), handler.GetSkinUI()};
}

bool ParseViewerConfigAttributes(CSkinUIElementsHandler& handler,
                                 DataModel::Controls::IParamViewerConfig& config,
                                 const IConstNamedAttributes& attributes, const char* prefix)
{
    // The context as first argument selects the other overload, so this does not call itself.
    return ParseViewerConfigAttributes(GetValueMappingContext(handler), config, attributes, prefix);
}

bool ParseControlAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::CParamControl& control,
                            const IConstNamedAttributes& attributes, const char* prefix)
{
    return ParseControlAttributes(GetValueMappingContext(handler), control, attributes, prefix);
}

bool ParseMeterAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::CParamViewer& viewer,
                          const IConstNamedAttributes& attributes)
{
    return ParseMeterAttributes(GetValueMappingContext(handler), viewer, attributes);
}

bool ParseCurveViewerAttributes(CSkinUIElementsHandler& handler, DataModel::Controls::ICurveViewer& viewer,
                                const IConstNamedAttributes& attributes, const char* prefix)
{
    return ParseCurveViewerAttributes(GetValueMappingContext(handler), viewer, attributes, prefix);
}

bool ParseSurfaceViewerAttributes(CSkinUIElementsHandler& handler,
                                  DataModel::Controls::ISurfaceViewer& viewer,
                                  const IConstNamedAttributes& attributes)
{
    return ParseSurfaceViewerAttributes(GetValueMappingContext(handler), viewer, attributes);
}

} // namespace Orvel::SkinEngine
