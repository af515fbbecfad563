#include <gtest/gtest.h>

#include <memory>

#include "Orvel/Runtime/ObjectsFactory.h"

namespace
{

using Orvel::Runtime::CObjectsFactory;
using Orvel::Runtime::IObjectFactory;
using Orvel::Runtime::TObjectFactory;

class IShape
{
public:
    static constexpr const char* InterfaceGuid = "{5D0C1B3E-6A2F-4c7e-9B41-0E8D7F2A6C13}";
    virtual int Sides() const = 0;
    virtual ~IShape() = default;
};

class IColoured
{
public:
    static constexpr const char* InterfaceGuid = "{A17E44C2-93B0-4f5d-8C6E-2B9D0A1F7E54}";
    virtual int Colour() const = 0;
    virtual ~IColoured() = default;
};

int g_squaresAlive = 0;

// Two interfaces, the second one not first in the layout, so that the pointer
// given for it differs from the object's address.
class CSquare : public virtual IShape, public virtual IColoured
{
public:
    static constexpr const char* ClassGuid = "{3B8F2E61-C4D7-4a09-B5E3-7F1A6D9C2E08}";
    CSquare() { ++g_squaresAlive; }
    ~CSquare() override { --g_squaresAlive; }
    int Sides() const override { return 4; }
    int Colour() const override { return colour; }
    int colour = 7;
};

class CTriangle : public virtual IShape
{
public:
    static constexpr const char* ClassGuid = "{E2C9A0F4-1B6D-4e83-A7F2-5C0B3D8E9A61}";
    int Sides() const override { return 3; }
};

} // namespace

ORVEL_REGISTER_CLASS_AND_INTERFACE(CSquare, IShape);
ORVEL_REGISTER_FACTORY(CSquare, IColoured);
ORVEL_REGISTER_CLASS(CTriangle);

namespace
{

TEST(ObjectsFactory, StaticRegistrationsAreRecorded)
{
    EXPECT_TRUE((Orvel::Runtime::TStaticFactory<CSquare, CSquare>::registered));
    EXPECT_TRUE((Orvel::Runtime::TStaticFactory<CSquare, IShape>::registered));
    EXPECT_TRUE((Orvel::Runtime::TStaticFactory<CSquare, IColoured>::registered));
    EXPECT_TRUE((Orvel::Runtime::TStaticFactory<CTriangle, CTriangle>::registered));
}

TEST(ObjectsFactory, CreatesClassAsItself)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    std::unique_ptr<CSquare> a(static_cast<CSquare*>(factory.Create(CSquare::ClassGuid, CSquare::ClassGuid)));
    std::unique_ptr<CSquare> b(static_cast<CSquare*>(factory.Create(CSquare::ClassGuid)));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->Sides(), 4);
    EXPECT_EQ(b->colour, 7);
    EXPECT_EQ(g_squaresAlive, 2);
    a.reset();
    b.reset();
    EXPECT_EQ(g_squaresAlive, 0);
}

TEST(ObjectsFactory, CreatesThroughRegisteredInterfaces)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    std::unique_ptr<IShape> shape(
        static_cast<IShape*>(factory.Create(CSquare::ClassGuid, IShape::InterfaceGuid)));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Sides(), 4);
    std::unique_ptr<IColoured> coloured(
        static_cast<IColoured*>(factory.Create(CSquare::ClassGuid, IColoured::InterfaceGuid)));
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(coloured->Colour(), 7);
    EXPECT_NE(dynamic_cast<CSquare*>(coloured.get()), nullptr);
}

TEST(ObjectsFactory, RefusesUnregisteredPairs)
{
    CObjectsFactory& factory = CObjectsFactory::GetInstance();
    struct Case
    {
        const char* classId;
        const char* interfaceId;
    };
    const Case cases[] = {
        {CTriangle::ClassGuid, IShape::InterfaceGuid},       // class known, interface not registered
        {IShape::InterfaceGuid, IShape::InterfaceGuid},      // an interface GUID is not a class
        {"{3b8f2e61-c4d7-4a09-b5e3-7f1a6d9c2e08}", nullptr}, // another letter case
        {"{3b8f2e61-c4d7-4a09-b5e3-7f1a6d9c2e08}", "{3b8f2e61-c4d7-4a09-b5e3-7f1a6d9c2e08}"},
        {CSquare::ClassGuid, nullptr},
        {CSquare::ClassGuid, ""},
        {nullptr, nullptr},
        {nullptr, CSquare::ClassGuid},
        {"", ""},
        {"{00000000-0000-0000-0000-000000000000}", "{00000000-0000-0000-0000-000000000000}"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(factory.Create(c.classId, c.interfaceId), nullptr)
            << (c.classId ? c.classId : "(null)") << " / " << (c.interfaceId ? c.interfaceId : "(null)");
    }
    EXPECT_EQ(factory.Create(nullptr), nullptr);
    EXPECT_EQ(factory.Create("not a guid"), nullptr);
}

TEST(ObjectsFactory, CreatorRefusesPairsThatAreNotItsOwn)
{
    IObjectFactory* creator = TObjectFactory<CSquare, IShape>::GetInstance();
    EXPECT_EQ(creator, (TObjectFactory<CSquare, IShape>::GetInstance()));
    EXPECT_EQ(creator->Create(CSquare::ClassGuid), nullptr); // (C, C) is another pair
    EXPECT_EQ(creator->Create(CTriangle::ClassGuid, IShape::InterfaceGuid), nullptr);
    EXPECT_EQ(creator->Create(CSquare::ClassGuid, IColoured::InterfaceGuid), nullptr);
    EXPECT_EQ(creator->Create(nullptr, IShape::InterfaceGuid), nullptr);
    EXPECT_EQ(creator->Create(CSquare::ClassGuid, nullptr), nullptr);
    std::unique_ptr<IShape> shape(
        static_cast<IShape*>(creator->Create(CSquare::ClassGuid, IShape::InterfaceGuid)));
    EXPECT_NE(shape, nullptr);

    std::unique_ptr<CTriangle> triangle(
        static_cast<CTriangle*>(TObjectFactory<CTriangle>::GetInstance()->Create(CTriangle::ClassGuid)));
    EXPECT_NE(triangle, nullptr);
}

class CCountingCreator : public virtual IObjectFactory
{
public:
    void* Create(const char* classId) override { return Create(classId, classId); }
    void* Create(const char*, const char*) override
    {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};

TEST(ObjectsFactory, FirstRegistrationWins)
{
    CObjectsFactory registry;
    CCountingCreator first;
    CCountingCreator second;
    const char* classId = "{11111111-2222-3333-4444-555555555555}";
    EXPECT_TRUE(registry.Register(classId, classId, &first));
    EXPECT_FALSE(registry.Register(classId, classId, &second));
    EXPECT_FALSE(registry.Register(classId, nullptr, nullptr));
    EXPECT_EQ(registry.GetCount(), 1);
    EXPECT_EQ(registry.Create(classId), nullptr);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
}

TEST(ObjectsFactory, MissingInterfaceKeyEndsWithHyphen)
{
    // A registration without interface is reachable with a null or empty interface only.
    CObjectsFactory registry;
    CCountingCreator creator;
    const char* classId = "{66666666-7777-8888-9999-AAAAAAAAAAAA}";
    EXPECT_TRUE(registry.Register(classId, nullptr, &creator));
    EXPECT_FALSE(registry.Register(classId, "", &creator));
    registry.Create(classId, "");
    registry.Create(classId, nullptr);
    registry.Create(classId, classId);
    EXPECT_EQ(creator.calls, 2);
}

TEST(ObjectsFactory, FreeFunctionsUseTheProcessRegistry)
{
    std::unique_ptr<IShape> shape(
        static_cast<IShape*>(Orvel::Runtime::CreateObject(CSquare::ClassGuid, IShape::InterfaceGuid)));
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(Orvel::Runtime::RegisterFactory(CSquare::ClassGuid, IShape::InterfaceGuid,
                                                 TObjectFactory<CSquare, IShape>::GetInstance()));
}

} // namespace

namespace
{

TEST(ObjectsFactory, KeyOfAPair)
{
    struct Case
    {
        const char* classId;
        const char* interfaceId;
        const char* key;
    };
    const Case cases[] = {
        {"{A}", "{B}", "{A}-{B}"}, {"{A}", "{A}", "{A}-{A}"}, {"{A}", nullptr, "{A}-"},
        {"{A}", "", "{A}-"},       {nullptr, "{B}", "-{B}"},  {nullptr, nullptr, "-"},
    };
    for (const Case& c : cases)
    {
        Orvel::Core::CCharString key("stale");
        CObjectsFactory::BuildKey(key, c.classId, c.interfaceId);
        EXPECT_STREQ(key.GetText(), c.key);
    }
}

} // namespace
