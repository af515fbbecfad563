// Converters used from several threads at once: the shared text of values
// outside a list is built by whichever thread comes first, and a converter is
// only read while it converts.

#include <gtest/gtest.h>

#include <clocale>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/DataModel/Objects/ParamValueToText.h"

using namespace Orvel::DataModel::Objects;

namespace
{

// The converter hands its text over as an array made for the caller, so it is copied into the
// string first and then freed with delete[].
std::string Text(const IParamValueToText& converter, float value)
{
    char* text = nullptr;
    converter.ValueToText(value, text);
    std::string result = text;
    delete[] text;
    return result;
}

} // namespace

TEST(ValueToTextThreads, FirstUseOfTheOutOfBoundsTextFromSeveralThreads)
{
    constexpr int Threads = 4;
    const CEnumToText list("Off;On", 0);
    const CParamValueToText number("%+.1f", "{value} dB");
    // Each thread waits here until all four have arrived, so that their first conversions overlap.
    std::latch start(Threads);
    // Sized before the threads start, so nothing is reallocated; each thread writes only its own
    // element i and needs no lock.
    std::vector<std::string> outOfBounds(Threads), numbers(Threads);
    std::vector<std::thread> threads;
    for (int i = 0; i < Threads; ++i)
        threads.emplace_back(
            [&, i]
            {
                start.arrive_and_wait();
                // 5 lies past the two entries of the list, which selects the shared text.
                outOfBounds[i] = Text(list, 5.0f);
                numbers[i] = Text(number, 2.5f);
            });
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < Threads; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ("Out Of Bounds", outOfBounds[i]);
        EXPECT_EQ("+2.5 dB", numbers[i]);
    }
}

TEST(ValueToTextThreads, NumbersIgnoreTheProcessLocale)
{
    // setlocale returns null for a name that is not installed; the first that succeeds stays in
    // force for the whole process.
    const char* german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "fr_FR.UTF-8"})
        if ((german = std::setlocale(LC_ALL, name)) != nullptr)
            break;
    if (!german)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const CParamValueToText number("%.2f", "{value}");
    const std::string text = Text(number, 1234.5f);
    // Put back before the check, or later tests in this process would run with the decimal comma.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ("1234.50", text);
}
