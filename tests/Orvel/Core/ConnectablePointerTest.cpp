/*
 * Checks a pointer holder that announces each Connect with one event before the change and one
 * after it. A watcher registers a command on both events and logs a letter and the id of the
 * object held at that moment, so the log shows the events and the swap between them. The watcher
 * must be destroyed before the pointer, because its destructor still uses the pointer's events.
 */
#include "Orvel/Core/ConnectablePointer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvel::Core;

namespace
{

class IThing
{
public:
    virtual int Id() const = 0;
    virtual ~IThing() {}
};

class CThing : public IThing
{
public:
    explicit CThing(int id) : id(id) {}
    int Id() const override { return id; }
    int id;
};

// Records, at each event, which object the pointer holds.
struct CPointerWatcher
{
    explicit CPointerWatcher(TConnectablePointer<IThing>& pointer)
        : pointer(pointer), before(this, &CPointerWatcher::OnBefore), after(this, &CPointerWatcher::OnAfter)
    {
        pointer.GetBeforeChangeEvent().AddListener(&before);
        pointer.GetAfterChangeEvent().AddListener(&after);
    }
    // Unregisters both commands before the members holding them are destroyed, so the events keep
    // no pointer to a dead command.
    ~CPointerWatcher()
    {
        pointer.GetBeforeChangeEvent().RemoveListener(&before);
        pointer.GetAfterChangeEvent().RemoveListener(&after);
    }
    void Record(char kind)
    {
        log += kind;
        // Writes a dash when the pointer is null; connecting object 2 over object 1 logs "b1 a2 ".
        log += pointer.Get() ? std::to_string(pointer->Id()) : std::string("-");
        log += ' ';
    }
    void OnBefore() { Record('b'); }
    void OnAfter() { Record('a'); }

    TConnectablePointer<IThing>& pointer;
    TCommand<CPointerWatcher> before;
    TCommand<CPointerWatcher> after;
    std::string log;
};

} // namespace

TEST(ConnectablePointer, StartsWithTheGivenObject)
{
    CThing placeholder(1);
    TConnectablePointer<IThing> pointer(&placeholder);
    EXPECT_EQ(pointer.Get(), &placeholder);

    TConnectablePointer<IThing> empty;
    EXPECT_EQ(empty.Get(), nullptr);
}

TEST(ConnectablePointer, ConnectNotifiesBeforeWithTheOldAndAfterWithTheNewObject)
{
    CThing placeholder(1), first(2), second(3);
    TConnectablePointer<IThing> pointer(&placeholder);
    CPointerWatcher watcher(pointer);

    TIConnect<IThing>& face = pointer;
    face.Connect(first);
    EXPECT_EQ(pointer.Get(), &first);
    EXPECT_EQ(watcher.log, "b1 a2 ");

    // Connecting again, also to the same object, notifies both events again.
    face.Connect(first);
    face.Connect(second);
    EXPECT_EQ(watcher.log, "b1 a2 b2 a2 b2 a3 ");
    EXPECT_EQ(pointer->Id(), 3);
}
