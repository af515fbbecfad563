/*
 * Tests the parameter descriptor CParamInfo: what it stores, when it raises its changed event, and
 * who deletes the converter that turns a value into text. The fixture attaches a counting listener
 * to one descriptor, so a test can compare the number of events with its setter calls. Ownership
 * is observed through a converter that sets a flag when it is destroyed. Several tests destroy or
 * alter a source before reading the descriptor, which shows that the descriptor holds copies.
 */
#include "Orvel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Orvel/Core/Command.h"
#include "Orvel/CoreUtilities/Collection.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"

using namespace Orvel::DataModel::Objects;

namespace
{

// ValueToText allocates the text with new[] and leaves it to the caller, so it is copied into a
// string and the buffer released here. The converter must not be null and must set the pointer.
std::string Text(const IParamValueToText* converter, float value)
{
    char* text = nullptr;
    converter->ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

struct CCounter
{
    int count = 0;
    void OnEvent() { ++count; }
};

// A converter that reports its destruction.
class CTrackedConverter : public virtual IParamValueToText
{
public:
    explicit CTrackedConverter(bool* destroyed, const char* text = "tracked")
        : destroyed(destroyed), text(text)
    {
    }
    ~CTrackedConverter() override
    {
        if (destroyed)
            *destroyed = true;
    }
    void ValueToText(float, char*& result) const override
    {
        const size_t n = text.size();
        result = new char[n + 1];
        text.copy(result, n);
        result[n] = 0;
    }
    // The clone gets no flag, so a set flag speaks for the original object alone and the end of a
    // copy cannot be mistaken for it.
    IParamValueToText* Clone() const override { return new CTrackedConverter(nullptr, text.c_str()); }

private:
    bool* destroyed;
    std::string text;
};

class ParamInfoTest : public ::testing::Test
{
protected:
    void SetUp() override { info.GetInfoChangedEvent().AddListener(&listener); }
    // Members are destroyed in reverse order, the listener before the descriptor, so it is
    // detached while both still exist.
    void TearDown() override { info.GetInfoChangedEvent().RemoveListener(&listener); }

    CParamInfo info{2, 0.0f, 1.0f, 0.5f, "Gain", "dB", "Output gain"};
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener{&counter, &CCounter::OnEvent};
};

} // namespace

TEST(ParamInfo, TheStandardConverterFollowsTheKind)
{
    // Kinds 0, 1 and 3 show whole numbers and 2 shows two decimals. Of the values outside these, 7
    // gets two decimals and -1 gets none.
    struct
    {
        int kind;
        const char* format;
    } const cases[] = {{0, "%.0f"}, {1, "%.0f"}, {2, "%.2f"}, {3, "%.0f"}, {7, "%.2f"}, {-1, "%.0f"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CParamInfo info(c.kind, 0.0f, 1.0f, 0.0f);
        auto* converter = dynamic_cast<CParamValueToText*>(info.GetValueToText());
        ASSERT_NE(nullptr, converter);
        EXPECT_STREQ(c.format, converter->GetFormat());
        EXPECT_STREQ("{value}", converter->GetText());
        EXPECT_FALSE(converter->IsValueSuffix());
    }
}

TEST(ParamInfo, ALaterKindKeepsTheConverter)
{
    CParamInfo info(2, 0.0f, 1.0f, 0.0f);
    // Kind 2 chose "%.2f" at construction. Had the change to kind 0 picked a new converter, 0.5
    // would no longer print with two decimals.
    info.SetType(0);
    EXPECT_EQ("0.50", Text(info.GetValueToText(), 0.5f));
}

TEST(ParamInfo, TheEmptyDescriptor)
{
    CParamInfo info;
    EXPECT_EQ(2, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(0.0f, info.GetMax());
    EXPECT_EQ(0.0f, info.GetDefault());
    EXPECT_EQ(nullptr, info.GetName());
    EXPECT_EQ(nullptr, info.GetUnit());
    EXPECT_EQ(nullptr, info.GetDescription());
    EXPECT_EQ("0.25", Text(info.GetValueToText(), 0.25f));
}

TEST(ParamInfo, TheConstructorCopiesTheTextsAndKeepsTheValuesAsGiven)
{
    // The strings change after construction, so the getters must return copies. The minimum lies
    // above the maximum and the default outside both: the constructor neither orders nor clamps.
    std::string name = "Frequency", unit = "Hz", description = "Band frequency";
    CParamInfo info(2, 20000.0f, 20.0f, 50000.0f, name.c_str(), unit.c_str(), description.c_str());
    name = "x";
    unit = "y";
    description = "z";
    EXPECT_STREQ("Frequency", info.GetName());
    EXPECT_STREQ("Hz", info.GetUnit());
    EXPECT_STREQ("Band frequency", info.GetDescription());
    EXPECT_EQ(20000.0f, info.GetMin());
    EXPECT_EQ(20.0f, info.GetMax());
    EXPECT_EQ(50000.0f, info.GetDefault());
}

TEST(ParamInfo, AGivenConverterIsOwned)
{
    bool destroyed = false;
    {
        // The last argument passes ownership to the descriptor. The inner scope ends the
        // descriptor before the flag is read.
        CParamInfo info(0, 0.0f, 1.0f, 0.0f, "Bypass", nullptr, nullptr, new CTrackedConverter(&destroyed));
        EXPECT_EQ("tracked", Text(info.GetValueToText(), 1.0f));
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(ParamInfoTest, NumericSettersNotifyOnlyOnAChange)
{
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.5f);
    info.SetType(2);
    EXPECT_EQ(0, counter.count);

    info.SetMin(-1.0f);
    EXPECT_EQ(-1.0f, info.GetMin());
    info.SetMax(2.0f);
    EXPECT_EQ(2.0f, info.GetMax());
    info.SetDefault(0.0f);
    EXPECT_EQ(0.0f, info.GetDefault());
    info.SetType(1);
    EXPECT_EQ(1, info.GetType());
    EXPECT_EQ(4, counter.count);

    // -0 equals 0; NaN never counts as a change.
    info.SetDefault(-0.0f);
    info.SetMin(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(-1.0f, info.GetMin());
    EXPECT_EQ(4, counter.count);
}

TEST(ParamInfo, AStoredNaNCanBeReplaced)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The constructor stores NaN as given. NaN compares unequal even to itself, so a plain != in
    // the setter would report a change for NaN over NaN. A number over a stored NaN still has to
    // count as a change, or it could not be replaced.
    CParamInfo info(2, nan, nan, nan);
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::OnEvent);
    info.GetInfoChangedEvent().AddListener(&listener);
    info.SetMin(nan);
    EXPECT_EQ(0, counter.count);
    info.SetMin(0.0f);
    info.SetMax(1.0f);
    info.SetDefault(0.5f);
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_EQ(0.5f, info.GetDefault());
    EXPECT_EQ(3, counter.count);
    info.GetInfoChangedEvent().RemoveListener(&listener);
}

TEST_F(ParamInfoTest, TextSettersNotifyOnEveryCall)
{
    // The unit is already "dB", but text setters raise the event without comparing: five calls,
    // five events.
    info.SetUnit("dB");
    EXPECT_EQ(1, counter.count);
    info.SetUnit("Hz");
    EXPECT_STREQ("Hz", info.GetUnit());
    info.SetName("Level");
    EXPECT_STREQ("Level", info.GetName());
    // Null is stored as null, not as an empty string.
    info.SetDescription(nullptr);
    EXPECT_EQ(nullptr, info.GetDescription());
    info.SetUnit(nullptr);
    EXPECT_EQ(nullptr, info.GetUnit());
    EXPECT_EQ(5, counter.count);
}

TEST_F(ParamInfoTest, ListenersReadTheStoredValue)
{
    struct CReader
    {
        CParamInfo* info;
        float seen = 0.0f;
        void Read() { seen = info->GetMax(); }
    } reader{&info};
    Orvel::Core::TCommand<CReader> readListener(&reader, &CReader::Read);
    info.GetInfoChangedEvent().AddListener(&readListener);
    // The event must come after the new value is stored: Read asks the descriptor during the
    // notification and has to get 7, not the old 1.
    info.SetMax(7.0f);
    EXPECT_EQ(7.0f, reader.seen);
    info.GetInfoChangedEvent().RemoveListener(&readListener);
}

TEST_F(ParamInfoTest, AssignReplacesWithoutNotification)
{
    info.AssignName("dsp.input1");
    info.AssignUnit(nullptr);
    info.AssignDescription("d");
    EXPECT_STREQ("dsp.input1", info.GetName());
    EXPECT_EQ(nullptr, info.GetUnit());
    EXPECT_STREQ("d", info.GetDescription());
    EXPECT_EQ(0, counter.count);
}

TEST_F(ParamInfoTest, SettingATextToItsOwnValueKeepsIt)
{
    // The getter's pointer may be the very storage the setter is about to replace, so the new text
    // must be copied before the old one is released. The three Set calls count, the Assign call
    // does not.
    info.SetName(info.GetName());
    info.SetUnit(info.GetUnit());
    info.SetDescription(info.GetDescription());
    info.AssignName(info.GetName());
    EXPECT_STREQ("Gain", info.GetName());
    EXPECT_STREQ("dB", info.GetUnit());
    EXPECT_STREQ("Output gain", info.GetDescription());
    EXPECT_EQ(3, counter.count);
}

TEST_F(ParamInfoTest, SetValueToTextOwnership)
{
    bool ownedDestroyed = false;
    // The flag 1 hands the converter to the descriptor; 0 leaves it with the caller.
    info.SetValueToText(new CTrackedConverter(&ownedDestroyed, "owned"), 1);
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ("owned", Text(info.GetValueToText(), 0.0f));

    bool borrowedDestroyed = false;
    auto borrowed = std::make_unique<CTrackedConverter>(&borrowedDestroyed, "borrowed");
    // Replacing an owned converter deletes it at once. The descriptor keeps the borrowed pointer
    // beyond the test body, where the unique_ptr deletes the object; with a flag of 1 it would be
    // deleted twice.
    info.SetValueToText(borrowed.get(), 0);
    EXPECT_TRUE(ownedDestroyed);
    EXPECT_EQ(2, counter.count);
    EXPECT_EQ("borrowed", Text(info.GetValueToText(), 0.0f));

    // The same converter again keeps it.
    info.SetValueToText(borrowed.get(), 0);
    EXPECT_EQ(3, counter.count);
    EXPECT_FALSE(borrowedDestroyed);

    // Null is ignored: the descriptor always holds a converter.
    info.SetValueToText(nullptr, 1);
    EXPECT_EQ(borrowed.get(), info.GetValueToText());
    EXPECT_EQ(3, counter.count);
}

TEST(ParamInfo, ABorrowedConverterOutlivesTheDescriptor)
{
    bool destroyed = false;
    CTrackedConverter converter(&destroyed);
    {
        CParamInfo info;
        info.SetValueToText(&converter, 0);
    }
    EXPECT_FALSE(destroyed);

    bool ownedDestroyed = false;
    {
        CParamInfo info;
        info.SetValueToText(new CTrackedConverter(&ownedDestroyed), 1);
    }
    EXPECT_TRUE(ownedDestroyed);
}

TEST_F(ParamInfoTest, SetCopiesEverythingAndNotifiesOnce)
{
    auto source = std::make_unique<CParamInfo>(0, -1.0f, 3.0f, 2.0f, "Bypass", "u", "desc",
                                               new CEnumToText("Off;On", 0));
    // One event covers the whole copy. The source is destroyed before the checks, so texts and
    // converter must be the descriptor's own.
    info.Set(*source);
    EXPECT_EQ(1, counter.count);
    source.reset();
    EXPECT_EQ(0, info.GetType());
    EXPECT_EQ(-1.0f, info.GetMin());
    EXPECT_EQ(3.0f, info.GetMax());
    EXPECT_EQ(2.0f, info.GetDefault());
    EXPECT_STREQ("Bypass", info.GetName());
    EXPECT_STREQ("u", info.GetUnit());
    EXPECT_STREQ("desc", info.GetDescription());
    EXPECT_EQ("On", Text(info.GetValueToText(), 1.0f));
}

TEST_F(ParamInfoTest, SetFromNullTextsGivesNullTexts)
{
    info.Set(CParamInfo());
    EXPECT_EQ(nullptr, info.GetName());
    EXPECT_EQ(nullptr, info.GetUnit());
    EXPECT_EQ(nullptr, info.GetDescription());
    EXPECT_EQ(1, counter.count);
}

TEST_F(ParamInfoTest, SetFromItselfKeepsEveryField)
{
    // The standard converter for kind 2 would print "0.50", so "0.500" below proves that this one
    // survives. Copying from itself must not release a text or the converter before it has been
    // read.
    info.SetValueToText(new CParamValueToText("%.3f", "{value}"), 1);
    counter.count = 0;
    info.Set(info);
    EXPECT_EQ(1, counter.count);
    EXPECT_EQ(2, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_EQ(0.5f, info.GetDefault());
    EXPECT_STREQ("Gain", info.GetName());
    EXPECT_STREQ("dB", info.GetUnit());
    EXPECT_STREQ("Output gain", info.GetDescription());
    EXPECT_EQ("0.500", Text(info.GetValueToText(), 0.5f));
}

TEST(ParamInfo, CopiesOwnAClonedConverterAndNoListeners)
{
    auto source =
        std::make_unique<CParamInfo>(1, 0.0f, 2.0f, 1.0f, "Mode", nullptr, "d", new CEnumToText("a;b;c", 0));
    CCounter counter;
    Orvel::Core::TCommand<CCounter> listener(&counter, &CCounter::OnEvent);
    source->GetInfoChangedEvent().AddListener(&listener);

    CParamInfo copy(*source);
    // The cast selects the constructor that takes the interface; without it the copy constructor
    // would run again.
    CParamInfo fromInterface(static_cast<const IConstParamInfo&>(*source));
    EXPECT_NE(source->GetValueToText(), copy.GetValueToText());
    EXPECT_NE(source->GetValueToText(), fromInterface.GetValueToText());
    source->GetInfoChangedEvent().RemoveListener(&listener);
    source.reset();

    for (const CParamInfo* info : {&copy, &fromInterface})
    {
        EXPECT_EQ(1, info->GetType());
        EXPECT_EQ(0.0f, info->GetMin());
        EXPECT_EQ(2.0f, info->GetMax());
        EXPECT_EQ(1.0f, info->GetDefault());
        EXPECT_STREQ("Mode", info->GetName());
        EXPECT_EQ(nullptr, info->GetUnit());
        EXPECT_STREQ("d", info->GetDescription());
        EXPECT_EQ("c", Text(info->GetValueToText(), 2.0f));
    }
    // The listener was removed from the source only. Had it been copied along, this change would
    // be counted.
    copy.SetMax(5.0f);
    EXPECT_EQ(0, counter.count);
}

namespace
{

// A foreign descriptor that holds no converter.
class CBareInfo : public virtual IConstParamInfo
{
public:
    const char* GetName() const override { return "bare"; }
    const char* GetDescription() const override { return nullptr; }
    Orvel::Core::IEventProvider& GetInfoChangedEvent() const override { return event; }
    int GetType() const override { return 1; }
    const char* GetUnit() const override { return nullptr; }
    IParamValueToText* GetValueToText() const override { return nullptr; }
    float GetMin() const override { return 0.0f; }
    float GetDefault() const override { return 0.0f; }
    float GetMax() const override { return 4.0f; }

private:
    mutable Orvel::Core::CEventProvider event;
};

} // namespace

TEST(ParamInfo, ASourceWithoutConverterGivesTheStandardOne)
{
    CBareInfo bare;
    CParamInfo copy(bare);
    ASSERT_NE(nullptr, copy.GetValueToText());
    // Kind 1 yields "%.0f", so 2.6 prints as "3".
    EXPECT_EQ("3", Text(copy.GetValueToText(), 2.6f));

    CParamInfo info;
    // This descriptor starts with the two-decimal converter of kind 2. Keeping it would give
    // "2.60", so the new one must follow the source's kind.
    info.Set(bare);
    ASSERT_NE(nullptr, info.GetValueToText());
    EXPECT_EQ("3", Text(info.GetValueToText(), 2.6f));
}

TEST(ParamInfo, KindsShownAsWholeNumbers)
{
    EXPECT_TRUE(IsWholeNumberKind(eParamSwitch));
    EXPECT_TRUE(IsWholeNumberKind(eParamInteger));
    EXPECT_FALSE(IsWholeNumberKind(eParamContinuous));
    EXPECT_TRUE(IsWholeNumberKind(eParamTrigger));
    EXPECT_FALSE(IsWholeNumberKind(4));
}

TEST(ParamInfo, ACollectionOfDescriptorsCopiesItsElements)
{
    const CParamInfo table[] = {
        CParamInfo(0, 0.0f, 1.0f, 0.0f, "Bypass", nullptr, nullptr, new CEnumToText("Off;On", 0)),
        CParamInfo(2, -24.0f, 24.0f, 0.0f, "Gain", "dB", nullptr, new CParamValueToText("%+.1f", "{value}")),
    };
    typedef Orvel::CoreUtilities::TCollection<CParamInfo, IConstParamInfo> CTable;
    // Copying an element clones its converter, so the table, the collection and its copy each
    // delete their own.
    const CTable collection(2, table);
    const CTable copy(collection);
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_STREQ("Bypass", copy.GetAt(0)->GetName());
    EXPECT_EQ("On", Text(copy.GetAt(0)->GetValueToText(), 1.0f));
    EXPECT_EQ("+3.0", Text(copy.GetAt(1)->GetValueToText(), 3.0f));
    EXPECT_NE(collection.GetAt(1)->GetValueToText(), copy.GetAt(1)->GetValueToText());
}
