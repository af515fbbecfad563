#pragma once

#include "Orvel/DataModel/CaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/SkinEngine/ISkinWindow.h"

// The property wrappers over a skin window: "window.opacity" (writable,
// GetOpacity / SetOpacity, no source of its own) and "window.loaded"
// (read-only, IsSkinLoaded, value source GetSkinLoadedEvent).

namespace Orvel::SkinEngine
{

typedef DataModel::TCaptureValueWrapper<ISkinWindow, DataModel::Objects::IConstParamInfo,
                                        DataModel::Objects::CParamInfo, float, float, Core::CEventProvider>
    CSkinWindowOpacityCaptureValueWrapper;

typedef DataModel::TConstCaptureValueWrapper<ISkinWindow, DataModel::Objects::IConstParamInfo,
                                             DataModel::Objects::CParamInfo, bool, Core::CEventProvider>
    CSkinWindowLoadedCaptureValueWrapper;

// "window.opacity": kind 2, range 0..1, the default given, "Window Opacity",
// shown "%.2f" with the template "{value}". Owned by the caller.
CSkinWindowOpacityCaptureValueWrapper* CreateSkinWindowOpacityWrapper(ISkinWindow& window,
                                                                      float defaultOpacity);
// "window.loaded": kind 0, range 0..1, default 0, "Window Loaded", shown
// "Not loaded;Loaded". Owned by the caller.
CSkinWindowLoadedCaptureValueWrapper* CreateSkinWindowLoadedWrapper(ISkinWindow& window);

// The opacity text of a SKIN root: a decimal number, or a percentage when the
// text holds '%'; a text without a leading number gives 1; clamped to 0..1.
float ParseSkinOpacity(const char* text);

} // namespace Orvel::SkinEngine
