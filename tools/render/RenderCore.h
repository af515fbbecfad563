#pragma once

// The processing core of the offline render tool: parameter settings given by
// name, and a driver that runs any DSP block over interleaved frames in blocks
// of a chosen size. Knows nothing of files.

#include <string>
#include <vector>

#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filter.h"
#include "Orvel/Audio/DSP/ParamsValues.h"

namespace Tools::Render
{

// The block's input values: every default, then each "NAME=VALUE" assignment
// in order (a later one for the same name wins). False, with 'error' set, for
// an assignment without '=', an unknown name, a value that is not a finite
// number or one outside the parameter's range; 'values' is then unspecified.
bool BuildInputValues(const Orvel::Audio::DSP::IFilter& filter, const std::vector<std::string>& assignments,
                      Orvel::Audio::DSP::CParamsValues& values, std::string& error);

// The names of the block's input parameters with their ranges, one a line.
std::string DescribeInputParams(const Orvel::Audio::DSP::IFilter& filter);

// Runs a block over interleaved frames. A mono source feeds every input of the
// block; otherwise the source has as many channels as the block has inputs.
// The output has as many channels as the block has outputs.
class CBlockRenderer
{
public:
    explicit CBlockRenderer(Orvel::Audio::DSP::IFilter& filter);
    CBlockRenderer(const CBlockRenderer&) = delete;
    CBlockRenderer& operator=(const CBlockRenderer&) = delete;

    // Checks the layout, initializes the block at 'sampleRate' and applies
    // 'values' so that they hold from the first frame on (switched stages do
    // not fade in). False with 'error' set when the layout does not fit.
    bool Prepare(double sampleRate, int sourceChannels, int blockSize,
                 const Orvel::Audio::DSP::CParamsValues& values, std::string& error);

    int GetOutputChannels() const { return m_outputChannels; }
    int GetBlockSize() const { return m_blockSize; }

    // Processes 'frames' frames (at most the block size) from 'source'
    // (source channels interleaved) into 'destination' (output channels
    // interleaved). Allocates nothing itself.
    void ProcessBlock(const float* source, float* destination, int frames);

private:
    Orvel::Audio::DSP::IFilter& m_filter;
    int m_sourceChannels = 0;
    int m_inputChannels = 0;
    int m_outputChannels = 0;
    int m_blockSize = 0;
    std::vector<float> m_input;
    std::vector<Orvel::Audio::DSP::CAudioStream> m_inputStreams;
    std::vector<Orvel::Audio::DSP::CAudioStream> m_outputStreams;
};

} // namespace Tools::Render
