#pragma once

#include "Orvel/Containers/INamedAttributes.h"
#include "Orvel/DataModel/Controls/CurveViewer.h"
#include "Orvel/DataModel/Controls/ParamViewer.h"
#include "Orvel/DataModel/Controls/ParamViewerConfig.h"

// The value-mapping attributes of parameter widgets (positions count,
// response curve, reverse, zoom, offset, zoom positions, scale; the fine
// ratio of controls; the orientation of curve viewers) and the values they
// publish as "<id>.<prefix><name>" when the skin refers to the name. Every
// attribute name may carry the caller's prefix ("x_", "y_", ...). The
// routines answer false when a publication was refused (its name is taken);
// the attributes already applied stay applied.

namespace Orvel::SkinEngine
{

class CSkinModelFactory;
class ISkinModel;
class ISkinModelExposure;
class ISkinUI;

// Where the values go: the model factory publishes the reverse flag, the
// model and exposure the rest; the skin UI (may be null) counts the
// captures of controls.
struct SValueMappingContext
{
    CSkinModelFactory& factory;
    ISkinModel& model;
    const ISkinModelExposure& exposure;
    ISkinUI* skinUI;
};

bool ParseViewerConfigAttributes(const SValueMappingContext& context,
                                 DataModel::Controls::IParamViewerConfig& config,
                                 const Containers::IConstNamedAttributes& attributes, const char* prefix);
// The mapping of the control, its fine ratio, "<id>.<prefix>value", and the
// control as a capture source of the skin UI.
bool ParseControlAttributes(const SValueMappingContext& context, DataModel::Controls::CParamControl& control,
                            const Containers::IConstNamedAttributes& attributes, const char* prefix);
bool PublishControlValue(const SValueMappingContext& context, DataModel::Controls::CParamControl& control,
                         const Containers::IConstNamedAttributes& attributes, const char* prefix);
// The mapping without prefix and the read-only "<id>.value".
bool ParseMeterAttributes(const SValueMappingContext& context, DataModel::Controls::CParamViewer& viewer,
                          const Containers::IConstNamedAttributes& attributes);
// The axes ("<prefix>x_", "<prefix>y_"), "orientation" and
// "<id>.<prefix>orientation".
bool ParseCurveViewerAttributes(const SValueMappingContext& context,
                                DataModel::Controls::ICurveViewer& viewer,
                                const Containers::IConstNamedAttributes& attributes, const char* prefix);
// The three axes ("x_", "y_", "z_").
bool ParseSurfaceViewerAttributes(const SValueMappingContext& context,
                                  DataModel::Controls::ISurfaceViewer& viewer,
                                  const Containers::IConstNamedAttributes& attributes);

} // namespace Orvel::SkinEngine
