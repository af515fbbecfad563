#include "Orvel/GUI/ModalLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvel::GUI
{
namespace
{

// A thread's message queue and windows, for the loop's logic.
struct CDesktop
{
    struct CWindowState
    {
        bool alive = true;
        bool enabled = true;
        std::string owner;
    };
    std::map<std::string, CWindowState> windows;
    std::deque<std::function<void()>> queue;
    std::vector<std::string> log;
    int waits = 0;
    bool quit = false;
    std::string focus;

    void Add(const std::string& name, const std::string& owner = "", bool enabled = true)
    {
        windows[name] = CWindowState{true, enabled, owner};
    }
    // Destroying a window destroys the windows it owns first.
    void Destroy(const std::string& name)
    {
        for (auto& [other, state] : windows)
            if (state.alive && state.owner == name)
                Destroy(other);
        windows[name].alive = false;
        log.push_back("destroyed " + name);
    }
};

class CFakeLoop : public IModalLoopPlatform
{
public:
    CFakeLoop(CDesktop& desktop, std::string window, std::shared_ptr<bool> object = nullptr)
        : m_desktop(desktop), m_window(std::move(window)), m_object(std::move(object))
    {
    }
    bool HasWindow() override { return (!m_object || *m_object) && m_desktop.windows[m_window].alive; }
    void* GetOwner() override
    {
        const std::string& owner = m_desktop.windows[m_window].owner;
        return owner.empty() || !m_desktop.windows[m_window].alive ? nullptr : &m_desktop.windows[owner];
    }
    bool IsOwnerAlive(void* owner) override { return State(owner).alive; }
    bool IsOwnerEnabled(void* owner) override { return State(owner).enabled; }
    void EnableOwner(void* owner, bool enable) override
    {
        State(owner).enabled = enable;
        m_desktop.log.push_back(std::string(enable ? "enable " : "disable ") + Name(owner));
    }
    void FocusOwner(void* owner) override { m_desktop.focus = Name(owner); }
    void RestoreGoneOwner(bool wasEnabled) override
    {
        m_desktop.log.push_back(std::string("owner object ") + (wasEnabled ? "enabled" : "disabled"));
    }
    bool DispatchOne() override
    {
        if (m_desktop.queue.empty())
            return false;
        auto message = std::move(m_desktop.queue.front());
        m_desktop.queue.pop_front();
        message();
        return true;
    }
    bool IsQuitRequested() override { return m_desktop.quit; }
    void WaitForMessage() override
    {
        // a person never answers: a wait with nothing queued would hang
        ++m_desktop.waits;
        ASSERT_FALSE(m_desktop.queue.empty()) << "the loop waits for a message that never comes";
    }

private:
    CDesktop::CWindowState& State(void* owner) { return *static_cast<CDesktop::CWindowState*>(owner); }
    std::string Name(void* owner)
    {
        for (auto& [name, state] : m_desktop.windows)
            if (&state == owner)
                return name;
        return "?";
    }

    CDesktop& m_desktop;
    std::string m_window;
    std::shared_ptr<bool> m_object;
};

TEST(ModalLoopTest, EndsWhenItsWindowGoesAndGivesTheOwnerBackItsState)
{
    struct Case
    {
        const char* name;
        bool ownerEnabled;
    };
    for (const Case& c : {Case{"enabled owner", true}, Case{"disabled owner", false}})
    {
        CDesktop desktop;
        desktop.Add("owner", "", c.ownerEnabled);
        desktop.Add("dialog", "owner");
        bool ownerDisabledInside = false;
        desktop.queue.push_back([&] { ownerDisabledInside = !desktop.windows["owner"].enabled; });
        desktop.queue.push_back([&] { desktop.Destroy("dialog"); });
        // never dispatched: the loop returns at once when its window is gone
        desktop.queue.push_back([&] { desktop.log.push_back("late"); });
        CFakeLoop loop(desktop, "dialog");
        RunModalLoop(loop);
        EXPECT_TRUE(ownerDisabledInside) << c.name;
        EXPECT_EQ(c.ownerEnabled, desktop.windows["owner"].enabled) << c.name;
        EXPECT_EQ("owner", desktop.focus) << c.name;
        EXPECT_EQ(1u, desktop.queue.size()) << c.name;
        EXPECT_EQ(0, GetModalLoopDepth());
    }
}

TEST(ModalLoopTest, WaitsWhenNothingIsQueuedAndEndsAfterTheNextMessage)
{
    CDesktop desktop;
    desktop.Add("owner");
    desktop.Add("dialog", "owner");
    int dispatched = 0;
    std::function<void()> tick;
    tick = [&]
    {
        if (++dispatched == 3)
            desktop.Destroy("dialog");
    };
    // each wait finds a message
    desktop.queue.push_back(tick);
    struct CRefill : CFakeLoop
    {
        using CFakeLoop::CFakeLoop;
        std::function<void()> refill;
        void WaitForMessage() override
        {
            refill();
            CFakeLoop::WaitForMessage();
        }
    } refilling(desktop, "dialog");
    refilling.refill = [&] { desktop.queue.push_back(tick); };
    RunModalLoop(refilling);
    EXPECT_EQ(3, dispatched);
    EXPECT_EQ(2, desktop.waits);
    EXPECT_TRUE(desktop.windows["owner"].enabled);
}

TEST(ModalLoopTest, TheOwnersDestructionTakesTheDialogAndTheLoopReturns)
{
    CDesktop desktop;
    desktop.Add("owner");
    desktop.Add("dialog", "owner");
    desktop.queue.push_back([&] { desktop.Destroy("owner"); });
    CFakeLoop loop(desktop, "dialog");
    RunModalLoop(loop);
    EXPECT_FALSE(desktop.windows["dialog"].alive);
    // a window that is gone is neither enabled nor focused
    EXPECT_EQ((std::vector<std::string>{"disable owner", "destroyed dialog", "destroyed owner",
                                        "owner object enabled"}),
              desktop.log);
    EXPECT_EQ("", desktop.focus);
}

TEST(ModalLoopTest, ARequestToEndTheThreadsLoopEndsTheModalLoop)
{
    CDesktop desktop;
    desktop.Add("owner");
    desktop.Add("dialog", "owner");
    desktop.queue.push_back([&] { desktop.quit = true; });
    desktop.queue.push_back([&] { desktop.log.push_back("late"); });
    CFakeLoop loop(desktop, "dialog");
    RunModalLoop(loop);
    // the window is left to its owner object; the owner gets its state back
    EXPECT_TRUE(desktop.windows["dialog"].alive);
    EXPECT_TRUE(desktop.windows["owner"].enabled);
    EXPECT_EQ((std::vector<std::string>{"disable owner", "enable owner"}), desktop.log);
}

TEST(ModalLoopTest, ADeletedWindowObjectEndsTheLoop)
{
    CDesktop desktop;
    desktop.Add("owner");
    desktop.Add("dialog", "owner");
    auto object = std::make_shared<bool>(true);
    desktop.queue.push_back([&] { *object = false; });
    CFakeLoop loop(desktop, "dialog", object);
    RunModalLoop(loop);
    EXPECT_TRUE(desktop.windows["owner"].enabled);
    EXPECT_EQ("owner", desktop.focus);
}

TEST(ModalLoopTest, AWindowWithoutNativeWindowReturnsAtOnce)
{
    CDesktop desktop;
    desktop.Add("owner");
    desktop.Add("dialog", "owner");
    desktop.windows["dialog"].alive = false;
    desktop.queue.push_back([&] { desktop.log.push_back("dispatched"); });
    CFakeLoop loop(desktop, "dialog");
    RunModalLoop(loop);
    EXPECT_TRUE(desktop.log.empty());
    EXPECT_TRUE(desktop.windows["owner"].enabled);
}

// A dialog opened from inside a modal loop runs its own loop over the first
// dialog; the inner loop ends first and every owner gets its state back in
// reverse order.
TEST(ModalLoopTest, NestedLoopsUnwindInOrder)
{
    struct Case
    {
        const char* name;
        // what ends the inner loop
        std::function<void(CDesktop&)> endInner;
        bool outerEndsToo;
    };
    const Case cases[] = {
        {"inner closed", [](CDesktop& d) { d.Destroy("inner"); }, false},
        {"outer destroyed (takes the inner)", [](CDesktop& d) { d.Destroy("outer"); }, true},
        {"owner destroyed (takes both)", [](CDesktop& d) { d.Destroy("owner"); }, true},
    };
    for (const Case& c : cases)
    {
        CDesktop desktop;
        desktop.Add("owner");
        desktop.Add("outer", "owner");
        desktop.Add("inner", "outer");
        std::vector<int> depths;
        desktop.queue.push_back(
            [&]
            {
                depths.push_back(GetModalLoopDepth());
                desktop.queue.push_back(
                    [&]
                    {
                        depths.push_back(GetModalLoopDepth());
                        c.endInner(desktop);
                    });
                CFakeLoop inner(desktop, "inner");
                RunModalLoop(inner);
                desktop.log.push_back("inner returned");
                depths.push_back(GetModalLoopDepth());
                if (!c.outerEndsToo)
                    desktop.queue.push_back([&] { desktop.Destroy("outer"); });
            });
        CFakeLoop outer(desktop, "outer");
        RunModalLoop(outer);
        desktop.log.push_back("outer returned");
        EXPECT_EQ((std::vector<int>{1, 2, 1}), depths) << c.name;
        EXPECT_EQ(0, GetModalLoopDepth());
        const auto at = [&](const std::string& entry)
        { return std::find(desktop.log.begin(), desktop.log.end(), entry) - desktop.log.begin(); };
        EXPECT_LT(at("disable owner"), at("disable outer")) << c.name;
        EXPECT_LT(at("inner returned"), at("outer returned")) << c.name;
        if (!c.outerEndsToo)
        {
            EXPECT_LT(at("enable outer"), at("inner returned")) << c.name;
            EXPECT_LT(at("inner returned"), at("enable owner")) << c.name;
            EXPECT_TRUE(desktop.windows["owner"].enabled) << c.name;
            EXPECT_EQ("owner", desktop.focus) << c.name;
        }
        else
        {
            // an owner that is gone is left alone
            EXPECT_EQ(desktop.log.size(), static_cast<size_t>(at("enable outer"))) << c.name;
        }
    }
}

} // namespace
} // namespace Orvel::GUI
