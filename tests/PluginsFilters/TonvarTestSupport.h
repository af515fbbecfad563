#pragma once

// Helpers of the equalizer tests: value texts, parameter vectors from the
// defaults, and driving a block over whole buffers.

#include <cstring>
#include <string>
#include <vector>

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"
#include "Orvel/Audio/DSP/ParamsVariations.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace PluginsFilters::Testing
{

inline std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

inline std::string ValueText(const Orvel::DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, text);
    std::string result(text ? text : "");
    delete[] text;
    return result;
}

// The defaults of a block's input parameters.
inline Orvel::Audio::DSP::CParamsValues Defaults(const Orvel::Audio::DSP::IFilter& filter)
{
    const Orvel::Audio::DSP::IConstParamsInfo& info = filter.GetInputParamsInfo();
    Orvel::Audio::DSP::CParamsValues values(info.GetCount());
    for (int i = 0; i < values.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    return values;
}

// The index of the input parameter named 'name', -1 when there is none.
inline int IndexOf(const Orvel::Audio::DSP::IFilter& filter, const char* name)
{
    const Orvel::Audio::DSP::IConstParamsInfo& info = filter.GetInputParamsInfo();
    for (int i = 0; i < info.GetCount(); ++i)
        if (Text(info.GetAt(i)->GetName()) == name)
            return i;
    return -1;
}

// Runs a mono block over 'in' in blocks of 'block' samples; 'variations' (may
// be null) goes with the first block only.
inline std::vector<float> RunMono(Orvel::Audio::DSP::IFilter& filter, const std::vector<float>& in, int block,
                                  const Orvel::Audio::DSP::IParamsVariations* variations = nullptr)
{
    std::vector<float> out(in.size(), 0.0f);
    std::vector<float> x = in;
    for (size_t start = 0; start < in.size(); start += size_t(block))
    {
        const int n = int(std::min(size_t(block), in.size() - start));
        Orvel::Audio::DSP::CAudioStream inStream(x.data(), int(start), n);
        Orvel::Audio::DSP::CAudioStream outStream(out.data(), int(start), n);
        Orvel::Audio::DSP::CAudioStreams inputs(1, &inStream);
        Orvel::Audio::DSP::CAudioStreams outputs(1, &outStream);
        filter.Process(inputs, outputs, n, start == 0 ? variations : nullptr);
    }
    return out;
}

// One variations entry (entry 0) holding 'values'.
class COneEntry : public Orvel::Audio::DSP::CDynamicParamsVariations
{
public:
    explicit COneEntry(const Orvel::Containers::TIConstValueVector<float>& values)
        : Orvel::Audio::DSP::CDynamicParamsVariations(1, values.GetCount())
    {
        for (int i = 0; i < values.GetCount(); ++i)
            GetEntry(0).SetValue(i, values.GetValue(i));
    }
};

} // namespace PluginsFilters::Testing
