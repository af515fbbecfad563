#include "OrvelExt/DXPlugin/DXPlugHostFaces_win32.h"
#include "OrvelExt/DXPlugin/DXPlugProcessor.h"

#include "Orvel/Audio/Plugin/AudioPluginInternals.h"
#include "Orvel/Serialization/XmlDataObject.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace OrvelExt::DXPlugin
{

using DirectShow::CAutoLock;

namespace
{

// Reads size bytes, also from a stream that hands them out in parts; the
// number read is in *read. Fails with the stream's code.
HRESULT ReadFully(IStream* stream, void* buffer, ULONG size, ULONG* read)
{
    *read = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (*read < size)
    {
        ULONG got = 0;
        const HRESULT result = stream->Read(bytes + *read, size - *read, &got);
        if (FAILED(result))
            return result;
        if (got == 0)
            break;
        *read += got;
    }
    return S_OK;
}

// The text of the plug-in state; false when the core cannot write it or the
// text cannot be made.
bool StateText(Orvel::Audio::Plugin::CAudioPluginInternalsBase& core, std::unique_ptr<char[]>& text)
{
    Orvel::Serialization::CXmlDataObject data("Preset");
    if (!core.Serialize(data))
        return false;
    char* raw = nullptr;
    if (!data.SaveToText(raw) || !raw)
        return false;
    text.reset(raw);
    return true;
}

} // namespace

CDXPlugHostFaces::CDXPlugHostFaces(IDXPlugHostFacesOwner& owner) : owner(owner)
{
    // room for the control changes of a few outputs per buffer
    keptEvents.reserve(16);
    sentEvents.reserve(16);
}

CDXPlugHostFaces::~CDXPlugHostFaces()
{
    ReleaseHostInterfaces();
}

// ---- state chunk ----

HRESULT CDXPlugHostFaces::WriteToStream(IStream* stream)
{
    CAutoLock lock(&owner.GetFilterLock());
    std::unique_ptr<char[]> text;
    // a state that cannot be turned into text is not saved as an empty one
    if (!StateText(owner.GetPluginCore(), text))
        return E_FAIL;
    const std::size_t length = std::strlen(text.get());
    if (length >= MaxStateBytes)
        return E_FAIL;
    const uint32_t count = uint32_t(length + 1);
    ULONG written = 0;
    HRESULT result = stream->Write(&count, sizeof(count), &written);
    if (FAILED(result) || written != sizeof(count))
        return E_FAIL;
    written = 0;
    result = stream->Write(text.get(), count, &written);
    return SUCCEEDED(result) && written == count ? S_OK : E_FAIL;
}

HRESULT CDXPlugHostFaces::ReadState(IStream* stream)
{
    uint32_t count = 0;
    ULONG read = 0;
    HRESULT result = ReadFully(stream, &count, sizeof(count), &read);
    if (FAILED(result) || read != sizeof(count) || count == 0 || count > MaxStateBytes)
        return E_FAIL;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[count]);
    if (!buffer)
        return E_OUTOFMEMORY;
    result = ReadFully(stream, buffer.get(), count, &read);
    // a chunk cut short, or a text without its terminator, leaves the state as it is
    if (FAILED(result) || read != count || buffer[count - 1] != '\0')
        return E_FAIL;
    // the text ends at its first NUL
    const std::size_t length = strnlen(buffer.get(), count);
    Orvel::Serialization::CXmlDataObject data("Preset");
    if (!data.LoadFromText(buffer.get(), int32_t(length)))
        result = E_FAIL;
    else
        result = owner.GetPluginCore().DeSerialize(data) ? S_OK : E_FAIL;
    buffer.reset();
    owner.RefreshProcessor();
    return result;
}

HRESULT CDXPlugHostFaces::ReadFromStream(IStream* stream)
{
    // the values loaded reach the host after the lock is released
    CFilterLockHold lock(owner.GetFilterLock(), owner.GetAutomation());
    const HRESULT result = ReadState(stream);
    owner.GetPluginCore().GetHistory().TakeSnapshot();
    return result;
}

int CDXPlugHostFaces::SizeMax()
{
    // the state is read as Save reads it, so that a Load on another thread
    // cannot replace it meanwhile
    CAutoLock lock(&owner.GetFilterLock());
    std::unique_ptr<char[]> text;
    if (!StateText(owner.GetPluginCore(), text))
        return 0;
    const int64_t length = int64_t(std::strlen(text.get()));
    const int64_t estimate = (3 * length + 3) / 2 + 4;
    return estimate > INT_MAX ? INT_MAX : int(estimate);
}

// ---- presets ----

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetPresetCount(LONG* count)
{
    if (!count)
        return E_INVALIDARG;
    CAutoLock lock(&owner.GetFilterLock());
    Orvel::Audio::Plugin::TPluginPresets* presets = owner.GetPluginCore().GetPresets();
    *count = presets ? LONG(presets->GetCount()) : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetPresetName(LONG index, LPWSTR buffer, LONG length)
{
    CAutoLock lock(&owner.GetFilterLock());
    Orvel::Audio::Plugin::TPluginPresets* presets = owner.GetPluginCore().GetPresets();
    if (!presets || index < 0 || index >= LONG(presets->GetCount()))
        return E_INVALIDARG;
    if (!buffer)
        return E_POINTER;
    if (length < 1)
        return E_INVALIDARG;
    Orvel::Audio::Plugin::IPreset* preset = presets->GetAt(int(index));
    const char* name = preset ? preset->GetName() : nullptr;
    buffer[0] = L'\0';
    if (!name || !*name)
        return S_OK;
    const int needed = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    if (needed <= 0)
        return S_OK;
    std::unique_ptr<WCHAR[]> wide(new (std::nothrow) WCHAR[std::size_t(needed)]);
    if (!wide)
        return E_OUTOFMEMORY;
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide.get(), needed) <= 0)
        return S_OK;
    // at most length - 1 characters and the terminator
    const LONG characters = LONG(needed - 1) < length - 1 ? LONG(needed - 1) : length - 1;
    std::memcpy(buffer, wide.get(), std::size_t(characters) * sizeof(WCHAR));
    buffer[characters] = L'\0';
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::SelectPreset(LONG index)
{
    // one writer of the core at a time: presets, state loads and streaming;
    // the values applied reach the host after the lock is released
    CFilterLockHold lock(owner.GetFilterLock(), owner.GetAutomation());
    Orvel::Audio::Plugin::CAudioPluginInternalsBase& core = owner.GetPluginCore();
    Orvel::Audio::Plugin::TPluginPresets* presets = core.GetPresets();
    if (!presets || index < 0 || index >= LONG(presets->GetCount()))
        return E_INVALIDARG;
    Orvel::Audio::Plugin::IPreset* preset = presets->GetAt(int(index));
    if (!preset)
        return E_INVALIDARG;
    preset->Load();
    core.GetHistory().TakeSnapshot();
    return S_OK;
}

// ---- the editor's way in ----

Orvel::Audio::Plugin::IPluginGUIConnections* STDMETHODCALLTYPE CDXPlugHostFaces::GetGUIConnections()
{
    // the core keeps its connections as a member of its own; handing them out
    // writable is what the editor needs
    return const_cast<Orvel::Audio::Plugin::CGUIConnections*>(&owner.GetPluginCore().GetGUIConnections());
}

Orvel::Audio::Plugin::IPluginGUI* STDMETHODCALLTYPE CDXPlugHostFaces::GetGUI()
{
    return owner.GetPluginCore().GetEditor();
}

// ---- the instrument's name lists ----

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetBankNumbers(int** banks, int* count)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->GetBankNumbers(banks, count) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::QueryPatchFlag(int bank, int patch)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->QueryPatchFlag(bank, patch) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::IsPatchValid(int bank, int patch)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->IsPatchValid(bank, patch) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetPatchNameList(int bank, DirectShow::IMfxNameList** list)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->GetPatchNameList(bank, list) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetNoteNameList(int bank, int patch,
                                                            DirectShow::IMfxNameList** list)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->GetNoteNameList(bank, patch, list) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetControllerNameList(DirectShow::IMfxNameList** list)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->GetControllerNameList(list) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetRpnNameList(DirectShow::IMfxNameList** list)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->GetRpnNameList(list) : E_FAIL;
}

HRESULT STDMETHODCALLTYPE CDXPlugHostFaces::GetNrpnNameList(DirectShow::IMfxNameList** list)
{
    CAutoLock lock(&owner.GetFilterLock());
    DirectShow::IMfxInstrument* instrument = owner.GetInstrument();
    return instrument ? instrument->GetNrpnNameList(list) : E_FAIL;
}

} // namespace OrvelExt::DXPlugin
