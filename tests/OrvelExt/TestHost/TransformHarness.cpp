/*
 * Wires a filter between a test source and a test sink and drives the three as one chain. Connect
 * joins the input side before the output side, the state calls go to the chain, and the destructor
 * undoes it all through Disconnect.
 */
#include "OrvelExt/TestHost/TransformHarness.h"

namespace OrvelExt::Testing
{

CTransformHarness::CTransformHarness(IBaseFilter* filter)
    : m_filter(filter), m_input(FindPinByDirection(filter, PINDIR_INPUT)),
      m_output(FindPinByDirection(filter, PINDIR_OUTPUT)), m_source(CTestSourceFilter::Create()),
      m_sink(CTestSinkFilter::Create()), m_chain({m_source->AsFilter(), filter, m_sink->AsFilter()})
{
}

CTransformHarness::~CTransformHarness()
{
    Disconnect();
}

HRESULT CTransformHarness::ConnectInput(const CTestMediaType& type)
{
    if (!m_input)
        return VFW_E_NOT_FOUND;
    return m_source->ConnectTo(m_input.Get(), type);
}

HRESULT CTransformHarness::ConnectOutput(const CTestMediaType* type)
{
    if (!m_output)
        return VFW_E_NOT_FOUND;
    return m_output->Connect(m_sink->InputPin(), type ? type->Get() : nullptr);
}

HRESULT CTransformHarness::Connect(const CTestMediaType& input, const CTestMediaType* output)
{
    const HRESULT hr = ConnectInput(input);
    // Success codes other than S_OK also go on to the output. If the output then fails, the input
    // stays connected until Disconnect.
    return FAILED(hr) ? hr : ConnectOutput(output);
}

HRESULT CTransformHarness::Stop()
{
    return m_chain.Stop();
}

HRESULT CTransformHarness::Pause()
{
    return m_chain.Pause();
}

HRESULT CTransformHarness::Run(REFERENCE_TIME start)
{
    return m_chain.Run(start);
}

void CTransformHarness::Disconnect()
{
    // Stopping comes first because DirectShow pins refuse to disconnect while their filter is
    // active.
    m_chain.Stop();
    // both sides of each connection, as a graph disconnects them
    m_source->OutputPin()->Disconnect();
    // A filter may lack either pin.
    if (m_input)
        m_input->Disconnect();
    if (m_output)
        m_output->Disconnect();
    m_sink->InputPin()->Disconnect();
}

} // namespace OrvelExt::Testing
