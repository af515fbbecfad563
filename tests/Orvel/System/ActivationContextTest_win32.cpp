#include "Orvel/System/ActivationContext_win32.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

namespace Orvel::System
{
namespace
{

HANDLE CurrentContext()
{
    HANDLE context = nullptr;
    EXPECT_TRUE(GetCurrentActCtx(&context));
    return context;
}

// Whether the calling thread's current context redirects the common controls
// library to a side-by-side assembly.
bool CommonControlsRedirected()
{
    ACTCTX_SECTION_KEYED_DATA data = {};
    data.cbSize = sizeof(data);
    return FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                    &data) != FALSE;
}

// The file of the common controls library that the current context loads.
std::wstring CommonControlsPath()
{
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    if (!library)
        return L"";
    WCHAR path[MAX_PATH] = {};
    GetModuleFileNameW(library, path, MAX_PATH);
    FreeLibrary(library);
    return path;
}

// The identity of the assembly to which the current context redirects the
// common controls library ("name,processorArchitecture=...,version=..."), or
// an empty text without redirection.
std::wstring CommonControlsAssembly()
{
    ACTCTX_SECTION_KEYED_DATA data = {};
    data.cbSize = sizeof(data);
    if (!FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                  ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll", &data))
        return L"";
    DWORD index = data.ulAssemblyRosterIndex;
    SIZE_T needed = 0;
    QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0,
                 &needed);
    std::vector<BYTE> buffer(needed);
    std::wstring identity;
    if (needed != 0 && QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                                    buffer.data(), buffer.size(), &needed))
    {
        const auto* info =
            reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
        if (info->lpAssemblyEncodedAssemblyIdentity)
            identity = info->lpAssemblyEncodedAssemblyIdentity;
    }
    ReleaseActCtx(data.hActCtx);
    return identity;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(ActivationContextTest, TheModuleCarriesTheCommonControlsManifest)
{
    HMODULE module = CActivationContext::GetCodeModule();
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(kModuleManifestResource), MAKEINTRESOURCEW(24));
    ASSERT_NE(nullptr, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    ASSERT_NE(nullptr, loaded);
    const char* data = static_cast<const char*>(LockResource(loaded));
    const std::string text(data, SizeofResource(module, resource));
    EXPECT_NE(std::string::npos, text.find("name=\"Microsoft.Windows.Common-Controls\""));
    EXPECT_NE(std::string::npos, text.find("version=\"6.0.0.0\""));
    EXPECT_NE(std::string::npos, text.find("publicKeyToken=\"6595b64144ccf1df\""));
}

TEST(ActivationContextTest, TheModuleManifestGivesAContext)
{
    EXPECT_NE(nullptr, CActivationContext::GetCodeModule());
    const CActivationContext& context = CActivationContext::GetModuleContext();
    EXPECT_TRUE(context.IsValid());
    // made once
    EXPECT_EQ(&context, &CActivationContext::GetModuleContext());
}

TEST(ActivationContextTest, ScopeActivatesAndRestores)
{
    const CActivationContext& context = CActivationContext::GetModuleContext();
    ASSERT_TRUE(context.IsValid());
    HANDLE before = CurrentContext();
    {
        CActivationScope scope;
        EXPECT_TRUE(scope.IsActive());
        HANDLE inside = CurrentContext();
        EXPECT_EQ(context.GetHandle(), inside);
        ReleaseActCtx(inside);
        {
            CActivationScope nested(context);
            EXPECT_TRUE(nested.IsActive());
        }
        HANDLE afterNested = CurrentContext();
        EXPECT_EQ(context.GetHandle(), afterNested);
        ReleaseActCtx(afterNested);
    }
    HANDLE after = CurrentContext();
    EXPECT_EQ(before, after);
    if (before)
        ReleaseActCtx(before);
    if (after)
        ReleaseActCtx(after);
}

TEST(ActivationContextTest, InsideTheScopeTheCommonControlsAreVersion6)
{
    EXPECT_FALSE(CommonControlsRedirected());
    // wine hands back a library loaded before the scope under its first path
    const bool loadedBefore = GetModuleHandleW(L"comctl32.dll") != nullptr;
    CActivationScope scope;
    ASSERT_TRUE(scope.IsActive());
    EXPECT_TRUE(CommonControlsRedirected());
    // redirected to the side-by-side assembly of version 6
    std::wstring identity = CommonControlsAssembly();
    for (wchar_t& c : identity)
        c = towlower(c);
    EXPECT_NE(std::wstring::npos, identity.find(L"microsoft.windows.common-controls")) << Narrow(identity);
    EXPECT_NE(std::wstring::npos, identity.find(L"version=\"6.")) << Narrow(identity);
    if (loadedBefore)
        return;
    std::wstring path = CommonControlsPath();
    for (wchar_t& c : path)
        c = towlower(c);
    EXPECT_NE(std::wstring::npos, path.find(L"common-controls")) << std::string(path.begin(), path.end());
    EXPECT_NE(std::wstring::npos, path.find(L"_6.")) << std::string(path.begin(), path.end());
}

TEST(ActivationContextTest, AModuleWithoutTheManifestGivesNoContext)
{
    // the system library has no manifest resource of this number
    CActivationContext context(GetModuleHandleW(L"kernel32.dll"), 9999);
    EXPECT_FALSE(context.IsValid());
    HANDLE before = CurrentContext();
    {
        CActivationScope scope(context);
        EXPECT_FALSE(scope.IsActive());
        HANDLE inside = CurrentContext();
        EXPECT_EQ(before, inside);
        if (inside)
            ReleaseActCtx(inside);
    }
    if (before)
        ReleaseActCtx(before);
}

} // namespace
} // namespace Orvel::System
