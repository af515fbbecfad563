#include <gtest/gtest.h>

#include <cstring>

#include "Orvel/Core/RefreshTime.h"
#include "Orvel/Core/Value.h"
#include "Orvel/Runtime/DynamicObject.h"

namespace
{

using Orvel::Core::IRefreshTime;
using Orvel::Core::IValueChangedEventProvider;
using Orvel::Core::TValue;
using Orvel::Runtime::CDynamicObject;

class CRefreshTime : public IRefreshTime
{
public:
    explicit CRefreshTime(bool* destroyed) : destroyed(destroyed) {}
    ~CRefreshTime() override { *destroyed = true; }
    void SetRefreshTime(int milliseconds) override { period = milliseconds; }
    int GetRefreshTime() const override { return period; }

    bool* destroyed;
    int period = 50;
};

} // namespace

TEST(DynamicObjectServices, FrameworkInterfacesHaveDistinctGuidStrings)
{
    EXPECT_EQ(std::strlen(IRefreshTime::InterfaceGuid), 38u);
    EXPECT_EQ(std::strlen(IValueChangedEventProvider::InterfaceGuid), 38u);
    EXPECT_STRNE(IRefreshTime::InterfaceGuid, IValueChangedEventProvider::InterfaceGuid);
}

TEST(DynamicObjectServices, BuiltFromARefreshTimeOffersItWithoutOwningIt)
{
    bool destroyed = false;
    CRefreshTime refresh(&destroyed);
    {
        CDynamicObject object(&refresh);
        EXPECT_EQ(object.GetInterfaceCount(), 1);
        auto* found = static_cast<IRefreshTime*>(object.GetInterface(IRefreshTime::InterfaceGuid));
        ASSERT_EQ(found, static_cast<IRefreshTime*>(&refresh));
        found->SetRefreshTime(20);
        EXPECT_EQ(refresh.GetRefreshTime(), 20);
        EXPECT_EQ(object.GetInterface(IValueChangedEventProvider::InterfaceGuid), nullptr);
    }
    EXPECT_FALSE(destroyed);
}

TEST(DynamicObjectServices, NullRefreshTimeGivesAnEmptyObject)
{
    CDynamicObject object(static_cast<IRefreshTime*>(nullptr));
    EXPECT_EQ(object.GetInterfaceCount(), 0);
    EXPECT_EQ(object.GetInterface(IRefreshTime::InterfaceGuid), nullptr);
}

TEST(DynamicObjectServices, ValueChangedEventProviderIsOfferedByTheTypedForm)
{
    TValue<float> value(1.0f);
    CDynamicObject object;
    EXPECT_TRUE(object.AddInterface<IValueChangedEventProvider>(&value));
    const void* found =
        static_cast<const CDynamicObject&>(object).GetInterface(IValueChangedEventProvider::InterfaceGuid);
    EXPECT_EQ(found, static_cast<const void*>(static_cast<IValueChangedEventProvider*>(&value)));
}
