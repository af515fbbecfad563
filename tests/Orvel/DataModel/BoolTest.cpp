#include "Orvel/DataModel/Bool.h"

#include <gtest/gtest.h>

using namespace Orvel;
using namespace Orvel::DataModel;

namespace
{

class CCounter : public virtual Core::ICommand
{
public:
    explicit CCounter(const IConstBool* watched = nullptr) : watched(watched) {}
    void Execute() override
    {
        ++count;
        if (watched)
            seen = watched->GetValue();
    }
    const IConstBool* watched;
    int count = 0;
    bool seen = false;
};

} // namespace

TEST(BoolTest, NotifiesOnlyARealChangeAfterStoring)
{
    CBool flag(false);
    CCounter listener(&flag);
    flag.GetChangedEvent().AddListener(&listener);

    flag.SetValue(true);
    EXPECT_EQ(1, listener.count);
    EXPECT_TRUE(listener.seen);
    EXPECT_TRUE(flag.GetValue());

    flag.SetValue(true);
    EXPECT_EQ(1, listener.count);

    flag.SetValue(false);
    EXPECT_EQ(2, listener.count);
    EXPECT_FALSE(listener.seen);
}

TEST(BoolTest, KeepsItsInitialValue)
{
    CBool on(true);
    CCounter listener;
    on.GetChangedEvent().AddListener(&listener);
    EXPECT_TRUE(on.GetValue());
    on.SetValue(true);
    EXPECT_EQ(0, listener.count);
}
