#pragma once

#include <cstdint>
#include <cstring>

// The storage shared by the value cells of memory data objects (CDataBuffer) and
// of undo snapshots (CIncrementalDataBuffer): the kind tags, the owned content
// and the parts of reading, storing and comparing that both cells do alike.

namespace Orvel::Serialization::DataCell
{

// Kind tags of a value cell.
enum EType : int32_t
{
    eEmpty = -1,
    eObject = 0,
    eBool = 1,
    eInt = 2,
    eFloat = 3,
    eDouble = 4,
    eString = 5,
    eData = 6
};

// Size held by an object cell; any non-zero value would do.
constexpr uint64_t ObjectMarker = 1;

// Unordered (a NaN on either side) counts as equal: a NaN written twice is the
// same value.
template <class V> bool ValuesEqual(const V& a, const V& b)
{
    return !(a < b) && !(a > b);
}

// The content of one cell: size, tag and the owned data, in this order. data is
// a byte array (new[]) or, for tag eObject, the owned nested data object of type
// TNested. Bytes are held only with a non-zero size. Member functions that
// release a nested object need TNested complete.
template <class TNested> struct TContent
{
    uint64_t size = 0;
    int32_t type = eEmpty;
    void* data = nullptr;

    TContent() = default;
    TContent(const TContent&) = delete;
    TContent& operator=(const TContent&) = delete;
    ~TContent() { Release(); }

    // Releases the content (a nested object through its virtual destructor); the
    // tag stays.
    void Release()
    {
        static_assert(sizeof(TNested) > 0, "the nested object type must be complete here");
        if (data)
        {
            if (type == eObject)
                delete static_cast<TNested*>(data);
            else
                delete[] static_cast<uint8_t*>(data);
        }
        data = nullptr;
        size = 0;
    }

    // The held bytes; null for an object cell or when nothing is held.
    const uint8_t* Bytes() const { return type == eObject ? nullptr : static_cast<const uint8_t*>(data); }

    // The held nested object, else null.
    TNested* Nested() const
    {
        return (type == eObject && data && size != 0) ? static_cast<TNested*>(data) : nullptr;
    }

    bool HasScalar(int32_t expectedType, uint64_t expectedSize) const
    {
        return type == expectedType && size == expectedSize && data != nullptr;
    }

    // Replaces the content with a copy of count bytes (none for 0) under newType.
    void Store(const void* bytes, uint64_t count, int32_t newType)
    {
        // Released under the old tag, so that a held nested object goes as an object.
        Release();
        type = newType;
        if (count != 0)
        {
            uint8_t* copy = new uint8_t[count];
            std::memcpy(copy, bytes, count);
            data = copy;
            size = count;
        }
    }

    // A text with its terminator; nothing held for a null text.
    void StoreText(const char* text)
    {
        if (text)
            Store(text, std::strlen(text) + 1, eString);
        else
            Store(nullptr, 0, eString);
    }

    void StoreBool(bool value)
    {
        const uint8_t byte = value ? 1 : 0;
        Store(&byte, 1, eBool);
    }

    // Takes ownership of nested; the content must have been released before.
    void HoldNested(TNested* nested)
    {
        data = nested;
        size = ObjectMarker;
        type = eObject;
    }

    // Tag eData required; hands out a new copy of the bytes (null and 0 when
    // nothing is held).
    bool CopyData(uint8_t*& out, uint32_t& outSize) const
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

    // Tag eString required; hands out a new copy of the text with its terminator
    // (null when nothing is held).
    bool CopyText(char*& text) const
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

    bool GetBool(bool& value) const
    {
        if (!HasScalar(eBool, 1))
            return false;
        value = Bytes()[0] != 0;
        return true;
    }

    // Tag eString required; a null text equals a cell holding nothing, otherwise
    // both must be present and equal byte for byte.
    bool TextEquals(const char* text) const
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
};

} // namespace Orvel::Serialization::DataCell
