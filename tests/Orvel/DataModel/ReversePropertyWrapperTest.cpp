/*
 * Checks the wrapper that shows the reverse switch of a link or connection as a float of 0 or 1.
 * The first test drives the three kinds of owner through their common interface and expects
 * changes to be heard from either side, but only when the state differs. The second writes through
 * the wrapper and checks that the link passes its value on again at once.
 */
#include "Orvel/DataModel/ReversePropertyWrapper.h"

#include "Orvel/DataModel/CreateCaptureValueWrapper.h"
#include "Orvel/DataModel/Objects/CaptureParam.h"
#include "Orvel/DataModel/Objects/CaptureParamConnection.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <memory>

// Every member of the row compiles.
template class Orvel::DataModel::TCaptureValueWrapper<
    Orvel::DataModel::IReverse, Orvel::DataModel::Objects::IConstParamInfo,
    Orvel::DataModel::Objects::CParamInfo, bool, bool, Orvel::Core::CEventProvider>;

using namespace Orvel;
using namespace Orvel::DataModel;
using namespace Orvel::DataModel::Objects;

namespace
{

class CCounter : public virtual Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

} // namespace

TEST(ReversePropertyWrapperTest, FollowsTheReverseSwitchOfEveryOwner)
{
    CCaptureParamLink link;
    CMultipleCaptureParamLink multipleLink;
    CCaptureParamConnection connection;
    // The loop sees the owners only through IReverse, so one body has to hold for all three.
    IReverse* owners[] = {&link, &multipleLink, &connection};
    for (IReverse* owner : owners)
    {
        CParamInfo info(eParamSwitch, 0.0f, 1.0f, 0.0f, "reverse", nullptr, nullptr,
                        new CEnumToText("normal;reverse"));
        std::unique_ptr<TICaptureObjectWrapper<float, IConstParamInfo>> reverse(
            CreateCaptureValueWrapper(owner, info, &IReverse::IsReverse, &IReverse::SetReverse, nullptr,
                                      nullptr, &owner->GetReverseChangedEvent()));
        CCounter listener;
        reverse->GetValueChangedEvent().AddListener(&listener);

        // Anything but zero converts to true, so 0.5 reads back as exactly 1.
        reverse->SetValue(0.5f);
        EXPECT_TRUE(owner->IsReverse());
        EXPECT_EQ(1.0f, reverse->GetValue());
        EXPECT_EQ(1, listener.count);
        reverse->SetValue(1.0f); // the same state: the owner stays silent
        EXPECT_EQ(1, listener.count);
        owner->SetReverse(false); // a change made on the owner is reported
        EXPECT_EQ(0.0f, reverse->GetValue());
        EXPECT_EQ(2, listener.count);

        char* text = nullptr;
        reverse->GetInfo().GetValueToText()->ValueToText(1.0f, text);
        // Takes over the array at once, so that it is freed with delete[] however the test goes
        // on.
        const std::unique_ptr<char[]> owned(text);
        EXPECT_STREQ("reverse", text);
    }
}

TEST(ReversePropertyWrapperTest, WritingReverseRerunsTheLink)
{
    CCaptureParam from, to;
    from.GetOwnInfo().SetMax(10.0f);
    to.GetOwnInfo().SetMax(10.0f);
    from.SetValue(3.0f);
    CCaptureParamLink link(&from);
    link.SetTarget(&to);
    // Enabled while not reversed, with 3 in the source.
    link.SetEnabled(true);
    CReverseCaptureValueWrapper reverse(&link, &IReverse::IsReverse, &IReverse::SetReverse, nullptr, nullptr,
                                        &link.GetReverseChangedEvent());
    reverse.SetValue(1.0f);
    // The source is not touched again: switching to reverse alone must rewrite the target, and 3
    // in a range up to 10 is mirrored to 10 - 3 = 7.
    EXPECT_EQ(7.0f, to.GetValue());
}
