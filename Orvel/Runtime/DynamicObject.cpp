/*
 * Maps interface identifiers to holders that the object owns, and answers lookups with the pointer
 * a holder gives.
 */
#include "Orvel/Runtime/DynamicObject.h"

namespace Orvel::Runtime
{

CDynamicObject::~CDynamicObject()
{
    for (auto& entry : m_interfaces)
        delete static_cast<Core::IDestroy*>(entry.second);
    m_interfaces.clear();
}

// Takes ownership even on failure: a second holder for a known identifier is deleted and the first
// stays. A holder must be added once only, as the destructor deletes one per entry.
bool CDynamicObject::AddInterface(Core::IVoid* holder, const char* interfaceId)
{
    if (holder == nullptr)
        return false;
    if (interfaceId == nullptr || !m_interfaces.emplace(Core::CCharString(interfaceId), holder).second)
    {
        delete static_cast<Core::IDestroy*>(holder);
        return false;
    }
    return true;
}

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
    return TTypeInfo<CDynamicObject>::GetInstance();
}

const void* CDynamicObject::GetInterface(const char* interfaceId) const
{
    if (interfaceId == nullptr)
        return nullptr;
    const auto found = m_interfaces.find(Core::CCharString(interfaceId));
    if (found == m_interfaces.end())
        return nullptr;
    return found->second->GetConstPointer();
}

void* CDynamicObject::GetInterface(const char* interfaceId)
{
    // The cast to const selects the const overload; without it the call would recurse endlessly.
    return const_cast<void*>(static_cast<const CDynamicObject*>(this)->GetInterface(interfaceId));
}

} // namespace Orvel::Runtime
