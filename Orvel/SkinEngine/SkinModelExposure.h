#pragma once

#include <set>
#include <unordered_set>

#include "Orvel/Core/CharString.h"

namespace Orvel::SkinEngine
{

// Bits of a request mask: what of an object a skin model makes visible by name.
enum ERequestMask : unsigned
{
    // The object itself, under its id.
    eRequestObject = 1,
    // Its descriptors: "<id>.info"; "<id>.x_info", "<id>.y_info" (and
    // "<id>.z_info" for a surface).
    eRequestInfo = 2,
    // The derived parameters "<id>.default", "<id>.min", "<id>.max".
    eRequestDefault = 4,
    eRequestMin = 8,
    eRequestMax = 16,
    // The object, its descriptors and its default.
    eRequestStandard = 7,
    eRequestAllParam = 31
};

// The registry of the names that skin and model files refer to. Names are
// compared exactly (case matters, nothing is trimmed); a name holding a '*'
// is a pattern that matches any run of characters in its place.
class ISkinModelExposure
{
public:
    // Records a name (null records the empty name), or a pattern when it
    // holds a '*'. Recording a name twice changes nothing.
    virtual void RequestName(const char* name) = 0;
    // Bits 1 name, 2 name.info, 4 name.default, 8 name.min, 16 name.max.
    virtual unsigned GetParamRequestMask(const char* name) const = 0;
    // 1 when the name is requested, else 0.
    virtual unsigned GetStringRequestMask(const char* name) const = 0;
    // Bits 1 name, 2 name.x_info or name.y_info.
    virtual unsigned GetCurveRequestMask(const char* name) const = 0;
    // Bits 1 name, 2 name.x_info, name.y_info or name.z_info.
    virtual unsigned GetSurfaceRequestMask(const char* name) const = 0;
    // True when the name was requested or matches a requested pattern.
    virtual bool IsNameRequested(const char* name) const = 0;
    virtual ~ISkinModelExposure() {}
};

// The registry: names and patterns accumulate until it is cleared.
class CSkinModelExposure : public virtual ISkinModelExposure
{
public:
    CSkinModelExposure() = default;
    CSkinModelExposure(const CSkinModelExposure&) = delete;
    CSkinModelExposure& operator=(const CSkinModelExposure&) = delete;
    ~CSkinModelExposure() override;

    void RequestName(const char* name) override;
    unsigned GetParamRequestMask(const char* name) const override;
    unsigned GetStringRequestMask(const char* name) const override;
    unsigned GetCurveRequestMask(const char* name) const override;
    unsigned GetSurfaceRequestMask(const char* name) const override;
    bool IsNameRequested(const char* name) const override;

    // Forgets every requested name and pattern.
    void Clear();

private:
    bool IsSuffixedNameRequested(const char* name, const char* suffix) const;

    std::unordered_set<Core::CCharString> m_names;
    std::set<Core::CCharString> m_patterns;
};

} // namespace Orvel::SkinEngine
