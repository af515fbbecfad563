#include <gtest/gtest.h>

#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"

#include <windows.h>

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Core::C2DRectangle;

namespace
{

// A hidden top-level window that the editor opens in, destroyed with the fixture.
class AudioPluginSkinGUIWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = CreateWindowExA(0, "STATIC", "parent", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        if (parent == nullptr)
            GTEST_SKIP()
                << "no top-level window can be made here (under wine: no display; the registry value "
                   "HKCU\\Software\\Wine\\Drivers\\Graphics = \"null\" gives windows without one)";
    }
    void TearDown() override
    {
        if (parent != nullptr && IsWindow(parent))
            DestroyWindow(parent);
    }

    // The window's rectangle in the parent's client coordinates.
    RECT RectInParent(HWND window) const
    {
        RECT rect = {};
        GetWindowRect(window, &rect);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    HWND parent = nullptr;
};

TEST_F(AudioPluginSkinGUIWindow, OpenMakesAHiddenUntitledChildAtTheRectangle)
{
    CAudioPluginSkinGUI editor;
    ASSERT_TRUE(editor.Open(parent, C2DRectangle(5, 6, 200, 100)));
    EXPECT_TRUE(editor.IsOpen());
    HWND window = static_cast<HWND>(editor.GetWindowHandle());
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetParent(window), parent);
    EXPECT_NE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE, 0);
    char title[16] = "x";
    EXPECT_EQ(GetWindowTextA(window, title, sizeof(title)), 0);
    EXPECT_STREQ(title, "");
    const RECT rect = RectInParent(window);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 6);
    EXPECT_EQ(rect.right - rect.left, 200);
    EXPECT_EQ(rect.bottom - rect.top, 100);
}

TEST_F(AudioPluginSkinGUIWindow, ShowAndMoveReachTheWindow)
{
    CAudioPluginSkinGUI editor;
    ASSERT_TRUE(editor.Open(parent, C2DRectangle(0, 0, 50, 50)));
    HWND window = static_cast<HWND>(editor.GetWindowHandle());
    editor.Show(true);
    EXPECT_NE(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE, 0);
    editor.Show(false);
    EXPECT_EQ(GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE, 0);

    editor.Move(C2DRectangle(10, 20, 300, 150));
    const RECT rect = RectInParent(window);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 150);
    // the size it reports stays the size it wants
    int width = 0;
    int height = 0;
    editor.GetSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 400);
}

TEST_F(AudioPluginSkinGUIWindow, CloseDestroysTheWindow)
{
    CAudioPluginSkinGUI editor;
    ASSERT_TRUE(editor.Open(parent, C2DRectangle(0, 0, 50, 50)));
    HWND window = static_cast<HWND>(editor.GetWindowHandle());
    editor.Close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(editor.GetWindowHandle(), nullptr);
    editor.Close();
    EXPECT_FALSE(editor.IsOpen());
}

TEST_F(AudioPluginSkinGUIWindow, OpeningAgainReplacesTheWindow)
{
    CAudioPluginSkinGUI editor;
    ASSERT_TRUE(editor.Open(parent, C2DRectangle(0, 0, 50, 50)));
    HWND first = static_cast<HWND>(editor.GetWindowHandle());
    ASSERT_TRUE(editor.Open(parent, C2DRectangle(0, 0, 60, 60)));
    HWND second = static_cast<HWND>(editor.GetWindowHandle());
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    EXPECT_EQ(GetParent(second), parent);
}

TEST_F(AudioPluginSkinGUIWindow, DestroyingTheEditorDestroysItsWindow)
{
    HWND window = nullptr;
    {
        CAudioPluginSkinGUI editor;
        ASSERT_TRUE(editor.Open(parent, C2DRectangle(0, 0, 50, 50)));
        window = static_cast<HWND>(editor.GetWindowHandle());
    }
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(AudioPluginSkinGUIWindow, AWindowDestroyedWithItsParentLeavesTheEditorClosed)
{
    CAudioPluginSkinGUI editor;
    ASSERT_TRUE(editor.Open(parent, C2DRectangle(0, 0, 50, 50)));
    DestroyWindow(parent);
    parent = nullptr;
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(editor.GetWindowHandle(), nullptr);
    editor.Close();
}

TEST_F(AudioPluginSkinGUIWindow, AParentThatIsNoWindowIsRefused)
{
    CAudioPluginSkinGUI editor;
    HWND stale =
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(stale, nullptr);
    DestroyWindow(stale);
    EXPECT_FALSE(editor.Open(stale, C2DRectangle(0, 0, 50, 50)));
    EXPECT_FALSE(editor.IsOpen());
}

} // namespace
