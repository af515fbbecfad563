/*
 * Manages the two things an AM_MEDIA_TYPE owns: its CoTaskMem format block and its pUnk reference.
 * The free functions copy and release plain structures, and CMediaType builds on them to tie both
 * resources to an object's lifetime. CopyMediaType overwrites its target without freeing it, so
 * Set frees the old contents first.
 */
#include "OrvelExt/DirectShow/MediaType.h"

#include <cstring>

namespace OrvelExt::DirectShow
{

namespace
{

// Overwrites the pointers without freeing them, so whatever the structure owned must be released
// before.
void SetEmpty(AM_MEDIA_TYPE& type)
{
    std::memset(&type, 0, sizeof(type));
    type.bFixedSizeSamples = TRUE;
    type.lSampleSize = 1;
}

} // namespace

CMediaType::CMediaType() : AM_MEDIA_TYPE()
{
    SetEmpty(*this);
}

// A constructor returns no result, so a failed copy shows only as an empty type.
CMediaType::CMediaType(const AM_MEDIA_TYPE& type) : AM_MEDIA_TYPE()
{
    SetEmpty(*this);
    Set(type);
}

CMediaType::CMediaType(const CMediaType& type) : AM_MEDIA_TYPE()
{
    SetEmpty(*this);
    Set(type);
}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

CMediaType& CMediaType::operator=(const AM_MEDIA_TYPE& type)
{
    Set(type);
    return *this;
}

CMediaType& CMediaType::operator=(const CMediaType& type)
{
    Set(type);
    return *this;
}

// Compares the three GUIDs and the format bytes; sample size, the flags and pUnk play no part.
bool CMediaType::operator==(const CMediaType& other) const
{
    if (majortype != other.majortype || subtype != other.subtype || formattype != other.formattype ||
        cbFormat != other.cbFormat)
        return false;
    if (cbFormat == 0)
        return true;
    // a length without block (fields set by hand) equals only the same
    if (pbFormat == nullptr || other.pbFormat == nullptr)
        return pbFormat == other.pbFormat;
    return std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0;
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE& type)
{
    // Setting a type to itself would otherwise free the format block before it is copied.
    if (&type == static_cast<const AM_MEDIA_TYPE*>(this))
        return S_OK;
    FreeMediaType(*this);
    const HRESULT result = CopyMediaType(this, &type);
    // After a failure the object is empty; the former contents are already gone.
    if (FAILED(result))
        SetEmpty(*this);
    return result;
}

bool CMediaType::IsValid() const
{
    return majortype != GUID_NULL;
}

// Null means either a length of 0, which drops the block, or a failed allocation, which keeps the
// old block and length. Old bytes are not carried into a new block.
BYTE* CMediaType::AllocFormatBuffer(ULONG length)
{
    if (length == 0)
    {
        ResetFormatBuffer();
        return nullptr;
    }
    // A block of the same length is reused with its contents.
    if (pbFormat != nullptr && cbFormat == length)
        return pbFormat;
    BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (block == nullptr)
        return nullptr;
    ResetFormatBuffer();
    pbFormat = block;
    cbFormat = length;
    return block;
}

bool CMediaType::SetFormat(const BYTE* format, ULONG length)
{
    if (length == 0)
    {
        ResetFormatBuffer();
        return true;
    }
    if (format == nullptr)
        return false;
    BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(length));
    if (block == nullptr)
        return false;
    // Copied before the old block is freed, so format may point into the current one.
    std::memcpy(block, format, length);
    ResetFormatBuffer();
    pbFormat = block;
    cbFormat = length;
    return true;
}

void CMediaType::ResetFormatBuffer()
{
    if (pbFormat != nullptr)
        CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

void CMediaType::InitMediaType()
{
    FreeMediaType(*this);
    SetEmpty(*this);
}

// Clears what it frees, so a second call does nothing.
void FreeMediaType(AM_MEDIA_TYPE& type)
{
    if (type.pbFormat != nullptr)
        CoTaskMemFree(type.pbFormat);
    type.pbFormat = nullptr;
    type.cbFormat = 0;
    if (type.pUnk != nullptr)
        type.pUnk->Release();
    type.pUnk = nullptr;
}

// The structure itself must come from CoTaskMemAlloc, as from CreateMediaType.
void DeleteMediaType(AM_MEDIA_TYPE* type)
{
    if (type == nullptr)
        return;
    FreeMediaType(*type);
    CoTaskMemFree(type);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source)
{
    if (target == nullptr || source == nullptr)
        return E_POINTER;
    if (target == source)
        return S_OK;
    const AM_MEDIA_TYPE copy = *source;
    *target = copy;
    // Until the target has its own block and reference it must not show the source's, or an early
    // return would leave both owning the same ones.
    target->pbFormat = nullptr;
    target->cbFormat = 0;
    target->pUnk = nullptr;
    if (copy.cbFormat != 0)
    {
        if (copy.pbFormat == nullptr)
            return E_INVALIDARG;
        BYTE* block = static_cast<BYTE*>(CoTaskMemAlloc(copy.cbFormat));
        if (block == nullptr)
            return E_OUTOFMEMORY;
        std::memcpy(block, copy.pbFormat, copy.cbFormat);
        target->pbFormat = block;
        target->cbFormat = copy.cbFormat;
    }
    if (copy.pUnk != nullptr)
    {
        target->pUnk = copy.pUnk;
        // Taken last, after the steps that can fail, so a failed copy holds no reference.
        target->pUnk->AddRef();
    }
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source)
{
    if (source == nullptr)
        return nullptr;
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (type == nullptr)
        return nullptr;
    if (FAILED(CopyMediaType(type, source)))
    {
        // Freeing the structure is enough, since a failed copy leaves it owning nothing.
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

} // namespace OrvelExt::DirectShow
