#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>

#include "Orvel/Core/CharString.h"

// Run-time creation of objects from GUID strings.
//
// Every registrable class C declares its class GUID string as a class-wide
// constant, and every interface I through which objects are created declares
// its interface GUID string the same way:
//
//     class CMyFunction : public virtual IFunction
//     {
//     public:
//         static constexpr const char* ClassGuid = "{........-....-....-....-............}";
//         ...
//     };
//     class IFunction : ...
//     {
//     public:
//         static constexpr const char* InterfaceGuid = "{...}";
//     };
//
// GUID strings are 38 characters, compared byte for byte (case included), and
// are part of the stored format: never change one.
//
// A class is registered once under (C, C) and once more under (C, I) for each
// interface it is created through, with the macros at the end of this file,
// used at global scope in exactly one .cpp file per pair:
//
//     ORVEL_REGISTER_CLASS(Orvel::Math::CMyFunction);
//     ORVEL_REGISTER_FACTORY(Orvel::Math::CMyFunction, Orvel::Math::IFunction);
//     // or both at once:
//     ORVEL_REGISTER_CLASS_AND_INTERFACE(Orvel::Math::CMyFunction, Orvel::Math::IFunction);
//
// (A class name with a comma in its template arguments needs a type alias.)

namespace Orvel::Runtime
{

// Creator of objects named by a class GUID string, given through the
// interface named by an interface GUID string.
class IObjectFactory
{
public:
    // Same as Create(classId, classId).
    virtual void* Create(const char* classId) = 0;
    // A new object of the class classId, as a pointer to its interfaceId part
    // (cast by the caller to that interface), or null. The caller owns it.
    virtual void* Create(const char* classId, const char* interfaceId) = 0;
    virtual ~IObjectFactory() = default;
};

// The process-wide registry of creators keyed by (class GUID, interface GUID).
// It is filled during static initialization and only read afterwards, so it
// takes no lock. It does not own the creators it points to.
class CObjectsFactory : public virtual IObjectFactory
{
public:
    CObjectsFactory() = default;
    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;
    ~CObjectsFactory() override = default;

    // The process-wide registry, built on first use.
    static CObjectsFactory& GetInstance();

    // Key of a pair: classId (null counts as empty), "-", then interfaceId when
    // it is neither null nor empty.
    static void BuildKey(Core::CCharString& key, const char* classId, const char* interfaceId);

    // Stores factory under the pair's key. True when the key was new; false
    // (the first entry stays) when it was already present or factory is null.
    bool Register(const char* classId, const char* interfaceId, IObjectFactory* factory);

    void* Create(const char* classId) override;
    // Forwards to the creator registered under the pair, or returns null.
    void* Create(const char* classId, const char* interfaceId) override;

    // Number of registered pairs.
    int GetCount() const { return static_cast<int>(m_registry.size()); }

private:
    std::unordered_map<Core::CCharString, IObjectFactory*> m_registry;
};

// Forward to CObjectsFactory::GetInstance().
bool RegisterFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
void* CreateObject(const char* classId, const char* interfaceId);

// The creator of class C seen through interface I (I = C for the class itself).
// One instance per pair, built on first use.
template <class C, class I = C> class TObjectFactory : public virtual IObjectFactory
{
    static_assert(std::is_same_v<C, I> || std::is_base_of_v<I, C>, "C must implement I");
    static_assert(!std::is_abstract_v<C>, "C must be a concrete class");
    static_assert(std::is_default_constructible_v<C>, "C must be default constructible");

public:
    static const char* GetClassGuid() { return C::ClassGuid; }
    static const char* GetInterfaceGuid()
    {
        if constexpr (std::is_same_v<C, I>)
            return C::ClassGuid;
        else
            return I::InterfaceGuid;
    }

    static IObjectFactory* GetInstance()
    {
        static TObjectFactory instance;
        return &instance;
    }

    void* Create(const char* classId) override
    {
        return static_cast<IObjectFactory*>(this)->Create(classId, classId);
    }

    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || std::strcmp(classId, GetClassGuid()) != 0)
            return nullptr;
        if (interfaceId == nullptr || std::strcmp(interfaceId, GetInterfaceGuid()) != 0)
            return nullptr;
        C* object = new (std::nothrow) C();
        if (object == nullptr)
            return nullptr;
        if constexpr (std::is_same_v<C, I>)
            return static_cast<void*>(object);
        else
            return static_cast<void*>(static_cast<I*>(object));
    }
};

// Registers TObjectFactory<C, I> with the process-wide registry.
template <class C, class I> bool RegisterStaticFactory()
{
    return CObjectsFactory::GetInstance().Register(TObjectFactory<C, I>::GetClassGuid(),
                                                   TObjectFactory<C, I>::GetInterfaceGuid(),
                                                   TObjectFactory<C, I>::GetInstance());
}

// Holds the result of the static registration of the pair (C, I). The member is
// defined (and so the registration made) by ORVEL_REGISTER_FACTORY.
template <class C, class I> struct TStaticFactory
{
    static const bool registered;
};

} // namespace Orvel::Runtime

// Storage class of the registration flags. A module that exports them (one data
// symbol per registration) defines it, e.g. as __declspec(dllexport), for the
// sources that register; it is empty otherwise.
#ifndef ORVEL_FACTORY_EXPORT
#define ORVEL_FACTORY_EXPORT
#endif

// Registers the pair (C, I); use at global scope, once per pair in the module.
#define ORVEL_REGISTER_FACTORY(C, I)                                                                         \
    template <>                                                                                              \
    ORVEL_FACTORY_EXPORT const bool ::Orvel::Runtime::TStaticFactory<C, I>::registered =                     \
        ::Orvel::Runtime::RegisterStaticFactory<C, I>()

// Registers the class C as itself.
#define ORVEL_REGISTER_CLASS(C) ORVEL_REGISTER_FACTORY(C, C)

// Registers the class C as itself and through the interface I.
#define ORVEL_REGISTER_CLASS_AND_INTERFACE(C, I)                                                             \
    ORVEL_REGISTER_FACTORY(C, C);                                                                            \
    ORVEL_REGISTER_FACTORY(C, I)
