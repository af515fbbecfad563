/*
 * Packs short MIDI messages into the host's 32-bit form and back, and implements the queue that
 * carries the packed records. Add appends to a vector; GetCount and GetAt let a reader walk it by
 * index in arrival order, and reading removes nothing.
 */
#include "OrvelExt/DXPlugin/MfxDataQueue_win32.h"

#include <new>

namespace OrvelExt::DXPlugin
{

DirectShow::MfxData ToMfxData(const SMIDIShortMessage& message)
{
    DirectShow::MfxData data;
    data.time = message.time;
    // Status takes the lowest byte: status 0x90, data1 0x3C, data2 0x64 and reserved 0 give
    // 0x00643C90. Widening to DWORD first keeps the shift by 24 out of an int's sign bit.
    data.shortMessage = DWORD(message.status) | DWORD(message.data1) << 8 | DWORD(message.data2) << 16 |
                        DWORD(message.reserved) << 24;
    return data;
}

SMIDIShortMessage FromMfxData(const DirectShow::MfxData& data)
{
    SMIDIShortMessage message;
    message.time = data.time;
    message.status = uint8_t(data.shortMessage & 0xFF);
    message.data1 = uint8_t(data.shortMessage >> 8 & 0xFF);
    message.data2 = uint8_t(data.shortMessage >> 16 & 0xFF);
    message.reserved = uint8_t(data.shortMessage >> 24 & 0xFF);
    return message;
}

HRESULT STDMETHODCALLTYPE CMfxDataQueue::QueryInterface(REFIID, void** out)
{
    if (out)
        *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CMfxDataQueue::Add(const DirectShow::MfxData& data)
{
    // Turned into a result code here, because an exception must not cross a COM-style interface.
    try
    {
        messages.push_back(data);
    }
    catch (const std::bad_alloc&)
    {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMfxDataQueue::GetCount(int* count)
{
    if (!count)
        return E_POINTER;
    *count = int(messages.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CMfxDataQueue::GetAt(int index, DirectShow::MfxData* data)
{
    if (!data)
        return E_POINTER;
    if (index < 0 || std::size_t(index) >= messages.size())
        return E_FAIL;
    *data = messages[std::size_t(index)];
    return S_OK;
}

} // namespace OrvelExt::DXPlugin
