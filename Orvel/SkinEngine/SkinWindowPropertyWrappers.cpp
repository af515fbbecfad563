/*
 * Parses opacity text and builds the two property wrappers that expose a skin window's opacity and
 * loaded state. The wrappers reach the window through the address given here, so the window must
 * outlive their use.
 */
#include "Orvel/SkinEngine/SkinWindowPropertyWrappers.h"

#include <cstring>

#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

float ParseSkinOpacity(const char* text)
{
    // Missing text counts as fully opaque, the same result as text without a number.
    if (!text)
        return 1.0f;
    // Read in the "C" locale, whatever locale the host process set.
    double value = 0.0;
    // The self-comparison is true only for a NaN, which would otherwise slip past both range
    // checks below and be returned.
    if (ParseDouble(text, value) == 0 || value != value) // no number (a NaN is none either)
        return 1.0f;
    // The sign may stand anywhere in the text: "50%" gives 0.5, while a plain "50" is clamped to
    // 1.
    if (std::strchr(text, '%'))
        value *= 0.01;
    if (value < 0.0)
        return 0.0f;
    if (value > 1.0)
        return 1.0f;
    return static_cast<float>(value);
}

CSkinWindowOpacityCaptureValueWrapper* CreateSkinWindowOpacityWrapper(ISkinWindow& window,
                                                                      float defaultOpacity)
{
    auto* wrapper = new CSkinWindowOpacityCaptureValueWrapper(
        &window, [](ISkinWindow& owner) { return owner.GetOpacity(); },
        [](ISkinWindow& owner, float value) { owner.SetOpacity(value); }, nullptr, nullptr);
    const DataModel::Objects::CParamInfo info(DataModel::Objects::eParamContinuous, 0.0f, 1.0f,
                                              defaultOpacity, "Window Opacity", nullptr, nullptr,
                                              new DataModel::Objects::CParamValueToText("%.2f", "{value}"));
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

CSkinWindowLoadedCaptureValueWrapper* CreateSkinWindowLoadedWrapper(ISkinWindow& window)
{
    auto* wrapper = new CSkinWindowLoadedCaptureValueWrapper(
        &window, [](ISkinWindow& owner) { return owner.IsSkinLoaded(); }, &window.GetSkinLoadedEvent());
    const DataModel::Objects::CParamInfo info(DataModel::Objects::eParamSwitch, 0.0f, 1.0f, 0.0f,
                                              "Window Loaded", nullptr, nullptr,
                                              new DataModel::Objects::CEnumToText("Not loaded;Loaded"));
    wrapper->GetOwnInfo().Set(info);
    return wrapper;
}

} // namespace Orvel::SkinEngine
