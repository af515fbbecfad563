#include "Orvel/Runtime/ObjectsFactory.h"

namespace Orvel::Runtime
{

CObjectsFactory& CObjectsFactory::GetInstance()
{
    static CObjectsFactory instance;
    return instance;
}

void CObjectsFactory::BuildKey(Core::CCharString& key, const char* classId, const char* interfaceId)
{
    key.Assign(classId);
    key.Append("-");
    if (interfaceId != nullptr && interfaceId[0] != '\0')
        key.Append(interfaceId);
}

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    if (factory == nullptr)
        return false;
    Core::CCharString key;
    BuildKey(key, classId, interfaceId);
    return m_registry.emplace(std::move(key), factory).second;
}

void* CObjectsFactory::Create(const char* classId)
{
    return static_cast<IObjectFactory*>(this)->Create(classId, classId);
}

void* CObjectsFactory::Create(const char* classId, const char* interfaceId)
{
    Core::CCharString key;
    BuildKey(key, classId, interfaceId);
    const auto found = m_registry.find(key);
    if (found == m_registry.end())
        return nullptr;
    return found->second->Create(classId, interfaceId);
}

bool RegisterFactory(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    return CObjectsFactory::GetInstance().Register(classId, interfaceId, factory);
}

void* CreateObject(const char* classId, const char* interfaceId)
{
    return CObjectsFactory::GetInstance().Create(classId, interfaceId);
}

} // namespace Orvel::Runtime
