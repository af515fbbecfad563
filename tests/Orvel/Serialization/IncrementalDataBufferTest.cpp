/*
 * Checks three layers that build on each other: a reference-counted holder, a cell that keeps one
 * typed value, and a snapshot whose named fields are held cells. Most snapshot tests serialize a
 * state, serialize it again with the first snapshot as the previous one, and compare holder
 * addresses and reference counts to see whether a field was shared or stored anew. The previous
 * snapshot is linked before any field is written and has to outlive that link. Outputs are often
 * preset to recognisable values, so that a refused read that still writes something is noticed.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "BufferTestObjects.h"
#include "Orvel/Core/SharedDataHolder.h"
#include "Orvel/Serialization/IncrementalDataBuffer.h"
#include "Orvel/Serialization/IncrementalMemDataObject.h"

using namespace Orvel::Serialization;
using BufferTests::CInner;
using BufferTests::CState;
using BufferTests::MakeSampleState;
using BufferTests::TakeText;

namespace
{

// The previous snapshot is passed in at construction because each write is compared with it as it
// happens. It is a plain pointer, so the caller keeps that snapshot alive. The result of Serialize
// is dropped here; tests about failing writes call the snapshot directly.
std::unique_ptr<CIncrementalMemDataObject> Snapshot(const ISerialize& object,
                                                    const CIncrementalMemDataObject* previous = nullptr)
{
    auto snapshot = std::make_unique<CIncrementalMemDataObject>(previous);
    object.Serialize(*snapshot);
    return snapshot;
}

// The result is borrowed from the snapshot and must not outlive it. It is null when the field is
// absent or its cell holds no nested object.
const CIncrementalMemDataObject* Nested(const CIncrementalMemDataObject& snapshot, const char* name)
{
    const CIncrementalMemDataObject::CHolder* holder = snapshot.GetFieldHolder(name);
    return holder ? holder->GetData()->GetNestedObject() : nullptr;
}

// Each name must be one that the sample state writes, since some loops use the holder without a
// null check. The field "optional" is left out because it depends on writeOptional.
const char* const TopFields[] = {"i", "f", "d", "b", "text", "bytes", "inner"};

} // namespace

// ---- the shared holder -----------------------------------------------------

namespace
{
struct CCounted
{
    // The counter lives outside the object, so it can still be read once the object is gone.
    explicit CCounted(int* destroyed) : destroyed(destroyed) {}
    ~CCounted() { ++*destroyed; }
    int* destroyed;
};

// Records the reference count that every notification of a holder sees.
struct CNotifications
{
    // Must be set before the first change of the count, because OnChange dereferences it.
    const Orvel::Core::TSharedDataHolder<CCounted>* holder = nullptr;
    std::vector<int32_t> counts;
    void OnChange() { counts.push_back(holder->GetCount()); }
};
} // namespace

TEST(SharedDataHolder, CountsReferencesNotifiesAndDestroysWithTheLastRelease)
{
    // The counter, the recorder and the listener are declared ahead of the holder and outlive it:
    // the last release still notifies the listener and runs the destructor that raises the
    // counter.
    int destroyed = 0;
    CNotifications notifications;
    Orvel::Core::TCommand<CNotifications> listener(&notifications, &CNotifications::OnChange);

    auto* holder = new Orvel::Core::TSharedDataHolder<CCounted>(new CCounted(&destroyed));
    notifications.holder = holder;
    holder->GetEventProvider().AddListener(&listener);
    // The creator owns the first reference, so a new holder starts at 1 and not at 0. The listener
    // was added after that, which is why 1 isn't the first entry recorded.
    EXPECT_EQ(holder->GetCount(), 1);
    holder->AddReference();
    EXPECT_EQ(holder->GetCount(), 2);
    // Every change is notified after the count has changed; the holder is not
    // touched after a Release here, which may have destroyed it.
    holder->Release();
    EXPECT_EQ(notifications.counts, std::vector<int32_t>({2, 1}));
    EXPECT_EQ(destroyed, 0);
    // The recorded 0 comes from GetCount called inside the notification, so the holder has to
    // notify first and delete itself afterwards.
    holder->Release(); // destroys the held object and the holder
    EXPECT_EQ(notifications.counts, std::vector<int32_t>({2, 1, 0}));
    EXPECT_EQ(destroyed, 1);
}

// ---- the cell --------------------------------------------------------------

TEST(IncrementalDataBuffer, NewCellRefusesEveryRead)
{
    CIncrementalDataBuffer cell;
    EXPECT_EQ(cell.GetType(), CIncrementalDataBuffer::eEmpty);
    EXPECT_EQ(cell.GetSize(), 0u);
    // Every output starts with a value that a cleared result would not have, so a refused read
    // that resets its output to zero fails the checks below.
    int32_t i = 5;
    float f = 5.0f;
    double d = 5.0;
    bool b = true;
    // The address of i serves as a non-null marker for both pointers and is never read through.
    char* text = reinterpret_cast<char*>(&i);
    uint8_t* data = reinterpret_cast<uint8_t*>(&i);
    uint32_t size = 9;
    CInner inner;
    EXPECT_FALSE(cell.GetInt(i));
    EXPECT_FALSE(cell.GetFloat(f));
    EXPECT_FALSE(cell.GetDouble(d));
    EXPECT_FALSE(cell.GetBool(b));
    EXPECT_FALSE(cell.GetString(text));
    EXPECT_FALSE(cell.GetData(data, size));
    EXPECT_FALSE(cell.GetObject(inner));
    EXPECT_EQ(cell.GetNestedObject(), nullptr);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(d, 5.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, reinterpret_cast<char*>(&i));
    EXPECT_EQ(data, reinterpret_cast<uint8_t*>(&i));
    EXPECT_EQ(size, 9u);
}

TEST(IncrementalDataBuffer, StoresAndHandsBackEveryScalarKind)
{
    // One cell is reused for all kinds, so every Set must also replace the kind and size left by
    // the one before.
    CIncrementalDataBuffer cell;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    bool b = false;

    ASSERT_TRUE(cell.SetInt(-7));
    EXPECT_EQ(cell.GetType(), CIncrementalDataBuffer::eInt);
    EXPECT_EQ(cell.GetSize(), 4u);
    EXPECT_TRUE(cell.GetInt(i));
    EXPECT_EQ(i, -7);
    EXPECT_FALSE(cell.GetFloat(f)); // another kind: refused, untouched
    EXPECT_EQ(f, 0.0f);

    ASSERT_TRUE(cell.SetFloat(2.5f));
    EXPECT_EQ(cell.GetSize(), 4u);
    EXPECT_TRUE(cell.GetFloat(f));
    EXPECT_EQ(f, 2.5f);
    // i still holds -7 from the earlier read. The cell now holds a float, and the refused read
    // must neither convert 2.5 nor clear i.
    EXPECT_FALSE(cell.GetInt(i));
    EXPECT_EQ(i, -7);

    ASSERT_TRUE(cell.SetDouble(-1e300));
    EXPECT_EQ(cell.GetSize(), 8u);
    EXPECT_TRUE(cell.GetDouble(d));
    EXPECT_EQ(d, -1e300);

    ASSERT_TRUE(cell.SetBool(true));
    EXPECT_EQ(cell.GetSize(), 1u);
    EXPECT_TRUE(cell.GetBool(b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(cell.GetDouble(d));
}

TEST(IncrementalDataBuffer, TextsAndBlocksAreCopiedInAndOut)
{
    CIncrementalDataBuffer cell;
    char source[] = "abc";
    ASSERT_TRUE(cell.SetString(source));
    // Changing the source after the store tells a copy from a kept pointer: a cell that kept the
    // pointer would now give "xbc".
    source[0] = 'x';
    // The size of a text includes its terminator: three characters plus one.
    EXPECT_EQ(cell.GetSize(), 4u);
    char* text = nullptr;
    ASSERT_TRUE(cell.GetString(text));
    EXPECT_STREQ(text, "abc");
    char* second = nullptr;
    ASSERT_TRUE(cell.GetString(second));
    EXPECT_NE(text, second); // every read hands out its own copy
    delete[] text;
    delete[] second;

    // A null text is a value in its own right: the read succeeds and yields null. Aiming text at
    // source first makes sure the null comes from GetString.
    ASSERT_TRUE(cell.SetString(nullptr));
    text = source;
    ASSERT_TRUE(cell.GetString(text));
    EXPECT_EQ(text, nullptr);

    // The zero in the middle shows that a block's length comes from its size and not from a
    // terminator.
    const uint8_t block[] = {9, 0, 8};
    ASSERT_TRUE(cell.SetData(block, 3));
    uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(cell.GetData(data, size));
    ASSERT_EQ(size, 3u);
    EXPECT_EQ(0, std::memcmp(data, block, 3));
    delete[] data;

    // An empty block is valid, and its read sets both outputs. data still has its old value and
    // size is 5, so null and 0 can only come from this read.
    ASSERT_TRUE(cell.SetData(block, 0));
    size = 5;
    ASSERT_TRUE(cell.GetData(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(IncrementalDataBuffer, NullBlockWithSizeIsRefusedAndLeavesTheCell)
{
    CIncrementalDataBuffer cell;
    ASSERT_TRUE(cell.SetInt(3));
    // The arguments have to be checked before the old content is released; otherwise the int 3
    // would be lost although the call reports failure.
    EXPECT_FALSE(cell.SetData(nullptr, 16));
    int32_t value = 0;
    EXPECT_TRUE(cell.GetInt(value));
    EXPECT_EQ(value, 3);
}

TEST(IncrementalDataBuffer, FreeKeepsTheKind)
{
    CIncrementalDataBuffer cell;
    cell.SetString("abc");
    // Free drops the content but not the kind. The cell then reads as a null text, unlike a new
    // cell, which has the empty kind and refuses GetString.
    cell.Free();
    EXPECT_EQ(cell.GetType(), CIncrementalDataBuffer::eString);
    EXPECT_EQ(cell.GetSize(), 0u);
    char* text = reinterpret_cast<char*>(&cell);
    EXPECT_TRUE(cell.GetString(text));
    EXPECT_EQ(text, nullptr);
}

TEST(IncrementalDataBuffer, Comparisons)
{
    // Equality here is not that of ==, under which a NaN differs from itself and -0 equals 0. The
    // cases expect the reverse: NaNs match even with opposite signs, and zeros of different sign
    // are different values.
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const double nanD = std::numeric_limits<double>::quiet_NaN();
    const uint8_t bytes[] = {1, 2, 3};
    // Differs from bytes in the last position alone, so a comparison that stops early would be
    // caught.
    const uint8_t other[] = {1, 2, 4};

    // Storing and comparing are separate functions, so that the loop can run each case on a cell
    // of its own.
    struct SCase
    {
        const char* what;
        std::function<void(CIncrementalDataBuffer&)> store;
        std::function<bool(const CIncrementalDataBuffer&)> compare;
        bool expected;
    };
    // The type of the argument chooses the comparison, hence int32_t(1) beside 1.0f and 1.0, and
    // the cast on the null text. A null block matches an empty one whatever size comes with it (7
    // in "null vs none"), but not a block of 3 bytes. In "bytes vs text" the 3 bytes are "ab" with
    // its terminator, the same content as the stored text, so it is the kind that makes them
    // differ.
    const SCase cases[] = {
        {"same int", [](auto& c) { c.SetInt(1); }, [](auto& c) { return c.IsEqual(int32_t(1)); }, true},
        {"other int", [](auto& c) { c.SetInt(1); }, [](auto& c) { return c.IsEqual(int32_t(2)); }, false},
        {"int vs float", [](auto& c) { c.SetInt(1); }, [](auto& c) { return c.IsEqual(1.0f); }, false},
        {"same float", [](auto& c) { c.SetFloat(1.0f); }, [](auto& c) { return c.IsEqual(1.0f); }, true},
        {"float vs double", [](auto& c) { c.SetFloat(1.0f); }, [](auto& c) { return c.IsEqual(1.0); }, false},
        // A NaN against a number is a change (sharing the cell would lose the
        // new value); two NaNs are the same value.
        {"held NaN float", [&](auto& c) { c.SetFloat(nanF); }, [](auto& c) { return c.IsEqual(3.0f); },
         false},
        {"given NaN float", [](auto& c) { c.SetFloat(3.0f); }, [&](auto& c) { return c.IsEqual(nanF); },
         false},
        {"NaN floats", [&](auto& c) { c.SetFloat(nanF); }, [&](auto& c) { return c.IsEqual(-nanF); }, true},
        {"float -0 vs 0", [](auto& c) { c.SetFloat(-0.0f); }, [](auto& c) { return c.IsEqual(0.0f); }, false},
        {"same double", [](auto& c) { c.SetDouble(0.1); }, [](auto& c) { return c.IsEqual(0.1); }, true},
        {"other double", [](auto& c) { c.SetDouble(0.1); }, [](auto& c) { return c.IsEqual(0.2); }, false},
        {"NaN double", [&](auto& c) { c.SetDouble(nanD); }, [](auto& c) { return c.IsEqual(0.0); }, false},
        {"given NaN double", [](auto& c) { c.SetDouble(0.0); }, [&](auto& c) { return c.IsEqual(nanD); },
         false},
        {"NaN doubles", [&](auto& c) { c.SetDouble(nanD); }, [&](auto& c) { return c.IsEqual(nanD); }, true},
        {"double 0 vs -0", [](auto& c) { c.SetDouble(0.0); }, [](auto& c) { return c.IsEqual(-0.0); }, false},
        {"same bool", [](auto& c) { c.SetBool(false); }, [](auto& c) { return c.IsEqual(false); }, true},
        {"other bool", [](auto& c) { c.SetBool(false); }, [](auto& c) { return c.IsEqual(true); }, false},
        {"bool vs int", [](auto& c) { c.SetBool(true); }, [](auto& c) { return c.IsEqual(int32_t(1)); },
         false},
        {"same text", [](auto& c) { c.SetString("ab"); }, [](auto& c) { return c.IsEqual("ab"); }, true},
        {"other text", [](auto& c) { c.SetString("ab"); }, [](auto& c) { return c.IsEqual("abc"); }, false},
        {"null texts", [](auto& c) { c.SetString(nullptr); },
         [](auto& c) { return c.IsEqual(static_cast<const char*>(nullptr)); }, true},
        {"null after empty", [](auto& c) { c.SetString(""); },
         [](auto& c) { return c.IsEqual(static_cast<const char*>(nullptr)); }, false},
        {"empty after null", [](auto& c) { c.SetString(nullptr); }, [](auto& c) { return c.IsEqual(""); },
         false},
        {"empty texts", [](auto& c) { c.SetString(""); }, [](auto& c) { return c.IsEqual(""); }, true},
        {"same bytes", [&](auto& c) { c.SetData(bytes, 3); }, [&](auto& c) { return c.IsEqual(bytes, 3); },
         true},
        {"other bytes", [&](auto& c) { c.SetData(bytes, 3); }, [&](auto& c) { return c.IsEqual(other, 3); },
         false},
        {"shorter bytes", [&](auto& c) { c.SetData(bytes, 3); }, [&](auto& c) { return c.IsEqual(bytes, 2); },
         false},
        {"null vs bytes", [&](auto& c) { c.SetData(bytes, 3); },
         [](auto& c) { return c.IsEqual(nullptr, 3); }, false},
        {"null vs none", [](auto& c) { c.SetData(nullptr, 0); },
         [](auto& c) { return c.IsEqual(nullptr, 7); }, true},
        {"empty blocks", [&](auto& c) { c.SetData(bytes, 0); }, [&](auto& c) { return c.IsEqual(other, 0); },
         true},
        {"bytes vs text", [](auto& c) { c.SetString("ab"); },
         [](auto& c) { return c.IsEqual(reinterpret_cast<const uint8_t*>("ab"), 3); }, false},
        {"empty cell", [](auto&) {}, [](auto& c) { return c.IsEqual(int32_t(0)); }, false},
    };
    for (const SCase& test : cases)
    {
        CIncrementalDataBuffer cell;
        test.store(cell);
        EXPECT_EQ(test.compare(cell), test.expected) << test.what;
    }
}

// ---- the snapshot ----------------------------------------------------------

TEST(IncrementalMemDataObject, RoundTripRestoresEveryField)
{
    const CState original = MakeSampleState();
    auto snapshot = Snapshot(original);
    CState restored;
    EXPECT_TRUE(restored.DeSerialize(*snapshot));
    EXPECT_TRUE(restored == original);

    CState nullText = original;
    nullText.hasText = false;
    nullText.text.clear();
    nullText.bytes.clear();
    auto second = Snapshot(nullText);
    // Starts as a full copy of the original, so a read that skips a null text or an empty block
    // would leave the old content behind and fail the comparison.
    CState restoredNull = original;
    EXPECT_TRUE(restoredNull.DeSerialize(*second));
    EXPECT_TRUE(restoredNull == nullText);
}

TEST(IncrementalMemDataObject, SnapshotWithoutPreviousIsNeverIdentical)
{
    // Being identical needs a previous snapshot to be identical to; an empty snapshot without one
    // doesn't qualify either.
    CIncrementalMemDataObject empty(nullptr);
    EXPECT_FALSE(empty.IsIdentical());
    auto filled = Snapshot(MakeSampleState());
    EXPECT_FALSE(filled->IsIdentical());
    EXPECT_EQ(filled->GetPrevious(), nullptr);
}

TEST(IncrementalMemDataObject, UnchangedSnapshotSharesEveryCell)
{
    const CState state = MakeSampleState();
    auto first = Snapshot(state);
    auto second = Snapshot(state, first.get());
    EXPECT_TRUE(second->IsIdentical());
    for (const char* name : TopFields)
    {
        ASSERT_NE(second->GetFieldHolder(name), nullptr) << name;
        // Compares addresses and not values: an equal copy in a new holder would pass a value
        // check but is not sharing.
        EXPECT_EQ(second->GetFieldHolder(name), first->GetFieldHolder(name)) << name;
        // One reference belongs to each of the two snapshots.
        EXPECT_EQ(second->GetFieldHolder(name)->GetCount(), 2) << name;
    }
}

TEST(IncrementalMemDataObject, ChangedNestedScalarSharesEverythingElse)
{
    CState state = MakeSampleState();
    auto first = Snapshot(state);
    // A change deep inside must show at every level above it: "inner" needs a new holder, because
    // its old cell still belongs to the first snapshot and must keep the old value.
    state.inner.a += 1;
    auto second = Snapshot(state, first.get());
    EXPECT_FALSE(second->IsIdentical());
    for (const char* name : TopFields)
    {
        if (std::strcmp(name, "inner") == 0)
            EXPECT_NE(second->GetFieldHolder(name), first->GetFieldHolder(name));
        else
            EXPECT_EQ(second->GetFieldHolder(name), first->GetFieldHolder(name)) << name;
    }
    // The nested object is compared field by field with its older counterpart, so within the new
    // "inner" the unchanged "b" is still shared and only "a" is stored again.
    const CIncrementalMemDataObject* nestedFirst = Nested(*first, "inner");
    const CIncrementalMemDataObject* nestedSecond = Nested(*second, "inner");
    ASSERT_NE(nestedFirst, nullptr);
    ASSERT_NE(nestedSecond, nullptr);
    EXPECT_FALSE(nestedSecond->IsIdentical());
    EXPECT_EQ(nestedSecond->GetFieldHolder("b"), nestedFirst->GetFieldHolder("b"));
    EXPECT_NE(nestedSecond->GetFieldHolder("a"), nestedFirst->GetFieldHolder("a"));
    // Written snapshots keep no link to older ones.
    EXPECT_EQ(nestedSecond->GetPrevious(), nullptr);

    CState restored;
    EXPECT_TRUE(restored.DeSerialize(*second));
    EXPECT_TRUE(restored == state);
}

TEST(IncrementalMemDataObject, FieldChangesAgainstThePreviousSnapshot)
{
    const uint8_t bytes[] = {1, 2, 3, 4};
    // Equal content at another address, so that sharing has to rest on the bytes and not on the
    // pointer.
    const uint8_t copy[] = {1, 2, 3, 4};
    // Each case writes a single field per snapshot, so one flag gives the expected answer both for
    // the whole snapshot and for the holder.
    struct SCase
    {
        const char* what;
        std::function<void(CIncrementalMemDataObject&)> first;
        std::function<void(CIncrementalMemDataObject&)> second;
        bool shared;
    };
    const SCase cases[] = {
        {"float 1.0 then 1.0", [](auto& s) { s.WriteFloat("x", 1.0f); },
         [](auto& s) { s.WriteFloat("x", 1.0f); }, true},
        {"int 1 then float 1.0", [](auto& s) { s.WriteInt("x", 1); },
         [](auto& s) { s.WriteFloat("x", 1.0f); }, false},
        {"null text twice", [](auto& s) { s.WriteString("x", nullptr); },
         [](auto& s) { s.WriteString("x", nullptr); }, true},
        {"empty text then null", [](auto& s) { s.WriteString("x", ""); },
         [](auto& s) { s.WriteString("x", nullptr); }, false},
        {"same text", [](auto& s) { s.WriteString("x", "abc"); }, [](auto& s) { s.WriteString("x", "abc"); },
         true},
        {"same bytes, another array", [&](auto& s) { s.WriteData("x", bytes, 4); },
         [&](auto& s) { s.WriteData("x", copy, 4); }, true},
        {"same bytes, another size", [&](auto& s) { s.WriteData("x", bytes, 4); },
         [&](auto& s) { s.WriteData("x", bytes, 3); }, false},
        {"bool flipped", [](auto& s) { s.WriteBool("x", true); }, [](auto& s) { s.WriteBool("x", false); },
         false},
        {"double same", [](auto& s) { s.WriteDouble("x", 2.0); }, [](auto& s) { s.WriteDouble("x", 2.0); },
         true},
        {"other name", [](auto& s) { s.WriteInt("x", 1); }, [](auto& s) { s.WriteInt("y", 1); }, false},
    };
    for (const SCase& test : cases)
    {
        // Declared before second and therefore destroyed after it, so the link from second to
        // first holds to the end of the pass.
        CIncrementalMemDataObject first(nullptr);
        test.first(first);
        CIncrementalMemDataObject second(&first);
        test.second(second);
        EXPECT_EQ(second.IsIdentical(), test.shared) << test.what;
        // In the last case the second snapshot has just "y", which the first lacks. Its holder is
        // then compared with null and counts as not shared.
        const char* name = second.HasField("x") ? "x" : "y";
        EXPECT_EQ(second.GetFieldHolder(name) == first.GetFieldHolder(name), test.shared) << test.what;
    }
}

TEST(IncrementalMemDataObject, FieldNoLongerWrittenIsAChange)
{
    CState state = MakeSampleState();
    state.writeOptional = true;
    auto first = Snapshot(state);
    // All fields that are still written equal the old ones and can be shared. The missing
    // "optional" is the sole difference, so matching the written fields alone is not enough to
    // call the snapshots identical.
    state.writeOptional = false;
    auto second = Snapshot(state, first.get());
    EXPECT_FALSE(second->IsIdentical());
    EXPECT_FALSE(second->HasField("optional"));
}

TEST(IncrementalMemDataObject, ReadsOfAbsentFieldsOrOtherKindsLeaveOutputs)
{
    auto snapshot = Snapshot(MakeSampleState());
    float f = 3.0f;
    EXPECT_FALSE(snapshot->ReadFloat("i", f)); // an int field
    EXPECT_EQ(f, 3.0f);
    int32_t i = 8;
    EXPECT_FALSE(snapshot->ReadInt("missing", i));
    EXPECT_EQ(i, 8);
    // A null name is refused like an absent one.
    EXPECT_FALSE(snapshot->ReadInt(nullptr, i));
    char* text = reinterpret_cast<char*>(&i);
    EXPECT_FALSE(snapshot->ReadString("i", text));
    EXPECT_EQ(text, reinterpret_cast<char*>(&i));
    CInner inner;
    inner.a = 99;
    EXPECT_FALSE(snapshot->ReadObject("text", inner));
    EXPECT_FALSE(snapshot->ReadObject("missing", inner));
    EXPECT_EQ(inner.a, 99);
    // The same object is read once more, now with the right name. a goes from 99 to the sample's
    // 7, which shows that the refusals above were due to the name and the kind.
    EXPECT_TRUE(snapshot->ReadObject("inner", inner));
    EXPECT_EQ(inner.a, 7);
}

TEST(IncrementalMemDataObject, WritingANameTwiceReplacesTheField)
{
    CIncrementalMemDataObject snapshot(nullptr);
    EXPECT_TRUE(snapshot.WriteInt("a", 1));
    EXPECT_TRUE(snapshot.WriteString("a", "text"));
    // The second write replaces the field, kind included: the count stays at 1 and the int can no
    // longer be read.
    EXPECT_EQ(snapshot.GetFieldsCount(), 1);
    int32_t i = 0;
    EXPECT_FALSE(snapshot.ReadInt("a", i));
    char* text = nullptr;
    ASSERT_TRUE(snapshot.ReadString("a", text));
    EXPECT_EQ(TakeText(text), "text");
}

TEST(IncrementalMemDataObject, FailedObjectWriteLeavesNoField)
{
    CState state = MakeSampleState();
    state.failSerialize = true;
    CIncrementalMemDataObject snapshot(nullptr);
    // Puts an older field under the same name. The failed object write must remove that one too,
    // so that a reader doesn't take the stale int for the current state.
    snapshot.WriteInt("state", 1);
    EXPECT_FALSE(snapshot.WriteObject("state", state));
    EXPECT_FALSE(snapshot.HasField("state"));
    EXPECT_EQ(snapshot.GetFieldsCount(), 0);
}

TEST(IncrementalMemDataObject, InvalidWritesChangeNothing)
{
    CIncrementalMemDataObject previous(nullptr);
    previous.WriteInt("a", 1);
    CIncrementalMemDataObject snapshot(&previous);
    // Writes the same value as the previous snapshot, so the snapshot counts as identical before
    // the refused calls and any side effect of theirs would show in the last check.
    snapshot.WriteInt("a", 1);
    // Invalid arguments are refused before the field is touched, so "a" survives, whereas an
    // object write that fails midway removes its field.
    EXPECT_FALSE(snapshot.WriteData("a", nullptr, 12));
    EXPECT_FALSE(snapshot.WriteInt(nullptr, 1));
    EXPECT_FALSE(snapshot.WriteString(nullptr, "x"));
    EXPECT_FALSE(snapshot.WriteObject(nullptr, CInner()));
    int32_t value = 0;
    EXPECT_TRUE(snapshot.ReadInt("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(snapshot.IsIdentical());
}

TEST(IncrementalMemDataObject, RemoveFieldAndClear)
{
    auto first = Snapshot(MakeSampleState());
    auto second = Snapshot(MakeSampleState(), first.get());
    // Removing an absent field counts as success.
    EXPECT_TRUE(second->RemoveField("missing"));
    EXPECT_TRUE(second->RemoveField("i"));
    EXPECT_FALSE(second->HasField("i"));
    // The count falls from 2 to 1: the second snapshot gives back its reference and the first
    // keeps the cell.
    EXPECT_EQ(first->GetFieldHolder("i")->GetCount(), 1);
    second->Clear();
    EXPECT_EQ(second->GetFieldsCount(), 0);
    // After Clear the snapshot has no fields while the first one is still full, so the two can't
    // be identical.
    EXPECT_FALSE(second->IsIdentical());
    EXPECT_EQ(first->GetFieldHolder("text")->GetCount(), 1);
    // Reading the first snapshot in full shows that emptying the second released references and
    // left the shared cells as they were.
    CState restored;
    EXPECT_TRUE(restored.DeSerialize(*first));
    EXPECT_TRUE(restored == MakeSampleState());
}

TEST(IncrementalMemDataObject, DestroyingTheOlderSnapshotKeepsTheNewerReadable)
{
    CState state = MakeSampleState();
    auto first = Snapshot(state);
    // Gives the second snapshot a cell of its own for "i", while the other listed fields stay
    // shared, so both sorts are covered when the first one goes.
    state.i = 1000;
    auto second = Snapshot(state, first.get());
    // The link has to be cleared before the first snapshot is destroyed, or the second would be
    // left with a dangling pointer.
    second->SetPrevious(nullptr);
    first.reset();
    // Shared cells drop from 2 to 1 and live on through the second snapshot; the new cell of "i"
    // had a count of 1 from the start.
    for (const char* name : TopFields)
        EXPECT_EQ(second->GetFieldHolder(name)->GetCount(), 1) << name;
    CState restored;
    EXPECT_TRUE(restored.DeSerialize(*second));
    EXPECT_TRUE(restored == state);
}

TEST(IncrementalMemDataObject, DeeplyNestedObjectsAreSharedWhole)
{
    // Three levels: an unchanged subtree costs one reference per snapshot.
    struct COuter : public virtual ISerializable
    {
        CState state;
        int32_t version = 1;
        bool Serialize(IWriteDataStream& stream) const override
        {
            bool result = stream.WriteObject("state", state);
            // The write stands before && result so that it runs even when the object write failed.
            // With the operands swapped, a failure would skip "version".
            return stream.WriteInt("version", version) && result;
        }
        bool DeSerialize(const IReadDataStream& stream) override
        {
            bool result = stream.ReadObject("state", state);
            // Same order as in Serialize: "version" is read even if "state" could not be.
            return stream.ReadInt("version", version) && result;
        }
    };
    COuter outer;
    outer.state = MakeSampleState();
    auto first = Snapshot(outer);
    // Changes the outermost level alone, so everything below "state" equals the first snapshot.
    outer.version = 2;
    auto second = Snapshot(outer, first.get());
    EXPECT_FALSE(second->IsIdentical());
    // The whole subtree is represented by the one holder of "state": it is the old holder, now
    // with a count of 2, and not a new object whose fields are shared one by one.
    EXPECT_EQ(second->GetFieldHolder("state"), first->GetFieldHolder("state"));
    EXPECT_EQ(second->GetFieldHolder("state")->GetCount(), 2);

    // A new COuter starts with version 1, so the 2 checked below must come from the snapshot.
    COuter restored;
    EXPECT_TRUE(restored.DeSerialize(*second));
    EXPECT_TRUE(restored.state == outer.state);
    EXPECT_EQ(restored.version, 2);
}
