#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Orvel/Containers/NamedAttributes.h"

using namespace Orvel::Containers;
using Orvel::CoreUtilities::CCharEquals;
using Orvel::CoreUtilities::CCharHash;

namespace
{

typedef std::unique_ptr<TIConstValueIterator<const char*>> IteratorPtr;

// Name -> value pairs seen by walking a name and a value iterator side by side.
std::map<std::string, std::string> Pairs(const IConstNamedAttributes& set)
{
    std::map<std::string, std::string> pairs;
    IteratorPtr names(set.CreateNameIterator());
    IteratorPtr values(set.CreateValueIterator());
    for (names->MoveFirst(), values->MoveFirst(); !names->IsEnd() && !values->IsEnd();
         names->MoveNext(), values->MoveNext())
        pairs[names->GetCurrent()] = values->GetCurrent();
    EXPECT_TRUE(names->IsEnd());
    EXPECT_TRUE(values->IsEnd());
    return pairs;
}

// A set that cannot hand out a value iterator.
class CNoValues : public virtual IConstNamedAttributes
{
public:
    CNamedAttributes inner;
    const char* GetAttribute(const char* name) const override { return inner.GetAttribute(name); }
    TIConstValueIterator<const char*>* CreateNameIterator() const override
    {
        return inner.CreateNameIterator();
    }
    TIConstValueIterator<const char*>* CreateValueIterator() const override { return nullptr; }
};

} // namespace

TEST(NamedAttributes, AbsentAndEmptyValues)
{
    CNamedAttributes set;
    EXPECT_EQ(set.GetAttribute("missing"), nullptr);
    EXPECT_EQ(set.GetAttribute(nullptr), nullptr);
    set.SetAttribute("empty", "");
    const char* value = set.GetAttribute("empty");
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value, "");
    set.SetAttribute("null", nullptr);
    ASSERT_NE(set.GetAttribute("null"), nullptr);
    EXPECT_STREQ(set.GetAttribute("null"), "");
}

TEST(NamedAttributes, SettingTwiceKeepsOneAttributeWithTheLastValue)
{
    CNamedAttributes set;
    set.SetAttribute("x", "1");
    set.SetAttribute("x", "2");
    EXPECT_EQ(set.GetAttributeCount(), 1);
    EXPECT_STREQ(set.GetAttribute("x"), "2");
    // A value taken from the set itself can be stored back.
    set.SetAttribute("y", set.GetAttribute("x"));
    set.SetAttribute("x", set.GetAttribute("x"));
    EXPECT_STREQ(set.GetAttribute("x"), "2");
    EXPECT_STREQ(set.GetAttribute("y"), "2");
}

TEST(NamedAttributes, NamesAreCaseSensitive)
{
    CNamedAttributes set;
    set.SetAttribute("Name", "upper");
    set.SetAttribute("name", "lower");
    EXPECT_EQ(set.GetAttributeCount(), 2);
    EXPECT_STREQ(set.GetAttribute("Name"), "upper");
    EXPECT_STREQ(set.GetAttribute("name"), "lower");
    EXPECT_EQ(set.GetAttribute("NAME"), nullptr);
}

TEST(NamedAttributes, NamesAndValuesAreCopied)
{
    CNamedAttributes set;
    char name[] = "key";
    char value[] = "value";
    set.SetAttribute(name, value);
    name[0] = 'X';
    value[0] = 'X';
    EXPECT_STREQ(set.GetAttribute("key"), "value");
    EXPECT_EQ(set.GetAttribute("Xey"), nullptr);
}

TEST(NamedAttributes, RemoveAttribute)
{
    CNamedAttributes set;
    set.SetAttribute("a", "1");
    set.SetAttribute("b", "2");
    set.RemoveAttribute("absent");
    set.RemoveAttribute(nullptr);
    EXPECT_EQ(set.GetAttributeCount(), 2);
    set.RemoveAttribute("a");
    EXPECT_EQ(set.GetAttribute("a"), nullptr);
    EXPECT_STREQ(set.GetAttribute("b"), "2");
    EXPECT_EQ(set.GetAttributeCount(), 1);
    set.SetAttribute("a", "3");
    EXPECT_STREQ(set.GetAttribute("a"), "3");
}

TEST(NamedAttributes, RemoveAllLeavesAnEmptySet)
{
    CNamedAttributes set;
    for (int i = 0; i < 20; ++i)
        set.SetAttribute(std::to_string(i).c_str(), "v");
    set.RemoveAllAttributes();
    EXPECT_EQ(set.GetAttributeCount(), 0);
    IteratorPtr names(set.CreateNameIterator());
    names->MoveFirst();
    EXPECT_TRUE(names->IsEnd());
    set.SetAttribute("again", "yes");
    EXPECT_STREQ(set.GetAttribute("again"), "yes");
}

TEST(NamedAttributes, NewIteratorIsAtTheEndUntilMoveFirst)
{
    CNamedAttributes set;
    set.SetAttribute("a", "1");
    IteratorPtr names(set.CreateNameIterator());
    EXPECT_TRUE(names->IsEnd());
    names->MoveFirst();
    EXPECT_FALSE(names->IsEnd());
    names->SetEnd();
    EXPECT_TRUE(names->IsEnd());
}

TEST(NamedAttributes, IteratorsGiveMatchingPairs)
{
    CNamedAttributes set;
    set.SetAttribute("width", "10");
    set.SetAttribute("height", "");
    set.SetAttribute("id", "knob");
    std::map<std::string, std::string> pairs = Pairs(set);
    ASSERT_EQ(pairs.size(), 3u);
    for (const auto& [name, value] : pairs)
    {
        ASSERT_NE(set.GetAttribute(name.c_str()), nullptr);
        EXPECT_EQ(value, set.GetAttribute(name.c_str()));
    }
}

TEST(NamedAttributes, ReplacingValuesWhileIteratingIsAllowed)
{
    CNamedAttributes set;
    for (int i = 0; i < 10; ++i)
        set.SetAttribute(("n" + std::to_string(i)).c_str(), "old");
    IteratorPtr names(set.CreateNameIterator());
    int n = 0;
    for (names->MoveFirst(); !names->IsEnd(); names->MoveNext(), ++n)
        set.SetAttribute(names->GetCurrent(), "new");
    EXPECT_EQ(n, 10);
    for (const auto& [name, value] : Pairs(set))
        EXPECT_EQ(value, "new") << name;
}

TEST(NamedAttributes, CopyHasTheSameAttributesAndIsIndependent)
{
    CNamedAttributes source;
    source.SetAttribute("a", "1");
    source.SetAttribute("b", "");
    source.SetAttribute("c", "3");

    CNamedAttributes copy(static_cast<const IConstNamedAttributes&>(source));
    EXPECT_EQ(Pairs(copy), Pairs(source));
    copy.SetAttribute("a", "changed");
    copy.RemoveAttribute("c");
    EXPECT_STREQ(source.GetAttribute("a"), "1");
    EXPECT_STREQ(source.GetAttribute("c"), "3");

    CNamedAttributes second(source);
    EXPECT_EQ(Pairs(second), Pairs(source));
    second = copy;
    EXPECT_EQ(Pairs(second), Pairs(copy));
    second = second;
    EXPECT_EQ(Pairs(second), Pairs(copy));

    CNamedAttributes fromNull(static_cast<const IConstNamedAttributes*>(nullptr));
    EXPECT_EQ(fromNull.GetAttributeCount(), 0);
}

TEST(NamedAttributes, CopyWithoutValueIteratorCopiesNothing)
{
    CNoValues source;
    source.inner.SetAttribute("a", "1");
    CNamedAttributes copy(static_cast<const IConstNamedAttributes&>(source));
    EXPECT_EQ(copy.GetAttributeCount(), 0);
}

TEST(NamedAttributes, ManyAttributesSurviveRehashing)
{
    CNamedAttributes set;
    for (int i = 0; i < 500; ++i)
        set.SetAttribute(("attr" + std::to_string(i)).c_str(), std::to_string(i * 3).c_str());
    EXPECT_EQ(set.GetAttributeCount(), 500);
    for (int i = 0; i < 500; ++i)
        EXPECT_STREQ(set.GetAttribute(("attr" + std::to_string(i)).c_str()), std::to_string(i * 3).c_str());
    EXPECT_EQ(Pairs(set).size(), 500u);
}
