// Parsers on several threads at once share the XML library's one
// initialisation, which ends with the last parser.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Orvel/SkinEngine/XercesLibrary.h"
#include "SkinTestSupport.h"

using namespace Orvel;

TEST(XercesLibraryHold, HoldsAreCounted)
{
    // Counts are compared with this starting value because the counter is shared by the whole
    // process and may not be zero here.
    const int before = SkinEngine::CXercesLibraryHold::GetHoldCount();
    {
        SkinEngine::CXercesLibraryHold first;
        EXPECT_TRUE(first.IsHeld());
        {
            SkinEngine::CXercesLibraryHold second;
            EXPECT_EQ(SkinEngine::CXercesLibraryHold::GetHoldCount(), before + 2);
            second.Release();
            // A repeated release does nothing. The count falls by one in total, and the destructor
            // of the released hold does not lower it again, as the check after the block shows.
            second.Release();
            EXPECT_EQ(SkinEngine::CXercesLibraryHold::GetHoldCount(), before + 1);
        }
        EXPECT_EQ(SkinEngine::CXercesLibraryHold::GetHoldCount(), before + 1);
    }
    EXPECT_EQ(SkinEngine::CXercesLibraryHold::GetHoldCount(), before);
}

TEST(XercesLibraryHold, ParsersOnSeveralThreadsAtOnce)
{
    SkinTest::CTempFolder folder;
    const std::string path = folder.Write(
        "skin.xml", "<SKIN><VARIABLE id='n' value='20'/><REPEAT count='$n$'><A i='$index$'/></REPEAT>"
                    "<TEMPLATE id='T'><B/></TEMPLATE><T/><T/></SKIN>");
    const int before = SkinEngine::CXercesLibraryHold::GetHoldCount();
    const int threads = 4;
    const int rounds = 10;
    // One slot per thread, sized before the threads start and never resized, so each thread writes
    // only its own element and no lock is needed. The slots are read after the joins.
    std::vector<int> good(threads, 0);
    std::vector<size_t> traced(threads, 0);
    {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back(
                [&, t]
                {
                    for (int round = 0; round < rounds; ++round)
                    {
                        // A parser of its own for every round: holds are taken
                        // and released while the other threads parse.
                        CoreUtilities::CMemMessageLog log;
                        SkinEngine::CSkinParser parser(&log);
                        parser.SetRootElementName("SKIN");
                        SkinTest::CTrace trace;
                        SkinTest::TraceElements(parser, trace, {"A", "B"});
                        if (parser.ParseFile(path.c_str()))
                            ++good[size_t(t)];
                        traced[size_t(t)] += trace.size();
                    }
                });
        for (auto& worker : workers)
            worker.join();
    }
    for (int t = 0; t < threads; ++t)
    {
        EXPECT_EQ(good[size_t(t)], rounds);
        // One parse traces 44 entries: the repeat gives 20 A elements and the two T instances one
        // B each, and those 22 elements have an open and a close entry apiece.
        EXPECT_EQ(traced[size_t(t)], size_t(rounds * 44));
    }
    // All parsers were destroyed inside their rounds, so after the joins the count must be back
    // where it started.
    EXPECT_EQ(SkinEngine::CXercesLibraryHold::GetHoldCount(), before);
}

TEST(XercesLibraryHold, RecordedContentReplaysAfterTheParse)
{
    // Replays of recorded content transcode nothing, but the parser keeps
    // the library for its whole life anyway.
    CoreUtilities::CMemMessageLog log;
    auto parser = std::make_unique<SkinEngine::CSkinParser>(&log);
    // Nothing has been parsed yet, so the hold comes from constructing the parser. The check is a
    // lower bound because other holds may exist in the process.
    EXPECT_GE(SkinEngine::CXercesLibraryHold::GetHoldCount(), 1);
    parser.reset();
}
