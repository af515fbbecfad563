/*
 * Drives the difference mode of a link and of a connection as if it were a float parameter. The
 * wrapper translates between the float and the bool through a getter and a setter of the wrapped
 * object, so a write to it changes how values pass between the two parameters. It stores no mode
 * of its own: reads go to the object, and change events come from writes made through the wrapper.
 */
#include "Orvel/DataModel/Objects/LinkPropertyWrappers.h"

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include "LinkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Every member of every row compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CCaptureParamLink, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::Objects::CCaptureParamConnection, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;
using LinkTestSupport::CCounter;
using LinkTestSupport::CWatchedParam;

namespace
{

// A switch from 0 to 1 whose value picks the text by position: 0 is "normal" and 1 is "diff".
CParamInfo ModeInfo()
{
    return CParamInfo(eParamSwitch, 0.0f, 1.0f, 0.0f, "mode", nullptr, nullptr,
                      new CEnumToText("normal;diff"));
}

} // namespace

TEST(LinkModePropertyWrapperTest, ModeOfAParameterLink)
{
    CWatchedParam from(0.0f, 10.0f, 2.0f), to(0.0f, 10.0f, 1.0f);
    CCaptureParamLink link(&from.param);
    link.SetTarget(&to.param);
    link.SetEnabled(true);
    std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> mode(CreateCaptureValueWrapper(
        &link, ModeInfo(), &CCaptureParamLink::IsDiffMode, &CCaptureParamLink::SetDiffMode));
    CCounter listener;
    mode->GetValueChangedEvent().AddListener(&listener);

    mode->SetValue(1.0f);
    EXPECT_TRUE(link.IsDiffMode());
    EXPECT_EQ(1.0f, mode->GetValue());
    to.param.SetValue(5.0f);
    // In difference mode the source's change is passed on and not its value: 2 to 3 is +1, so the
    // target goes from 5 to 6.
    from.param.SetValue(3.0f); // shifted by the change of the source
    EXPECT_EQ(6.0f, to.param.GetValue());
    mode->SetValue(1.0f); // no source: every write is reported
    EXPECT_EQ(2, listener.count);
    link.SetDiffMode(false); // a change made on the link is not
    EXPECT_EQ(2, listener.count);
    // The getter asks the link on each read, so the value is right although no event announced the
    // change.
    EXPECT_EQ(0.0f, mode->GetValue());
    // Leaving difference mode runs the link again, and the target takes the source's value, 3, in
    // place of its shifted 6.
    EXPECT_EQ(3.0f, to.param.GetValue());

    char* text = nullptr;
    mode->GetInfo().GetValueToText()->ValueToText(1.0f, text);
    // ValueToText hands over an array that the caller has to free with delete[], hence the array
    // form of unique_ptr.
    const std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ("diff", text);
}

TEST(LinkModePropertyWrapperTest, ModeOfAParameterConnection)
{
    CWatchedParam first(0.0f, 10.0f, 2.0f), second(0.0f, 10.0f, 1.0f);
    CCaptureParamConnection connection;
    connection.SetParam1(&first.param);
    connection.SetParam2(&second.param);
    CCaptureParamConnectionModeCaptureValueWrapper mode(&connection, &CCaptureParamConnection::IsDiffMode,
                                                        &CCaptureParamConnection::SetDiffMode, nullptr,
                                                        nullptr);
    // Anything but 0 switches the mode on, so 0.25 counts as true.
    mode.SetValue(0.25f);
    EXPECT_TRUE(connection.IsDiffMode());
    connection.SetEnabled(true);
    // Enabling in difference mode does not copy the first value, 2, over the second; that happens
    // when the mode is switched off below.
    EXPECT_EQ(1.0f, second.param.GetValue()); // its own value back
    mode.SetValue(0.0f);
    EXPECT_FALSE(connection.IsDiffMode());
    EXPECT_EQ(2.0f, second.param.GetValue());
    connection.Disconnect();
}
