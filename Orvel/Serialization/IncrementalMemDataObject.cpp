/*
 * Holds named fields as reference-counted holders in a hash map, so that one holder can sit in
 * several snapshots at once. Simple values, texts and byte blocks go through WriteCell, which
 * compares the new value with the previous snapshot's cell and then either takes a reference to
 * that cell or builds a new one. WriteObject follows its own path, because there the comparison is
 * made by the cell while the object is being written. Reads look the cell up by name and leave the
 * kind check and the conversion to it. The previous snapshot is dereferenced on writes and in
 * IsIdentical, so it must be alive for both.
 */
#include "Orvel/Serialization/IncrementalMemDataObject.h"

namespace Orvel::Serialization
{

// The flag starts true only when there is something to compare with; from then on writes can lower
// it but not raise it.
CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* previous)
    : previous(previous), identical(previous != nullptr)
{
}

CIncrementalMemDataObject::~CIncrementalMemDataObject()
{
    // A virtual call made in a destructor runs this class's own Clear, not that of a derived
    // class.
    Clear();
}

// ---- field management ------------------------------------------------------

bool CIncrementalMemDataObject::HasField(const char* name) const
{
    return FindHolder(name) != nullptr;
}

// Gives back one reference per field, so a holder that another snapshot also refers to stays
// usable there.
void CIncrementalMemDataObject::Clear()
{
    for (auto& field : fields)
        field.second->Release();
    fields.clear();
    // Writing the same fields again after this does not bring the flag back; only SetIdentical
    // does.
    identical = false;
}

bool CIncrementalMemDataObject::RemoveField(const char* name)
{
    if (!name)
        return true;
    auto found = fields.find(std::string_view(name));
    if (found != fields.end())
    {
        // The holder is taken out first, because erase makes the iterator invalid.
        CHolder* holder = found->second;
        fields.erase(found);
        holder->Release();
    }
    return true;
}

CIncrementalMemDataObject::CHolder* CIncrementalMemDataObject::FindHolder(const char* name) const
{
    if (!name)
        return nullptr;
    auto found = fields.find(std::string_view(name));
    return found != fields.end() ? found->second : nullptr;
}

const CIncrementalMemDataObject::CHolder* CIncrementalMemDataObject::GetFieldHolder(const char* name) const
{
    return FindHolder(name);
}

// Null for an absent field or a null name. The reads below test it before they call the cell, so
// their output arguments stay untouched in that case.
const CIncrementalDataBuffer* CIncrementalMemDataObject::FindCell(const char* name) const
{
    const CHolder* holder = FindHolder(name);
    return holder ? holder->GetData() : nullptr;
}

// Looking one snapshot back is enough, since a field left unchanged there is held by that snapshot
// directly. No reference is added here: a caller that keeps the holder must add one.
CIncrementalMemDataObject::CHolder* CIncrementalMemDataObject::FindPreviousHolder(const char* name) const
{
    return previous ? previous->FindHolder(name) : nullptr;
}

// ---- reads -----------------------------------------------------------------

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetObject(object);
}

bool CIncrementalMemDataObject::ReadData(const char* name, uint8_t*& data, uint32_t& size) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetData(data, size);
}

bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetString(text);
}

bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetDouble(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetFloat(value);
}

bool CIncrementalMemDataObject::ReadInt(const char* name, int32_t& value) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetInt(value);
}

bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const
{
    const CIncrementalDataBuffer* cell = FindCell(name);
    return cell && cell->GetBool(value);
}

// ---- writes ----------------------------------------------------------------

// Shares the previous snapshot's cell when isEqual holds for it; otherwise
// records a change and stores the value into a new cell.
template <class E, class S>
bool CIncrementalMemDataObject::WriteCell(const char* name, const E& isEqual, const S& store)
{
    // emplace does not replace an existing key, so a leftover entry would stay in the map and the
    // new holder would be lost.
    RemoveField(name);
    CHolder* holder = FindPreviousHolder(name);
    if (holder && isEqual(*holder->GetData()))
        holder->AddReference();
    else
    {
        // The change stays recorded even if the field is corrected later. With 5 in the previous
        // snapshot, writing 7 and then 5 ends up sharing the old cell, but the flag remains false.
        identical = false;
        CIncrementalDataBuffer* cell = new CIncrementalDataBuffer();
        store(*cell);
        holder = new CHolder(cell);
    }
    fields.emplace(name, holder);
    return true;
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!name)
        return false;
    // The old field goes before the object is written, which is why a failed write leaves no field
    // of that name behind.
    RemoveField(name);
    CHolder* previousHolder = FindPreviousHolder(name);
    CHolder* holder = new CHolder(new CIncrementalDataBuffer());
    bool fieldIdentical = false;
    // The cell receives the previous cell, or null, and reports through fieldIdentical whether the
    // object came out equal to it.
    const bool result = holder->GetData()->SetObject(
        object, previousHolder ? previousHolder->GetData() : nullptr, fieldIdentical);
    identical = identical && fieldIdentical;
    if (!result)
    {
        holder->Release();
        return false;
    }
    // The new cell was needed only for the comparison. It is dropped and the previous holder takes
    // its place, so an unchanged object is not stored twice.
    if (fieldIdentical && previousHolder)
    {
        holder->Release();
        previousHolder->AddReference();
        holder = previousHolder;
    }
    fields.emplace(name, holder);
    return true;
}

bool CIncrementalMemDataObject::WriteData(const char* name, const uint8_t* data, uint32_t size)
{
    if (!name || (!data && size != 0))
        return false;
    return WriteCell(
        name, [&](const CIncrementalDataBuffer& cell) { return cell.IsEqual(data, size); },
        [&](CIncrementalDataBuffer& cell) { cell.SetData(data, size); });
}

bool CIncrementalMemDataObject::WriteString(const char* name, const char* text)
{
    if (!name)
        return false;
    // A null text is not refused here; it reaches IsEqual and SetString as it is.
    return WriteCell(
        name, [&](const CIncrementalDataBuffer& cell) { return cell.IsEqual(text); },
        [&](CIncrementalDataBuffer& cell) { cell.SetString(text); });
}

bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value)
{
    if (!name)
        return false;
    return WriteCell(
        name, [&](const CIncrementalDataBuffer& cell) { return cell.IsEqual(value); },
        [&](CIncrementalDataBuffer& cell) { cell.SetDouble(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value)
{
    if (!name)
        return false;
    return WriteCell(
        name, [&](const CIncrementalDataBuffer& cell) { return cell.IsEqual(value); },
        [&](CIncrementalDataBuffer& cell) { cell.SetFloat(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char* name, const int32_t& value)
{
    if (!name)
        return false;
    return WriteCell(
        name, [&](const CIncrementalDataBuffer& cell) { return cell.IsEqual(value); },
        [&](CIncrementalDataBuffer& cell) { cell.SetInt(value); });
}

bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value)
{
    if (!name)
        return false;
    return WriteCell(
        name, [&](const CIncrementalDataBuffer& cell) { return cell.IsEqual(value); },
        [&](CIncrementalDataBuffer& cell) { cell.SetBool(value); });
}

} // namespace Orvel::Serialization
