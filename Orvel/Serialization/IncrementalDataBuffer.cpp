#include "Orvel/Serialization/IncrementalDataBuffer.h"

#include <cstring>

#include "Orvel/Serialization/IncrementalMemDataObject.h"

namespace Orvel::Serialization
{

namespace
{

// Size marker of a cell holding a nested snapshot.
constexpr uint64_t ObjectMarker = 1;

template <class V> bool ScalarsEqual(const V& a, const V& b)
{
    // Unordered (NaN) counts as equal: a NaN field written twice is no change.
    return !(a < b) && !(a > b);
}

} // namespace

CIncrementalDataBuffer::CIncrementalDataBuffer() : size(0), type(eEmpty), data(nullptr) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer()
{
    Free();
}

void CIncrementalDataBuffer::Free()
{
    if (data)
    {
        if (type == eObject)
            delete static_cast<CIncrementalMemDataObject*>(data);
        else
            delete[] static_cast<uint8_t*>(data);
    }
    data = nullptr;
    size = 0;
}

CIncrementalMemDataObject* CIncrementalDataBuffer::GetNestedObject() const
{
    return (type == eObject && data && size != 0) ? static_cast<CIncrementalMemDataObject*>(data) : nullptr;
}

const uint8_t* CIncrementalDataBuffer::Bytes() const
{
    return type == eObject ? nullptr : static_cast<const uint8_t*>(data);
}

bool CIncrementalDataBuffer::HasScalar(int32_t expectedType, uint64_t expectedSize) const
{
    return type == expectedType && size == expectedSize && data != nullptr;
}

void CIncrementalDataBuffer::StoreBytes(const void* bytes, uint64_t count, int32_t newType)
{
    Free();
    type = newType;
    if (count != 0)
    {
        uint8_t* copy = new uint8_t[count];
        std::memcpy(copy, bytes, count);
        data = copy;
        size = count;
    }
}

// ---- reads -----------------------------------------------------------------

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const
{
    const CIncrementalMemDataObject* nested = GetNestedObject();
    if (!nested)
        return false;
    return object.DeSerialize(*nested);
}

bool CIncrementalDataBuffer::GetData(uint8_t*& out, uint32_t& outSize) const
{
    if (type != eData)
        return false;
    if (data && size != 0)
    {
        uint8_t* copy = new uint8_t[size];
        std::memcpy(copy, data, size);
        out = copy;
        outSize = static_cast<uint32_t>(size);
    }
    else
    {
        out = nullptr;
        outSize = 0;
    }
    return true;
}

bool CIncrementalDataBuffer::GetString(char*& text) const
{
    if (type != eString)
        return false;
    if (data && size != 0)
    {
        char* copy = new char[size];
        std::memcpy(copy, data, size);
        text = copy;
    }
    else
        text = nullptr;
    return true;
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    if (!HasScalar(eDouble, sizeof(double)))
        return false;
    std::memcpy(&value, data, sizeof(double));
    return true;
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    if (!HasScalar(eFloat, sizeof(float)))
        return false;
    std::memcpy(&value, data, sizeof(float));
    return true;
}

bool CIncrementalDataBuffer::GetInt(int32_t& value) const
{
    if (!HasScalar(eInt, sizeof(int32_t)))
        return false;
    std::memcpy(&value, data, sizeof(int32_t));
    return true;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    if (!HasScalar(eBool, 1))
        return false;
    value = *Bytes() != 0;
    return true;
}

// ---- stores ----------------------------------------------------------------

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previousCell,
                                       bool& identical)
{
    Free();
    const CIncrementalMemDataObject* previousNested =
        previousCell ? previousCell->GetNestedObject() : nullptr;
    CIncrementalMemDataObject* nested = new CIncrementalMemDataObject(previousNested);
    const bool result = object.Serialize(*nested);
    identical = nested->IsIdentical();
    // The previous snapshot is only needed while writing; dropping the link now
    // keeps it from dangling once older snapshots go away.
    nested->SetIdentical(identical);
    nested->SetPrevious(nullptr);
    data = nested;
    size = ObjectMarker;
    type = eObject;
    return result;
}

bool CIncrementalDataBuffer::SetData(const uint8_t* bytes, uint32_t count)
{
    if (!bytes && count != 0)
        return false;
    StoreBytes(bytes, count, eData);
    return true;
}

bool CIncrementalDataBuffer::SetString(const char* text)
{
    if (text)
        StoreBytes(text, std::strlen(text) + 1, eString);
    else
        StoreBytes(nullptr, 0, eString);
    return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    StoreBytes(&value, sizeof(double), eDouble);
    return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    StoreBytes(&value, sizeof(float), eFloat);
    return true;
}

bool CIncrementalDataBuffer::SetInt(const int32_t& value)
{
    StoreBytes(&value, sizeof(int32_t), eInt);
    return true;
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    const uint8_t byte = value ? 1 : 0;
    StoreBytes(&byte, 1, eBool);
    return true;
}

// ---- comparisons -----------------------------------------------------------

bool CIncrementalDataBuffer::IsEqual(const uint8_t* candidate, uint32_t candidateSize) const
{
    if (type != eData)
        return false;
    const uint8_t* held = Bytes();
    if (!candidate && !held)
        return true;
    if (candidateSize != size)
        return false;
    // Zero bytes read back the same (null, 0) whatever pointer wrote them.
    if (candidateSize == 0)
        return true;
    if (!candidate || !held)
        return false;
    return std::memcmp(candidate, held, candidateSize) == 0;
}

bool CIncrementalDataBuffer::IsEqual(const char* text) const
{
    if (type != eString)
        return false;
    const uint8_t* held = Bytes();
    if (!text && !held)
        return true;
    if (size == 0 || !text || !held)
        return false;
    return std::strcmp(text, reinterpret_cast<const char*>(held)) == 0;
}

bool CIncrementalDataBuffer::IsEqual(const double& value) const
{
    double held = 0.0;
    return GetDouble(held) && ScalarsEqual(held, value);
}

bool CIncrementalDataBuffer::IsEqual(const float& value) const
{
    float held = 0.0f;
    return GetFloat(held) && ScalarsEqual(held, value);
}

bool CIncrementalDataBuffer::IsEqual(const int32_t& value) const
{
    int32_t held = 0;
    return GetInt(held) && held == value;
}

bool CIncrementalDataBuffer::IsEqual(const bool& value) const
{
    bool held = false;
    return GetBool(held) && held == value;
}

} // namespace Orvel::Serialization
