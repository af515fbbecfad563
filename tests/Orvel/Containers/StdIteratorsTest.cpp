/*
 * Tests iterators that put standard containers behind the framework's iterator interfaces, with a
 * converter class that turns each container element into the pointer or text handed out. A new
 * iterator stands at the end, so a walk starts with MoveFirst or MoveLast, asks IsEnd before
 * GetCurrent, and then steps on. Lists are used for order, both directions and the end position;
 * maps are used for the key and value adapters. Several tests run two iterators side by side over
 * one container to compare what they give.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "Orvel/Containers/Converters.h"
#include "Orvel/Containers/StdIterators.h"
#include "Orvel/Containers/Vector.h"

using namespace Orvel::Containers;

namespace
{

class IConstItem
{
public:
    virtual int GetId() const = 0;
    virtual ~IConstItem() {}
};

// With virtual inheritance the IConstItem part may lie at another address than the IItem part, so
// a converter has to convert by type and cannot reuse the raw address.
class IItem : public virtual IConstItem
{
public:
    virtual void SetId(int id) = 0;
};

class CItem : public virtual IItem
{
public:
    explicit CItem(int itemId = 0) : id(itemId) {}
    int GetId() const override { return id; }
    void SetId(int newId) override { id = newId; }

private:
    int id;
};

// A holder with the untyped accessors of an ownership holder.
class CHolder
{
public:
    explicit CHolder(CItem* item) : object(item) {}
    // The cast to IItem* comes before the type is lost. A void pointer can only be turned back
    // into the type it was made from, so the reader of this pointer has to ask for IItem and not
    // CItem.
    void* GetPointer() { return static_cast<IItem*>(object); }
    const void* GetConstPointer() const { return static_cast<const IItem*>(object); }

private:
    CItem* object;
};

// A text key type with GetText(), like the framework's string.
class CText
{
public:
    // The text must not be null, because a std::string is built from it.
    explicit CText(const char* t) : text(t) {}
    const char* GetText() const { return text.c_str(); }
    bool operator==(const CText& o) const { return text == o.text; }
    std::string text;
};
// Hashes the same text that operator== compares, as an unordered map requires: equal keys must
// have equal hashes.
struct CTextHash
{
    size_t operator()(const CText& t) const { return std::hash<std::string>()(t.text); }
};

using ItemList = std::list<CItem>;
using ConstItemIterator = TStdConstIterator<IConstItem, ItemList, TPointerToRefConverter<IConstItem>>;
using ItemIterator = TStdIterator<IItem, ItemList, TPointerToRefConverter<IItem>>;
using Item2WaysIterator = TStd2WaysIterator<IItem, ItemList, TPointerToRefConverter<IItem>>;

// Takes the read-only interface, so one function serves both the const and the writable iterator.
// It moves the caller's iterator and leaves it at the end.
template <class I> std::vector<int> Walk(TIConstIterator<I>& it)
{
    std::vector<int> ids;
    for (it.MoveFirst(); !it.IsEnd(); it.MoveNext())
        ids.push_back(it.GetCurrent()->GetId());
    return ids;
}

} // namespace

TEST(StdIterators, EmptyContainerNeverRunsTheLoopBody)
{
    ItemList empty;
    ConstItemIterator c(&empty);
    ItemIterator w(&empty);
    Item2WaysIterator b(&empty);
    EXPECT_TRUE(Walk(c).empty());
    EXPECT_TRUE(Walk(w).empty());
    // An empty list has no last item, so this lands on the end, and stepping back from there has
    // to stay on it.
    b.MoveLast();
    EXPECT_TRUE(b.IsEnd());
    b.MovePrevious();
    EXPECT_TRUE(b.IsEnd());
}

TEST(StdIterators, NewIteratorIsAtTheEnd)
{
    ItemList items{CItem(1)};
    ConstItemIterator c(&items);
    ItemIterator w(&items);
    // The list holds an item, but no Move call was made yet, so the position is the end and
    // GetCurrent gives null.
    EXPECT_TRUE(c.IsEnd());
    EXPECT_TRUE(w.IsEnd());
    EXPECT_EQ(c.GetCurrent(), nullptr);
}

TEST(StdIterators, VisitsListItemsInOrder)
{
    ItemList items{CItem(1), CItem(2), CItem(3)};
    ConstItemIterator c(&items);
    ItemIterator w(&items);
    EXPECT_EQ(Walk(c), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Walk(w), (std::vector<int>{1, 2, 3}));
}

TEST(StdIterators, WritableIteratorReachesTheItems)
{
    ItemList items{CItem(1), CItem(2)};
    ItemIterator w(&items);
    // The list holds the items by value and the iterator hands out pointers to them, so SetId
    // changes them in place: 1 and 2 become 10 and 20.
    for (w.MoveFirst(); !w.IsEnd(); w.MoveNext())
        w.GetCurrent()->SetId(w.GetCurrent()->GetId() * 10);
    EXPECT_EQ(items.front().GetId(), 10);
    EXPECT_EQ(items.back().GetId(), 20);
    w.MoveFirst();
    // Both references name the same iterator at the same position, so reading through the const
    // one must lead to the same object as reading through the other.
    const TIIterator<IItem>& cw = w;
    TIIterator<IItem>& ww = w;
    EXPECT_EQ(static_cast<const void*>(cw.GetCurrent()), static_cast<const void*>(ww.GetCurrent()));
}

TEST(StdIterators, OneItemListEndsAfterOneStep)
{
    ItemList items{CItem(7)};
    Item2WaysIterator b(&items);
    b.MoveFirst();
    ASSERT_FALSE(b.IsEnd());
    EXPECT_EQ(b.GetCurrent()->GetId(), 7);
    b.MoveNext();
    EXPECT_TRUE(b.IsEnd());
    b.MoveLast();
    ASSERT_FALSE(b.IsEnd());
    EXPECT_EQ(b.GetCurrent()->GetId(), 7);
    // Stepping back from the first item reaches the end, just as stepping forward from the last
    // one does. That lets a backward loop use the same IsEnd test.
    b.MovePrevious();
    EXPECT_TRUE(b.IsEnd());
}

TEST(StdIterators, SetEndAfterMoveFirstLeavesTheContainerAlone)
{
    ItemList items{CItem(1), CItem(2)};
    ConstItemIterator c(&items);
    c.MoveFirst();
    ASSERT_FALSE(c.IsEnd());
    // Moves only the iterator's position; the size check below shows that no item is removed.
    c.SetEnd();
    EXPECT_TRUE(c.IsEnd());
    EXPECT_EQ(items.size(), 2u);
}

TEST(StdIterators, MoveNextAtTheEndStaysAtTheEnd)
{
    ItemList items{CItem(1)};
    ConstItemIterator c(&items);
    Item2WaysIterator b(&items);
    // Incrementing a standard end iterator is undefined behaviour, so MoveNext has to notice the
    // end by itself.
    c.SetEnd();
    c.MoveNext();
    EXPECT_TRUE(c.IsEnd());
    b.SetEnd();
    b.MoveNext();
    EXPECT_TRUE(b.IsEnd());
    EXPECT_EQ(b.GetCurrent(), nullptr);
}

TEST(StdIterators, NullContainerIsAlwaysAtTheEnd)
{
    // Without a container there is no begin or end to compare with, so every move and IsEnd have
    // to deal with the null pointer.
    ConstItemIterator c(nullptr);
    Item2WaysIterator b(nullptr);
    c.MoveFirst();
    EXPECT_TRUE(c.IsEnd());
    c.MoveNext();
    EXPECT_TRUE(c.IsEnd());
    b.MoveLast();
    b.MovePrevious();
    EXPECT_TRUE(b.IsEnd());
}

TEST(StdIterators, TwoWaysIteratorWalksBackwards)
{
    ItemList items{CItem(1), CItem(2), CItem(3)};
    Item2WaysIterator b(&items);
    std::vector<int> ids;
    // Visits 3, 2 and 1, and then MovePrevious from the first item gives the end and stops the
    // loop.
    for (b.MoveLast(); !b.IsEnd(); b.MovePrevious())
        ids.push_back(b.GetCurrent()->GetId());
    EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));
    // From the end, MovePrevious gives the last item.
    b.SetEnd();
    b.MovePrevious();
    ASSERT_FALSE(b.IsEnd());
    EXPECT_EQ(b.GetCurrent()->GetId(), 3);
    // Seen through the interface.
    TI2WaysIterator<IItem>& face = b;
    face.MoveFirst();
    face.MoveNext();
    EXPECT_EQ(face.GetCurrent()->GetId(), 2);
}

TEST(StdIterators, OwnershipConverterGivesTheHeldObject)
{
    CItem a(1), b(2);
    CHolder ha(&a), hb(&b);
    // A null holder is an accepted element: it gives a null item and the walk goes on behind it.
    // For this container a null GetCurrent therefore does not mean the end; IsEnd has to be asked.
    std::list<CHolder*> holders{&ha, nullptr, &hb};
    TStd2WaysIterator<IItem, std::list<CHolder*>, TOwnershipToRefConverter<IItem>> it(&holders);
    it.MoveFirst();
    EXPECT_EQ(it.GetCurrent(), static_cast<IItem*>(&a));
    it.MoveNext();
    EXPECT_EQ(it.GetCurrent(), nullptr);
    it.MoveNext();
    const auto& constIt = it;
    EXPECT_EQ(constIt.GetCurrent(), static_cast<const IItem*>(&b));
}

TEST(StdIterators, MapAdaptersGiveKeysAndValues)
{
    std::unordered_map<std::string, CText> map;
    map.emplace("a", CText("1"));
    map.emplace("b", CText(""));
    // The keys are std::string, which has c_str() and no GetText(), so the test brings its own
    // converter. The parameter is the map's exact pair type, const key included. With another pair
    // type the reference would bind to a temporary copy, and the returned pointer would dangle.
    struct CStdKey
    {
        static const char* ConvertConst(const std::pair<const std::string, CText>& e)
        {
            return e.first.c_str();
        }
    };
    TStdConstValueIterator<const char*, decltype(map), CStdKey> names(&map);
    TStdConstValueIterator<const char*, decltype(map), CSecondAdapt> values(&map);
    int n = 0;
    // An unordered map that is not modified keeps its iteration order, so both iterators stay on
    // the same entry, whatever that order is. The body looks each value up by its key and so
    // assumes no order.
    for (names.MoveFirst(), values.MoveFirst(); !names.IsEnd() && !values.IsEnd();
         names.MoveNext(), values.MoveNext())
    {
        ++n;
        // The value stored under "b" is empty and still has to arrive as a pointer to an empty
        // text, not as null.
        ASSERT_NE(values.GetCurrent(), nullptr);
        EXPECT_STREQ(values.GetCurrent(), map.at(names.GetCurrent()).GetText());
    }
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(names.IsEnd());
    EXPECT_TRUE(values.IsEnd());
}

TEST(StdIterators, FirstAdaptHandlesTextAndStringKeys)
{
    // A key may be a plain pointer or an object with GetText(), and the adapter takes both. A null
    // pointer key reads as "", so the result can go straight to a function that expects text.
    std::pair<const char*, int> nullKey(nullptr, 0);
    std::pair<const char*, int> textKey("name", 0);
    std::pair<CText, int> stringKey(CText("key"), 0);
    std::pair<CText, int> emptyKey(CText(""), 0);
    EXPECT_STREQ(CFirstAdapt::ConvertConst(nullKey), "");
    EXPECT_STREQ(CFirstAdapt::ConvertConst(textKey), "name");
    EXPECT_STREQ(CFirstAdapt::ConvertConst(stringKey), "key");
    EXPECT_STREQ(CFirstAdapt::ConvertConst(emptyKey), "");
    EXPECT_STREQ(TStdPairFirstValueAccess<const char*>::ConvertConst(textKey), "name");
}

TEST(StdIterators, SecondAdaptOfAnEmptyValueIsAnEmptyText)
{
    std::pair<const char*, CText> entry("k", CText(""));
    const char* text = CSecondAdapt::ConvertConst(entry);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
}

TEST(StdIterators, HashMapIteratorCoversEveryEntry)
{
    std::unordered_map<CText, CText, CTextHash> map;
    // Each key is paired with its double, for example "7" with "14", so a key shown next to a
    // value from another entry breaks the relation tested below.
    for (int i = 0; i < 50; ++i)
        map.emplace(CText(std::to_string(i).c_str()), CText(std::to_string(i * 2).c_str()));
    TStdConstValueIterator<const char*, decltype(map), CFirstAdapt> names(&map);
    TStdConstValueIterator<const char*, decltype(map), CSecondAdapt> values(&map);
    int n = 0;
    for (names.MoveFirst(), values.MoveFirst(); !names.IsEnd(); names.MoveNext(), values.MoveNext())
    {
        // The loop condition asks only names, so values has to be checked before its GetCurrent is
        // used.
        ASSERT_FALSE(values.IsEnd());
        EXPECT_EQ(std::stoi(values.GetCurrent()), 2 * std::stoi(names.GetCurrent()));
        ++n;
    }
    EXPECT_EQ(n, 50);
    EXPECT_TRUE(values.IsEnd());
}
