/*
 * Checks the two wrappers that present a skin window's opacity and loaded state as float values
 * with a range, default, name and display text, and the function that turns opacity text into a
 * float. A fake window keeps both states in plain fields, so a test can change one side and read
 * the other. A counting command, registered on a wrapper's change event, shows how often that
 * event fires. Loaded changes start in the window, while opacity changes start in the wrapper.
 */
#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Orvel/Core/Command.h"
#include "Orvel/Core/EventProvider.h"
#include "Orvel/DataModel/Objects/ParamValueToText.h"
#include "Orvel/SkinEngine/SkinWindowPropertyWrappers.h"

namespace
{

using Orvel::SkinEngine::ISkinUI;

// A skin window reduced to its opacity and loaded state.
class CFakeSkinWindow : public virtual Orvel::SkinEngine::ISkinWindow
{
public:
    void SetAuthor(const char*) override {}
    void SetComment(const char*) override {}
    void SetSkinName(const char*) override {}
    void SetLanguageVersion(const char*) override {}
    void SetEngineLanguageVersion(const char*) override {}
    void SetShowInfo(bool) override {}
    void SetShowWarnings(bool) override {}
    ISkinUI& GetSkinUI() override { return *static_cast<ISkinUI*>(nullptr); }
    void SetRefreshPriority(int) override {}
    bool IsSkinLoaded() const override { return loaded; }
    Orvel::Core::IEventProvider& GetSkinLoadedEvent() override { return loadedEvent; }
    void SetBackground(Orvel::Graphics::I2DGraphics*) override {}
    void SetOpacity(float value) override { opacity = value; }
    float GetOpacity() const override { return opacity; }

    // Stores the state before notifying, so a listener that asks IsSkinLoaded during the event
    // gets the new value.
    void SetLoaded(bool value)
    {
        loaded = value;
        loadedEvent.Notify();
    }

    float opacity = 1.0f;
    bool loaded = false;
    Orvel::Core::CEventProvider loadedEvent;
};

class CCounter : public virtual Orvel::Core::ICommand
{
public:
    void Execute() override { ++count; }
    int count = 0;
};

// The converter hands back a new[] buffer through its reference argument and the caller must free
// it; copying into a string first keeps the tests free of that duty. A pointer left null becomes
// an empty string.
std::string Text(const Orvel::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

TEST(SkinWindowPropertyWrappers, OpacityReadsAndWritesTheWindow)
{
    CFakeSkinWindow window;
    window.opacity = 0.25f;
    std::unique_ptr<Orvel::SkinEngine::CSkinWindowOpacityCaptureValueWrapper> wrapper(
        Orvel::SkinEngine::CreateSkinWindowOpacityWrapper(window, 0.5f));
    const auto& info = wrapper->GetInfo();
    EXPECT_EQ(2, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_EQ(0.5f, info.GetDefault());
    EXPECT_STREQ("Window Opacity", info.GetName());
    EXPECT_EQ("0.75", Text(info, 0.75f));

    EXPECT_EQ(0.25f, wrapper->GetValue());
    CCounter changes;
    wrapper->GetValueChangedEvent().AddListener(&changes);
    wrapper->SetValue(0.8f);
    EXPECT_EQ(0.8f, window.opacity);
    EXPECT_EQ(1, changes.count); // no source of its own: it reports its own writes
    // The counter is destroyed before the wrapper, being declared later, so it is unregistered
    // while both still exist.
    wrapper->GetValueChangedEvent().RemoveListener(&changes);
}

TEST(SkinWindowPropertyWrappers, LoadedFollowsTheLoadedEvent)
{
    CFakeSkinWindow window;
    std::unique_ptr<Orvel::SkinEngine::CSkinWindowLoadedCaptureValueWrapper> wrapper(
        Orvel::SkinEngine::CreateSkinWindowLoadedWrapper(window));
    const auto& info = wrapper->GetInfo();
    EXPECT_EQ(0, info.GetType());
    EXPECT_EQ(0.0f, info.GetMin());
    EXPECT_EQ(1.0f, info.GetMax());
    EXPECT_EQ(0.0f, info.GetDefault());
    EXPECT_STREQ("Window Loaded", info.GetName());
    EXPECT_EQ("Not loaded", Text(info, 0.0f));
    EXPECT_EQ("Loaded", Text(info, 1.0f));

    CCounter changes;
    wrapper->GetValueChangedEvent().AddListener(&changes);
    EXPECT_EQ(0.0f, wrapper->GetValue());
    window.SetLoaded(true);
    EXPECT_EQ(1.0f, wrapper->GetValue());
    // Exactly one: registering the listener did not fire the event, and the window's single
    // notification was passed on once.
    EXPECT_EQ(1, changes.count);
    wrapper->GetValueChangedEvent().RemoveListener(&changes);
}

TEST(SkinWindowPropertyWrappers, OpacityTexts)
{
    struct SCase
    {
        const char* text;
        float expected;
    };
    // A percentage is divided by 100, with a space allowed before the sign, and the result is
    // clamped to 0..1: 150% becomes 1.5, then 1. Text that gives no number, and nan, fall back to
    // 1, whereas a plain 0 stays 0.
    const SCase cases[] = {{"0.4", 0.4f}, {"50%", 0.5f}, {"50 %", 0.5f}, {"1.5", 1.0f},  {"-2", 0.0f},
                           {"abc", 1.0f}, {"", 1.0f},    {"0", 0.0f},    {"150%", 1.0f}, {"nan", 1.0f}};
    for (const SCase& entry : cases)
        EXPECT_FLOAT_EQ(entry.expected, Orvel::SkinEngine::ParseSkinOpacity(entry.text)) << entry.text;
    EXPECT_FLOAT_EQ(1.0f, Orvel::SkinEngine::ParseSkinOpacity(nullptr));
}

TEST(SkinWindowPropertyWrappers, OpacityTextsIgnoreTheProcessLocale)
{
    const char* active = nullptr;
    // setlocale returns null and changes nothing when a name is not installed, so the first name
    // that works wins and the skip below has no locale to restore.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "fr_FR.UTF-8"})
        if ((active = std::setlocale(LC_ALL, name)) != nullptr)
            break;
    if (!active)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // Both texts are parsed while the comma locale is active. A parser that followed the locale
    // would stop at the point and give 0 and 0.12. The checks wait until the process-wide locale
    // is back to C.
    const float half = Orvel::SkinEngine::ParseSkinOpacity("0.5");
    const float percent = Orvel::SkinEngine::ParseSkinOpacity("12.5%");
    std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(0.5f, half);
    EXPECT_FLOAT_EQ(0.125f, percent);
}

} // namespace
