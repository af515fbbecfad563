#include "Orvel/Serialization/DataBuffer.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "Orvel/Runtime/ObjectsFactory.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/Serialization/MemDataObject.h"

namespace Orvel::Serialization
{

namespace
{

// Size marker of a cell holding a nested object.
constexpr uint64_t ObjectMarker = 1;

// Nesting depth of the DeSerialize calls running on this thread: stored data is
// untrusted and a hostile tree must not exhaust the stack.
thread_local int32_t deSerializeDepth = 0;

class CDepthGuard
{
public:
    CDepthGuard() { ++deSerializeDepth; }
    ~CDepthGuard() { --deSerializeDepth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;
    bool TooDeep() const { return deSerializeDepth > CDataBuffer::MaxNestingDepth; }
};

void StoreLE32(uint8_t* out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

void StoreLE64(uint8_t* out, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t LoadLE32(const uint8_t* in)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(in[i]) << (8 * i);
    return v;
}

uint64_t LoadLE64(const uint8_t* in)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(in[i]) << (8 * i);
    return v;
}

// Whether n bytes are a valid content for the tag: what the reads may later
// hand out must be well formed (a terminated text, a 0 or 1 bool, exact sizes).
bool IsValidContent(int32_t type, const uint8_t* bytes, uint32_t n)
{
    switch (type)
    {
    case CDataBuffer::eEmpty:
        return n == 0;
    case CDataBuffer::eBool:
        return n == 1 && bytes[0] <= 1;
    case CDataBuffer::eInt:
    case CDataBuffer::eFloat:
        return n == 4;
    case CDataBuffer::eDouble:
        return n == 8;
    case CDataBuffer::eString:
        return n == 0 || bytes[n - 1] == 0;
    case CDataBuffer::eData:
        return true;
    default:
        return false;
    }
}

} // namespace

CDataBuffer::CDataBuffer() : size(0), type(eEmpty), data(nullptr) {}

CDataBuffer::~CDataBuffer()
{
    ReleaseValue();
}

void CDataBuffer::ReleaseValue()
{
    if (data)
    {
        if (type == eObject)
            delete static_cast<CMemDataObject*>(data);
        else
            delete[] static_cast<uint8_t*>(data);
    }
    data = nullptr;
    size = 0;
}

const uint8_t* CDataBuffer::Bytes() const
{
    return type == eObject ? nullptr : static_cast<const uint8_t*>(data);
}

const CMemDataObject* CDataBuffer::GetNestedObject() const
{
    return (type == eObject && size != 0) ? static_cast<const CMemDataObject*>(data) : nullptr;
}

bool CDataBuffer::HasScalar(int32_t expectedType, uint64_t expectedSize) const
{
    return type == expectedType && size == expectedSize && data != nullptr;
}

bool CDataBuffer::StoreBytes(const uint8_t* bytes, uint64_t count, int32_t newType)
{
    // Released under the old tag, so that a held nested object goes as an object.
    ReleaseValue();
    type = newType;
    if (count != 0)
    {
        uint8_t* copy = new uint8_t[count];
        std::memcpy(copy, bytes, count);
        data = copy;
        size = count;
    }
    return true;
}

// ---- comparisons -----------------------------------------------------------

bool CDataBuffer::EqualsData(const uint8_t* candidate, int32_t candidateSize) const
{
    if (type != eData)
        return false;
    const uint8_t* held = Bytes();
    if (!candidate && !held)
        return true;
    if (candidateSize < 0 || static_cast<uint64_t>(candidateSize) != size || !candidate || !held)
        return false;
    return std::memcmp(candidate, held, size) == 0;
}

bool CDataBuffer::EqualsString(const char* text) const
{
    if (type != eString)
        return false;
    const uint8_t* held = Bytes();
    if (!text && !held)
        return true;
    if (!text || !held)
        return false;
    return std::strcmp(text, reinterpret_cast<const char*>(held)) == 0;
}

bool CDataBuffer::EqualsDouble(const double& value) const
{
    double held = 0.0;
    if (!GetDouble(held))
        return false;
    return !(held < value) && !(held > value);
}

bool CDataBuffer::EqualsFloat(const float& value) const
{
    float held = 0.0f;
    if (!GetFloat(held))
        return false;
    return !(held < value) && !(held > value);
}

bool CDataBuffer::EqualsInt(const int32_t& value) const
{
    int32_t held = 0;
    return GetInt(held) && held == value;
}

bool CDataBuffer::EqualsBool(const bool& value) const
{
    bool held = false;
    return GetBool(held) && held == value;
}

const char* CDataBuffer::GetClassId() const
{
    return ClassGuid;
}

// ---- reads -----------------------------------------------------------------

bool CDataBuffer::GetObject(IDeSerialize& object) const
{
    if (type != eObject || !data || size == 0)
        return false;
    return object.DeSerialize(*static_cast<const CMemDataObject*>(data));
}

bool CDataBuffer::GetData(uint8_t*& out, uint32_t& outSize) const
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

bool CDataBuffer::GetString(char*& text) const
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

bool CDataBuffer::GetDouble(double& value) const
{
    if (!HasScalar(eDouble, 8))
        return false;
    value = std::bit_cast<double>(LoadLE64(Bytes()));
    return true;
}

bool CDataBuffer::GetFloat(float& value) const
{
    if (!HasScalar(eFloat, 4))
        return false;
    value = std::bit_cast<float>(LoadLE32(Bytes()));
    return true;
}

bool CDataBuffer::GetInt(int32_t& value) const
{
    if (!HasScalar(eInt, 4))
        return false;
    value = static_cast<int32_t>(LoadLE32(Bytes()));
    return true;
}

bool CDataBuffer::GetBool(bool& value) const
{
    if (!HasScalar(eBool, 1))
        return false;
    value = Bytes()[0] != 0;
    return true;
}

// ---- stores ----------------------------------------------------------------

bool CDataBuffer::SetObject(const ISerialize& object)
{
    ReleaseValue();
    CMemDataObject* nested = new CMemDataObject();
    // What the object managed to write is kept even when it reports a failure.
    (void)object.Serialize(*nested);
    data = nested;
    size = ObjectMarker;
    type = eObject;
    return true;
}

bool CDataBuffer::SetData(const uint8_t* bytes, int32_t count)
{
    if (count < 0 || (count > 0 && !bytes))
        return false;
    return StoreBytes(bytes, static_cast<uint64_t>(count), eData);
}

bool CDataBuffer::SetString(const char* text)
{
    if (!text)
        return StoreBytes(nullptr, 0, eString);
    return StoreBytes(reinterpret_cast<const uint8_t*>(text), std::strlen(text) + 1, eString);
}

bool CDataBuffer::SetDouble(const double& value)
{
    uint8_t bytes[8];
    StoreLE64(bytes, std::bit_cast<uint64_t>(value));
    return StoreBytes(bytes, 8, eDouble);
}

bool CDataBuffer::SetFloat(const float& value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, std::bit_cast<uint32_t>(value));
    return StoreBytes(bytes, 4, eFloat);
}

bool CDataBuffer::SetInt(const int32_t& value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, static_cast<uint32_t>(value));
    return StoreBytes(bytes, 4, eInt);
}

bool CDataBuffer::SetBool(const bool& value)
{
    const uint8_t byte = value ? 1 : 0;
    return StoreBytes(&byte, 1, eBool);
}

// ---- persistence -----------------------------------------------------------

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    const bool typeOk = stream.WriteInt("type", type);
    if (type != eObject)
    {
        const bool valueOk = stream.WriteData("value", Bytes(), static_cast<uint32_t>(size));
        return typeOk && valueOk;
    }
    if (const CMemDataObject* nested = GetNestedObject())
        (void)stream.WriteObject("value", *nested);
    else
    {
        // Never the case for a cell built by the stores; write an empty level so
        // that the stored form stays readable.
        CMemDataObject empty;
        (void)stream.WriteObject("value", empty);
    }
    return typeOk;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    ReleaseValue();
    type = eEmpty;

    CDepthGuard depth;
    if (depth.TooDeep())
        return false;

    // Starts outside the valid tags: a stream that reports success without
    // assigning (an unparsable text) must not pass for an empty cell.
    int32_t storedType = INT32_MIN;
    if (!stream.ReadInt("type", storedType) || storedType < eEmpty || storedType > eData)
        return false;

    if (storedType == eObject)
    {
        CMemDataObject* nested = new CMemDataObject();
        if (!stream.ReadObject("value", *nested))
        {
            delete nested;
            return false;
        }
        data = nested;
        size = ObjectMarker;
        type = eObject;
        return true;
    }

    uint8_t* bytes = nullptr;
    uint32_t count = 0;
    if (!stream.ReadData("value", bytes, count))
        return false;
    if (!bytes)
        count = 0; // some streams leave the size untouched when there are no bytes
    if (!IsValidContent(storedType, bytes, count))
    {
        delete[] bytes;
        return false;
    }
    type = storedType;
    if (count != 0)
    {
        data = bytes;
        size = count;
    }
    else
        delete[] bytes;
    return true;
}

} // namespace Orvel::Serialization

ORVEL_REGISTER_CLASS(Orvel::Serialization::CDataBuffer);
