/*
 * Answers which ids a model has to make visible, by collecting requested names and patterns and
 * turning them into bit masks. Exact names are looked up in a hash set first, and patterns are
 * tried one by one after a miss. The mask queries ask the same question for the name and for its
 * suffixed forms, so requests have to be recorded before a mask is taken.
 */
#include "Orvel/SkinEngine/SkinModelExposure.h"

#include "Orvel/SkinEngine/SkinStrings.h"

namespace Orvel::SkinEngine
{

CSkinModelExposure::~CSkinModelExposure() {}

void CSkinModelExposure::RequestName(const char* name)
{
    if (name && HasWildcard(name))
        m_patterns.insert(Core::CCharString(name));
    else
        m_names.insert(Core::CCharString(name ? name : ""));
}

void CSkinModelExposure::Clear()
{
    m_names.clear();
    m_patterns.clear();
}

bool CSkinModelExposure::IsNameRequested(const char* name) const
{
    const Core::CCharString key(name ? name : "");
    if (m_names.count(key))
        return true;
    for (const Core::CCharString& pattern : m_patterns)
    {
        if (WildcardMatch(key.GetText(), pattern.GetText()))
            return true;
    }
    return false;
}

bool CSkinModelExposure::IsSuffixedNameRequested(const char* name, const char* suffix) const
{
    Core::CCharString full(name ? name : "");
    full.Append(suffix);
    return IsNameRequested(full.GetText());
}

// Each bit is tested on its own: requesting "gain" and "gain.max" gives 1 + 16 = 17, while the
// pattern "gain*" also matches the suffixed forms and gives 31.
unsigned CSkinModelExposure::GetParamRequestMask(const char* name) const
{
    unsigned mask = 0;
    if (IsNameRequested(name))
        mask |= eRequestObject;
    if (IsSuffixedNameRequested(name, ".info"))
        mask |= eRequestInfo;
    if (IsSuffixedNameRequested(name, ".default"))
        mask |= eRequestDefault;
    if (IsSuffixedNameRequested(name, ".min"))
        mask |= eRequestMin;
    if (IsSuffixedNameRequested(name, ".max"))
        mask |= eRequestMax;
    return mask;
}

unsigned CSkinModelExposure::GetStringRequestMask(const char* name) const
{
    return IsNameRequested(name) ? eRequestObject : 0u;
}

unsigned CSkinModelExposure::GetCurveRequestMask(const char* name) const
{
    unsigned mask = IsNameRequested(name) ? eRequestObject : 0u;
    // One requested axis is enough, since both axes share a single info bit.
    if (IsSuffixedNameRequested(name, ".x_info") || IsSuffixedNameRequested(name, ".y_info"))
        mask |= eRequestInfo;
    return mask;
}

unsigned CSkinModelExposure::GetSurfaceRequestMask(const char* name) const
{
    unsigned mask = IsNameRequested(name) ? eRequestObject : 0u;
    if (IsSuffixedNameRequested(name, ".x_info") || IsSuffixedNameRequested(name, ".y_info") ||
        IsSuffixedNameRequested(name, ".z_info"))
        mask |= eRequestInfo;
    return mask;
}

} // namespace Orvel::SkinEngine
