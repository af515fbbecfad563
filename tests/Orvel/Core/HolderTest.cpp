/*
 * Checks that a holder used as a base class passes its arguments on to the held object, and that
 * base order alone fixes the order of lifetimes. CLog and COther append to one shared list of
 * strings, so the list shows how constructions and destructions interleave. That list is reached
 * through a raw pointer and must outlive the objects that log to it.
 */
#include "Orvel/Core/DynamicVector.h"
#include "Orvel/Core/Holder.h"

#include <gtest/gtest.h>

#include "VectorTestTypes.h"

#include <string>
#include <vector>

using namespace Orvel::Core;

namespace
{

struct CLog
{
    std::vector<std::string>* events;
    std::string name;
    CLog(std::vector<std::string>* e, const char* n) : events(e), name(n)
    {
        events->push_back("make " + name);
    }
    ~CLog() { events->push_back("drop " + name); }
};

struct COther
{
    std::vector<std::string>* events;
    explicit COther(std::vector<std::string>* e) : events(e) { events->push_back("make other"); }
    virtual ~COther() { events->push_back("drop other"); }
};

// The holder as first base is built before the other bases and destroyed after.
struct CUser : public THolder<CLog>, public THolder<CLog, 1>, public COther
{
    // Bases are built in the order of the base list, whatever order the initializers have.
    explicit CUser(std::vector<std::string>* e)
        : THolder<CLog>(e, "first"), THolder<CLog, 1>(e, "second"), COther(e)
    {
    }
};

} // namespace

TEST(Holder, OrderOfConstructionAndDestruction)
{
    std::vector<std::string> events;
    {
        CUser user(&events);
        EXPECT_EQ("first", user.THolder<CLog>::GetHeld().name);
        // A comma inside the template arguments would split the macro's arguments, hence the
        // typedef.
        typedef THolder<CLog, 1> CSecondHolder;
        EXPECT_EQ("second", user.CSecondHolder::GetHeld().name);
    }
    const std::vector<std::string> expected = {"make first", "make second", "make other",
                                               "drop other", "drop second", "drop first"};
    EXPECT_EQ(expected, events);
}

TEST(Holder, DestroysThroughBasePointer)
{
    std::vector<std::string> events;
    THolder<CLog>* holder = new THolder<CLog>(&events, "x");
    delete holder;
    EXPECT_EQ((std::vector<std::string>{"make x", "drop x"}), events);

    THolder<std::string> text("abc");
    THolder<std::string> copy(text);
    EXPECT_EQ("abc", copy.GetHeld());
}
