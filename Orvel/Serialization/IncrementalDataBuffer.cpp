/*
 * Stores, reads back and compares the one typed value of a snapshot cell, while the shared cell
 * content owns the bytes or the nested snapshot. Stores replace that content under a new kind tag;
 * reads check the tag before copying anything out, and the scalar comparisons go through those
 * reads. Objects take a separate path: they serialize into a nested snapshot that is linked to the
 * previous cell's one just for the length of the call.
 */
#include "Orvel/Serialization/IncrementalDataBuffer.h"

#include <cmath>
#include <cstring>

#include "Orvel/Serialization/IncrementalMemDataObject.h"

namespace Orvel::Serialization
{

namespace
{

// A snapshot reads back exactly what was written, so a value is shared with the
// previous snapshot only when it is the same bit for bit: a NaN against a number,
// or -0 against +0, is a change. Two NaNs count as the same value whatever their
// payloads.
template <class V> bool SameValue(const V& held, const V& candidate)
{
    // Tested first because the byte comparison below would tell two NaNs with different payloads
    // apart. A NaN against 1.0 ends here with false.
    if (std::isnan(held) || std::isnan(candidate))
        return std::isnan(held) && std::isnan(candidate);
    return std::memcmp(&held, &candidate, sizeof(V)) == 0;
}

} // namespace

// Constructor and destructor are defined here, where the nested snapshot type is complete, because
// destroying the cell content may delete a nested snapshot.
CIncrementalDataBuffer::CIncrementalDataBuffer() = default;

CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

void CIncrementalDataBuffer::Free()
{
    // The tag survives: a freed int cell still reports kind 2 but fails its reads because the size
    // is 0, while a freed byte block still reads successfully as null and 0.
    cell.Release();
}

CIncrementalMemDataObject* CIncrementalDataBuffer::GetNestedObject() const
{
    return cell.Nested();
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
    return cell.CopyData(out, outSize);
}

bool CIncrementalDataBuffer::GetString(char*& text) const
{
    return cell.CopyText(text);
}

bool CIncrementalDataBuffer::GetDouble(double& value) const
{
    // Tag and size must both match before the bytes are copied out, so a float cell is refused
    // here and not converted.
    if (!cell.HasScalar(eDouble, sizeof(double)))
        return false;
    std::memcpy(&value, cell.data, sizeof(double));
    return true;
}

bool CIncrementalDataBuffer::GetFloat(float& value) const
{
    if (!cell.HasScalar(eFloat, sizeof(float)))
        return false;
    std::memcpy(&value, cell.data, sizeof(float));
    return true;
}

bool CIncrementalDataBuffer::GetInt(int32_t& value) const
{
    if (!cell.HasScalar(eInt, sizeof(int32_t)))
        return false;
    std::memcpy(&value, cell.data, sizeof(int32_t));
    return true;
}

bool CIncrementalDataBuffer::GetBool(bool& value) const
{
    return cell.GetBool(value);
}

// ---- stores ----------------------------------------------------------------

bool CIncrementalDataBuffer::SetObject(const ISerialize& object, const CIncrementalDataBuffer* previousCell,
                                       bool& identical)
{
    // The old content must go first, since HoldNested overwrites the data pointer without
    // releasing it.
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
    // The cell owns the nested snapshot from here on, even when Serialize returned false; the
    // caller learns of that through the result.
    cell.HoldNested(nested);
    return result;
}

bool CIncrementalDataBuffer::SetData(const uint8_t* bytes, uint32_t count)
{
    // A null pointer with size 0 is accepted and leaves an eData cell that holds nothing.
    if (!bytes && count != 0)
        return false;
    cell.Store(bytes, count, eData);
    return true;
}

bool CIncrementalDataBuffer::SetString(const char* text)
{
    // The terminator is stored too, so "ab" takes 3 bytes and an empty text 1, which keeps an
    // empty text distinct from a null one.
    cell.StoreText(text);
    return true;
}

bool CIncrementalDataBuffer::SetDouble(const double& value)
{
    cell.Store(&value, sizeof(double), eDouble);
    return true;
}

bool CIncrementalDataBuffer::SetFloat(const float& value)
{
    cell.Store(&value, sizeof(float), eFloat);
    return true;
}

bool CIncrementalDataBuffer::SetInt(const int32_t& value)
{
    cell.Store(&value, sizeof(int32_t), eInt);
    return true;
}

bool CIncrementalDataBuffer::SetBool(const bool& value)
{
    cell.StoreBool(value);
    return true;
}

// ---- comparisons -----------------------------------------------------------

bool CIncrementalDataBuffer::IsEqual(const uint8_t* candidate, uint32_t candidateSize) const
{
    if (cell.type != eData)
        return false;
    const uint8_t* held = cell.Bytes();
    if (!candidate && !held)
        return true;
    // Sizes must agree before memcmp runs, or it would read past the end of the shorter block.
    if (candidateSize != cell.size)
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
    return cell.TextEquals(text);
}

bool CIncrementalDataBuffer::IsEqual(const double& value) const
{
    double held = 0.0;
    // A cell of another kind fails the read, and the short circuit then keeps the initial 0.0 from
    // being compared.
    return GetDouble(held) && SameValue(held, value);
}

bool CIncrementalDataBuffer::IsEqual(const float& value) const
{
    float held = 0.0f;
    return GetFloat(held) && SameValue(held, value);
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
