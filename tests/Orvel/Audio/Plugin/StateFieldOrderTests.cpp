// The plug-in state's fields in the order in which hosts keep them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MIDICCSettingTestSupport.h"
#include "PluginInternalsTestSupport.h"

using PluginTest::SCoreFixture;

TEST(PluginStateOrder, EveryFieldInItsPlaceWithTheThreeListsWritten)
{
    SCoreFixture f;
    f.core.GetMIDIInputDefault().SetValue(false);
    f.core.GetMIDIOutputDefault().SetValue(false);
    f.core.GetAutomationOutputDefault().SetValue(false);
    OrvelTests::Plugin::CRecordingWriteStream stream;
    EXPECT_TRUE(f.core.Serialize(stream));
    const std::vector<std::string> expected = {"version:int=2",
                                               "progName:string=User",
                                               "bypass:float=" + std::to_string(0.0f),
                                               "inputParams:object=",
                                               "MIDIInputDefault:bool=false",
                                               "MIDIInputSettings:object=",
                                               "MIDIOutputDefault:bool=false",
                                               "MIDIOutputSettings:object=",
                                               "GUI:object=",
                                               "model:object=",
                                               "AutomationOutputDefault:bool=false",
                                               "AutomationOutputSettings:object="};
    EXPECT_EQ(stream.writes, expected);
}

TEST(PluginStateOrder, SwitchesOnLeaveTheListsOut)
{
    SCoreFixture f;
    OrvelTests::Plugin::CRecordingWriteStream stream;
    EXPECT_TRUE(f.core.Serialize(stream));
    const std::vector<std::string> expected = {"version:int=2",
                                               "progName:string=User",
                                               "bypass:float=" + std::to_string(0.0f),
                                               "inputParams:object=",
                                               "MIDIInputDefault:bool=true",
                                               "MIDIOutputDefault:bool=true",
                                               "GUI:object=",
                                               "model:object=",
                                               "AutomationOutputDefault:bool=true"};
    EXPECT_EQ(stream.writes, expected);
}
