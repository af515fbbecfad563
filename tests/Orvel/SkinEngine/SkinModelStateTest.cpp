/*
 * Checks how the persistent objects of a skin model are stored, read back and applied. Values go
 * from the model into a CState and from there into a data stream; loading reads a state first and
 * then applies it to the objects by name. The fixture's Build fills any model with the same ids,
 * so a state saved from one model can be loaded into another. Other tests write streams or states
 * by hand to cover missing entries, older versions, counts out of range and strings that are too
 * long. Small doubles count calls and notifications, because a needless call is also a wrong
 * result here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/Core/EventProvider.h"
#include "Orvel/Core/Command.h"
#include "Orvel/Math/ConstantFunction.h"
#include "Orvel/Serialization/MemDataObject.h"
#include "Orvel/Serialization/XmlDataObject.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinModelState.h"
#include "SkinTestSupport.h"

using namespace Orvel::SkinEngine;
using Orvel::DataModel::Objects::CCaptureCurve;
using Orvel::DataModel::Objects::CCaptureParam;
using Orvel::DataModel::Objects::CCaptureString;
using Orvel::Math::CConstantFunction;
using Orvel::Serialization::CMemDataObject;
using Orvel::Serialization::CXmlDataObject;
using Orvel::Serialization::IReadDataStream;
using Orvel::Serialization::IWriteDataStream;

namespace
{

// An object whose stored fields are read or written by a function.
class CReadWith : public virtual Orvel::Serialization::IDeSerialize
{
public:
    explicit CReadWith(std::function<bool(const IReadDataStream&)> read) : m_read(std::move(read)) {}
    bool DeSerialize(const IReadDataStream& stream) override { return m_read(stream); }

private:
    std::function<bool(const IReadDataStream&)> m_read;
};

// The writing counterpart of CReadWith. It lets a test compose nested stored data that a model
// would not write itself, such as an entry without its value.
class CWriteWith : public virtual Orvel::Serialization::ISerialize
{
public:
    explicit CWriteWith(std::function<bool(IWriteDataStream&)> write) : m_write(std::move(write)) {}
    bool Serialize(IWriteDataStream& stream) const override { return m_write(stream); }

private:
    std::function<bool(IWriteDataStream&)> m_write;
};

// A collection without items whose count is only a number.
class CCountOnly : public virtual Orvel::DataModel::ICollection
{
public:
    int GetCount() const override { return m_count; }
    void SetCount(int count) override
    {
        // Counted even if the number stays the same, so a test can tell a skipped call from one
        // that sets the old count again.
        ++sets;
        m_count = count;
        m_changed.Notify();
    }
    void Disconnect() override {}
    Orvel::Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_changing; }
    Orvel::Core::IEventProvider& GetCountChangedEvent() override { return m_changed; }
    int sets = 0;

private:
    int m_count = 0;
    // Required by the interface; SetCount raises only the changed event.
    Orvel::Core::TArgEventProvider<int> m_changing;
    Orvel::Core::CEventProvider m_changed;
};

// Counts the notifications of one event from construction to destruction. It keeps a pointer to
// the event and takes its command out again in the destructor, so it has to be destroyed before
// the owner of the event. A local counter meets this when it is declared after the model.
class CEnableCounter
{
public:
    explicit CEnableCounter(Orvel::Core::IEventProvider& event)
        : m_event(&event), m_command(this, &CEnableCounter::Count)
    {
        event.AddListener(&m_command);
    }
    ~CEnableCounter() { m_event->RemoveListener(&m_command); }
    int count = 0;

private:
    void Count() { ++count; }
    Orvel::Core::IEventProvider* m_event;
    Orvel::Core::TCommand<CEnableCounter> m_command;
};

// Returns a new parameter that nobody owns yet. The callers pass it straight to AddParam with the
// ownership flag 1, which leaves its destruction to the model.
CCaptureParam* MakeParam(float defaultValue, float value)
{
    auto* param = new CCaptureParam();
    param->GetOwnInfo().SetMax(1.0f);
    param->GetOwnInfo().SetDefault(defaultValue);
    param->SetValue(value);
    return param;
}

// A model with persistent gain (default 0.25), text (default "d"), curve and
// collection items, each entered under its id.
class StateFixture : public ::testing::Test
{
protected:
    explicit StateFixture() : model(nullptr, nullptr, nullptr) {}

    // Adds the same four objects to whichever target is passed. The collection comes back through
    // the reference as a plain pointer, but the model owns it, so it is valid only as long as the
    // target keeps it. The ASSERT macros need a void function, hence the out parameter; a failed
    // one leaves Build but not the test that called it.
    void Build(CSkinModel& target, CCountOnly*& collection, float gain)
    {
        ASSERT_TRUE(target.AddParam("gain", MakeParam(0.25f, gain), 1, 1));
        auto* text = new CCaptureString();
        text->GetOwnInfo().SetDefaultValue("d");
        text->SetValue("hello");
        ASSERT_TRUE(target.AddString("text", static_cast<TString*>(text), 1, 1));
        auto* curve = new CCaptureCurve();
        curve->SetValue(CConstantFunction(3.0f));
        ASSERT_TRUE(target.AddCurve("curve", static_cast<TCurve*>(curve), 1, 1));
        collection = new CCountOnly();
        collection->SetCount(2);
        // The setup call above has already raised the counter to 1. From zero on, it shows only
        // the calls that come after Build.
        collection->sets = 0;
        ASSERT_TRUE(
            target.AddCollection("items", static_cast<Orvel::DataModel::ICollection*>(collection), 1));
        // MakePersistent refuses an id that is not entered, so this comes after the Add calls.
        // With false, a changed value does not raise the model's modified event.
        for (const char* id : {"gain", "text", "curve", "items"})
            ASSERT_TRUE(target.MakePersistent(id, false)) << id;
    }

    float Value(CSkinModel& target, const char* id)
    {
        // Neither the look-up nor the interface is checked for null, so the id has to be entered
        // with a writable parameter.
        return static_cast<TParam*>(target.GetDynamicObjects().Find(id)->GetInterface(TParam::InterfaceGuid))
            ->GetValue();
    }
    std::string Text(CSkinModel& target, const char* id)
    {
        // The text is copied into the returned string, so the result does not depend on what
        // happens to the model's string later.
        return static_cast<TString*>(
                   target.GetDynamicObjects().Find(id)->GetInterface(TString::InterfaceGuid))
            ->GetValue();
    }
    float CurveAt(CSkinModel& target, const char* id)
    {
        // One point is enough, because the tests use constant curves: CConstantFunction(3.0f)
        // gives 3 at 0 as anywhere else.
        return static_cast<TCurve*>(target.GetDynamicObjects().Find(id)->GetInterface(TCurve::InterfaceGuid))
            ->GetValue()
            .Evaluate(0.0f);
    }

    CSkinModel model;
    // Set by Build to an object that the model owns; it must not be deleted here.
    CCountOnly* collection = nullptr;
};

} // namespace

// Reads the saved data by its raw field names instead of through CState. A changed layout
// therefore shows up here even when saving and loading still agree with each other.
TEST(SkinModelState, StoredFormOfOneParameter)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    ASSERT_TRUE(model.AddParam("gain", MakeParam(0.0f, 0.5f), 1, 1));
    ASSERT_TRUE(model.MakePersistent("gain", false));
    CMemDataObject stream;
    ASSERT_TRUE(model.Serialize(stream));

    int version = 0;
    // Starts at -1 so that a count which was not read cannot pass for a stored 0. The empty lists
    // below use the same trick.
    int paramCount = -1;
    std::string name;
    float value = 0.0f;
    std::vector<std::pair<std::string, int>> emptyCounts;
    CReadWith param0(
        [&](const IReadDataStream& entry)
        {
            // ReadString hands over an array that the caller frees with delete[]. Starting from
            // null keeps the copy and the delete[] valid when no text arrives.
            char* text = nullptr;
            const bool ok = entry.ReadString("name", text) && entry.ReadFloat("value", value);
            name = text ? text : "";
            delete[] text;
            return ok;
        });
    CReadWith params([&](const IReadDataStream& list)
                     { return list.ReadInt("paramCount", paramCount) && list.ReadObject("param0", param0); });
    CReadWith state(
        [&](const IReadDataStream& fields)
        {
            bool ok = fields.ReadInt("version", version) && fields.ReadObject("paramStates", params);
            const std::pair<const char*, const char*> lists[] = {
                {"curveStates", "curveCount"},
                {"surfaceStates", "surfaceCount"},
                {"stringStates", "stringCount"},
                {"collectionCountStates", "collectionCount"}};
            for (const auto& [list, countName] : lists)
            {
                // C++17 does not let a lambda capture a structured binding, so countName gets an
                // init capture of its own.
                CReadWith count(
                    [&, countName = countName](const IReadDataStream& items)
                    {
                        int n = -1;
                        const bool read = items.ReadInt(countName, n);
                        emptyCounts.emplace_back(countName, n);
                        return read;
                    });
                // The read stands before ok in the condition, so one failed list does not keep the
                // following ones from being read.
                ok = fields.ReadObject(list, count) && ok;
            }
            return ok;
        });
    // The model puts its fields inside an object named "state". A CState that is read on its own
    // expects the same fields at the top level, which the hand-written streams further down rely
    // on.
    ASSERT_TRUE(stream.ReadObject("state", state));
    EXPECT_EQ(2, version);
    EXPECT_EQ(1, paramCount);
    EXPECT_EQ("gain", name);
    EXPECT_EQ(0.5f, value);
    const std::vector<std::pair<std::string, int>> expected = {
        {"curveCount", 0}, {"surfaceCount", 0}, {"stringCount", 0}, {"collectionCount", 0}};
    EXPECT_EQ(expected, emptyCounts);
}

TEST_F(StateFixture, SaveThenLoadRestoresValuesAndCounts)
{
    Build(model, collection, 0.75f);
    CMemDataObject stream;
    ASSERT_TRUE(model.Serialize(stream));

    CSkinModel other(nullptr, nullptr, nullptr);
    CCountOnly* otherCollection = nullptr;
    Build(other, otherCollection, 0.1f);
    // The second model differs from the saved one in each object: gain 0.1 against 0.75, count 7
    // against 2, and below "other" against "hello" and -1 against 3. A match after loading can
    // then only come from the stream.
    otherCollection->SetCount(7);
    static_cast<TString*>(other.GetDynamicObjects().Find("text")->GetInterface(TString::InterfaceGuid))
        ->SetValue("other");
    static_cast<TCurve*>(other.GetDynamicObjects().Find("curve")->GetInterface(TCurve::InterfaceGuid))
        ->SetValue(CConstantFunction(-1.0f));

    ASSERT_TRUE(other.DeSerialize(stream));
    EXPECT_EQ(0.75f, Value(other, "gain"));
    EXPECT_EQ("hello", Text(other, "text"));
    EXPECT_EQ(3.0f, CurveAt(other, "curve"));
    EXPECT_EQ(2, otherCollection->GetCount());
    // Loading also enables the model: a new one starts disabled, and nothing in this test calls
    // SetEnabled.
    EXPECT_TRUE(other.IsEnabled());
}

TEST_F(StateFixture, ObjectsTheStateDoesNotNameGoBackToTheirDefaults)
{
    Build(model, collection, 0.75f);
    CSkinModel::CState state; // empty
    // Without entries, gain goes from 0.75 to its default 0.25 and the text from "hello" to "d". A
    // count has no default to go back to, so the collection is not touched and sets stays 0.
    model.RestoreState(state);
    EXPECT_EQ(0.25f, Value(model, "gain"));
    EXPECT_EQ("d", Text(model, "text"));
    EXPECT_EQ(2, collection->GetCount());
    EXPECT_EQ(0, collection->sets);
}

TEST_F(StateFixture, CountsAreAppliedByNameAndOnlyWhenTheyDiffer)
{
    Build(model, collection, 0.75f);
    // The character between the id and "count" is not checked, so "itemsXcount" works like
    // "items.count". A bare "count", an unknown id and the id of a parameter change nothing. Where
    // the stored count is already the current 2, no SetCount call is made.
    const struct
    {
        const char* name;
        int count;
        int expected;
        int sets;
    } rows[] = {
        {"items.count", 5, 5, 1}, {"items.count", 2, 2, 0}, {"count", 5, 2, 0},
        {"itemsXcount", 5, 5, 1}, {"ghost.count", 5, 2, 0}, {"gain.count", 5, 2, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row starts from count 2. The counter is cleared afterwards, because this very call
        // raises it.
        collection->SetCount(2);
        collection->sets = 0;
        CSkinModel::CState state;
        state.collectionCountStates.emplace_back(row.name, row.count);
        model.RestoreState(state);
        EXPECT_EQ(row.expected, collection->GetCount());
        EXPECT_EQ(row.sets, collection->sets);
    }
}

TEST_F(StateFixture, HugeOrNegativeStoredCountsAreRefused)
{
    Build(model, collection, 0.75f);
    // The middle value is the smallest count above the limit, so a comparison that is off by one
    // shows up.
    for (int count : {1000000000, kMaxCollectionCount + 1, -1})
    {
        SCOPED_TRACE(count);
        CMemDataObject stream;
        {
            CSkinModel::CState state;
            state.collectionCountStates.emplace_back("items.count", count);
            ASSERT_TRUE(state.Serialize(stream));
        }
        CSkinModel::CState read;
        // Writing accepts the count; the limit is applied on reading, which fails and leaves the
        // entry out.
        EXPECT_FALSE(read.DeSerialize(stream));
        EXPECT_TRUE(read.collectionCountStates.empty());
        // Applied directly, the count is still refused.
        CSkinModel::CState direct;
        direct.collectionCountStates.emplace_back("items.count", count);
        model.RestoreState(direct);
        EXPECT_EQ(2, collection->GetCount());
    }
}

TEST(SkinModelState, VersionOneIgnoresCollectionCounts)
{
    CMemDataObject stream;
    {
        CSkinModel::CState state;
        state.paramStates.emplace_back("gain", 0.5f);
        state.collectionCountStates.emplace_back("items.count", 4);
        ASSERT_TRUE(state.Serialize(stream));
    }
    // Collection counts are taken over only from version 2 on. An older state still reads
    // successfully and keeps its parameters, so the skipped counts are no error.
    for (int version : {1, 0})
    {
        SCOPED_TRACE(version);
        // The stream is copied by writing it as a nested object and reading that back. Each round
        // can then change the version without touching the original.
        CMemDataObject older;
        ASSERT_TRUE(older.WriteObject("copy", stream));
        CMemDataObject copy;
        ASSERT_TRUE(older.ReadObject("copy", copy));
        // Writing the field again replaces the version that Serialize stored.
        ASSERT_TRUE(copy.WriteInt("version", version));
        CSkinModel::CState read;
        EXPECT_TRUE(read.DeSerialize(copy));
        ASSERT_EQ(1u, read.paramStates.size());
        EXPECT_TRUE(read.collectionCountStates.empty());
    }
}

TEST(SkinModelState, AFailedEntryKeepsTheEntriesAfterIt)
{
    auto entry = [](const char* name, bool withValue, float value)
    {
        // The captures are copies, since the writer returned here is used after entry has
        // finished. Without the value field, the entry cannot be read back.
        return CWriteWith(
            [=](IWriteDataStream& fields) {
                return fields.WriteString("name", name) && (!withValue || fields.WriteFloat("value", value));
            });
    };
    const CWriteWith good = entry("a", true, 1.0f);
    const CWriteWith bad = entry("b", false, 0.0f);
    const CWriteWith last = entry("c", true, 3.0f);
    const CWriteWith params(
        [&](IWriteDataStream& list)
        {
            return list.WriteInt("paramCount", 3) && list.WriteObject("param0", good) &&
                   list.WriteObject("param1", bad) && list.WriteObject("param2", last);
        });
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteInt("version", 2));
    ASSERT_TRUE(stream.WriteObject("paramStates", params));

    CSkinModel::CState state;
    // The read reports failure as a whole but goes on past the bad entry. param0 and param2 end up
    // at positions 0 and 1, with no gap for param1.
    EXPECT_FALSE(state.DeSerialize(stream));
    ASSERT_EQ(2u, state.paramStates.size());
    EXPECT_STREQ("a", state.paramStates[0].GetName().GetText());
    EXPECT_STREQ("c", state.paramStates[1].GetName().GetText());
    EXPECT_EQ(3.0f, state.paramStates[1].GetValue());
}

TEST(SkinModelState, AHugeListCountIsRefused)
{
    // Only the count is written and no entry follows. A read that believed the number would go
    // looking for a billion entries.
    const CWriteWith params([](IWriteDataStream& list) { return list.WriteInt("paramCount", 1000000000); });
    CMemDataObject stream;
    ASSERT_TRUE(stream.WriteObject("paramStates", params));
    CSkinModel::CState state;
    EXPECT_FALSE(state.DeSerialize(stream));
    EXPECT_TRUE(state.paramStates.empty());
}

TEST_F(StateFixture, AStateThatCannotBeReadRestoresNothing)
{
    Build(model, collection, 0.75f);
    CMemDataObject stream;
    // The empty stream holds no state. Had the failed read been applied as an empty state, gain
    // would now be at its default 0.25 instead of 0.75.
    EXPECT_FALSE(model.DeSerialize(stream));
    EXPECT_EQ(0.75f, Value(model, "gain"));
}

TEST_F(StateFixture, EnableChangesOnceWhenStartingDisabled)
{
    Build(model, collection, 0.75f);
    model.SetEnabled(false);
    // Connected after SetEnabled(false), so that call is not counted. What remains is the single
    // change from disabled to enabled that restoring makes.
    CEnableCounter changes(model.GetEnableChangedEvent());
    CSkinModel::CState state;
    model.StoreState(state);
    model.RestoreState(state);
    EXPECT_EQ(1, changes.count);
    EXPECT_TRUE(model.IsEnabled());
}

TEST(SkinModelState, ReadOnlyStringIsStoredAndLeftAlone)
{
    CSkinModel model(nullptr, nullptr, nullptr);
    auto* text = new CCaptureString();
    text->SetValue("fixed");
    // Entered as TConstString, the object has no writable form in the model. Its value can be
    // stored, but RestoreState has nothing to write through, even though the state names "ro".
    ASSERT_TRUE(model.AddString("ro", static_cast<TConstString*>(text), 1, 1));
    ASSERT_TRUE(model.MakePersistent("ro", false));
    CSkinModel::CState state;
    model.StoreState(state);
    ASSERT_EQ(1u, state.stringStates.size());
    state.stringStates[0].SetValue(Orvel::Core::CCharString("changed"));
    model.RestoreState(state);
    EXPECT_STREQ("fixed", text->GetValue());
}

TEST(SkinModelState, ModelFromAFileSurvivesSaveAndLoad)
{
    SkinTest::CTempFolder folder;
    const std::string path = folder.Write("model.model", R"(<MODEL>
        <PARAM id="gain" persistent="true" min="-10" max="10" default="2"/>
        <PARAM id="trim" persistent="true" min="0" max="1" default="0.5"/>
        <STRING id="label" persistent="true" default="hi"/>
      </MODEL>)");
    CSkinModel first(nullptr, nullptr, nullptr);
    ASSERT_TRUE(LoadModelFile(path.c_str(), first, nullptr));
    GetTypedObject<TParam>(first.GetDynamicObjects(), "gain")->SetValue(-4.0f);
    GetTypedObject<TString>(first.GetDynamicObjects(), "label")->SetValue("saved");
    CMemDataObject stream;
    ASSERT_TRUE(first.Serialize(stream));

    CSkinModel second(nullptr, nullptr, nullptr);
    ASSERT_TRUE(LoadModelFile(path.c_str(), second, nullptr));
    // Moved off its default in the second model only. The saved state holds 0.5 for trim, so
    // loading has to bring it back from 1.
    GetTypedObject<TParam>(second.GetDynamicObjects(), "trim")->SetValue(1.0f);
    ASSERT_TRUE(second.DeSerialize(stream));
    EXPECT_EQ(-4.0f, GetTypedObject<TParam>(second.GetDynamicObjects(), "gain")->GetValue());
    EXPECT_EQ(0.5f, GetTypedObject<TParam>(second.GetDynamicObjects(), "trim")->GetValue());
    EXPECT_STREQ("saved", GetTypedObject<TString>(second.GetDynamicObjects(), "label")->GetValue());
}

// A state that is read saves again: the strings of a state are bounded, and a
// state at the bound goes through a stored document and back.
TEST_F(StateFixture, StringsAtTheLimitRoundTripAndLongerOnesAreRefused)
{
    Build(model, collection, 0.0f);
    TString* text = GetTypedObject<TString>(model.GetDynamicObjects(), "text");
    ASSERT_NE(text, nullptr);
    // The first round is exactly at the limit and has to pass all the way through. The second is
    // one character longer: saving still works and loading is refused.
    for (const int64_t length : {kMaxStateTextLength, kMaxStateTextLength + 1})
    {
        SCOPED_TRACE(length);
        const std::string value(size_t(length), 'w');
        text->SetValue(value.c_str());
        CXmlDataObject document("Preset");
        ASSERT_TRUE(model.Serialize(document));
        char* saved = nullptr;
        ASSERT_TRUE(document.SaveToText(saved));
        CXmlDataObject loaded("Preset");
        // The size passed includes the terminating zero, hence the + 1.
        ASSERT_TRUE(loaded.LoadFromText(saved, int32_t(std::strlen(saved) + 1)));
        delete[] saved;

        CSkinModel other(nullptr, nullptr, nullptr);
        CCountOnly* otherCollection = nullptr;
        Build(other, otherCollection, 0.0f);
        const bool accepted = length <= kMaxStateTextLength;
        EXPECT_EQ(accepted, other.DeSerialize(loaded));
        // After a refused load the text is still the "hello" from Build and not the default "d",
        // so nothing of the state was applied.
        EXPECT_EQ(accepted ? value : std::string("hello"), Text(other, "text"));
        if (accepted)
        {
            // and saves again
            CXmlDataObject again("Preset");
            ASSERT_TRUE(other.Serialize(again));
            char* resaved = nullptr;
            EXPECT_TRUE(again.SaveToText(resaved));
            delete[] resaved;
        }
    }
}
