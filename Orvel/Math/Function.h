#pragma once

#include <new>

#include "Orvel/Math/FunctionsLibrary.h"
#include "Orvel/Math/IFunction.h"

namespace Orvel::Math
{

namespace Detail
{

// Class GUID string of the function object of each unary library function.
// These strings are written into stored documents: never change one.
template <float (*F)(float)> struct TUnaryFunctionTraits;

template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Identity>
{
    static constexpr const char* ClassGuid = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Negate>
{
    static constexpr const char* ClassGuid = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Square>
{
    static constexpr const char* ClassGuid = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::SquareRoot>
{
    static constexpr const char* ClassGuid = "{9BA5267D-D300-4315-8C25-BDF46423F139}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Exp>
{
    static constexpr const char* ClassGuid = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Log>
{
    static constexpr const char* ClassGuid = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormExp>
{
    static constexpr const char* ClassGuid = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormLog>
{
    static constexpr const char* ClassGuid = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormExp1>
{
    static constexpr const char* ClassGuid = "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormLog1>
{
    static constexpr const char* ClassGuid = "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormExp2>
{
    static constexpr const char* ClassGuid = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormLog2>
{
    static constexpr const char* ClassGuid = "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormExp3>
{
    static constexpr const char* ClassGuid = "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::NormLog3>
{
    static constexpr const char* ClassGuid = "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::TodB>
{
    static constexpr const char* ClassGuid = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::FromdB>
{
    static constexpr const char* ClassGuid = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
    static constexpr bool HasSharedInstance = false;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Not>
{
    static constexpr const char* ClassGuid = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Cos>
{
    static constexpr const char* ClassGuid = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Sin>
{
    static constexpr const char* ClassGuid = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Tan>
{
    static constexpr const char* ClassGuid = "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Cosh>
{
    static constexpr const char* ClassGuid = "{83C7C189-D7BB-4b92-899F-892D82545E44}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Sinh>
{
    static constexpr const char* ClassGuid = "{07429AE8-D018-4df8-B2F3-C9534773818F}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Tanh>
{
    static constexpr const char* ClassGuid = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Floor>
{
    static constexpr const char* ClassGuid = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Ceil>
{
    static constexpr const char* ClassGuid = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Round>
{
    static constexpr const char* ClassGuid = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
    static constexpr bool HasSharedInstance = true;
};
template <> struct TUnaryFunctionTraits<&FunctionsLibrary::Abs>
{
    static constexpr const char* ClassGuid = "{7D162F87-5903-4052-9DE6-1A40211A5812}";
    static constexpr bool HasSharedInstance = true;
};

} // namespace Detail

// A unary library function F as a curve object. It holds no data: all objects
// of one instance are interchangeable, and it stores as its class GUID with an
// empty content.
template <float (*F)(float)> class TFunction : public virtual IFunction
{
public:
    static constexpr const char* ClassGuid = Detail::TUnaryFunctionTraits<F>::ClassGuid;

    TFunction() = default;
    TFunction(const TFunction&) = default;

    float Evaluate(float x) const override { return F(x); }
    IFunction* Clone() const override { return new (std::nothrow) TFunction(*this); }

    bool Serialize(Serialization::IWriteDataStream& /*stream*/) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream& /*stream*/) override { return true; }
    const char* GetTypeId() const override { return ClassGuid; }

    // The process-wide object of this function, built on the first call (once,
    // also when two threads call first together) and destroyed at module
    // unload. Holders refer to it without owning it; clone it for an object of
    // your own. There is none for FromdB.
    static const IFunction& GetSharedInstance() requires(Detail::TUnaryFunctionTraits<F>::HasSharedInstance)
    {
        static const TFunction instance;
        return instance;
    }
};

using CIdentityFunction = TFunction<&FunctionsLibrary::Identity>;

} // namespace Orvel::Math
