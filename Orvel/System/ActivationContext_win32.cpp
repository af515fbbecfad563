/*
 * Makes an activation context from a manifest resource and activates it on a thread for the length
 * of a scope. Failure at any step leaves an invalid handle or an inactive scope, which the
 * destructors skip.
 */
#include "Orvel/System/ActivationContext_win32.h"

namespace Orvel::System
{

namespace
{

// an address inside this module
const char s_moduleMarker = 0;

} // namespace

CActivationContext::CActivationContext(HMODULE module, WORD resource)
{
    WCHAR path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A result of MAX_PATH means that the path was cut short; the handle then keeps its invalid
    // default.
    if (length == 0 || length >= MAX_PATH)
        return;
    ACTCTXW description = {};
    description.cbSize = sizeof(description);
    description.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
    description.lpSource = path;
    description.lpResourceName = MAKEINTRESOURCEW(resource);
    description.hModule = module;
    // Failure returns INVALID_HANDLE_VALUE, which is just what IsValid tests.
    m_handle = CreateActCtxW(&description);
}

CActivationContext::~CActivationContext()
{
    if (IsValid())
        ReleaseActCtx(m_handle);
}

const CActivationContext& CActivationContext::GetModuleContext()
{
    static const CActivationContext context(GetCodeModule(), kModuleManifestResource);
    return context;
}

HMODULE CActivationContext::GetCodeModule()
{
    HMODULE module = nullptr;
    // Looks the module up by an address within it; the reference count is unchanged, so the handle
    // must not be freed.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&s_moduleMarker), &module);
    return module;
}

CActivationScope::CActivationScope(const CActivationContext& context)
{
    if (context.IsValid())
        m_active = ActivateActCtx(context.GetHandle(), &m_cookie) != FALSE;
}

CActivationScope::~CActivationScope()
{
    // The cookie belongs to the activating thread, so a scope must end on that thread, inner
    // scopes first.
    if (m_active)
        DeactivateActCtx(0, m_cookie);
}

} // namespace Orvel::System
