// A watchdog over every test of this executable: a test that runs longer than
// the limit (a deadlock in a wait that has no time-out of its own: a join, a
// synchronous Invoke, a destructor that stops a loop) ends the process with a
// message naming the test, instead of hanging the run.

#include "SystemTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace
{

// Per test; the explicit waits of the tests use SystemTest::WaitLimitMs each.
constexpr auto TestLimit = std::chrono::milliseconds(4 * SystemTest::WaitLimitMs);

class CWatchdog : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_started)
        {
            m_started = true;
            // Detached and never destroyed (nor is this listener's state): the
            // process may end while it waits.
            std::thread([this] { Watch(); }).detach();
        }
        m_name = std::string(test.test_suite_name()) + "." + test.name();
        m_deadline = std::chrono::steady_clock::now() + TestLimit;
        m_running = true;
        m_changed.notify_all();
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_running = false;
        m_changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            if (!m_running)
            {
                m_changed.wait(lock);
                continue;
            }
            if (std::chrono::steady_clock::now() >= m_deadline)
            {
                std::fprintf(stderr, "\n[ WATCHDOG ] %s has not ended after %lld ms: ending the process\n",
                             m_name.c_str(), static_cast<long long>(TestLimit.count()));
                std::fflush(stderr);
                std::_Exit(3);
            }
            m_changed.wait_until(lock, m_deadline);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_running = false;
    std::string m_name;
    std::chrono::steady_clock::time_point m_deadline;
};

// Registered before gtest_main runs the tests. The listener list owns the
// watchdog, but the watchdog thread must outlive it: hand over a leaked copy's
// forwarder instead.
class CWatchdogForwarder : public ::testing::EmptyTestEventListener
{
public:
    explicit CWatchdogForwarder(CWatchdog* watchdog) : m_watchdog(watchdog) {}
    void OnTestStart(const ::testing::TestInfo& test) override { m_watchdog->OnTestStart(test); }
    void OnTestEnd(const ::testing::TestInfo& test) override { m_watchdog->OnTestEnd(test); }

private:
    CWatchdog* m_watchdog;
};

const bool s_watchdogRegistered = []
{
    static CWatchdog* watchdog = new CWatchdog; // never destroyed
    ::testing::UnitTest::GetInstance()->listeners().Append(new CWatchdogForwarder(watchdog));
    return true;
}();

} // namespace
