/*
 * Gives a DirectShow sample the memory and silence-flag operations that host buffers work with.
 * Attach has to come first: without a sample, or without its flag interface, the calls do nothing
 * or report nothing.
 */
#include "OrvelExt/DXPlugin/HostBuffer_win32.h"

#include <cstring>

namespace OrvelExt::DXPlugin
{

void CMediaSampleMemory::Attach(IMediaSample* sample)
{
    // Releases the silence interface of the previous sample, which would otherwise leak when
    // Attach is called again.
    Detach();
    m_sample = sample;
    if (!m_sample)
        return;
    void* face = nullptr;
    if (SUCCEEDED(m_sample->QueryInterface(DirectShow::IID_IMediaSampleSilence, &face)) && face)
        m_silence = static_cast<DirectShow::IMediaSampleSilence*>(face);
}

void CMediaSampleMemory::Detach()
{
    if (m_silence)
        m_silence->Release();
    m_silence = nullptr;
    m_sample = nullptr;
}

uint8_t* CMediaSampleMemory::GetMemory(int32_t& size)
{
    size = 0;
    if (!m_sample)
        return nullptr;
    BYTE* pointer = nullptr;
    if (FAILED(m_sample->GetPointer(&pointer)) || !pointer)
        return nullptr;
    const long bytes = m_sample->GetSize();
    if (bytes < 0)
        return nullptr;
    size = int32_t(bytes);
    return pointer;
}

void CMediaSampleMemory::ClearSilence()
{
    if (m_silence)
        m_silence->SetSilence(FALSE);
}

bool CMediaSampleMemory::ReportsSilence() const
{
    if (!m_silence)
        return false;
    BOOL silent = FALSE;
    // A failed query counts as not silent, the same answer as for a sample without the flag.
    if (FAILED(m_silence->GetSilence(&silent)))
        return false;
    return silent != FALSE;
}

void CMediaSampleMemory::MarkSilent()
{
    if (m_silence)
        m_silence->SetSilence(TRUE);
}

void CMediaSampleMemory::ClearMemory()
{
    int32_t size = 0;
    if (uint8_t* memory = GetMemory(size))
        std::memset(memory, 0, size_t(size));
}

} // namespace OrvelExt::DXPlugin
