#pragma once

#include <new>

#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Math/IBinaryFunction.h"

namespace Orvel::Math
{

namespace Detail
{

// Class GUID string of the function object of each binary library function.
// These strings are written into stored documents: never change one.
template <float (*F)(float, float)> struct TBinaryFunctionTraits;

template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Average>
{
    static constexpr const char* ClassGuid = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Max>
{
    static constexpr const char* ClassGuid = "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Min>
{
    static constexpr const char* ClassGuid = "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Sum>
{
    static constexpr const char* ClassGuid = "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Difference>
{
    static constexpr const char* ClassGuid = "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Product>
{
    static constexpr const char* ClassGuid = "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Power>
{
    static constexpr const char* ClassGuid = "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Division>
{
    static constexpr const char* ClassGuid = "{B5669294-5F80-4c67-B405-5D4B61363532}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Module>
{
    static constexpr const char* ClassGuid = "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
    static constexpr bool HasSharedInstance = false;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Distance>
{
    static constexpr const char* ClassGuid = "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
    static constexpr bool HasSharedInstance = false;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Equality>
{
    static constexpr const char* ClassGuid = "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::NotEqual>
{
    static constexpr const char* ClassGuid = "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::LowerThan>
{
    static constexpr const char* ClassGuid = "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::LowerThanEqual>
{
    static constexpr const char* ClassGuid = "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::GreaterThan>
{
    static constexpr const char* ClassGuid = "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::GreaterThanEqual>
{
    static constexpr const char* ClassGuid = "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::And>
{
    static constexpr const char* ClassGuid = "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Or>
{
    static constexpr const char* ClassGuid = "{31547569-62DE-4f2d-817B-E272ACD7E188}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::X>
{
    static constexpr const char* ClassGuid = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TBinaryFunctionTraits<&FunctionsLibrary::Y>
{
    static constexpr const char* ClassGuid = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";
    static constexpr bool HasSharedInstance = true;
};

} // namespace Detail

// A binary library function F as a surface object. It holds no data and
// stores as its class GUID with an empty content. (It derives from its
// interface directly; nothing derives from it.)
template <float (*F)(float, float)> class TBinaryFunction : public IBinaryFunction
{
public:
    static constexpr const char* ClassGuid = Detail::TBinaryFunctionTraits<F>::ClassGuid;

    TBinaryFunction() = default;
    TBinaryFunction(const TBinaryFunction&) = default;

    float Evaluate(float x, float y) const override { return F(x, y); }
    IBinaryFunction* Clone() const override { return new (std::nothrow) TBinaryFunction(*this); }

    bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
    // Any field found in the stored content is ignored.
    bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return true; }
    const char* GetTypeId() const override { return ClassGuid; }

    // The process-wide object of this function, built on the first call (once,
    // also when two threads call first together) and destroyed at module
    // unload. Holders refer to it without owning it; clone it for an object of
    // your own. Module and Distance have none.
    static const IBinaryFunction&
    GetSharedInstance() requires(Detail::TBinaryFunctionTraits<F>::HasSharedInstance)
    {
        static const TBinaryFunction instance;
        return instance;
    }
};

using CAverageFunction = TBinaryFunction<&FunctionsLibrary::Average>;

} // namespace Orvel::Math
