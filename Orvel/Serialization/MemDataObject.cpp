/*
 * Keeps each field as a separately allocated cell in a hash map that owns it through a raw
 * pointer. Writes fill a new cell first and hand it to Insert, which destroys any old cell of that
 * name; reads find the cell and let it check the kind. Serialize sorts the fields by name and
 * writes them as numbered pairs of name and item. DeSerialize goes the other way through
 * ReadItems, which fills a temporary object whose map is then swapped in. Two small adapters
 * record what happened to an object while a cell or stream was handling it.
 */
#include "Orvel/Serialization/MemDataObject.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "Orvel/Serialization/DataBuffer.h"
#include "Orvel/Serialization/ItemName.h"

namespace Orvel::Serialization
{

namespace
{

// Reading stops after this many consecutive item numbers of which neither the
// name nor the item exists: a count far beyond the stored items (damaged or
// hostile data) must not keep the reader busy for billions of look-ups.
constexpr int32_t MaxConsecutiveMissingItems = 64;

// Forwards Serialize to an object and keeps its result.
class CSerializeResult : public virtual ISerialize
{
public:
    // Starting from false makes WriteObject report a failure if the object is not called at all.
    explicit CSerializeResult(const ISerialize& object) : object(object), result(false) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        result = object.Serialize(stream);
        return result;
    }
    bool Get() const { return result; }

private:
    const ISerialize& object;
    // Mutable because Serialize is const in the interface but has to record its outcome.
    mutable bool result;
};

// Forwards DeSerialize to an object and records that it was called.
class CDeSerializeCall : public virtual IDeSerialize
{
public:
    // The flag tells an item that exists but is damaged from one that is absent; the result of
    // ReadObject is false for both.
    explicit CDeSerializeCall(IDeSerialize& object) : object(object), called(false) {}
    bool DeSerialize(const IReadDataStream& stream) override
    {
        called = true;
        return object.DeSerialize(stream);
    }
    bool WasCalled() const { return called; }

private:
    IDeSerialize& object;
    bool called;
};

} // namespace

CMemDataObject::CMemDataObject() = default;

CMemDataObject::~CMemDataObject()
{
    Clear();
}

bool CMemDataObject::HasField(const char* name) const
{
    return name && fields.find(std::string_view(name)) != fields.end();
}

bool CMemDataObject::RemoveField(const char* name)
{
    if (!name)
        return true;
    auto it = fields.find(std::string_view(name));
    if (it != fields.end())
    {
        CDataBuffer* cell = it->second;
        fields.erase(it);
        delete cell;
    }
    return true;
}

// The map is emptied before the first cell is destroyed, so it holds no dangling pointers while
// the destructors run.
void CMemDataObject::Clear()
{
    CFields old;
    old.swap(fields);
    for (auto& entry : old)
        delete entry.second;
}

const CDataBuffer* CMemDataObject::GetField(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = fields.find(std::string_view(name));
    return it != fields.end() ? it->second : nullptr;
}

// The name must not be null, as a std::string is built from it. The old field is removed first
// because emplace would keep it and the new cell would leak.
void CMemDataObject::Insert(const char* name, CDataBuffer* cell)
{
    RemoveField(name);
    fields.emplace(std::string(name), cell);
}

// ---- reads -----------------------------------------------------------------

bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetObject(object);
}

bool CMemDataObject::ReadData(const char* name, uint8_t*& data, uint32_t& size) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetData(data, size);
}

bool CMemDataObject::ReadString(const char* name, char*& text) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetString(text);
}

bool CMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetDouble(value);
}

bool CMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetFloat(value);
}

bool CMemDataObject::ReadInt(const char* name, int32_t& value) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetInt(value);
}

bool CMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CDataBuffer* cell = GetField(name);
    return cell && cell->GetBool(value);
}

// ---- writes ----------------------------------------------------------------

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!name)
        return false;
    // While the object is being written, a look-up of this name in the stream finds nothing, not
    // the old value.
    RemoveField(name);
    auto cell = std::make_unique<CDataBuffer>();
    // The object writes into a level that does not belong to this object yet, so
    // that it cannot reach the field it is being written into.
    CSerializeResult recorder(object);
    cell->SetObject(recorder);
    Insert(name, cell.release());
    // The object's own result counts, and the field is kept even when that is false.
    return recorder.Get();
}

bool CMemDataObject::WriteData(const char* name, const uint8_t* data, uint32_t size)
{
    // The cell takes a signed size, so 2147483647 bytes is the upper limit; one more would turn
    // negative in the cast below.
    if (!name || (size != 0 && !data) || size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return false;
    auto cell = std::make_unique<CDataBuffer>();
    // On failure the field already stored under this name is still in place, because only Insert
    // removes it.
    if (!cell->SetData(data, static_cast<int32_t>(size)))
        return false;
    Insert(name, cell.release());
    return true;
}

bool CMemDataObject::WriteString(const char* name, const char* text)
{
    if (!name)
        return false;
    auto cell = std::make_unique<CDataBuffer>();
    cell->SetString(text);
    Insert(name, cell.release());
    return true;
}

bool CMemDataObject::WriteDouble(const char* name, const double& value)
{
    if (!name)
        return false;
    auto cell = std::make_unique<CDataBuffer>();
    cell->SetDouble(value);
    Insert(name, cell.release());
    return true;
}

bool CMemDataObject::WriteFloat(const char* name, const float& value)
{
    if (!name)
        return false;
    auto cell = std::make_unique<CDataBuffer>();
    cell->SetFloat(value);
    Insert(name, cell.release());
    return true;
}

bool CMemDataObject::WriteInt(const char* name, const int32_t& value)
{
    if (!name)
        return false;
    auto cell = std::make_unique<CDataBuffer>();
    cell->SetInt(value);
    Insert(name, cell.release());
    return true;
}

bool CMemDataObject::WriteBool(const char* name, const bool& value)
{
    if (!name)
        return false;
    auto cell = std::make_unique<CDataBuffer>();
    cell->SetBool(value);
    Insert(name, cell.release());
    return true;
}

// ---- persistence -----------------------------------------------------------

bool CMemDataObject::Serialize(IWriteDataStream& stream) const
{
    // Pointers to the map's entries are sorted instead of copies; they stay valid as long as the
    // map does not change. The hash map's own order is unspecified and could differ between
    // objects with equal contents.
    std::vector<const CFields::value_type*> entries;
    entries.reserve(fields.size());
    for (const auto& entry : fields)
        entries.push_back(&entry);
    // Names compare byte by byte: "b", "a" and "B" are numbered "B" 0, "a" 1, "b" 2.
    std::sort(entries.begin(), entries.end(),
              [](const CFields::value_type* a, const CFields::value_type* b) { return a->first < b->first; });

    const int32_t count = static_cast<int32_t>(entries.size());
    bool result = stream.WriteInt("ItemsCount", count);
    // Each call to GetItemName rewrites the generator's text, so a returned name is good only
    // until the next call on the same generator.
    CItemName nameNames("ItemName");
    CItemName itemNames("Item");
    for (int32_t i = 0; i < count; ++i)
    {
        // Both writes are made before the results are combined, so a failure does not stop the
        // remaining items from being written.
        const bool nameOk = stream.WriteString(nameNames.GetItemName(i), entries[i]->first.c_str());
        const bool itemOk = stream.WriteObject(itemNames.GetItemName(i), *entries[i]->second);
        result = result && nameOk && itemOk;
    }
    return result;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream)
{
    // Reading from itself is refused and leaves the fields as they are. The cast makes both sides
    // pointers to the same base.
    if (&stream == static_cast<const IReadDataStream*>(this))
        return false;
    // The stream may be one of this object's own fields: it is read whole into
    // a new object before the old fields are released.
    CMemDataObject read;
    const bool result = read.ReadItems(stream);
    // The swap happens even when the result is false, which keeps the items that could be read.
    // The old cells now belong to the temporary and are destroyed with it, after the stream is no
    // longer needed.
    fields.swap(read.fields);
    return result;
}

bool CMemDataObject::ReadItems(const IReadDataStream& stream)
{
    int32_t count = 0;
    bool result = stream.ReadInt("ItemsCount", count);
    // An absent count leaves 0 here, so the loop does not run and the false from ReadInt is
    // returned.
    if (count < 0)
        return false;
    CItemName nameNames("ItemName");
    CItemName itemNames("Item");

    int32_t missingInARow = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // The cell frees itself at the end of the pass unless it is released into the map.
        auto cell = std::make_unique<CDataBuffer>();
        CDeSerializeCall call(*cell);
        const bool itemOk = stream.ReadObject(itemNames.GetItemName(i), call);
        char* name = nullptr;
        bool nameOk = stream.ReadString(nameNames.GetItemName(i), name);
        // Some streams hand out a null text for a field holding none: no name.
        nameOk = nameOk && name != nullptr;

        if (itemOk && nameOk)
        {
            // When two items carry one name the first one stays.
            if (fields.find(std::string_view(name)) == fields.end())
                fields.emplace(std::string(name), cell.release());
        }
        // The text belongs to the caller and is freed on every pass; deleting null does nothing.
        delete[] name;
        // A repeated name does not count as damage: readable items named "a", "b", "a" give two
        // fields and true.
        result = result && itemOk && nameOk;

        // With a count of 1000 but only items 0 to 2 stored, the misses run from 3 to 66 and the
        // 64th ends the loop with false; the three items stay in the object. An item that is
        // present but unreadable resets the run.
        if (!call.WasCalled() && !nameOk)
        {
            if (++missingInARow >= MaxConsecutiveMissingItems)
                return false;
        }
        else
            missingInARow = 0;
    }
    return result;
}

} // namespace Orvel::Serialization
