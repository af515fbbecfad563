#pragma once

#include <windows.h>

namespace Orvel::System
{

// The resource identifier of the module's manifest.
constexpr WORD kModuleManifestResource = 2;

// An activation context made from a module's manifest resource; released with
// the object.
class CActivationContext
{
public:
    // module: the module holding the manifest resource (its path is looked up).
    CActivationContext(HMODULE module, WORD resource);
    ~CActivationContext();
    CActivationContext(const CActivationContext&) = delete;
    CActivationContext& operator=(const CActivationContext&) = delete;

    // INVALID_HANDLE_VALUE when the module has no such manifest.
    HANDLE GetHandle() const { return m_handle; }
    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }

    // The context of this module's own manifest (common controls version 6),
    // made on first use and kept for the life of the process.
    static const CActivationContext& GetModuleContext();
    // The module that holds this code (the plug-in file, not the host's program).
    static HMODULE GetCodeModule();

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// Activates a context on the calling thread for the life of the object. An
// invalid context leaves the thread's current context as it is.
class CActivationScope
{
public:
    explicit CActivationScope(const CActivationContext& context = CActivationContext::GetModuleContext());
    ~CActivationScope();
    CActivationScope(const CActivationScope&) = delete;
    CActivationScope& operator=(const CActivationScope&) = delete;

    bool IsActive() const { return m_active; }

private:
    ULONG_PTR m_cookie = 0;
    bool m_active = false;
};

} // namespace Orvel::System
