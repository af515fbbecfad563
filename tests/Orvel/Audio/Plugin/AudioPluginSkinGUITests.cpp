#include <gtest/gtest.h>

#include "Orvel/Audio/Plugin/AudioPluginSkinGUI.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Serialization/MemDataObject.h"

using Orvel::Audio::Plugin::CAudioPluginSkinGUI;
using Orvel::Audio::Plugin::IPluginGUI;

namespace
{

// Counts how often an event ran it.
struct CCounter
{
    void Count() { ++count; }
    int count = 0;
};

TEST(AudioPluginSkinGUI, NewEditorHasNoWindowAndItsFixedSizeAndAnEmptyTitle)
{
    CAudioPluginSkinGUI editor;
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(editor.GetWindowHandle(), nullptr);
    int width = 0;
    int height = 0;
    editor.GetSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 400);
    ASSERT_NE(editor.GetTitle(), nullptr);
    EXPECT_STREQ(editor.GetTitle(), "");
}

TEST(AudioPluginSkinGUI, KeepsTheConnectionsUntilDetached)
{
    CAudioPluginSkinGUI editor;
    EXPECT_EQ(editor.GetGUIConnections(), nullptr);
    Orvel::Audio::Plugin::CGUIConnections connections;
    editor.SetGUIConnections(&connections);
    EXPECT_EQ(editor.GetGUIConnections(), &connections);
    editor.SetGUIConnections(nullptr);
    EXPECT_EQ(editor.GetGUIConnections(), nullptr);
}

TEST(AudioPluginSkinGUI, StateWritesNothingAndReadingAnEmptyStreamSucceeds)
{
    CAudioPluginSkinGUI editor;
    Orvel::Serialization::CMemDataObject written;
    EXPECT_TRUE(editor.Serialize(written));
    EXPECT_EQ(written.GetFieldsCount(), 0);

    Orvel::Serialization::CMemDataObject empty;
    EXPECT_TRUE(editor.DeSerialize(empty));
    Orvel::Serialization::CMemDataObject again;
    EXPECT_TRUE(editor.Serialize(again));
    EXPECT_EQ(again.GetFieldsCount(), 0);
}

TEST(AudioPluginSkinGUI, TheTwoEventsAreSeparateProviders)
{
    CAudioPluginSkinGUI editor;
    IPluginGUI& face = editor;
    CCounter status;
    CCounter state;
    Orvel::Core::TCommand<CCounter> statusCommand(&status, &CCounter::Count);
    Orvel::Core::TCommand<CCounter> stateCommand(&state, &CCounter::Count);
    face.GetStatusEvent().AddListener(&statusCommand);
    face.GetStateChangedEvent().AddListener(&stateCommand);

    dynamic_cast<Orvel::Core::INotify&>(face.GetStateChangedEvent()).Notify();
    EXPECT_EQ(state.count, 1);
    EXPECT_EQ(status.count, 0);
    dynamic_cast<Orvel::Core::INotify&>(face.GetStatusEvent()).Notify();
    EXPECT_EQ(state.count, 1);
    EXPECT_EQ(status.count, 1);

    face.GetStatusEvent().RemoveListener(&statusCommand);
    face.GetStateChangedEvent().RemoveListener(&stateCommand);
    dynamic_cast<Orvel::Core::INotify&>(face.GetStateChangedEvent()).Notify();
    EXPECT_EQ(state.count, 1);
}

TEST(AudioPluginSkinGUI, WindowOperationsWithoutAWindowDoNothing)
{
    CAudioPluginSkinGUI editor;
    editor.Show(true);
    editor.Move(Orvel::Core::C2DRectangle(1, 2, 3, 4));
    editor.Close();
    editor.OnIdle();
    EXPECT_FALSE(editor.IsOpen());
    EXPECT_EQ(editor.GetWindowHandle(), nullptr);
}

TEST(AudioPluginSkinGUI, OpenWithoutAParentFails)
{
    CAudioPluginSkinGUI editor;
    EXPECT_FALSE(editor.Open(nullptr, Orvel::Core::C2DRectangle(0, 0, 10, 10)));
    EXPECT_FALSE(editor.IsOpen());
}

TEST(AudioPluginSkinGUI, IsDestroyedThroughTheEditorInterface)
{
    IPluginGUI* editor = new CAudioPluginSkinGUI;
    delete editor;
}

} // namespace
