#pragma once

// Run-time type descriptors.

namespace Orvel::Runtime
{

class IRTTypeInfo
{
public:
    // The class's short name (without namespace).
    virtual const char* GetName() const = 0;
    // The class's GUID string.
    virtual const char* GetTypeId() const = 0;
    virtual ~IRTTypeInfo() = default;
};

// Type information of a class C that declares its short name as TypeName and
// its class GUID string as ClassGuid (class-wide constants). One instance per
// class, built on first use.
template <class C> class TTypeInfo : public IRTTypeInfo
{
public:
    const char* GetName() const override { return C::TypeName; }
    const char* GetTypeId() const override { return C::ClassGuid; }

    static const IRTTypeInfo& GetInstance()
    {
        static const TTypeInfo instance;
        return instance;
    }
};

} // namespace Orvel::Runtime
