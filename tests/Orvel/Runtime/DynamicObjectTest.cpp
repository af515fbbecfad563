#include <gtest/gtest.h>

#include <cstring>

#include "Orvel/Core/Ownership.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/Runtime/DynamicObjectsDictionary.h"

namespace
{

using Orvel::Core::TOwnership;
using Orvel::Runtime::CDynamicObject;
using Orvel::Runtime::IDynamicObject;

class IGauge
{
public:
    static constexpr const char* InterfaceGuid = "{9E3A51D0-2C7F-4b86-A4E9-0D1B6F3C8A75}";
    virtual int Read() const = 0;
    virtual ~IGauge() = default;
};

class ISwitch
{
public:
    static constexpr const char* InterfaceGuid = "{47C2B8E5-0F1D-4a39-96B7-E5A0C3D2F814}";
    virtual bool IsOn() const = 0;
    virtual ~ISwitch() = default;
};

class CGauge : public IGauge
{
public:
    explicit CGauge(int* aliveCounter = nullptr) : alive(aliveCounter)
    {
        if (alive)
            ++*alive;
    }
    ~CGauge() override
    {
        if (alive)
            --*alive;
    }
    int Read() const override { return 42; }
    int* alive;
};

TEST(DynamicObject, EmptyObject)
{
    CDynamicObject object;
    EXPECT_EQ(object.GetInterface(IGauge::InterfaceGuid), nullptr);
    EXPECT_EQ(static_cast<const CDynamicObject&>(object).GetInterface(IGauge::InterfaceGuid), nullptr);
    EXPECT_EQ(object.GetInterface(""), nullptr);
    EXPECT_EQ(object.GetInterface(nullptr), nullptr);
    const IDynamicObject& asInterface = object;
    EXPECT_STREQ(asInterface.GetTypeInfo().GetName(), "CDynamicObject");
    EXPECT_STREQ(asInterface.GetTypeInfo().GetTypeId(), CDynamicObject::ClassGuid);
    EXPECT_EQ(std::strlen(CDynamicObject::ClassGuid), 38u);
    EXPECT_EQ(&asInterface.GetTypeInfo(), &CDynamicObject().GetTypeInfo());
}

TEST(DynamicObject, InterfacesByGuid)
{
    CGauge gauge;
    CDynamicObject object;
    ASSERT_TRUE(object.AddInterface<IGauge>(&gauge));
    void* found = object.GetInterface(IGauge::InterfaceGuid);
    ASSERT_EQ(found, static_cast<IGauge*>(&gauge));
    EXPECT_EQ(static_cast<IGauge*>(found)->Read(), 42);
    EXPECT_EQ(static_cast<const CDynamicObject&>(object).GetInterface(IGauge::InterfaceGuid), found);
    EXPECT_EQ(object.GetInterface(ISwitch::InterfaceGuid), nullptr);
    // Lower-case spelling of the same GUID is another identifier.
    EXPECT_EQ(object.GetInterface("{9e3a51d0-2c7f-4b86-a4e9-0d1b6f3c8a75}"), nullptr);
}

TEST(DynamicObject, DuplicateInterfaceDestroysTheNewHolder)
{
    int alive = 0;
    CGauge first(&alive);
    CGauge* owned = new CGauge(&alive);
    CGauge borrowed(&alive);
    CDynamicObject object;
    ASSERT_TRUE(object.AddInterface(new TOwnership<IGauge>(&first, 0), IGauge::InterfaceGuid));
    EXPECT_EQ(alive, 3);
    // An owning holder offered under a taken GUID destroys its object at once.
    EXPECT_FALSE(object.AddInterface(new TOwnership<IGauge>(owned, 1), IGauge::InterfaceGuid));
    EXPECT_EQ(alive, 2);
    // A non-owning one leaves its object alive.
    EXPECT_FALSE(object.AddInterface(new TOwnership<IGauge>(&borrowed, 0), IGauge::InterfaceGuid));
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(object.GetInterface(IGauge::InterfaceGuid), static_cast<IGauge*>(&first));
    EXPECT_EQ(object.GetInterfaceCount(), 1);
}

TEST(DynamicObject, NullArgumentsAreRefused)
{
    int alive = 0;
    CDynamicObject object;
    EXPECT_FALSE(object.AddInterface(nullptr, IGauge::InterfaceGuid));
    EXPECT_FALSE(object.AddInterface(new TOwnership<IGauge>(new CGauge(&alive), 1), nullptr));
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(object.GetInterfaceCount(), 0);
    EXPECT_EQ(object.GetInterface(IGauge::InterfaceGuid), nullptr);
}

TEST(DynamicObject, DestructionFollowsTheHoldersFlags)
{
    int alive = 0;
    CGauge borrowed(&alive);
    {
        CDynamicObject object;
        object.AddInterface<IGauge>(&borrowed);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 1);
    {
        CDynamicObject object;
        object.AddInterface(new TOwnership<IGauge>(new CGauge(&alive), 1), IGauge::InterfaceGuid);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 1);
}

TEST(DynamicObject, SeveralInterfaces)
{
    class CLamp : public ISwitch
    {
    public:
        bool IsOn() const override { return true; }
    } lamp;
    CGauge gauge;
    CDynamicObject object;
    EXPECT_TRUE(object.AddInterface<IGauge>(&gauge));
    EXPECT_TRUE(object.AddInterface<ISwitch>(&lamp));
    EXPECT_TRUE(static_cast<ISwitch*>(object.GetInterface(ISwitch::InterfaceGuid))->IsOn());
    EXPECT_EQ(static_cast<IGauge*>(object.GetInterface(IGauge::InterfaceGuid))->Read(), 42);
}

} // namespace
