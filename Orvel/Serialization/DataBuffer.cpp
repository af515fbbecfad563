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

// Nesting depth of the DeSerialize calls running on this thread: stored data is
// untrusted and a hostile tree must not exhaust the stack. The Serialize calls
// count theirs the same way, so that a stored form is refused when it is
// written if it would be when it is read.
thread_local int32_t deSerializeDepth = 0;
thread_local int32_t serializeDepth = 0;

class CDepthGuard
{
public:
    explicit CDepthGuard(int32_t& depth) : depth(depth) { ++depth; }
    ~CDepthGuard() { --depth; }
    CDepthGuard(const CDepthGuard&) = delete;
    CDepthGuard& operator=(const CDepthGuard&) = delete;
    bool TooDeep() const { return depth > CDataBuffer::MaxNestingDepth; }

private:
    int32_t& depth;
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

CDataBuffer::CDataBuffer() = default;

CDataBuffer::~CDataBuffer() = default;

const CMemDataObject* CDataBuffer::GetNestedObject() const
{
    return cell.Nested();
}

// ---- comparisons -----------------------------------------------------------

bool CDataBuffer::EqualsData(const uint8_t* candidate, int32_t candidateSize) const
{
    if (cell.type != eData)
        return false;
    const uint8_t* held = cell.Bytes();
    if (!candidate && !held)
        return true;
    if (candidateSize < 0 || static_cast<uint64_t>(candidateSize) != cell.size || !candidate || !held)
        return false;
    return std::memcmp(candidate, held, cell.size) == 0;
}

bool CDataBuffer::EqualsString(const char* text) const
{
    return cell.TextEquals(text);
}

bool CDataBuffer::EqualsDouble(const double& value) const
{
    double held = 0.0;
    return GetDouble(held) && DataCell::ValuesEqual(held, value);
}

bool CDataBuffer::EqualsFloat(const float& value) const
{
    float held = 0.0f;
    return GetFloat(held) && DataCell::ValuesEqual(held, value);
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
    const CMemDataObject* nested = cell.Nested();
    if (!nested)
        return false;
    return object.DeSerialize(*nested);
}

bool CDataBuffer::GetData(uint8_t*& out, uint32_t& outSize) const
{
    return cell.CopyData(out, outSize);
}

bool CDataBuffer::GetString(char*& text) const
{
    return cell.CopyText(text);
}

bool CDataBuffer::GetDouble(double& value) const
{
    if (!cell.HasScalar(eDouble, 8))
        return false;
    value = std::bit_cast<double>(LoadLE64(cell.Bytes()));
    return true;
}

bool CDataBuffer::GetFloat(float& value) const
{
    if (!cell.HasScalar(eFloat, 4))
        return false;
    value = std::bit_cast<float>(LoadLE32(cell.Bytes()));
    return true;
}

bool CDataBuffer::GetInt(int32_t& value) const
{
    if (!cell.HasScalar(eInt, 4))
        return false;
    value = static_cast<int32_t>(LoadLE32(cell.Bytes()));
    return true;
}

bool CDataBuffer::GetBool(bool& value) const
{
    return cell.GetBool(value);
}

// ---- stores ----------------------------------------------------------------

bool CDataBuffer::SetObject(const ISerialize& object)
{
    CMemDataObject* nested = new CMemDataObject();
    // What the object managed to write is kept even when it reports a failure.
    // The object may be (part of) the held value: that is released only afterwards.
    (void)object.Serialize(*nested);
    cell.Release();
    cell.HoldNested(nested);
    return true;
}

bool CDataBuffer::SetData(const uint8_t* bytes, int32_t count)
{
    if (count < 0 || (count > 0 && !bytes))
        return false;
    cell.Store(bytes, static_cast<uint64_t>(count), eData);
    return true;
}

bool CDataBuffer::SetString(const char* text)
{
    cell.StoreText(text);
    return true;
}

bool CDataBuffer::SetDouble(const double& value)
{
    uint8_t bytes[8];
    StoreLE64(bytes, std::bit_cast<uint64_t>(value));
    cell.Store(bytes, 8, eDouble);
    return true;
}

bool CDataBuffer::SetFloat(const float& value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, std::bit_cast<uint32_t>(value));
    cell.Store(bytes, 4, eFloat);
    return true;
}

bool CDataBuffer::SetInt(const int32_t& value)
{
    uint8_t bytes[4];
    StoreLE32(bytes, static_cast<uint32_t>(value));
    cell.Store(bytes, 4, eInt);
    return true;
}

bool CDataBuffer::SetBool(const bool& value)
{
    cell.StoreBool(value);
    return true;
}

// ---- persistence -----------------------------------------------------------

bool CDataBuffer::Serialize(IWriteDataStream& stream) const
{
    CDepthGuard depth(serializeDepth);
    if (depth.TooDeep())
        return false;
    const bool typeOk = stream.WriteInt("type", cell.type);
    if (cell.type != eObject)
    {
        const bool valueOk = stream.WriteData("value", cell.Bytes(), static_cast<uint32_t>(cell.size));
        return typeOk && valueOk;
    }
    // A nested object that cannot be written whole (a field name that the
    // stream cannot hold) fails the write: its stored form would lack fields.
    bool valueOk = false;
    if (const CMemDataObject* nested = cell.Nested())
        valueOk = stream.WriteObject("value", *nested);
    else
    {
        // Never the case for a cell built by the stores; write an empty level so
        // that the stored form stays readable.
        CMemDataObject empty;
        valueOk = stream.WriteObject("value", empty);
    }
    return typeOk && valueOk;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream)
{
    // The stream may be (part of) the held nested object: everything is read
    // before the held value is released.
    int32_t storedType = eEmpty;
    CMemDataObject* nested = nullptr;
    uint8_t* bytes = nullptr;
    uint32_t count = 0;
    const bool ok = ReadContent(stream, storedType, nested, bytes, count);

    cell.Release();
    cell.type = eEmpty;
    if (!ok)
        return false;
    if (storedType == eObject)
    {
        cell.HoldNested(nested);
        return true;
    }
    cell.type = storedType;
    if (count != 0)
    {
        cell.data = bytes;
        cell.size = count;
    }
    else
        delete[] bytes;
    return true;
}

bool CDataBuffer::ReadContent(const IReadDataStream& stream, int32_t& storedType, CMemDataObject*& nested,
                              uint8_t*& bytes, uint32_t& count)
{
    CDepthGuard depth(deSerializeDepth);
    if (depth.TooDeep())
        return false;

    // Starts outside the valid tags: a stream that reports success without
    // assigning (an unparsable text) must not pass for an empty cell.
    storedType = INT32_MIN;
    if (!stream.ReadInt("type", storedType) || storedType < eEmpty || storedType > eData)
        return false;

    if (storedType == eObject)
    {
        nested = new CMemDataObject();
        if (!stream.ReadObject("value", *nested))
        {
            delete nested;
            nested = nullptr;
            return false;
        }
        return true;
    }

    bytes = nullptr;
    count = 0;
    if (!stream.ReadData("value", bytes, count))
        return false;
    if (!bytes)
        count = 0; // some streams leave the size untouched when there are no bytes
    if (!IsValidContent(storedType, bytes, count))
    {
        delete[] bytes;
        bytes = nullptr;
        count = 0;
        return false;
    }
    return true;
}

} // namespace Orvel::Serialization

ORVEL_REGISTER_CLASS(Orvel::Serialization::CDataBuffer);
