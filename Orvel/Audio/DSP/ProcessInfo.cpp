/*
 * Implements construction and copying for the channel descriptors and for the layout that holds
 * them by value.
 */
#include "Orvel/Audio/DSP/ProcessInfo.h"

namespace Orvel::Audio::DSP
{

CInputInfo::CInputInfo() : DataModel::CObjectInfo("In") {}

// The most derived class has to initialise the virtual bases, so they are named here; the content
// is copied through CObjectInfo alone.
CInputInfo::CInputInfo(const CInputInfo& other)
    : DataModel::IConstObjectInfo(), DataModel::IObjectInfo(), IInputInfo(), DataModel::CObjectInfo(other)
{
}

CInputInfo& CInputInfo::operator=(const CInputInfo& other)
{
    Set(other);
    return *this;
}

COutputInfo::COutputInfo() : DataModel::CObjectInfo("Out") {}

COutputInfo::COutputInfo(const COutputInfo& other)
    : DataModel::IConstObjectInfo(), DataModel::IObjectInfo(), IOutputInfo(), DataModel::CObjectInfo(other)
{
}

COutputInfo& COutputInfo::operator=(const COutputInfo& other)
{
    Set(other);
    return *this;
}

// The counts size the two collections.
CProcessInfo::CProcessInfo(int inputs, int outputs) : m_inputs(inputs), m_outputs(outputs) {}

CProcessInfo::CProcessInfo(const CProcessInfo& other)
    : IProcessInfo(), m_inputs(other.m_inputs), m_outputs(other.m_outputs)
{
}

// Copies whole collections, so the channel counts change along with the descriptors.
CProcessInfo& CProcessInfo::operator=(const CProcessInfo& other)
{
    m_inputs = other.m_inputs;
    m_outputs = other.m_outputs;
    return *this;
}

} // namespace Orvel::Audio::DSP
