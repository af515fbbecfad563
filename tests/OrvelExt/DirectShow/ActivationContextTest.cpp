/*
 * Checks that the activation context made from the module's manifest can be switched on for a
 * scope and that the earlier context returns afterwards. The tests read the current context from
 * Windows before, inside and after a scope, including a nested one, and look at which common
 * controls version gets loaded. A context built from a missing manifest resource has to leave the
 * current one alone.
 */
#include "OrvelExt/DirectShow/ActivationContext.h"

#include <shlwapi.h>

#include <gtest/gtest.h>

namespace OrvelExt::DirectShow
{
namespace
{

// GetCurrentActCtx adds a reference to the handle it returns, so the caller must release it. The
// handle is null when no context is active, which is why some callers test it first.
HANDLE CurrentContext()
{
    HANDLE context = nullptr;
    EXPECT_TRUE(GetCurrentActCtx(&context));
    return context;
}

// The major version of the common controls that the current context selects.
DWORD CommonControlsMajorVersion()
{
    // The bare file name lets the active context choose between the side-by-side assembly and the
    // system copy.
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    if (!library)
        return 0;
    using GetVersion = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
    auto get =
        reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetVersion")));
    DWORD major = 0;
    if (get)
    {
        DLLVERSIONINFO info = {};
        // DllGetVersion reads cbSize to learn which structure it was given, so it is set before
        // the call.
        info.cbSize = sizeof(info);
        if (SUCCEEDED(get(&info)))
            major = info.dwMajorVersion;
    }
    FreeLibrary(library);
    return major;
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
        // Leaving the nested scope must pop one activation, not both, so the outer context is
        // still current here.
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
    CActivationScope scope;
    ASSERT_TRUE(scope.IsActive());
    EXPECT_EQ(6u, CommonControlsMajorVersion());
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
} // namespace OrvelExt::DirectShow
