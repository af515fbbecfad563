/*
 * Provides listeners, a write stream and a timer source that record or wait, so tests can observe
 * events, serialization and timers without real output or real time. CEventCounter and
 * CEventRecorder attach to an event provider when built and detach when destroyed, so their
 * lifetime sets what they see. CRecordingWriteStream turns writes into text lines in call order.
 * CManualTimerProvider keeps the commands it is given and runs them when Tick is called.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/Serialization/DataStream.h"
#include "Orvel/System/TimerProvider.h"

namespace OrvelTests::Plugin
{

// Counts the notifications of one event while it lives.
class CEventCounter
{
public:
    explicit CEventCounter(Orvel::Core::IEventProvider& provider) : provider(provider)
    {
        command = Orvel::Core::NewListenerCommand(provider, this, &CEventCounter::OnEvent);
    }
    // The command calls back into this object, so it is released before the object is gone. The
    // provider is held by reference and must outlive the counter.
    ~CEventCounter() { provider.ReleaseListener(command, true); }
    // A copy would hold the same command pointer and release it a second time.
    CEventCounter(const CEventCounter&) = delete;
    CEventCounter& operator=(const CEventCounter&) = delete;

    int Count() const { return count.load(); }

private:
    void OnEvent() { ++count; }

    Orvel::Core::IEventProvider& provider;
    Orvel::Core::ICommand* command = nullptr;
    // Atomic, so a test can read the count while another thread raises the event.
    std::atomic<int> count{0};
};

// Appends a tag to a shared log on every notification.
class CEventRecorder
{
public:
    // Several recorders can share one log, which then shows the order of notifications across
    // different events. The log is held by reference without a lock, so it must outlive the
    // recorder and be filled by one thread at a time.
    CEventRecorder(Orvel::Core::IEventProvider& provider, std::vector<std::string>& log, const char* tag)
        : provider(provider), log(log), tag(tag)
    {
        command = Orvel::Core::NewListenerCommand(provider, this, &CEventRecorder::OnEvent);
    }
    ~CEventRecorder() { provider.ReleaseListener(command, true); }
    CEventRecorder(const CEventRecorder&) = delete;
    CEventRecorder& operator=(const CEventRecorder&) = delete;

private:
    void OnEvent() { log.push_back(tag); }

    Orvel::Core::IEventProvider& provider;
    std::vector<std::string>& log;
    std::string tag;
    Orvel::Core::ICommand* command = nullptr;
};

// A write stream that records every write in order, as "name:kind=value".
class CRecordingWriteStream : public virtual Orvel::Serialization::IWriteDataStream
{
public:
    bool WriteObject(const char* name, const Orvel::Serialization::ISerialize&) override
    {
        // The object is not asked to write its content, so a nested object leaves a single line
        // with an empty value.
        return Add(name, "object", "");
    }
    bool WriteData(const char* name, const uint8_t*, uint32_t size) override
    {
        // Just the size is kept: 16 bytes under the name "blob" give "blob:data=16".
        return Add(name, "data", std::to_string(size));
    }
    // The text is turned into a std::string on the way to Add, so it must not be null.
    bool WriteString(const char* name, const char* text) override { return Add(name, "string", text); }
    bool WriteDouble(const char* name, const double& value) override
    {
        return Add(name, "double", std::to_string(value));
    }
    bool WriteFloat(const char* name, const float& value) override
    {
        // std::to_string prints six decimals, so 0.5 is recorded as "0.500000" and expected lines
        // have to be written that way.
        return Add(name, "float", std::to_string(value));
    }
    bool WriteInt(const char* name, const int32_t& value) override
    {
        return Add(name, "int", std::to_string(value));
    }
    bool WriteBool(const char* name, const bool& value) override
    {
        return Add(name, "bool", value ? "true" : "false");
    }

    std::vector<std::string> writes;

private:
    bool Add(const char* name, const char* kind, const std::string& value)
    {
        writes.push_back(std::string(name) + ":" + kind + "=" + value);
        // Recording does not fail, so code under test always takes its success path.
        return true;
    }
};

// A timer provider whose timers run only when the test ticks it.
class CManualTimerProvider : public virtual Orvel::System::ITimerProvider
{
public:
    struct STimer
    {
        // Kept for tests to inspect through Timers(); Tick runs a timer whatever its period.
        int periodMs;
        Orvel::Core::ICommand* command;
    };

    void AddTimer(int periodMs, Orvel::Core::ICommand* command) override
    {
        // Timers and Store each take the lock, which is not recursive, so the changes are made on
        // a copy with the lock free.
        std::vector<STimer> copy = Timers();
        copy.push_back({periodMs, command});
        Store(copy);
    }
    // Removes the first entry with this command. The list is stored before the command is deleted,
    // so it does not keep a dangling pointer. With destroy set, the caller's pointer is deleted
    // and nulled even if it was not in the list; a null pointer is left alone.
    void RemoveTimer(Orvel::Core::ICommand*& command, bool destroy) override
    {
        std::vector<STimer> copy = Timers();
        for (size_t i = 0; i < copy.size(); ++i)
            if (copy[i].command == command)
            {
                copy.erase(copy.begin() + long(i));
                break;
            }
        Store(copy);
        if (destroy && command)
        {
            delete command;
            command = nullptr;
        }
    }

    // Runs every timer once, on the calling thread (timers are not removed
    // meanwhile from another thread).
    void Tick()
    {
        // Runs over a copy with the lock free, so a command may add a timer, which first runs at
        // the next Tick. The copy holds raw pointers, so a command must not be destroyed before
        // its turn.
        for (const STimer& timer : Timers())
            timer.command->Execute();
    }

    std::vector<STimer> Timers() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return timers;
    }

private:
    void Store(const std::vector<STimer>& copy)
    {
        std::lock_guard<std::mutex> lock(mutex);
        timers = copy;
    }

    // Mutable because the const method Timers has to lock it too.
    mutable std::mutex mutex;
    std::vector<STimer> timers;
};

} // namespace OrvelTests::Plugin
