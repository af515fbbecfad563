#pragma once

#include "Orvel/Containers/Vector.h"
#include "Orvel/CoreUtilities/DynamicCollection.h"
#include "Orvel/DataModel/ObjectInfo.h"

namespace Orvel::Audio::DSP
{

// Descriptor of one input channel of a block (name, description, change event).
class IInputInfo : public virtual DataModel::IConstObjectInfo
{
public:
    ~IInputInfo() override {}
};

// Descriptor of one output channel of a block.
class IOutputInfo : public virtual DataModel::IConstObjectInfo
{
public:
    ~IOutputInfo() override {}
};

// An input channel named "In" with an empty description.
class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo
{
public:
    CInputInfo();
    CInputInfo(const CInputInfo& other);
    CInputInfo& operator=(const CInputInfo& other);
    ~CInputInfo() override {}
};

// An output channel named "Out" with an empty description.
class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo
{
public:
    COutputInfo();
    COutputInfo(const COutputInfo& other);
    COutputInfo& operator=(const COutputInfo& other);
    ~COutputInfo() override {}
};

// The channel layout of a block.
class IProcessInfo
{
public:
    virtual const Containers::TIVector<IInputInfo>& GetInputsInfo() const = 0;
    virtual const Containers::TIVector<IOutputInfo>& GetOutputsInfo() const = 0;
    virtual ~IProcessInfo() {}
};

class CProcessInfo : public virtual IProcessInfo
{
public:
    typedef CoreUtilities::TDynamicCollection<CInputInfo, IInputInfo> CInputsInfo;
    typedef CoreUtilities::TDynamicCollection<COutputInfo, IOutputInfo> COutputsInfo;

    // 'inputs' and 'outputs' default descriptors.
    CProcessInfo(int inputs, int outputs);
    CProcessInfo(const CProcessInfo& other);
    CProcessInfo& operator=(const CProcessInfo& other);
    ~CProcessInfo() override {}

    const Containers::TIVector<IInputInfo>& GetInputsInfo() const override { return m_inputs; }
    const Containers::TIVector<IOutputInfo>& GetOutputsInfo() const override { return m_outputs; }

    CInputsInfo& GetInputs() { return m_inputs; }
    COutputsInfo& GetOutputs() { return m_outputs; }

private:
    CInputsInfo m_inputs;
    COutputsInfo m_outputs;
};

} // namespace Orvel::Audio::DSP
