#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Orvel::Audio::Plugin
{
class IPluginGUIConnections;
class IPluginGUI;
} // namespace Orvel::Audio::Plugin

// The interfaces through which DXi/MFX hosts and the host's extensions talk to
// a plug-in, and the records they exchange. Slots 0 to 2 of every interface
// are those of IUnknown; the methods follow in their slot order.
namespace OrvelExt::DirectShow
{

#pragma pack(push, 1)

// A MIDI short message with its host time.
struct MfxData
{
    LONG time;          // host ticks
    DWORD shortMessage; // byte 0 status, byte 1 data 1, byte 2 data 2, byte 3 reserved
};

// A host event as the host's event queue holds it and as a plug-in sends it to
// the host's event sink.
struct MfxEvent
{
    LONG time;    // host ticks
    BYTE port;    // 0 when sent by a plug-in
    BYTE channel; // 0 to 15
    DWORD type;   // one of the MfxEventType values
    BYTE controller;
    BYTE value;
    BYTE reserved[4]; // zero when sent by a plug-in
};

#pragma pack(pop)

static_assert(sizeof(MfxData) == 8, "MfxData is a packed 8-byte record");
static_assert(sizeof(MfxEvent) == 16, "MfxEvent is a packed 16-byte record");

enum MfxEventType : DWORD
{
    MfxEventControlChange = 2,
};

// Time formats of the host's time converter.
enum MfxTimeFormat : DWORD
{
    MfxTimeFormatSamples = 2, // sample frames
    MfxTimeFormatTicks = 3,   // musical ticks
};

// A time value with its format.
struct MfxTime
{
    DWORD format; // an MfxTimeFormat value
    LONGLONG value;
};

struct IMfxInputPort;
struct IMfxNameList;

// {7A37A621-1B1B-11d2-A8E0-0000A0090DAF}: a queue of MIDI short messages.
inline constexpr IID IID_IMfxDataQueue = {
    0x7a37a621, 0x1b1b, 0x11d2, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf}};
struct IMfxDataQueue : public IUnknown
{
    // slot 3: appends a message
    virtual HRESULT STDMETHODCALLTYPE Add(const MfxData& data) = 0;
    // slot 4: the number of messages
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0;
    // slot 5: copies message index; E_FAIL when index is not below the count
    virtual HRESULT STDMETHODCALLTYPE GetAt(int index, MfxData* data) = 0;
};

// {FF76F7C2-F166-11d1-A8E0-0000A0090DAF}: the host's queue of events.
inline constexpr IID IID_IMfxEventQueue = {
    0xff76f7c2, 0xf166, 0x11d1, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf}};
struct IMfxEventQueue : public IUnknown
{
    // slot 3: appends an event
    virtual HRESULT STDMETHODCALLTYPE Add(const MfxEvent& event) = 0;
    // slot 4: the number of events
    virtual HRESULT STDMETHODCALLTYPE GetCount(int* count) = 0;
    // slot 5: copies event index
    virtual HRESULT STDMETHODCALLTYPE GetAt(int index, MfxEvent* event) = 0;
};

// {FA1B1A27-8B1E-4C4C-9EAE-F8C60E05381D}: the host's receiver of the events a
// plug-in sends.
inline constexpr IID IID_IMfxEventSink = {
    0xfa1b1a27, 0x8b1e, 0x4c4c, {0x9e, 0xae, 0xf8, 0xc6, 0x0e, 0x05, 0x38, 0x1d}};
struct IMfxEventSink : public IUnknown
{
    // slot 3: an event sent by the plug-in through its input port
    virtual HRESULT STDMETHODCALLTYPE OnEvent(IMfxInputPort* port, const MfxEvent& event) = 0;
};

// {49C2EE08-7DCA-4df3-9A41-35CFDB44F12E}: the plug-in's port that holds the
// host's event sink.
inline constexpr IID IID_IMfxInputPort = {
    0x49c2ee08, 0x7dca, 0x4df3, {0x9a, 0x41, 0x35, 0xcf, 0xdb, 0x44, 0xf1, 0x2e}};
struct IMfxInputPort : public IUnknown
{
    // slot 3: keeps sink (a reference added, the previous one released); null clears it
    virtual HRESULT STDMETHODCALLTYPE SetEventSink(IMfxEventSink* sink) = 0;
    // slot 4: the held sink with a reference added (S_OK), or null (S_FALSE)
    virtual HRESULT STDMETHODCALLTYPE GetEventSink(IMfxEventSink** sink) = 0;
};

// {FF76F7C3-F166-11D1-A8E0-0000A0090DAF}: the host's tempo map.
inline constexpr IID IID_IMfxTempoMap = {
    0xff76f7c3, 0xf166, 0x11d1, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0d, 0xaf}};
struct IMfxTempoMap : public IUnknown
{
    // slot 3: milliseconds at a host time in ticks
    virtual LONG STDMETHODCALLTYPE TicksToMsecs(LONG ticks) = 0;
    // slot 4: host ticks at a time in milliseconds
    virtual LONG STDMETHODCALLTYPE MsecsToTicks(LONG msecs) = 0;
};

// {FF94ABA0-4DF9-4120-947D-5E303E49B81F}: the host's time converter.
inline constexpr IID IID_IMfxTimeConverter = {
    0xff94aba0, 0x4df9, 0x4120, {0x94, 0x7d, 0x5e, 0x30, 0x3e, 0x49, 0xb8, 0x1f}};
struct IMfxTimeConverter : public IUnknown
{
    // slot 3: converts *time in place into format (an MfxTimeFormat value)
    virtual HRESULT STDMETHODCALLTYPE ConvertMfxTime(MfxTime* time, DWORD format) = 0;
};

// {753B2366-6CD2-4e61-999B-9128FCDB7BCD}: the host's notification interface.
inline constexpr IID IID_IMfxNotify = {
    0x753b2366, 0x6cd2, 0x4e61, {0x99, 0x9b, 0x91, 0x28, 0xfc, 0xdb, 0x7b, 0xcd}};
struct IMfxNotify : public IUnknown
{
};

// {857F3281-02A9-11D2-A8E0-0000A0090B97}: a list of names over an index space
// (patches, notes, controllers, parameter numbers). Texts are ANSI; a size is
// the buffer's length in bytes including the terminator.
inline constexpr IID IID_IMfxNameList = {
    0x857f3281, 0x02a9, 0x11d2, {0xa8, 0xe0, 0x00, 0x00, 0xa0, 0x09, 0x0b, 0x97}};
struct IMfxNameList : public IUnknown
{
    // slot 3
    virtual HRESULT STDMETHODCALLTYPE GetTitle(LPSTR buffer, int size) = 0;
    // slot 4: the size of the index space
    virtual HRESULT STDMETHODCALLTYPE GetCount(DWORD* count) = 0;
    // slot 5
    virtual HRESULT STDMETHODCALLTYPE GetName(int index, LPSTR buffer, int size) = 0;
};

// {BADA6CF9-77A5-4F48-B6FA-66154E4B163B}: a name list whose defined names can
// be walked and looked up.
inline constexpr IID IID_IMfxNameList2 = {
    0xbada6cf9, 0x77a5, 0x4f48, {0xb6, 0xfa, 0x66, 0x15, 0x4e, 0x4b, 0x16, 0x3b}};
struct IMfxNameList2 : public IMfxNameList
{
    // slot 6: the number of defined names
    virtual HRESULT STDMETHODCALLTYPE GetDefinedCount(DWORD* count) = 0;
    // slot 7: the position of the first defined name; null when there is none
    virtual HRESULT STDMETHODCALLTYPE GetFirstPosition(void** position) = 0;
    // slot 8: the name at *position (index optional), then *position moves to the next one
    virtual HRESULT STDMETHODCALLTYPE GetNextName(void** position, int* index, LPSTR buffer, int size) = 0;
    // slot 9: S_FALSE when index has no name
    virtual HRESULT STDMETHODCALLTYPE FindName(int index, LPSTR buffer, int size) = 0;
};

// {2AC171DF-81E3-496C-BA7A-92EF10B417D9}: the names of an instrument's banks,
// patches, notes, controllers and parameter numbers.
inline constexpr IID IID_IMfxInstrument = {
    0x2ac171df, 0x81e3, 0x496c, {0xba, 0x7a, 0x92, 0xef, 0x10, 0xb4, 0x17, 0xd9}};
struct IMfxInstrument : public IUnknown
{
    // slot 3: size is the buffer's length in bytes
    virtual HRESULT STDMETHODCALLTYPE GetInstrumentName(LPSTR buffer, int size) = 0;
    // slot 4: *banks is allocated with CoTaskMemAlloc; the caller frees it
    virtual HRESULT STDMETHODCALLTYPE GetBankNumbers(int** banks, int* count) = 0;
    // slot 5
    virtual HRESULT STDMETHODCALLTYPE QueryPatchFlag(int bank, int patch) = 0;
    // slot 6
    virtual HRESULT STDMETHODCALLTYPE IsPatchValid(int bank, int patch) = 0;
    // slots 7 to 11: each list comes with a reference added
    virtual HRESULT STDMETHODCALLTYPE GetPatchNameList(int bank, IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNoteNameList(int bank, int patch, IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetControllerNameList(IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRpnNameList(IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNrpnNameList(IMfxNameList** list) = 0;
};

// {5BBDF239-3046-4daa-8ADD-3B9373545B74}: the DXi/MFX plug-in face.
inline constexpr IID IID_IMfxSoftSynth = {
    0x5bbdf239, 0x3046, 0x4daa, {0x8a, 0xdd, 0x3b, 0x93, 0x73, 0x54, 0x5b, 0x74}};
struct IMfxSoftSynth : public IUnknown
{
    // slot 3: the host context, asked for the event sink, tempo map and time converter
    virtual HRESULT STDMETHODCALLTYPE Connect(IUnknown* context) = 0;
    // slot 4: releases the host interfaces
    virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;
    // slot 5: playback starts at time (ticks)
    virtual HRESULT STDMETHODCALLTYPE OnStart(LONG time) = 0;
    // slot 6: playback jumps back from loopEnd to loopStart (ticks)
    virtual HRESULT STDMETHODCALLTYPE OnLoop(LONG loopStart, LONG loopEnd) = 0;
    // slot 7
    virtual HRESULT STDMETHODCALLTYPE OnStop() = 0;
    // slot 8: timeline events for later delivery
    virtual HRESULT STDMETHODCALLTYPE OnEvents(IMfxEventQueue* queue) = 0;
    // slot 9: MIDI input
    virtual HRESULT STDMETHODCALLTYPE OnInput(LONG time, IMfxDataQueue* queue) = 0;
    // slots 10 to 17: as slots 4 to 11 of IMfxInstrument
    virtual HRESULT STDMETHODCALLTYPE GetBankNumbers(int** banks, int* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryPatchFlag(int bank, int patch) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsPatchValid(int bank, int patch) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatchNameList(int bank, IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNoteNameList(int bank, int patch, IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetControllerNameList(IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRpnNameList(IMfxNameList** list) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNrpnNameList(IMfxNameList** list) = 0;
};

// {36A22460-0CC9-11D0-8574-00A0C9053912}: a filter's list of built-in presets.
inline constexpr IID IID_IStaticFilterPreset = {
    0x36a22460, 0x0cc9, 0x11d0, {0x85, 0x74, 0x00, 0xa0, 0xc9, 0x05, 0x39, 0x12}};
struct IStaticFilterPreset : public IUnknown
{
    // slot 3
    virtual HRESULT STDMETHODCALLTYPE GetPresetCount(LONG* count) = 0;
    // slot 4: length is the buffer's length in characters including the terminator
    virtual HRESULT STDMETHODCALLTYPE GetPresetName(LONG index, LPWSTR buffer, LONG length) = 0;
    // slot 5
    virtual HRESULT STDMETHODCALLTYPE SelectPreset(LONG index) = 0;
};

// {02E0252E-1472-454C-AD34-B877A6D0B574}: how the property page reaches the
// plug-in's editor. The pointers come without a reference; the filter keeps
// ownership.
inline constexpr IID IID_IDXCustomData = {
    0x02e0252e, 0x1472, 0x454c, {0xad, 0x34, 0xb8, 0x77, 0xa6, 0xd0, 0xb5, 0x74}};
struct IDXCustomData : public IUnknown
{
    // slot 3: what the editor may call back
    virtual Orvel::Audio::Plugin::IPluginGUIConnections* STDMETHODCALLTYPE GetGUIConnections() = 0;
    // slot 4: the plug-in's editor
    virtual Orvel::Audio::Plugin::IPluginGUI* STDMETHODCALLTYPE GetGUI() = 0;
};

// {447DA113-4AC8-4833-849A-2BA285E1E52B}: a media sample's flag that its
// memory stands for zeros that were never written.
inline constexpr IID IID_IMediaSampleSilence = {
    0x447da113, 0x4ac8, 0x4833, {0x84, 0x9a, 0x2b, 0xa2, 0x85, 0xe1, 0xe5, 0x2b}};
struct IMediaSampleSilence : public IUnknown
{
    // slot 3
    virtual HRESULT STDMETHODCALLTYPE SetSilence(BOOL silent) = 0;
    // slot 4
    virtual HRESULT STDMETHODCALLTYPE GetSilence(BOOL* silent) = 0;
};

} // namespace OrvelExt::DirectShow

// __uuidof and IID_PPV_ARGS for the interfaces above
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxDataQueue, 0x7a37a621, 0x1b1b, 0x11d2, 0xa8, 0xe0, 0x00, 0x00, 0xa0,
                0x09, 0x0d, 0xaf)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxEventQueue, 0xff76f7c2, 0xf166, 0x11d1, 0xa8, 0xe0, 0x00, 0x00,
                0xa0, 0x09, 0x0d, 0xaf)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxEventSink, 0xfa1b1a27, 0x8b1e, 0x4c4c, 0x9e, 0xae, 0xf8, 0xc6, 0x0e,
                0x05, 0x38, 0x1d)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxInputPort, 0x49c2ee08, 0x7dca, 0x4df3, 0x9a, 0x41, 0x35, 0xcf, 0xdb,
                0x44, 0xf1, 0x2e)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxTempoMap, 0xff76f7c3, 0xf166, 0x11d1, 0xa8, 0xe0, 0x00, 0x00, 0xa0,
                0x09, 0x0d, 0xaf)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxTimeConverter, 0xff94aba0, 0x4df9, 0x4120, 0x94, 0x7d, 0x5e, 0x30,
                0x3e, 0x49, 0xb8, 0x1f)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxNotify, 0x753b2366, 0x6cd2, 0x4e61, 0x99, 0x9b, 0x91, 0x28, 0xfc,
                0xdb, 0x7b, 0xcd)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxNameList, 0x857f3281, 0x02a9, 0x11d2, 0xa8, 0xe0, 0x00, 0x00, 0xa0,
                0x09, 0x0b, 0x97)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxNameList2, 0xbada6cf9, 0x77a5, 0x4f48, 0xb6, 0xfa, 0x66, 0x15, 0x4e,
                0x4b, 0x16, 0x3b)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxInstrument, 0x2ac171df, 0x81e3, 0x496c, 0xba, 0x7a, 0x92, 0xef,
                0x10, 0xb4, 0x17, 0xd9)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMfxSoftSynth, 0x5bbdf239, 0x3046, 0x4daa, 0x8a, 0xdd, 0x3b, 0x93, 0x73,
                0x54, 0x5b, 0x74)
__CRT_UUID_DECL(OrvelExt::DirectShow::IStaticFilterPreset, 0x36a22460, 0x0cc9, 0x11d0, 0x85, 0x74, 0x00, 0xa0,
                0xc9, 0x05, 0x39, 0x12)
__CRT_UUID_DECL(OrvelExt::DirectShow::IDXCustomData, 0x02e0252e, 0x1472, 0x454c, 0xad, 0x34, 0xb8, 0x77, 0xa6,
                0xd0, 0xb5, 0x74)
__CRT_UUID_DECL(OrvelExt::DirectShow::IMediaSampleSilence, 0x447da113, 0x4ac8, 0x4833, 0x84, 0x9a, 0x2b, 0xa2,
                0x85, 0xe1, 0xe5, 0x2b)
