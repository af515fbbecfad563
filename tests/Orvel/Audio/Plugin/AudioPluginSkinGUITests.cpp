/*
 * Checks what the skin editor does without a window: its first size and title, its copy of the
 * connections, the skin choice in saved states and its two events. A state enters through
 * DeSerialize and leaves through Serialize, under the keys "useDefault" and "skinFile". A skin
 * inside the data folder is relative in the state and absolute in the editor. No test here gets a
 * window open, so a state read only changes the stored choice and loads no skin.
 */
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

TEST(AudioPluginSkinGUI, CopiesTheConnectionsUntilDetached)
{
    CAudioPluginSkinGUI editor;
    EXPECT_EQ(editor.GetConnections().GetDefaultSettings(), nullptr);
    Orvel::Audio::Plugin::CGUIConnections connections;
    // The cast only makes a recognisable address: the test compares the pointer and never calls
    // through it.
    connections.state = reinterpret_cast<Orvel::Serialization::ISerializable*>(&editor);
    editor.SetGUIConnections(&connections);
    EXPECT_EQ(editor.GetConnections().GetState(), connections.state);
    editor.SetGUIConnections(nullptr);
    EXPECT_EQ(editor.GetConnections().GetState(), nullptr);
}

TEST(AudioPluginSkinGUI, ANewEditorUsesTheGlobalSkinAndWritesNoSkinFile)
{
    CAudioPluginSkinGUI editor;
    EXPECT_TRUE(editor.UsesGlobalSkin());
    Orvel::Serialization::CMemDataObject written;
    EXPECT_TRUE(editor.Serialize(written));
    bool useDefault = false;
    EXPECT_TRUE(written.ReadBool("useDefault", useDefault));
    EXPECT_TRUE(useDefault);
    char* text = nullptr;
    // A false result shows that the key is absent while the global skin is in use.
    EXPECT_FALSE(written.ReadString("skinFile", text));
}

TEST(AudioPluginSkinGUI, APresetSkinInTheDataFolderTravelsRelativeAndComesBackAbsolute)
{
    CAudioPluginSkinGUI editor;
    Orvel::Serialization::CMemDataObject state;
    state.WriteBool("useDefault", false);
    state.WriteString("skinFile", "Skins\\mine.xml");
    EXPECT_TRUE(editor.DeSerialize(state));
    EXPECT_FALSE(editor.UsesGlobalSkin());
    // The expected path is built from the editor's own data folder, since that differs between
    // machines. Nothing creates the skin file, as reading a state only records the path.
    Orvel::Core::CCharString expected(editor.GetDataFolder());
    expected.NormalizePath();
    expected.Append("\\Skins\\mine.xml");
    EXPECT_STREQ(editor.GetSkinFile(), expected.GetText());

    Orvel::Serialization::CMemDataObject written;
    EXPECT_TRUE(editor.Serialize(written));
    char* text = nullptr;
    ASSERT_TRUE(written.ReadString("skinFile", text));
    EXPECT_STREQ(text, "Skins\\mine.xml");
    // ReadString hands over an allocated array that the caller frees.
    delete[] text;

    // an empty editor object (older editors wrote one) means the global skin
    Orvel::Serialization::CMemDataObject empty;
    EXPECT_TRUE(editor.DeSerialize(empty));
    EXPECT_TRUE(editor.UsesGlobalSkin());
}

TEST(AudioPluginSkinGUI, DevicePathsInStatesAreRefusedAndLogged)
{
    CAudioPluginSkinGUI editor;
    Orvel::Serialization::CMemDataObject state;
    state.WriteBool("useDefault", false);
    // The literal reads \\.\pipe\skin, a name in the Windows device namespace. Reading the state
    // still succeeds; the path is dropped for the global skin and one warning is logged.
    state.WriteString("skinFile", "\\\\.\\pipe\\skin");
    EXPECT_TRUE(editor.DeSerialize(state));
    EXPECT_TRUE(editor.UsesGlobalSkin());
    EXPECT_EQ(editor.GetMessageLog().GetMessageCount(Orvel::Core::IMessageLog::eWarning), 1u);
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

    // IEventProvider is the listeners' side of an event. The test fires it through INotify, and
    // the cast to a reference throws if the provider does not implement that.
    dynamic_cast<Orvel::Core::INotify&>(face.GetStateChangedEvent()).Notify();
    EXPECT_EQ(state.count, 1);
    EXPECT_EQ(status.count, 0);
    dynamic_cast<Orvel::Core::INotify&>(face.GetStatusEvent()).Notify();
    EXPECT_EQ(state.count, 1);
    EXPECT_EQ(status.count, 1);

    // The commands are destroyed before the editor, so they are removed while they still exist.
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
    editor.Redraw();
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
    // Only a virtual destructor in IPluginGUI makes this delete run the editor's own destructor.
    delete editor;
}

} // namespace
