// The widget-opening commands over a test-side GUI: widgets that journal
// their creation and z-order placement, and a widget-open list as the SKIN
// handler keeps it (queue order, removal by key, entries without command).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/SkinEngine/WidgetOpenCommands.h"

// What the commands use of the toolkit's widget faces, under names of the
// test's own.
namespace FakeGUI
{

class IWidget
{
public:
    virtual const std::string& GetName() const = 0;
    virtual void PlaceBefore(IWidget& sibling) = 0;
    virtual ~IWidget() {}
};

class ILightWidget
{
public:
    virtual const std::string& GetName() const = 0;
    virtual ~ILightWidget() {}
};

class IChildCreate
{
public:
    virtual bool Create(IWidget& parent) = 0;
    virtual bool Create(ILightWidget& parent) = 0;
    virtual ~IChildCreate() {}
};

class ICreatableWidget : public virtual IChildCreate, public virtual IWidget
{
};

} // namespace FakeGUI

using namespace Orvel::SkinEngine;
using FakeGUI::IChildCreate;
using FakeGUI::ILightWidget;
using FakeGUI::IWidget;

template <class TParent>
using TOpenWidget = TOpenWidgetCommand<TParent, FakeGUI::ICreatableWidget, IChildCreate, IWidget>;
template <class TParent> using TOpenWindow = TOpenWindowCommand<TParent, IChildCreate>;

namespace
{

typedef std::vector<std::string> TJournal;

class CFakeWidget : public virtual FakeGUI::ICreatableWidget
{
public:
    CFakeWidget(std::string name, TJournal& journal, bool creates = true)
        : m_name(std::move(name)), m_journal(&journal), m_creates(creates)
    {
    }
    const std::string& GetName() const override { return m_name; }
    bool Create(IWidget& parent) override
    {
        m_journal->push_back(m_name + " in " + parent.GetName());
        return m_creates;
    }
    bool Create(ILightWidget& parent) override
    {
        m_journal->push_back(m_name + " in light " + parent.GetName());
        return m_creates;
    }
    void PlaceBefore(IWidget& sibling) override
    {
        m_journal->push_back(m_name + " before " + sibling.GetName());
    }

private:
    std::string m_name;
    TJournal* m_journal;
    bool m_creates;
};

class CFakeLightWidget : public virtual ILightWidget
{
public:
    explicit CFakeLightWidget(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const override { return m_name; }

private:
    std::string m_name;
};

// A command that journals its destruction, around a real one.
class CTracedCommand : public virtual Orvel::Core::ICommand
{
public:
    CTracedCommand(Orvel::Core::ICommand* inner, std::string name, TJournal& journal)
        : m_inner(inner), m_name(std::move(name)), m_journal(&journal)
    {
    }
    ~CTracedCommand() override { m_journal->push_back("~" + m_name); }
    void Execute() override { m_inner->Execute(); }

private:
    std::unique_ptr<Orvel::Core::ICommand> m_inner;
    std::string m_name;
    TJournal* m_journal;
};

// The widget-open list of a SKIN handler, as far as the tests need it.
class CFakeOpenList : public virtual ISkinWidgetOpenList
{
public:
    void AddOpenCommand(Orvel::GUI::IChildCreate* key, Orvel::Core::ICommand* command) override
    {
        m_entries.emplace_back(key, std::unique_ptr<Orvel::Core::ICommand>(command));
    }
    void RemoveOpenCommand(Orvel::GUI::IChildCreate* key) override
    {
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
            if (entry->first == key)
            {
                m_entries.erase(entry);
                return;
            }
    }
    // Runs the commands in queue order, destroying each after it ran.
    void Run()
    {
        for (auto& entry : m_entries)
            if (entry.second)
            {
                entry.second->Execute();
                entry.second.reset();
            }
        m_entries.clear();
    }

private:
    std::vector<std::pair<Orvel::GUI::IChildCreate*, std::unique_ptr<Orvel::Core::ICommand>>> m_entries;
};

// The key of a widget: its creation face, compared only, never used.
Orvel::GUI::IChildCreate* Key(IChildCreate& widget)
{
    return reinterpret_cast<Orvel::GUI::IChildCreate*>(&widget);
}

class WidgetOpenCommands : public ::testing::Test
{
protected:
    TJournal journal;
    CFakeWidget window{"window", journal};
    CFakeLightWidget panel{"panel"};
};

} // namespace

TEST_F(WidgetOpenCommands, SiblingsArePlacedBeforeTheOnePrecedingThem)
{
    CFakeWidget a("A", journal), b("B", journal), c("C", journal);
    CFakeOpenList list;
    list.AddOpenCommand(Key(a), new TOpenWidget<IWidget>(&a, &window, nullptr));
    list.AddOpenCommand(Key(b), new TOpenWidget<IWidget>(&b, &window, &a));
    list.AddOpenCommand(Key(c), new TOpenWidget<IWidget>(&c, &window, &b));
    list.Run();
    const TJournal expected = {"A in window", "B in window", "B before A", "C in window", "C before B"};
    EXPECT_EQ(expected, journal);
}

TEST_F(WidgetOpenCommands, WindowlessParentsUseTheirOwnOverload)
{
    CFakeWidget edit("edit", journal);
    CFakeWidget tip("tip", journal);
    TOpenWidget<ILightWidget>(&edit, &panel, nullptr).Execute();
    TOpenWindow<ILightWidget>(&tip, &panel).Execute();
    TOpenWindow<IWidget>(&tip, &window).Execute();
    const TJournal expected = {"edit in light panel", "tip in light panel", "tip in window"};
    EXPECT_EQ(expected, journal);
}

TEST_F(WidgetOpenCommands, AFailedCreationIsStillPlaced)
{
    CFakeWidget first("first", journal);
    CFakeWidget broken("broken", journal, false);
    TOpenWidget<ILightWidget>(&broken, &panel, &first).Execute();
    const TJournal expected = {"broken in light panel", "broken before first"};
    EXPECT_EQ(expected, journal);
}

TEST_F(WidgetOpenCommands, RemovedItemCommandsAreDroppedUnrun)
{
    CFakeWidget a("A", journal), item1("item1", journal), item2("item2", journal), z("Z", journal);
    CFakeOpenList list;
    auto queue = [&](CFakeWidget& widget, IWidget* sibling)
    {
        list.AddOpenCommand(Key(widget),
                            new CTracedCommand(new TOpenWidget<IWidget>(&widget, &window, sibling),
                                               widget.GetName(), journal));
    };
    queue(a, nullptr);
    queue(item1, &a);
    queue(item2, &item1);
    queue(z, &item2);
    list.AddOpenCommand(Key(z), nullptr); // an entry without command is skipped
    list.RemoveOpenCommand(Key(item1));
    list.RemoveOpenCommand(Key(item2));
    list.RemoveOpenCommand(Key(item2)); // no entry left: nothing
    EXPECT_EQ((TJournal{"~item1", "~item2"}), journal);
    journal.clear();
    list.Run();
    const TJournal expected = {"A in window", "~A", "Z in window", "Z before item2", "~Z"};
    EXPECT_EQ(expected, journal);
}

TEST_F(WidgetOpenCommands, CommandsDestroyedWithTheirListNeverRun)
{
    CFakeWidget a("A", journal);
    {
        CFakeOpenList list;
        list.AddOpenCommand(Key(a),
                            new CTracedCommand(new TOpenWidget<IWidget>(&a, &window, nullptr), "A", journal));
    }
    EXPECT_EQ(TJournal{"~A"}, journal);
}
