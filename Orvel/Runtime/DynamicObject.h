#pragma once

#include <unordered_map>

#include "Orvel/Core/CharString.h"
#include "Orvel/Core/Destroy.h"
#include "Orvel/Core/Ownership.h"
#include "Orvel/Core/RefreshTime.h"
#include "Orvel/Runtime/TypeInfo.h"

// Dynamic objects: objects whose interfaces are looked up at run time by
// interface GUID string (exact text comparison, case included).

namespace Orvel::Runtime
{

class IDynamicObject
{
public:
    virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    // The interface named by interfaceId, or null; the caller casts it to that
    // interface and never owns it.
    virtual const void* GetInterface(const char* interfaceId) const = 0;
    virtual void* GetInterface(const char* interfaceId) = 0;
    virtual ~IDynamicObject() = default;
};

// A dynamic object built from interface holders. It owns the holders;
// whether destroying a holder destroys the object behind it is the holder's
// own ownership flag.
class CDynamicObject : public virtual IDynamicObject
{
public:
    static constexpr const char* TypeName = "CDynamicObject";
    static constexpr const char* ClassGuid = "{73B09E26-355C-428F-B05F-7C6572CE358F}";

    CDynamicObject() = default;
    // Offers the refresh time of a timer-driven object (not owned) under the
    // IRefreshTime interface GUID; a null pointer gives an empty object.
    explicit CDynamicObject(Core::IRefreshTime* refreshTime)
    {
        if (refreshTime)
            AddInterface(refreshTime);
    }
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;
    ~CDynamicObject() override;

    // Stores holder under interfaceId. When interfaceId is already present
    // (or null) the offered holder is destroyed at once and false is returned;
    // either way the dynamic object has taken responsibility for the holder.
    // A null holder is not stored (false).
    bool AddInterface(Core::IVoid* holder, const char* interfaceId);

    // Adds an interface that the dynamic object refers to without owning it,
    // under T's InterfaceGuid.
    template <class T> bool AddInterface(T* object)
    {
        return AddInterface(new Core::TOwnership<T>(object, 0), T::InterfaceGuid);
    }

    const IRTTypeInfo& GetTypeInfo() const override;
    const void* GetInterface(const char* interfaceId) const override;
    void* GetInterface(const char* interfaceId) override;

    // Number of interfaces.
    int GetInterfaceCount() const { return static_cast<int>(m_interfaces.size()); }

private:
    std::unordered_map<Core::CCharString, Core::IVoid*> m_interfaces;
};

} // namespace Orvel::Runtime
