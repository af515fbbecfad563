#pragma once

#include <windows.h>
#include <objidl.h>

#include <atomic>

namespace OrvelExt::DirectShow
{

// IPersistStream for a filter. Save writes the software version as a text of
// 12 UTF-16 characters (24 bytes, "%011d " of the version) and then the
// filter's own state; Load reads and checks that text, keeps the version it
// names, and then reads the filter's state. The filter supplies GetClassID
// and the IUnknown methods (its owner's), and overrides the hooks.
class CPersistStream : public IPersistStream
{
public:
    // bytes of the version text
    static constexpr ULONG kVersionTextSize = 24;

    CPersistStream() = default;
    virtual ~CPersistStream() = default;
    CPersistStream(const CPersistStream&) = delete;
    CPersistStream& operator=(const CPersistStream&) = delete;

    // S_OK when the state changed since the last Save that cleared the flag, else S_FALSE.
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    // E_POINTER for a null stream. The version text is read in as many reads as
    // the stream needs; a text that the stream ends within (STG_E_READFAULT) or
    // that is not in its written form fails without calling ReadFromStream.
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    // E_POINTER for a null stream; clearDirty resets the dirty flag after a successful save.
    HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clearDirty) override;
    // The version text plus SizeMax().
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;

    void SetDirty(bool dirty) { m_dirty.store(dirty); }
    // The version read by the last Load that got that far; 0 before.
    DWORD GetFileVersion() const { return m_fileVersion.load(); }

    // The version text of a version: "%011d " in UTF-16, without a terminator.
    static void FormatVersionText(DWORD version, WCHAR (&text)[kVersionTextSize / sizeof(WCHAR)]);
    // Reads a version text in that form; false when the text has another form.
    static bool ParseVersionText(const WCHAR (&text)[kVersionTextSize / sizeof(WCHAR)], DWORD& version);

protected:
    // The filter's own state, after the version text. The defaults write and read nothing.
    virtual HRESULT WriteToStream(IStream* stream);
    virtual HRESULT ReadFromStream(IStream* stream);
    // An upper bound of the bytes WriteToStream writes; a negative value counts as 0.
    virtual int SizeMax();
    // The version of the state's layout; 0 unless overridden.
    virtual DWORD GetSoftwareVersion();

private:
    std::atomic<bool> m_dirty{false};
    std::atomic<DWORD> m_fileVersion{0};
};

} // namespace OrvelExt::DirectShow
