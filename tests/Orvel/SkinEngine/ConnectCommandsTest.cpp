/*
 * Checks how objects of a skin model are looked up by identifier and type, and how commands use
 * that look-up to hand a source to a target. GetTypedObject returns the requested face of a
 * dictionary entry, or null with a message in the dictionary's log if it has one. A connect
 * command ties a dictionary, an identifier, a target and a member function together, and its
 * Execute returns true when the source was found and passed on. The fixture supplies entries with
 * different faces, CTarget records the calls it gets, and the tests compare those calls and the
 * exact log text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Core/Connect.h"
#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/DataModel/Objects/CaptureParamLink.h"
#include "Orvel/Runtime/DynamicObject.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "SkinTestSupport.h"

using namespace Orvel::SkinEngine;
using Orvel::CoreUtilities::CMemMessageLog;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CCaptureParamLink;
using Orvel::DataModel::Objects::IConstParamInfo;

namespace
{

// Has the shape that SkinTest::Messages returns, so a whole log can be compared with one
// EXPECT_EQ, which also checks the order and number of messages.
typedef std::vector<std::pair<uint32_t, std::string>> TMessages;

// A target that records what it was connected to.
class CTarget : public virtual Orvel::Core::TIConnect<TConstParam>
{
public:
    void SetSource(TConstParam* source) { calls.push_back({"SetSource", "", source}); }
    // Returns false on purpose: a command that passed this result on would fail
    // ThreeTemplatesCallTheirMembers, which expects true.
    bool SetFromRef(TConstParam& source)
    {
        calls.push_back({"SetFromRef", "", &source});
        return false;
    }
    // The name is copied into a std::string, so it must not be null. The command with a null id in
    // FailedCommandsLeaveTheTargetAndReportEachTime fails before it gets here.
    void Bind(const char* name, TConstParam& source) { calls.push_back({"Bind", name, &source}); }
    void Connect(TConstParam& source) override { calls.push_back({"Connect", "", &source}); }

    struct SCall
    {
        std::string member;
        std::string name;
        // Not owned. Tests compare it by address to see that the very object from the dictionary
        // arrived.
        TConstParam* source;
    };
    std::vector<SCall> calls;
};

class ConnectCommands : public ::testing::Test
{
protected:
    ConnectCommands()
    {
        gain = new CCaptureParam();
        // The maximum of 10 leaves room for the value 3 that LinkTargetMustBeWritable sends into
        // gain.
        gain->GetOwnInfo().SetMax(10);
        // Requests every parameter face, so the tests can reach gain as TParam and TConstParam,
        // and also through the derived ids "gain.info" and "gain.max".
        model.AddParam("gain", gain, eRequestAllParam, 1);
        readOnly = new CCaptureParam();
        // The object itself is a writable CCaptureParam. The cast to TConstParam registers it with
        // its read-only face, which is why a look-up of "level" as TParam fails.
        model.AddParam("level", static_cast<TConstParam*>(readOnly), eRequestObject, 1);
        // An entry without any face.
        model.GetDynamicObjects().Add("empty", new Orvel::Runtime::CDynamicObject(), 1);
    }

    ISkinDynamicObjectsDictionary& Dictionary() { return model.GetDynamicObjects(); }

    CMemMessageLog log;
    // Must stay declared after log, whose address it takes: members are constructed in declaration
    // order and destroyed in reverse, so the log exists for the whole life of the model.
    CSkinModel model{nullptr, nullptr, &log};
    // Kept with the concrete type so that tests can set values and ranges directly and compare
    // addresses. The fixture does not delete either parameter.
    CCaptureParam* gain;
    CCaptureParam* readOnly;
};

// Returns the one message logged when the object "empty" is asked for as a T. Dictionary and log
// are built anew for each call, so messages of different kinds cannot mix. The checks are EXPECT
// and not ASSERT, because ASSERT may be used only in functions that return void.
template <class T> std::string KindMessage(const char* id)
{
    std::unique_ptr<CMemMessageLog> log = std::make_unique<CMemMessageLog>();
    CDynamicObjectsDictionary dictionary(log.get());
    // The entry exists but has no face, so the look-up fails with "wrong object type" and not with
    // "does not exist".
    dictionary.Add("empty", new Orvel::Runtime::CDynamicObject(), 1);
    EXPECT_EQ(nullptr, GetTypedObject<T>(dictionary, id));
    const TMessages messages = SkinTest::Messages(*log);
    EXPECT_EQ(1u, messages.size());
    // With an empty log the 99 makes this check fail instead of reading messages[0] out of range.
    EXPECT_EQ(messages.empty() ? 99u : messages[0].first, 0u);
    return messages.empty() ? std::string() : messages[0].second;
}

} // namespace

TEST_F(ConnectCommands, TypedLookUpFindsTheFace)
{
    // The casts matter: a face is a base class subobject, so its address may differ from that of
    // gain itself.
    EXPECT_EQ(static_cast<TParam*>(gain), GetTypedObject<TParam>(Dictionary(), "gain"));
    EXPECT_EQ(static_cast<TConstParam*>(gain), GetTypedObject<TConstParam>(Dictionary(), "gain"));
    EXPECT_EQ(static_cast<TConstParam*>(readOnly), GetTypedObject<TConstParam>(Dictionary(), "level"));
    EXPECT_EQ(&gain->GetInfo(), GetTypedObject<const IConstParamInfo>(Dictionary(), "gain.info"));
    EXPECT_TRUE(log.GetEntries().empty());
}

// Covers the two ways to fail: no entry of that name, or an entry without the requested face. The
// second message names the kind that was asked for, not the kind of the object found.
TEST_F(ConnectCommands, TypedLookUpMessages)
{
    EXPECT_EQ(nullptr, GetTypedObject<TParam>(Dictionary(), "missing"));
    EXPECT_EQ(nullptr, GetTypedObject<TParam>(Dictionary(), "level"));
    // A null id is treated as an empty name, so its message starts directly with the colon.
    EXPECT_EQ(nullptr, GetTypedObject<TConstParam>(Dictionary(), nullptr));
    EXPECT_EQ(nullptr, GetTypedObject<TConstCurve>(Dictionary(), "gain"));
    const TMessages expected{
        {0u, "missing: Unknown identifier (object does not exist)."},
        {0u, "level: Unknown parameter identifier (wrong object type)."},
        {0u, ": Unknown identifier (object does not exist)."},
        {0u, "gain: Unknown read only curve identifier (wrong object type)."},
    };
    EXPECT_EQ(expected, SkinTest::Messages(log));
    for (const auto& entry : log.GetEntries())
        EXPECT_EQ(0u, entry.level);
}

TEST_F(ConnectCommands, EveryKindWord)
{
    // All KindMessage calls run while this array is built. A failure inside KindMessage is
    // therefore reported without the trace word that the loop below adds.
    const std::pair<std::string, std::string> rows[] = {
        {KindMessage<TParam>("empty"), "parameter"},
        {KindMessage<TCurve>("empty"), "curve"},
        {KindMessage<TSurface>("empty"), "surface"},
        {KindMessage<TString>("empty"), "string"},
        {KindMessage<Orvel::DataModel::ICollection>("empty"), "collection"},
        {KindMessage<TConstParam>("empty"), "read only parameter"},
        {KindMessage<TConstCurve>("empty"), "read only curve"},
        {KindMessage<TConstString>("empty"), "read only string"},
        {KindMessage<TConstSurface>("empty"), "read only surface"},
        {KindMessage<IConstParamInfo>("empty"), "parameter info"},
        {KindMessage<Orvel::DataModel::Objects::IConstAction>("empty"), "action"},
        {KindMessage<Orvel::DataModel::IConstCollection>("empty"), "read only collection"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.second);
        EXPECT_EQ("empty: Unknown " + row.second + " identifier (wrong object type).", row.first);
    }
}

TEST_F(ConnectCommands, WithoutALogFailuresAreSilent)
{
    CDynamicObjectsDictionary dictionary;
    dictionary.Add("empty", new Orvel::Runtime::CDynamicObject(), 1);
    EXPECT_EQ(nullptr, GetTypedObject<TParam>(dictionary, "missing"));
    EXPECT_EQ(nullptr, GetTypedObject<TParam>(dictionary, "empty"));
    // A null dictionary pointer is accepted too and gives null, just as a missing entry does.
    EXPECT_EQ(nullptr, GetTypedObject<TParam>(static_cast<ISkinDynamicObjectsDictionary*>(nullptr), "empty"));
    CTarget target;
    TConnectCommand<CTarget, TConstParam> command(&dictionary, &target, &CTarget::SetSource, "missing");
    EXPECT_FALSE(command.Execute());
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(ConnectCommands, ThreeTemplatesCallTheirMembers)
{
    CTarget target;
    TConnectCommand<CTarget, TConstParam> pointer(&Dictionary(), &target, &CTarget::SetSource, "gain");
    // The third template argument spells out the member's type, here one that returns bool.
    TConnectByRefCommand<CTarget, TConstParam, bool (CTarget::*)(TConstParam&)> reference(
        &Dictionary(), &target, &CTarget::SetFromRef, "level");
    // The command passes its full id, "gain.max", to Bind as the name, followed by the object
    // found under it.
    TConnectByRefWithIdCommand<CTarget, TConstParam> withId(&Dictionary(), &target, &CTarget::Bind,
                                                            "gain.max");
    EXPECT_TRUE(pointer.Execute());
    // The member's own result does not matter.
    EXPECT_TRUE(reference.Execute());
    EXPECT_TRUE(withId.Execute());
    // ASSERT ends the test here if a call is missing, so the indexing below stays in range.
    ASSERT_EQ(3u, target.calls.size());
    EXPECT_EQ("SetSource", target.calls[0].member);
    EXPECT_EQ(static_cast<TConstParam*>(gain), target.calls[0].source);
    EXPECT_EQ("SetFromRef", target.calls[1].member);
    EXPECT_EQ(static_cast<TConstParam*>(readOnly), target.calls[1].source);
    EXPECT_EQ("Bind", target.calls[2].member);
    EXPECT_EQ("gain.max", target.calls[2].name);
    // Looking up "gain.max" again must give the same address, so the derived object is not created
    // anew for each request.
    EXPECT_EQ(GetTypedObject<TConstParam>(Dictionary(), "gain.max"), target.calls[2].source);
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST_F(ConnectCommands, ConnectInterfaceTarget)
{
    CTarget target;
    // The command sees just the interface. Connect is virtual, so the call through the interface's
    // member pointer still ends in CTarget::Connect.
    Orvel::Core::TIConnect<TConstParam>* face = &target;
    std::unique_ptr<Orvel::Core::TIReturnCommand<bool>> command(NewConnectByRefCommand<TConstParam>(
        &Dictionary(), face, &Orvel::Core::TIConnect<TConstParam>::Connect, "gain"));
    EXPECT_TRUE(command->Execute());
    ASSERT_EQ(1u, target.calls.size());
    EXPECT_EQ("Connect", target.calls[0].member);
}

TEST_F(ConnectCommands, CommandKeepsItsOwnCopyOfTheId)
{
    char id[] = "gain";
    CTarget target;
    std::unique_ptr<Orvel::Core::TIReturnCommand<bool>> command(
        NewConnectCommand<TConstParam>(&Dictionary(), &target, &CTarget::SetSource, id));
    // Both words have four characters, so the copy fits the array. A command that had kept the
    // pointer would now look for "xxxx" and return false.
    std::strcpy(id, "xxxx");
    EXPECT_TRUE(command->Execute());
    ASSERT_EQ(1u, target.calls.size());
    EXPECT_EQ(static_cast<TConstParam*>(gain), target.calls[0].source);
}

TEST_F(ConnectCommands, FailedCommandsLeaveTheTargetAndReportEachTime)
{
    CTarget target;
    std::vector<std::unique_ptr<Orvel::Core::TIReturnCommand<bool>>> commands;
    // Three commands share one unknown id to show that repeated failures are not merged: three
    // equal messages are expected, followed by the one for the null id.
    for (int i = 0; i < 3; ++i)
        commands.emplace_back(
            NewConnectCommand<TConstParam>(&Dictionary(), &target, &CTarget::SetSource, "nope"));
    commands.emplace_back(
        NewConnectByRefWithIdCommand<TConstParam>(&Dictionary(), &target, &CTarget::Bind, nullptr));
    for (auto& command : commands)
        EXPECT_FALSE(command->Execute());
    EXPECT_TRUE(target.calls.empty());
    const TMessages expected{
        {0u, "nope: Unknown identifier (object does not exist)."},
        {0u, "nope: Unknown identifier (object does not exist)."},
        {0u, "nope: Unknown identifier (object does not exist)."},
        {0u, ": Unknown identifier (object does not exist)."},
    };
    EXPECT_EQ(expected, SkinTest::Messages(log));
}

TEST_F(ConnectCommands, LinkTargetMustBeWritable)
{
    // A link may read a read-only object but cannot write it.
    CCaptureParamLink link;
    link.SetEnabled(true);
    TConnectCommand<CCaptureParamLink, TConstParam> from(&Dictionary(), &link, &CCaptureParamLink::SetSource,
                                                         "level");
    TConnectCommand<CCaptureParamLink, TParam> to(&Dictionary(), &link, &CCaptureParamLink::SetTarget,
                                                  "level");
    TConnectCommand<CCaptureParamLink, TParam> toGain(&Dictionary(), &link, &CCaptureParamLink::SetTarget,
                                                      "gain");
    EXPECT_TRUE(from.Execute());
    // "level" has no TParam face, so SetTarget is not called and the link's target stays null.
    EXPECT_FALSE(to.Execute());
    EXPECT_EQ(nullptr, link.GetTarget());
    EXPECT_TRUE(toGain.Execute());
    // Gives the source the same maximum as gain, so 3 is within range at both ends.
    readOnly->GetOwnInfo().SetMax(10);
    // Setting the source is enough: the enabled link carries the 3 to gain without a further call.
    readOnly->SetValue(3);
    EXPECT_EQ(3.0f, gain->GetValue());
    const TMessages expected{{0u, "level: Unknown parameter identifier (wrong object type)."}};
    EXPECT_EQ(expected, SkinTest::Messages(log));
    // The link is a local, while both parameters belong to the fixture and outlive it, so it is
    // detached from them before it goes out of scope.
    link.Disconnect();
}
