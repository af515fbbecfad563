/*
 * Drives one MIDI control change from a host's input port to a settings page in learn mode and
 * checks what the page stores. The message goes through a data queue on a second thread into the
 * plug-in core's MIDI controller, and a timer proxy on the GUI thread carries the last message on
 * to the page. The page works on a copy of the controller's settings, so the test compares the
 * copy with the originals afterwards. The streaming thread is joined first, then the test pumps
 * window messages until the copy changes or time runs out.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "OrvelExt/DXPlugin/DXPlugHostFaces_win32.h"
#include "OrvelExt/DXPlugin/MfxDataQueue_win32.h"

#ifndef ORVEL_FACTORY_PRESETS_FILE
#define ORVEL_FACTORY_PRESETS_FILE ""
#endif
#include "Orvel/Audio/Plugin/MIDICCSettingsPane_win32.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginInternalsTestSupport.h"
#include "Orvel/GUI/Window_win32.h"

namespace
{

using namespace OrvelExt::DXPlugin;
using namespace OrvelExt::DirectShow;

// The host faces over a plug-in core without automation: control changes
// that reach the MIDI input only become the last received message.
class CLearnFilter : public CDXPlugHostFaces, public IMfxInputPort, private IDXPlugHostFacesOwner
{
public:
    CLearnFilter() : CDXPlugHostFaces(static_cast<IDXPlugHostFacesOwner&>(*this)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IMfxInputPort)
            *out = static_cast<IMfxInputPort*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++references); }
    // Reaching zero deletes nothing, because the filter is a local object of the test and its
    // count starts at 1 for that owner.
    ULONG STDMETHODCALLTYPE Release() override { return ULONG(--references); }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override
    {
        if (!id)
            return E_POINTER;
        *id = CLSID{};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetEventSink(IMfxEventSink* sink) override { return SetHostEventSink(sink); }
    HRESULT STDMETHODCALLTYPE GetEventSink(IMfxEventSink** sink) override { return GetHostEventSink(sink); }

    PluginTest::SCoreFixture fixture;
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& core = fixture.core;
    CCritSec lock;
    int references = 1;

private:
    CCritSec& GetFilterLock() override { return lock; }
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& GetPluginCore() override { return core; }
    CMediaParams* GetAutomation() override { return nullptr; }
    uint32_t GetInputSampleRate() override { return 44100; }
    void RefreshProcessor() override {}
    IMfxInputPort* GetInputPortFace() override { return this; }
    IMfxInstrument* GetInstrument() override { return nullptr; }
};

MfxData ShortMessage(BYTE status, BYTE data1, BYTE data2)
{
    MfxData data{};
    // The status byte is the lowest, followed by the two data bytes. ShortMessage(0xB4, 33, 90)
    // gives 0x005A21B4.
    data.shortMessage = DWORD(status) | DWORD(data1) << 8 | DWORD(data2) << 16;
    return data;
}

template <class F> bool PumpUntil(F&& done, int milliseconds)
{
    const DWORD start = GetTickCount();
    while (!done())
    {
        // The unsigned difference stays right even when the tick count wraps past zero between the
        // two readings.
        if (GetTickCount() - start > DWORD(milliseconds))
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Sleeps until a message arrives or 5 ms pass, so done() is asked again even on an idle
        // queue and the loop does not spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

} // namespace

// The host's MIDI input on its own thread, the editor's timer proxy of the last
// message on the GUI thread, and a settings page that learns from it: the
// page's working copy takes the control change, the preset's settings do not.
TEST(SettingsPaneLearn, AControlChangeFromTheHostsMIDIInputIsLearnt)
{
    CLearnFilter filter;
    Orvel::Audio::Plugin::CMIDIController& midi = filter.core.GetMIDIController();
    Orvel::GUI::CFrameWindow frame;
    frame.SetSize(Orvel::Graphics::C2DSize(700, 560));
    ASSERT_TRUE(frame.Create(nullptr));
    Orvel::Audio::Plugin::CConstMIDICCMessageTimerProxy proxy(midi.GetLastMessage(),
                                                              frame.GetTimerProvider());
    Orvel::Audio::Plugin::CMIDICCSettings copies;
    Orvel::Audio::Plugin::AssignMIDICCSettings(copies, midi.GetInputCCSettings());
    ASSERT_GE(copies.GetCount(), 3);
    // These values are read before learning starts, as the checks at the end compare against them
    // to show that nothing but row 2 of the copy moved.
    const int presetNumber = midi.GetInputCCSettings().GetAt(2)->GetNumber();
    const int presetChannel = midi.GetInputCCSettings().GetAt(2)->GetChannel();
    const int otherNumber = copies.GetAt(1)->GetNumber();

    Orvel::Audio::Plugin::CMIDICCSettingsPane pane(proxy, filter.core.GetInputParamsInfo(), copies, nullptr);
    pane.SetSize(Orvel::Graphics::C2DSize(665, 510));
    ASSERT_TRUE(pane.Create(frame.GetWidget()));
    ASSERT_GE(pane.GetRowCount(), 3);
    HWND learn = pane.GetRowControls(2).learn->GetHandle();
    // BM_CLICK toggles the button as a user would, and the checked state confirms that the row is
    // waiting before any MIDI data is sent.
    SendMessageA(learn, BM_CLICK, 0, 0);
    ASSERT_EQ(BST_CHECKED, SendMessageA(learn, BM_GETCHECK, 0, 0));

    std::thread streaming(
        [&]
        {
            CMfxDataQueue queue;
            queue.Add(ShortMessage(0xB4, 33, 90));
            EXPECT_EQ(S_OK, filter.OnInput(0, &queue));
        });
    streaming.join();

    EXPECT_TRUE(PumpUntil([&] { return copies.GetAt(2)->GetNumber() == 33; }, 3000));
    // The low four bits of status 0xB4 hold channel 4 counted from zero, which the settings store
    // as 5, counted from one.
    EXPECT_EQ(5, copies.GetAt(2)->GetChannel());
    EXPECT_EQ(33, copies.GetAt(2)->GetNumber());
    char text[16] = {};
    GetWindowTextA(pane.GetRowControls(2).number->GetHandle(), text, sizeof text);
    EXPECT_STREQ("33", text);
    // only the page's working copy changed
    EXPECT_EQ(presetNumber, midi.GetInputCCSettings().GetAt(2)->GetNumber());
    EXPECT_EQ(presetChannel, midi.GetInputCCSettings().GetAt(2)->GetChannel());
    EXPECT_EQ(otherNumber, copies.GetAt(1)->GetNumber());

    // The page is a child window of the frame, so it is destroyed before its parent.
    pane.Destroy();
    frame.Destroy();
}
