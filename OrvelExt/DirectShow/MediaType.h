#pragma once

#include <windows.h>
#include <strmif.h>

namespace OrvelExt::DirectShow
{

// An AM_MEDIA_TYPE that owns its format block (CoTaskMem) and its reference on
// pUnk. Copies are deep. A copy that runs out of memory leaves an empty type
// (IsValid() false); Set() reports the failure.
class CMediaType : public AM_MEDIA_TYPE
{
public:
    // An empty type: null GUIDs, fixed-size samples of 1 byte, no format block.
    CMediaType();
    CMediaType(const AM_MEDIA_TYPE& type);
    CMediaType(const CMediaType& type);
    ~CMediaType();

    CMediaType& operator=(const AM_MEDIA_TYPE& type);
    CMediaType& operator=(const CMediaType& type);

    // Equal major type, subtype, format type and format block (length and bytes).
    bool operator==(const CMediaType& other) const;
    bool operator!=(const CMediaType& other) const { return !(*this == other); }

    // Replaces this type with a deep copy of type: S_OK, or E_OUTOFMEMORY (this
    // type is then empty), or E_INVALIDARG for a type whose format length has no block.
    HRESULT Set(const AM_MEDIA_TYPE& type);

    // A major type is set.
    bool IsValid() const;

    // A format block of length bytes (the current one when it has that length
    // already, else a new uninitialised one replacing it). Null when out of memory
    // (the current block stays) or for length 0 (the block is freed).
    BYTE* AllocFormatBuffer(ULONG length);
    // Copies length bytes into a new format block; false when out of memory (the
    // current block stays). Length 0 frees the block and succeeds.
    bool SetFormat(const BYTE* format, ULONG length);
    BYTE* Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    // Frees the format block (the format type stays).
    void ResetFormatBuffer();

    // Frees what the type holds and makes it empty.
    void InitMediaType();
};

// Frees the format block and releases pUnk; the GUIDs and sizes stay.
void FreeMediaType(AM_MEDIA_TYPE& type);
// Frees the type and the CoTaskMem block that holds it (a type of CreateMediaType
// or of an enumerator). Null is ignored.
void DeleteMediaType(AM_MEDIA_TYPE* type);
// Deep copy of source into target, whose contents are overwritten without being
// freed. S_OK, E_POINTER, E_INVALIDARG (a format length without block) or
// E_OUTOFMEMORY; on failure target holds no format block and no pUnk.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);
// A CoTaskMem-allocated deep copy of source (free it with DeleteMediaType), or
// null when source is null or memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);

} // namespace OrvelExt::DirectShow
