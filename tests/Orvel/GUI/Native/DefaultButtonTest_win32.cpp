#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orvel/GUI/DefaultButtonManager.h"
#include "WidgetTestSupport_win32.h"

using namespace Orvel::GUI;
using namespace GUITest;

namespace
{
class CTestButton : public CIsolationWidget, public virtual IButton
{
public:
    explicit CTestButton(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void SetDefault(bool isDefault) override { m_log.push_back(m_name + (isDefault ? " on" : " off")); }
    void Click() override { m_log.push_back(m_name + " click"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};
} // namespace

TEST(DefaultButton, FollowsTheFocusOfRegisteredButtons)
{
    CHostWindow host;
    std::vector<std::string> log;
    CTestButton ok(log, "ok"), cancel(log, "cancel");
    ASSERT_TRUE(ok.CreateInWidget(host.Widget()));
    ASSERT_TRUE(cancel.CreateInWidget(host.Widget()));
    CTestWidget edit;
    ASSERT_TRUE(edit.Create(host.Widget(), 0, 0, 10, 10));
    {
        CDefaultButtonManager manager;
        EXPECT_EQ(manager.GetDefaultButton(), nullptr);
        manager.SetDefaultButton(&ok);
        EXPECT_EQ(manager.GetDefaultButton(), &ok);
        manager.SetDefaultButton(&ok); // again: off, then on
        manager.SetDefaultButton(&cancel);
        EXPECT_EQ(log, (std::vector<std::string>{"ok on", "ok off", "ok on", "ok off", "cancel on"}));
        log.clear();
        ok.SetFocus(true); // focus changes of a registered button make it the default
        EXPECT_EQ(manager.GetDefaultButton(), &ok);
        log.clear();
        edit.SetFocus(true); // losing the focus to another control keeps it the default
        EXPECT_EQ(manager.GetDefaultButton(), &ok);
        EXPECT_EQ(log, (std::vector<std::string>{"ok off", "ok on"}));
        log.clear();
        manager.SetDefaultButton(nullptr); // the previous one keeps its look
        EXPECT_EQ(manager.GetDefaultButton(), nullptr);
        EXPECT_TRUE(log.empty());
    }
    // the manager's focus commands are gone with it
    log.clear();
    ok.SetFocus(true);
    EXPECT_TRUE(log.empty());
}

TEST(DefaultButton, AButtonDestroyedBeforeTheManagerIsForgotten)
{
    CHostWindow host;
    std::vector<std::string> log;
    CDefaultButtonManager manager;
    auto* ok = new CTestButton(log, "ok");
    ASSERT_TRUE(ok->CreateInWidget(host.Widget()));
    manager.SetDefaultButton(ok);
    EXPECT_EQ(manager.GetDefaultButton(), ok);
    delete ok;
    EXPECT_EQ(manager.GetDefaultButton(), nullptr);
    CTestButton other(log, "other");
    ASSERT_TRUE(other.CreateInWidget(host.Widget()));
    manager.SetDefaultButton(&other); // no call reaches the deleted button
    EXPECT_EQ(log.back(), "other on");
}
