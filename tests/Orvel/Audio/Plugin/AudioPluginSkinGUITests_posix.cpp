/*
 * Checks that opening the editor on this platform fails even with a non-null parent and creates no
 * window.
 */
#include <gtest/gtest.h>

#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"

namespace
{

TEST(AudioPluginSkinGUIPosix, NoWindowCanBeOpened)
{
    Orvel::Audio::Plugin::CAudioPluginSkinGUI editor;
    int parent = 0;
    EXPECT_FALSE(editor.Open(&parent, Orvel::Core::C2DRectangle(0, 0, 100, 100)));
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(editor.GetWindowHandle(), nullptr);
}

} // namespace
