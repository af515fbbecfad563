/*
 * Turns "NAME=VALUE" texts into a checked set of input values for a DSP block, and runs that block
 * over interleaved float frames. The values are built first and handed to Prepare, which checks
 * the channel layout, sizes the buffers and sets the block up. After that, ProcessBlock can be
 * called repeatedly on successive pieces of audio; it depends on the channel counts, block size
 * and stream arrays that Prepare stored. Failures come back as false with a message, and nothing
 * is printed here.
 */
#include "tools/render/RenderCore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "Orvel/Audio/DSP/ProcessInfo.h"
#include "Orvel/DataModel/Objects/ParamInfo.h"

namespace Tools::Render
{

namespace
{

using Orvel::Audio::DSP::IConstParamsInfo;

// A null name becomes empty text, since building a std::string from a null pointer is undefined.
std::string NameOf(const Orvel::DataModel::Objects::IConstParamInfo& info)
{
    const char* name = info.GetName();
    return name ? std::string(name) : std::string();
}

// Names must match exactly, including case and spaces. If two parameters share a name, the lower
// index wins; -1 means no match.
int FindInput(const IConstParamsInfo& info, const std::string& name)
{
    for (int i = 0; i < info.GetCount(); ++i)
        if (NameOf(*info.GetAt(i)) == name)
            return i;
    return -1;
}

// A finite decimal number taking the whole text, read with '.' as the
// decimal point whatever the locale.
bool ParseNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream >> value;
    if (stream.fail() || !std::isfinite(value))
        return false;
    // Trailing white space is skipped, then the text must be used up: "6 " passes, while "6 dB"
    // leaves "dB" unread and is refused.
    stream >> std::ws;
    return stream.eof();
}

// Uses the stream's default six significant digits, so a float limit of 0.1 widened to double
// prints as 0.1 and not 0.100000001.
std::string Number(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

} // namespace

bool BuildInputValues(const Orvel::Audio::DSP::IFilter& filter, const std::vector<std::string>& assignments,
                      Orvel::Audio::DSP::CParamsValues& values, std::string& error)
{
    const IConstParamsInfo& info = filter.GetInputParamsInfo();
    values = Orvel::Audio::DSP::CParamsValues(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    for (const std::string& assignment : assignments)
    {
        // Splits at the first '=': "Gain 1 (M)=6" gives the name "Gain 1 (M)" and the text "6". In
        // "A=1=2" the text is "1=2", which ParseNumber refuses.
        const size_t equals = assignment.find('=');
        if (equals == std::string::npos)
        {
            error = "--set \"" + assignment + "\": expected NAME=VALUE";
            return false;
        }
        const std::string name = assignment.substr(0, equals);
        const std::string text = assignment.substr(equals + 1);
        const int index = FindInput(info, name);
        if (index < 0)
        {
            error = "unknown parameter \"" + name + "\" (--list-params shows the names)";
            return false;
        }
        double value = 0.0;
        if (!ParseNumber(text, value))
        {
            error = "parameter \"" + name + "\": \"" + text + "\" is not a number";
            return false;
        }
        const auto& param = *info.GetAt(index);
        const double min = param.GetMin();
        const double max = param.GetMax();
        // Both limits are allowed values. The negated form also refuses when a limit is NaN, as
        // each comparison with NaN is false.
        if (!(value >= min && value <= max))
        {
            error =
                "parameter \"" + name + "\": " + text + " is outside " + Number(min) + " ... " + Number(max);
            return false;
        }
        values.SetValue(index, float(value));
    }
    return true;
}

// Names are quoted so that their spaces show, and the index leads each tab-separated line. A null
// or empty unit adds nothing after the default.
std::string DescribeInputParams(const Orvel::Audio::DSP::IFilter& filter)
{
    const IConstParamsInfo& info = filter.GetInputParamsInfo();
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (int i = 0; i < info.GetCount(); ++i)
    {
        const auto& param = *info.GetAt(i);
        const char* unit = param.GetUnit();
        out << i << "\t\"" << NameOf(param) << "\"\t" << param.GetMin() << " ... " << param.GetMax()
            << "\tdefault " << param.GetDefault();
        if (unit && *unit)
            out << ' ' << unit;
        out << '\n';
    }
    return out.str();
}

CBlockRenderer::CBlockRenderer(Orvel::Audio::DSP::IFilter& filter) : m_filter(filter) {}

// Every check comes before the first member is changed, so a refused call leaves an earlier setup
// usable.
bool CBlockRenderer::Prepare(double sampleRate, int sourceChannels, int blockSize,
                             const Orvel::Audio::DSP::CParamsValues& values, std::string& error)
{
    const Orvel::Audio::DSP::IProcessInfo& layout = m_filter.GetProcessInfo();
    const int inputs = layout.GetInputsInfo().GetCount();
    const int outputs = layout.GetOutputsInfo().GetCount();
    if (inputs < 1 || outputs < 1)
    {
        error = "the block has no input or no output channel";
        return false;
    }
    if (sourceChannels != 1 && sourceChannels != inputs)
    {
        error = "the file has " + std::to_string(sourceChannels) + " channels; the block takes " +
                (inputs == 1 ? std::string("1") : "1 or " + std::to_string(inputs));
        return false;
    }
    if (blockSize < 1)
    {
        error = "the block size must be at least 1";
        return false;
    }
    // The negated comparison catches NaN as well as zero and negative rates; infinity needs the
    // second test.
    if (!(sampleRate > 0.0) || !std::isfinite(sampleRate))
    {
        error = "the sample rate must be positive";
        return false;
    }
    m_sourceChannels = sourceChannels;
    m_inputChannels = inputs;
    m_outputChannels = outputs;
    m_blockSize = blockSize;
    // A mono source is spread over every input in this buffer.
    m_input.assign(sourceChannels == inputs ? 0 : size_t(blockSize) * size_t(inputs), 0.0f);
    // The stream arrays get their size here, so ProcessBlock only has to refill them.
    m_inputStreams.assign(size_t(inputs), Orvel::Audio::DSP::CAudioStream());
    m_outputStreams.assign(size_t(outputs), Orvel::Audio::DSP::CAudioStream());

    // The second initialization brings every switched stage to its state at
    // once; the values applied after it set the coefficients at this rate.
    m_filter.Initialize(sampleRate, nullptr, true);
    m_filter.SetInputParams(values);
    m_filter.Initialize(sampleRate, nullptr, false);
    m_filter.SetInputParams(values);
    return true;
}

void CBlockRenderer::ProcessBlock(const float* source, float* destination, int frames)
{
    // Before a successful Prepare the block size is 0, so any call returns here with the
    // destination untouched.
    if (frames <= 0 || frames > m_blockSize)
        return;
    // The block reads its inputs through read-only streams.
    float* input = const_cast<float*>(source);
    int stride = m_sourceChannels;
    // Copies each mono sample to all inputs of its frame: with two inputs, a, b becomes a, a, b,
    // b. A mono source for a one-input block skips this and is read in place.
    if (m_sourceChannels != m_inputChannels)
    {
        for (int k = 0; k < frames; ++k)
            for (int c = 0; c < m_inputChannels; ++c)
                m_input[size_t(k) * size_t(m_inputChannels) + size_t(c)] = source[k];
        input = m_input.data();
        stride = m_inputChannels;
    }
    // Channel c starts at sample c and advances by the stride. For 512 stereo frames, each stream
    // is given 1024 as the length and 2 as the stride.
    for (int c = 0; c < m_inputChannels; ++c)
        m_inputStreams[size_t(c)].Set(input, c, stride * frames, stride);
    for (int c = 0; c < m_outputChannels; ++c)
        m_outputStreams[size_t(c)].Set(destination, c, m_outputChannels * frames, m_outputChannels);
    Orvel::Audio::DSP::CAudioStreams inputs(m_inputChannels, m_inputStreams.data());
    Orvel::Audio::DSP::CAudioStreams outputs(m_outputChannels, m_outputStreams.data());
    m_filter.ResetTailPosition();
    m_filter.Process(inputs, outputs, frames, nullptr);
}

} // namespace Tools::Render
