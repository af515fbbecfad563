// COLLECTION and FOREACH from small model files: initial counts, item
// variables, items following the count, for-each sources, the count
// parameter, the bound on counts and the messages of bad elements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/CoreUtilities/MemMessageLog.h"
#include "Orvel/SkinEngine/ConnectCommands.h"
#include "Orvel/SkinEngine/SkinCollections.h"
#include "Orvel/SkinEngine/SkinModel.h"
#include "Orvel/SkinEngine/SkinModelState.h"
#include "SkinTestSupport.h"

using namespace Orvel::SkinEngine;
using Orvel::CoreUtilities::CMemMessageLog;
using Orvel::DataModel::ICollection;
using Orvel::DataModel::IConstCollection;

namespace
{

// Severity and text of a message; severity 0 is what Errors picks out.
typedef std::vector<std::pair<uint32_t, std::string>> TMessages;

class Collections : public ::testing::Test
{
protected:
    // The model keeps using the log it is given here; declared after the log, it is also destroyed
    // before it.
    Collections() : model(nullptr, nullptr, &log) {}

    // Every object of the file is built ("*" is requested).
    bool Load(const std::string& body)
    {
        // The request has to be in place before the file is loaded, and it is repeated on every
        // load because tests clear the model between rows.
        model.GetExposure()->RequestName("*");
        const std::string path = folder.Write("model.model", "<MODEL>" + body + "</MODEL>");
        return LoadModelFile(path.c_str(), model, &log);
    }
    bool Has(const char* name) { return model.GetDynamicObjects().Find(name) != nullptr; }
    ICollection* Collection(const char* id)
    {
        return GetTypedObject<ICollection>(model.GetDynamicObjects(), id);
    }
    IConstCollection* ConstCollection(const char* id)
    {
        return GetTypedObject<IConstCollection>(model.GetDynamicObjects(), id);
    }
    std::string Text(const char* id)
    {
        TConstString* string = GetTypedObject<TConstString>(model.GetDynamicObjects(), id);
        // A missing string becomes a readable text, so a comparison fails with a message instead
        // of a null access.
        return string ? string->GetValue() : "<none>";
    }
    TMessages Errors()
    {
        TMessages errors;
        for (const auto& message : SkinTest::Messages(log))
            if (message.first == 0)
                errors.push_back(message);
        return errors;
    }

    SkinTest::CTempFolder folder;
    CMemMessageLog log;
    CSkinModel model;
};

// Counts the changes of a collection's two events.
class CEventCounter
{
public:
    // The listeners are registered by address and call back into this object, so the collection
    // must outlive the counter, whose destructor takes both out again.
    explicit CEventCounter(IConstCollection& collection)
        : m_collection(&collection), m_changing(this, &CEventCounter::Changing),
          m_changed(this, &CEventCounter::Changed)
    {
        collection.GetCountChangingEvent().AddListener(&m_changing);
        collection.GetCountChangedEvent().AddListener(&m_changed);
    }
    ~CEventCounter()
    {
        m_collection->GetCountChangingEvent().RemoveListener(&m_changing);
        m_collection->GetCountChangedEvent().RemoveListener(&m_changed);
    }
    std::vector<int> changing;
    int changed = 0;

private:
    void Changing(int count) { changing.push_back(count); }
    void Changed() { ++changed; }
    IConstCollection* m_collection;
    Orvel::Core::TArgCommand<CEventCounter, int> m_changing;
    Orvel::Core::TCommand<CEventCounter> m_changed;
};

} // namespace

TEST_F(Collections, InitialCountFollowsMinAndMax)
{
    // The count is 0 when absent, then held between min_count and max_count: 3 with a minimum of 5
    // gives 5, 9 with a maximum of 4 gives 4, and a minimum of 2 alone lifts 0 to 2. A negative
    // count gives 0.
    const struct
    {
        const char* attributes;
        int count;
    } rows[] = {{R"(count="3" min_count="5")", 5},
                {R"(count="9" max_count="4")", 4},
                {"", 0},
                {R"(min_count="2")", 2},
                {R"(count="3")", 3},
                {R"(count="-3")", 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.attributes);
        // The rows reuse the id v, so the objects of the previous row have to go first.
        model.Clear();
        std::string body = "<COLLECTION id=\"v\" ";
        body += row.attributes;
        body += R"(><PARAM id="$item_id$.gain" max="2" default="1"/></COLLECTION>)";
        ASSERT_TRUE(Load(body));
        ASSERT_NE(nullptr, Collection("v"));
        EXPECT_EQ(row.count, Collection("v")->GetCount());
        // Six names are tried while the largest count is 5, so each row also proves that no item
        // beyond its count was made.
        for (int i = 0; i < 6; ++i)
        {
            const std::string name = "v[" + std::to_string(i) + "].gain";
            EXPECT_EQ(i < row.count, Has(name.c_str())) << name;
        }
    }
}

TEST_F(Collections, ItemsFollowTheCount)
{
    ASSERT_TRUE(
        Load(R"(<COLLECTION id="v" count="2"><STRING id="$item_id$.s" default="$item_id$"/></COLLECTION>)"));
    ICollection* v = Collection("v");
    ASSERT_NE(nullptr, v);
    EXPECT_EQ("v[0]", Text("v[0].s"));
    EXPECT_EQ("v[1]", Text("v[1].s"));
    Orvel::Runtime::IDynamicObject* first = model.GetDynamicObjects().Find("v[0].s");

    CEventCounter events(*v);
    v->SetCount(4);
    // The changing event carries the new count, 4, and not the difference of 2.
    EXPECT_EQ(std::vector<int>{4}, events.changing);
    EXPECT_EQ(1, events.changed);
    EXPECT_EQ("v[3]", Text("v[3].s"));
    // The same pointer shows that growing leaves the existing items alone instead of rebuilding
    // them.
    EXPECT_EQ(first, model.GetDynamicObjects().Find("v[0].s"));

    // Setting the count it already has raises no event.
    v->SetCount(4);
    EXPECT_EQ(1, events.changed);

    v->SetCount(1);
    // Going from 4 to 1 removes three items but raises a single changed event.
    EXPECT_EQ(2, events.changed);
    EXPECT_TRUE(Has("v[0].s"));
    for (const char* gone : {"v[1].s", "v[2].s", "v[3].s"})
        EXPECT_FALSE(Has(gone)) << gone;
    EXPECT_EQ(TMessages{}, Errors());
}

TEST_F(Collections, ItemNameReplacesItemId)
{
    // item_name replaces the variable's name instead of adding a second one, so "$item_id$" is
    // unknown here and stays as written.
    ASSERT_TRUE(Load(R"(<COLLECTION id="band" item_name="b" count="1">
        <STRING id="$b$.label" default="$b$:$item_id$"/></COLLECTION>)"));
    EXPECT_EQ("band[0]:$item_id$", Text("band[0].label"));
}

TEST_F(Collections, ForEachFollowsTheSmallestSource)
{
    // The count is the smallest of the sources, here min(3, 2) = 2. Inside the element each source
    // offers its own item under its id plus "_item_id", next to the item id of the FOREACH itself.
    ASSERT_TRUE(Load(R"(
        <COLLECTION id="a" count="3"><PARAM id="$item_id$.p" max="1"/></COLLECTION>
        <COLLECTION id="b" count="2"><PARAM id="$item_id$.p" max="1"/></COLLECTION>
        <FOREACH id="f" collection_id="a;b">
          <STRING id="$item_id$.s" default="$a_item_id$+$b_item_id$"/>
        </FOREACH>)"));
    IConstCollection* f = ConstCollection("f");
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(2, f->GetCount());
    EXPECT_EQ("a[0]+b[0]", Text("f[0].s"));
    EXPECT_EQ("a[1]+b[1]", Text("f[1].s"));
    EXPECT_FALSE(Has("f[2].s"));

    // With b at 4 the smallest source is a, so f grows to min(3, 4) = 3.
    Collection("b")->SetCount(4);
    EXPECT_EQ(3, f->GetCount());
    EXPECT_EQ("a[2]+b[2]", Text("f[2].s"));

    // Shrinking a to 1 takes f down with it; f's item 0 survives, since a[0] and b[0] both remain.
    Collection("a")->SetCount(1);
    EXPECT_EQ(1, f->GetCount());
    EXPECT_FALSE(Has("f[1].s"));
    EXPECT_FALSE(Has("a[1].p"));
    EXPECT_TRUE(Has("f[0].s"));
    EXPECT_EQ(TMessages{}, Errors());
}

TEST_F(Collections, ForEachWithoutIdHasNoNameAndBareItemNames)
{
    // Without an id the item id is only the bracketed index, so "s$item_id$" becomes "s[0]".
    ASSERT_TRUE(Load(R"(<COLLECTION id="a" count="2"/>
        <FOREACH collection_id="a"><STRING id="s$item_id$" default="$a_item_id$"/></FOREACH>)"));
    EXPECT_EQ("a[0]", Text("s[0]"));
    EXPECT_EQ("a[1]", Text("s[1]"));
}

TEST_F(Collections, CountParameterSetsTheCount)
{
    ASSERT_TRUE(
        Load(R"(<COLLECTION id="v" count="1" max_count="8"><PARAM id="$item_id$.p" max="1"/></COLLECTION>
        <FOREACH id="f" collection_id="v"/>)"));
    // The collection publishes its count as a parameter whose maximum comes from max_count.
    // Setting the parameter builds or removes items just as SetCount does, and a FOREACH on the
    // collection follows, its own count being published as a value to read.
    TParam* count = GetTypedObject<TParam>(model.GetDynamicObjects(), "v.count");
    ASSERT_NE(nullptr, count);
    EXPECT_EQ(8.0f, count->GetInfo().GetMax());
    EXPECT_EQ(1.0f, count->GetValue());
    count->SetValue(3.0f);
    EXPECT_EQ(3, Collection("v")->GetCount());
    EXPECT_TRUE(Has("v[2].p"));
    TConstParam* followers = GetTypedObject<TConstParam>(model.GetDynamicObjects(), "f.count");
    ASSERT_NE(nullptr, followers);
    EXPECT_EQ(3.0f, followers->GetValue());
}

TEST_F(Collections, BadElementsAreReported)
{
    const struct
    {
        const char* body;
        const char* error;
    } rows[] = {
        {R"(<COLLECTION count="2"><PARAM id="$item_id$.p"/></COLLECTION>)",
         "Cannot create collection, id field is empty."},
        {R"(<FOREACH id="f"><PARAM id="$item_id$.p"/></FOREACH>)",
         "Cannot create \"foreach\" collection, collection_id field is empty."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.body);
        model.Clear();
        log.ClearMessages();
        EXPECT_FALSE(Load(row.body));
        const TMessages errors = Errors();
        // Must stop the test here, since front() of an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(row.error, errors.front().second);
    }
}

TEST_F(Collections, UnknownForEachSourceFailsTheLinkingAndKeepsTheOthers)
{
    // The load reports failure, but f is still built from the sources that were found. The unknown
    // one is left out of the minimum; counted as 0 it would have left f empty.
    EXPECT_FALSE(Load(R"(<COLLECTION id="a" count="2"/>
        <FOREACH id="f" collection_id="ghost;a"><PARAM id="$item_id$.p" max="1"/></FOREACH>)"));
    EXPECT_FALSE(Errors().empty());
    ASSERT_NE(nullptr, ConstCollection("f"));
    EXPECT_EQ(2, ConstCollection("f")->GetCount());
}

TEST_F(Collections, PersistentCountIsRestoredWithItsItems)
{
    // The count parameter and the items' parameters are both persistent, so the state refers to
    // v[2].p, which a freshly loaded model with its count of 1 does not have yet. Restoring the
    // count has to create the items.
    const std::string body =
        R"(<COLLECTION id="v" count="1" persistent="true"><PARAM id="$item_id$.p" max="1" persistent="true"/></COLLECTION>)";
    ASSERT_TRUE(Load(body));
    Collection("v")->SetCount(3);
    CSkinModel::CState state;
    model.StoreState(state);

    // A null log is passed on purpose through construction and loading alike, which the load must
    // cope with.
    CSkinModel other(nullptr, nullptr, nullptr);
    const std::string path = folder.Write("model.model", "<MODEL>" + body + "</MODEL>");
    ASSERT_TRUE(LoadModelFile(path.c_str(), other, nullptr));
    other.RestoreState(state);
    EXPECT_EQ(3, GetTypedObject<ICollection>(other.GetDynamicObjects(), "v")->GetCount());
    EXPECT_NE(nullptr, other.GetDynamicObjects().Find("v[2].p"));
}

TEST(SkinCollection, CountsAreBounded)
{
    // No item factory is set, so this is the limit of the collection itself: too large a count is
    // cut down to the maximum, and a negative one becomes 0.
    CSkinCollection collection("c");
    collection.SetCount(1000000000);
    EXPECT_EQ(kMaxCollectionCount, collection.GetCount());
    collection.SetCount(-5);
    EXPECT_EQ(0, collection.GetCount());
}

namespace
{

// Item factory that journals what the collection asks of it.
class CJournalFactory : public virtual ISkinCollectionItemFactory
{
public:
    class CItem : public virtual ISkinCollectionItem
    {
    public:
        CItem(CJournalFactory& factory, int index) : m_factory(&factory), m_index(index) {}
        // The item reports through its factory, which owns it and therefore outlives it.
        void Disconnect() override { m_factory->Note("disconnect", m_index); }

    private:
        CJournalFactory* m_factory;
        int m_index;
    };

    CJournalFactory(std::string name, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_journal(&journal)
    {
    }
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginResize(int delta) override
    {
        // Growing adds empty slots first, because CreateItem stores into its index without
        // enlarging the vector.
        if (delta > 0)
            m_items.resize(m_items.size() + static_cast<size_t>(delta));
    }
    void CreateItem(int index, const Orvel::Containers::IConstNamedAttributes& attributes) override
    {
        const char* id = attributes.GetAttribute("item_id");
        Note(std::string("create ") + (id ? id : "?"), index);
        m_items[static_cast<size_t>(index)] = std::make_unique<CItem>(*this, index);
    }
    void RemoveItem(int index) override
    {
        Note("remove", index);
        // Only the slot is emptied; the vector keeps its size until EndResize, so the indexes of
        // the other items stay valid during a removal.
        m_items[static_cast<size_t>(index)].reset();
    }
    ISkinCollectionItem* GetItem(int index) override { return m_items[static_cast<size_t>(index)].get(); }
    void EndResize(int delta) override
    {
        // Shrinking cuts the emptied slots off the end, which fits because a collection gives up
        // its highest indexes: from 3 to 1, delta is -2 and slots 1 and 2 go.
        if (delta < 0)
            m_items.resize(m_items.size() - static_cast<size_t>(-delta));
    }
    void Note(const std::string& what, int index)
    {
        m_journal->push_back(m_name + " " + what + " " + std::to_string(index));
    }

private:
    std::string m_name;
    std::vector<std::string>* m_journal;
    std::vector<std::unique_ptr<CItem>> m_items;
};

} // namespace

TEST(SkinCollection, ForEachItemsLetGoBeforeTheSourceItemsGo)
{
    // Declared before the collections, so it is destroyed after them and anything their factories
    // still note lands in a live vector.
    std::vector<std::string> journal;
    CSkinCollection a("a");
    a.SetItemFactory(new CJournalFactory("a", journal));
    CForEachSkinCollection f("f");
    f.SetItemFactory(new CJournalFactory("f", journal));
    f.AddSource("a", a);
    a.SetCount(3);
    EXPECT_EQ(3, f.GetCount());
    journal.clear();

    a.SetCount(1);
    // The follower's items let go first, then the source's items are disconnected and removed, and
    // only then does f shrink itself. That second step disconnects f's items 1 and 2 again before
    // removing them, so Disconnect has to bear being called twice.
    const std::vector<std::string> expected = {
        "f disconnect 1", "f disconnect 2", "a disconnect 1", "a disconnect 2", "a remove 1",
        "a remove 2",     "f disconnect 1", "f disconnect 2", "f remove 1",     "f remove 2"};
    EXPECT_EQ(expected, journal);
    EXPECT_EQ(1, f.GetCount());

    // Growing creates only the new items, named after the collection.
    journal.clear();
    a.SetCount(2);
    // On growth the order is the other way round: the source's item exists before the follower's
    // item that refers to it is created.
    EXPECT_EQ((std::vector<std::string>{"a create a[1] 1", "f create f[1] 1"}), journal);
    f.Disconnect();
    EXPECT_EQ(0, f.GetSourceCount());
}

// A link of the model file that reaches into an item is disconnected when the
// item goes: later changes and the model's own teardown touch nothing freed,
// and links to the items that stay keep working.
TEST_F(Collections, LinksIntoARemovedItemAreDisconnected)
{
    // The rows put an object of v[1] on either side of a link, alone and within a list of several,
    // for parameters and for strings.
    const struct
    {
        const char* link;
    } rows[] = {
        {R"(<PARAM_LINK from="src" to="v[1].p"/>)"},
        {R"(<PARAM_LINK from="v[1].p" to="dst"/>)"},
        {R"(<PARAM_CONNECTION id1="src" id2="v[1].p"/>)"},
        {R"(<PARAM_CONNECTION id1="v[1].p" id2="dst"/>)"},
        {R"(<PARAM_MULTI_LINK from="src;v[1].p" to="dst"/>)"},
        {R"(<PARAM_MULTI_LINK from="src" to="dst;v[1].p"/>)"},
        {R"(<PARAM_TO_STRING_LINK from="v[1].p" to="text"/>)"},
        {R"(<STRING_LINK from="text" to="v[1].s"/>)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.link);
        model.Clear();
        log.ClearMessages();
        // The link from src to v[0].p is the control: it has to keep working after v[1] is gone.
        std::string body = R"(<PARAM id="src" max="1"/><PARAM id="dst" max="1"/><STRING id="text"/>
            <COLLECTION id="v" count="2"><PARAM id="$item_id$.p" max="1"/><STRING id="$item_id$.s"/></COLLECTION>
            <PARAM_LINK from="src" to="v[0].p"/>)";
        body += row.link;
        ASSERT_TRUE(Load(body));
        EXPECT_EQ(TMessages{}, Errors());
        ASSERT_TRUE(Has("v[1].p"));
        TParam* item = GetTypedObject<TParam>(model.GetDynamicObjects(), "v[1].p");
        ASSERT_NE(nullptr, item);
        // Gives the old item a value other than its default, so that a fresh item can be told from
        // it later.
        item->SetValue(0.25f);

        Collection("v")->SetCount(1);
        EXPECT_FALSE(Has("v[1].p"));
        TParam* src = GetTypedObject<TParam>(model.GetDynamicObjects(), "src");
        TParam* kept = GetTypedObject<TParam>(model.GetDynamicObjects(), "v[0].p");
        ASSERT_NE(nullptr, src);
        ASSERT_NE(nullptr, kept);
        src->SetValue(1.0f);
        EXPECT_EQ(1.0f, kept->GetValue());
        // Together with src above, dst and text are the outer ends of the links in the rows;
        // changing them would run into the removed item if a link were still attached.
        GetTypedObject<TParam>(model.GetDynamicObjects(), "dst")->SetValue(0.5f);
        GetTypedObject<TString>(model.GetDynamicObjects(), "text")->SetValue("changed");

        // The item comes back as a new object that the old link does not reach.
        Collection("v")->SetCount(2);
        TParam* again = GetTypedObject<TParam>(model.GetDynamicObjects(), "v[1].p");
        ASSERT_NE(nullptr, again);
        // The new item stands at its default, neither at the old 0.25 nor at the 1.0 that src was
        // set to while the item was away.
        EXPECT_EQ(0.0f, again->GetValue());
        src->SetValue(0.0f);
        EXPECT_EQ(0.0f, again->GetValue());
        // Clearing inside the loop keeps a failure during teardown under the trace of its own row.
        model.Clear();
    }
}

// Objects that follow sources by id without being links (value parameters,
// objects over time, formula objects, a FOREACH) and links that an item holds
// let go of an item's objects when that item goes; an item that goes first
// leaves no note behind that could reach its freed links later.
TEST_F(Collections, ObjectsFollowingARemovedItemLetGo)
{
    // Each row depends on an object of v[1] or on the parameter last. The rows with a collection w
    // hold the dependent object inside an item, so that it can be removed either before or after
    // what it follows.
    const struct
    {
        const char* body;
        const char* check; // a parameter whose value is read after the removal, or null
    } rows[] = {
        {R"(<CURVE_VALUE_PARAM id="cv" curve_id="v[1].c" x_param_id="src"/>)", "cv"},
        {R"(<CURVE_VALUE_PARAM id="cv" curve_id="top" x_param_id="v[1].p"/>)", "cv"},
        {R"(<SURFACE_VALUE_PARAM id="sv" surface_id="v[1].sf" x_param_id="src" y_param_id="src"/>)", "sv"},
        {R"(<SURFACE_VALUE_PARAM id="sv" surface_id="topsf" x_param_id="src" y_param_id="v[1].p"/>)", "sv"},
        {R"(<CURVE_FROM_PARAM_OVER_TIME id="ot" param_id="v[1].p"/>)", nullptr},
        {R"(<SURFACE_FROM_CURVE_OVER_TIME id="ost" curve_id="v[1].c"/>)", nullptr},
        {R"(<FORMULA_PARAM id="f" formula="last + src"/>)", "f"},
        {R"(<FORMULA_CURVE id="fc" formula="x * last"/>)", nullptr},
        {R"(<COLLECTION id="w" count="1"><PARAM_LINK from="src" to="v[1].p"/></COLLECTION>)", nullptr},
        {R"(<COLLECTION id="w" count="1"><PARAM_LINK from="v[1].p" to="dst"/></COLLECTION>)", nullptr},
        {R"(<COLLECTION id="w" count="1"><CURVE_VALUE_PARAM id="$item_id$.cv" curve_id="v[1].c"
                x_param_id="src"/></COLLECTION>)",
         nullptr},
        {R"(<COLLECTION id="w" count="1"><FOREACH id="$item_id$.fe" item_name="fe_id"
                collection_id="v[1].inner"><PARAM id="$fe_id$.q"/></FOREACH></COLLECTION>)",
         nullptr},
    };
    for (const auto& row : rows)
    {
        // Both orders of removal are run. A row without w has no holder to remove, so its two
        // passes are the same.
        for (const bool holderGoesFirst : {false, true})
        {
            SCOPED_TRACE(std::string(row.body) + (holderGoesFirst ? " (holder first)" : ""));
            model.Clear();
            log.ClearMessages();
            // The item of u names its parameter plainly, without the item id, so formulas can
            // refer to it as last. That allows only one item in u, as a second would repeat the
            // name.
            std::string body = R"(<PARAM id="src" max="1" default="0.5"/><PARAM id="dst" max="1"/>
                <CURVE id="top"/><FORMULA_SURFACE id="topsf" formula="x * y"/>
                <COLLECTION id="v" count="2">
                  <PARAM id="$item_id$.p" max="1"/><CURVE id="$item_id$.c"/>
                  <FORMULA_SURFACE id="$item_id$.sf" formula="x + y"/>
                  <COLLECTION id="$item_id$.inner" count="2" item_name="inner_id">
                    <PARAM id="$inner_id$.x"/></COLLECTION>
                </COLLECTION>
                <COLLECTION id="u" count="1"><PARAM id="last" max="1" default="0.25"/></COLLECTION>)";
            body += row.body;
            ASSERT_TRUE(Load(body));
            EXPECT_EQ(TMessages{}, Errors());
            ASSERT_TRUE(Has("v[1].p"));
            ASSERT_TRUE(Has("last"));
            if (Has("w[0].fe"))
            {
                // The FOREACH in w's item follows v[1].inner, which has 2 items.
                EXPECT_EQ(2, ConstCollection("w[0].fe")->GetCount());
                EXPECT_TRUE(Has("w[0].fe[1].q"));
            }

            if (holderGoesFirst && Has("w"))
                Collection("w")->SetCount(0);
            Collection("v")->SetCount(1);
            // Removes last, which the formula rows depend on.
            Collection("u")->SetCount(0);
            EXPECT_FALSE(Has("v[1].p"));
            EXPECT_FALSE(Has("last"));

            // Changes of what stays reach nothing freed.
            TParam* src = GetTypedObject<TParam>(model.GetDynamicObjects(), "src");
            ASSERT_NE(nullptr, src);
            src->SetValue(1.0f);
            GetTypedObject<TParam>(model.GetDynamicObjects(), "dst")->SetValue(0.5f);
            if (row.check)
            {
                // The value is read but not compared: the point is that the read must not reach
                // into the removed source.
                TConstParam* checked = GetTypedObject<TConstParam>(model.GetDynamicObjects(), row.check);
                ASSERT_NE(nullptr, checked);
                (void)checked->GetValue();
            }
            // Skipped when the holder went first, since w[0].fe is gone with it.
            if (Has("w[0].fe"))
            {
                // the FOREACH left its only source: no items
                EXPECT_EQ(0, ConstCollection("w[0].fe")->GetCount());
                EXPECT_FALSE(Has("w[0].fe[0].q"));
            }
            // The items come back as new objects; then everything goes.
            Collection("v")->SetCount(2);
            // Creates last anew under its old name, so the change of src that follows runs with
            // all sources present again.
            Collection("u")->SetCount(1);
            src->SetValue(0.0f);
            if (Has("w"))
                Collection("w")->SetCount(0);
            Collection("v")->SetCount(0);
            Collection("u")->SetCount(0);
            model.Clear();
        }
    }
}

TEST_F(Collections, NestedCollectionsAreBoundedAsAWhole)
{
    // 64 x 100 items: each collection is within its own bound, together they
    // pass the bound of one model.
    EXPECT_FALSE(Load(R"(<COLLECTION id="a" count="64"><COLLECTION id="$item_id$.b" item_name="j" count="100">
        <PARAM id="$j$.p" max="1"/></COLLECTION></COLLECTION>)"));
    EXPECT_TRUE(SkinTest::HasMessageContaining(
        log, 0, "more collection items would pass the limit of 4096 items of one model"));
    // Refused whole: nothing of the collection stays half-built.
    ASSERT_NE(nullptr, Collection("a"));
    // The refusal undoes the outer collection too: its count is 0 instead of 64, and both budget
    // totals are back at zero.
    EXPECT_EQ(0, Collection("a")->GetCount());
    EXPECT_FALSE(Has("a[0].b"));
    EXPECT_EQ(0, model.GetItemBudget().GetItemCount());
    EXPECT_EQ(0, model.GetItemBudget().GetElementCount());
}

TEST_F(Collections, ItemsWithinTheBoundsAreBuilt)
{
    // At the bounds: 4096 items in all, nested or side by side.
    ASSERT_TRUE(Load(R"(<COLLECTION id="a" count="31"><COLLECTION id="$item_id$.b" item_name="j" count="63">
        <PARAM id="$j$.p" max="1"/></COLLECTION></COLLECTION><COLLECTION id="c" count="2112"/>)"));
    EXPECT_EQ(TMessages{}, Errors());
    // An outer item counts as well as those nested in it: 31 + 31 * 63 = 1984, and 2112 more make
    // 4096.
    EXPECT_EQ(4096, model.GetItemBudget().GetItemCount());
    EXPECT_TRUE(Has("a[30].b[62].p"));
    // One more is refused and leaves the count as it was.
    Collection("c")->SetCount(2113);
    // Passing the limit of the whole model leaves the old count in place; the count is not cut
    // down to what would fit.
    EXPECT_EQ(2112, Collection("c")->GetCount());
    EXPECT_TRUE(SkinTest::HasMessageContaining(log, 0, "c: 1 more collection items would pass the limit"));
    // Room made elsewhere can be used.
    Collection("a")->SetCount(30);
    // The item given up by a frees itself and its 63 nested ones, 64 in all, so c can grow by
    // exactly that: 2112 + 64 = 2176.
    Collection("c")->SetCount(2176);
    EXPECT_EQ(2176, Collection("c")->GetCount());
    EXPECT_EQ(4096, model.GetItemBudget().GetItemCount());
}

TEST_F(Collections, TheElementsReplayedForItemsAreBounded)
{
    // 300 items of 1001 elements each: more than the elements all items of a
    // model may replay.
    EXPECT_FALSE(Load(R"(<COLLECTION id="a" count="300"><REPEAT count="1000"><X/></REPEAT></COLLECTION>)"));
    EXPECT_TRUE(SkinTest::HasMessageContaining(
        log, 0, "a: the collection items of one model would replay more than 250000 elements"));
    EXPECT_EQ(0, Collection("a")->GetCount());
    EXPECT_EQ(0, model.GetItemBudget().GetElementCount());
}

TEST_F(Collections, CountsFromAStateAreBoundedAsAWhole)
{
    const std::string body = R"(<COLLECTION id="a" count="1" persistent="true">
        <COLLECTION id="$item_id$.b" item_name="j" count="64"><PARAM id="$j$.p" max="1"/></COLLECTION></COLLECTION>
        <COLLECTION id="c" count="1" persistent="true"/>)";
    ASSERT_TRUE(Load(body));
    // One item of a, the 64 nested in it and one of c.
    ASSERT_EQ(66, model.GetItemBudget().GetItemCount());
    const auto restore = [this](std::vector<std::pair<const char*, int>> counts)
    {
        // The counts go through the serialized form, since DeSerialize is the path that returns
        // whether the state was accepted. The entries keep the order in which they are given.
        CSkinModel::CState state;
        for (const auto& [name, count] : counts)
            state.collectionCountStates.emplace_back(name, count);
        Orvel::Serialization::CMemDataObject data;
        EXPECT_TRUE(data.WriteObject("state", state));
        return model.DeSerialize(data);
    };
    // The counts add up to 103, but a's items hold 64 items each: 100 of
    // them do not fit, and that count is not applied.
    log.ClearMessages();
    // The sum of 103 passes the check made up front, and a is refused only when its items are
    // built. The result is false, yet c is applied, so a failed restore can still have changed the
    // model.
    EXPECT_FALSE(restore({{"a.count", 100}, {"c.count", 3}}));
    EXPECT_EQ(1, Collection("a")->GetCount());
    EXPECT_EQ(3, Collection("c")->GetCount());
    // a keeps its 65 items and c has gone from 1 to 3, which makes 68.
    EXPECT_EQ(66 + 2, model.GetItemBudget().GetItemCount());
    EXPECT_TRUE(SkinTest::HasMessageContaining(log, 0, ".b: 64 more collection items would pass the limit"));
    // Counts that add up to more than the bound are refused before anything
    // is restored.
    log.ClearMessages();
    // 1 + 4096 + 4096 = 8193. The entry for x counts although the model has no such collection,
    // and c keeps its 3 even though its own small count comes first.
    EXPECT_FALSE(restore({{"c.count", 1}, {"a.count", 4096}, {"x.count", 4096}}));
    EXPECT_EQ(3, Collection("c")->GetCount());
    EXPECT_TRUE(SkinTest::HasMessageContaining(
        log, 0,
        "Model state refused: its collection counts add up to 8193 items, more than the limit of 4096"));
    // A state within the bounds restores.
    EXPECT_TRUE(restore({{"a.count", 2}, {"c.count", 0}}));
    // Two items of a with 64 nested ones each make 130, far below the limit, and c gives its items
    // back.
    EXPECT_EQ(2, Collection("a")->GetCount());
    EXPECT_TRUE(Has("a[1].b[63].p"));
}

TEST_F(Collections, TheNamesOfAModelAreBounded)
{
    // 14000 parameters with their descriptors and derived parameters: more
    // names than one model may hold. The parse stops and the model is refused.
    EXPECT_FALSE(Load(R"(<REPEAT count="14000"><PARAM id="p$index$" max="1"/></REPEAT>)"));
    EXPECT_TRUE(SkinTest::HasMessageContaining(
        log, 0, "Model refused: more than 65536 named objects (with their descriptors) in one model."));
    // The count stops exactly at the limit: the name that would pass it is not entered, and the
    // last parameters are never built.
    EXPECT_EQ(kMaxModelNames, model.GetItemBudget().GetNameCount());
    EXPECT_FALSE(Has("p13999"));
    // Cleared, the model gives its names back.
    model.Clear();
    // The total has to return to zero, or a model that is cleared and loaded again would run out
    // of names early.
    EXPECT_EQ(0, model.GetItemBudget().GetNameCount());
}
