#pragma once

#include <windows.h>
#include <unknwn.h>

namespace OrvelExt::DirectShow::Tests
{

// An IUnknown on the test's stack that counts its references and the queries
// it receives. Asked for an interface it does not have, it hands the query to
// the inner object set with SetInner (the non-delegating unknown of an
// aggregated object), as an aggregating outer object does.
class CCountingUnknown final : public IUnknown
{
public:
    CCountingUnknown() = default;
    CCountingUnknown(const CCountingUnknown&) = delete;
    CCountingUnknown& operator=(const CCountingUnknown&) = delete;

    void SetInner(IUnknown* inner) { m_inner = inner; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        ++m_queries;
        if (out == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown)
        {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        if (m_inner != nullptr)
            return m_inner->QueryInterface(iid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_references); }

    LONG References() const { return m_references; }
    LONG Queries() const { return m_queries; }

private:
    IUnknown* m_inner = nullptr;
    LONG m_references = 0;
    LONG m_queries = 0;
};

} // namespace OrvelExt::DirectShow::Tests
