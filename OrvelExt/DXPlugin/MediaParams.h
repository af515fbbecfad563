#pragma once

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/DXPlugin/ParamEnvelope.h"

#include "Orvel/Containers/Vector.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"
#include "Orvel/System/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace OrvelExt::DXPlugin
{

// What the automation object needs of the object that owns it (the filter's
// processor).
class IMediaParamsOwner
{
public:
    // Values were changed through the callback face: the owner refreshes
    // what depends on them.
    virtual void RefreshParams() = 0;
    // The effective value of parameter 'index' changed: the owner notifies
    // the parameter adapter of that index.
    virtual void NotifyParamChanged(uint32_t index) = 0;
    virtual ~IMediaParamsOwner() {}
};

// The plug-in's parameters as the host's automation sees them: index 0 is
// "Bypass", then the block's input parameters, then its output parameters
// (labelled "OUT:" and their name). Each parameter has its envelope; the
// object has four faces and is reference counted (it deletes itself when the
// last reference goes). Every query, IUnknown included, goes to the outer
// object (the filter), so that every face has the filter's identity.
//
// Host threads may call every face while the streaming thread applies the
// automation: each envelope has its own lock; the table never changes after
// creation.
class CMediaParams final : public IMediaParams,
                           public IMediaParamInfo,
                           public IMediaParamsSetUICallback,
                           public IMediaParamsUICallback
{
public:
    typedef Orvel::Containers::TIConstVector<Orvel::DataModel::Objects::IConstParamInfo> IConstParamsInfo;

    // Builds the object with one reference, held by the caller. 'outer'
    // (not referenced: it owns this object), 'owner', 'inputs' (the block's
    // input parameters) and 'outputs' (its output parameters) are required:
    // E_POINTER when one is missing; E_OUTOFMEMORY when the object, the
    // envelopes or the table cannot be allocated.
    static HRESULT Create(IUnknown* outer, IMediaParamsOwner* owner, const IConstParamsInfo* inputs,
                          const IConstParamsInfo* outputs, CMediaParams** result);

    CMediaParams(const CMediaParams&) = delete;
    CMediaParams& operator=(const CMediaParams&) = delete;

    // IUnknown
    HRESULT ORVEL_COM_CALL QueryInterface(REFIID iid, void** object) override;
    ULONG ORVEL_COM_CALL AddRef() override;
    ULONG ORVEL_COM_CALL Release() override;
    // Releases the reference that Create gave the owner, without the outer
    // object's (the face references above also count on the outer object).
    ULONG ReleaseHold();

    // IMediaParams
    HRESULT ORVEL_COM_CALL AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) override;
    HRESULT ORVEL_COM_CALL FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) override;
    HRESULT ORVEL_COM_CALL GetParam(DWORD index, MP_DATA* value) override;
    // A NaN value is refused (E_INVALIDARG) like an index beyond the count.
    HRESULT ORVEL_COM_CALL SetParam(DWORD index, MP_DATA value) override;
    HRESULT ORVEL_COM_CALL SetTimeFormat(GUID format, MP_TIMEDATA timeData) override;

    // IMediaParamInfo
    HRESULT ORVEL_COM_CALL GetParamCount(DWORD* count) override;
    HRESULT ORVEL_COM_CALL GetParamInfo(DWORD index, MP_PARAMINFO* info) override;
    HRESULT ORVEL_COM_CALL GetParamText(DWORD index, WCHAR** text) override;
    HRESULT ORVEL_COM_CALL GetNumTimeFormats(DWORD* count) override;
    HRESULT ORVEL_COM_CALL GetSupportedTimeFormat(DWORD index, GUID* format) override;
    HRESULT ORVEL_COM_CALL GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* timeData) override;

    // IMediaParamsSetUICallback: keeps the host's callback (null drops it).
    HRESULT ORVEL_COM_CALL SetUICallback(IMediaParamsUICallback* callback) override;

    // IMediaParamsUICallback: what the editor, MIDI and the processor call.
    // Each forwards the same call to the host's callback when all indices
    // were valid: at once, or, on a thread that defers its host calls (below),
    // when that thread delivers them (the result is then S_OK).
    HRESULT ORVEL_COM_CALL ParamsBeginCapture(DWORD* indices, DWORD count, MP_DATA* values) override;
    HRESULT ORVEL_COM_CALL ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override;
    HRESULT ORVEL_COM_CALL ParamsEndCapture(DWORD* indices, DWORD count, MP_DATA* values) override;

    // The faces as such (no reference added).
    IMediaParams* GetMediaParams() { return this; }
    IMediaParamInfo* GetMediaParamInfo() { return this; }
    IMediaParamsSetUICallback* GetSetUICallback() { return this; }
    IMediaParamsUICallback* GetUICallback() { return this; }

    uint32_t GetCount() const { return count; }
    uint32_t GetInputCount() const { return inputCount; }
    // Envelope 'index' (below GetCount()).
    CParamEnvelope& GetEnvelope(uint32_t index) { return envelopes[index]; }
    const CParamEnvelope& GetEnvelope(uint32_t index) const { return envelopes[index]; }

    // The sample rate of the stream (initially 44100); 0 is refused (false).
    bool SetSampleRate(uint32_t rate);
    uint32_t GetSampleRate() const { return sampleRate.load(std::memory_order_relaxed); }

    // Host calls of a thread that holds the filter lock. The host's callback
    // may hand its call to another thread and wait for it, and that thread may
    // wait for the filter lock (a host that saves its project on its GUI
    // thread): what the callback face would tell the host on the deferring
    // thread is kept, in order, and told after the lock is released.
    //
    // Starts deferring the calling thread's host calls; called with the
    // filter lock held. False when this thread defers already (nothing
    // changes then: the outermost deferral delivers).
    bool DeferHostCalls();
    // True when the calling thread defers its host calls.
    bool DefersHostCalls() const;
    // The calling thread's host calls go to the host at once again; called
    // before the filter lock is released.
    void StopDeferringHostCalls();
    // Tells the host what was kept, in the order of the calls, on the calling
    // thread; called without the filter lock. While another thread delivers,
    // that thread delivers these too. Nothing is allocated while the kept
    // lists have room.
    void DeliverHostCalls();
    // Host calls kept and not yet delivered.
    size_t GetKeptHostCallCount() const;

    // Evaluates every envelope at stream position 'position' (frames) and
    // notifies the owner of every parameter whose effective value changed.
    HRESULT ApplyAutomation(int64_t position);
    // Fills 'times' (emptied first) with the sorted frames in [first, end)
    // at which a segment starts or ends; the same frame may occur several
    // times. E_OUTOFMEMORY when the list cannot grow. Nothing is allocated
    // while the list has room.
    HRESULT GatherChangeTimes(int64_t first, int64_t end, CChangeTimes& times) const;

private:
    enum class EHostCall : uint8_t
    {
        BeginCapture,
        Changed,
        EndCapture
    };
    // One kept call: its entries in the index and value lists.
    struct SHostCall
    {
        EHostCall kind;
        bool hasValues;
        uint32_t first;
        uint32_t count;
    };
    struct SHostCalls
    {
        std::vector<SHostCall> calls;
        std::vector<DWORD> indices;
        std::vector<MP_DATA> values;
        void Clear();
        void Reserve(size_t entries);
    };

    CMediaParams(IUnknown* outer, IMediaParamsOwner* owner);
    ~CMediaParams();

    // The call to the host, at once or kept for the deferring thread.
    HRESULT TellHost(EHostCall kind, DWORD* indices, DWORD listCount, MP_DATA* values);
    static HRESULT CallHost(IMediaParamsUICallback* host, EHostCall kind, DWORD* indices, DWORD listCount,
                            MP_DATA* values);

    // The host callback with a reference added, or null.
    // Begins (or ends) the captures of the listed envelopes, then tells the host.
    HRESULT ChangeCaptures(DWORD* indices, DWORD listCount, MP_DATA* values, bool begin);
    IMediaParamsUICallback* AcquireHostCallback();
    HRESULT SetParamValue(DWORD index, MP_DATA value);

    IUnknown* outer;
    IMediaParamsOwner* owner;
    std::atomic<ULONG> references{1};
    Orvel::System::CCriticalSection callbackLock;
    IMediaParamsUICallback* hostCallback = nullptr;
    std::unique_ptr<CParamEnvelope[]> envelopes;
    std::unique_ptr<SParamInfoEntry[]> table;
    std::atomic<uint32_t> sampleRate{44100};
    uint32_t count = 0;
    uint32_t inputCount = 0;
    // the thread that defers its host calls, if any
    std::atomic<std::thread::id> deferringThread{};
    // guards the kept calls and the delivering flag
    mutable Orvel::System::CCriticalSection hostCallsLock;
    SHostCalls keptCalls;
    // what the delivering thread tells the host, outside the lock
    SHostCalls deliveredCalls;
    bool delivering = false;
};

} // namespace OrvelExt::DXPlugin
