#pragma once

#include <cstdint>

#include "Orvel/Audio/DSP/Algorithm/BiquadPair.h"
#include "Orvel/Audio/DSP/AudioStream.h"
#include "Orvel/Audio/DSP/Filters/BiquadFilter.h"

namespace PluginsFilters
{

class CTonvar;

// The mid/side equalizer's block without parameter variations, for a
// configuration where every stage is either a section running plainly or at
// rest, no fade runs, the chain is not oversampled and the limiter is at rest:
// the encoding, the pre gains, the sections of mid and side in the two lanes
// of SSE2 registers (a few sections per pass), the post gains, both meters in
// one register and the decoding, over sub-blocks that stay in the first-level
// cache. Every sample and every state ends as the stages' own processing
// leaves it. The plan (sections, gains) is rebuilt when either equalizer's
// configuration serial changed.
class CTonvarFusedPath
{
public:
    static constexpr int kSubBlock = 256;
    // The stages that can be sections: low shelf and cut, five bands, high
    // shelf and cut.
    static constexpr int kMaxSections = 9;

    CTonvarFusedPath() = default;
    // A copy starts without a plan.
    CTonvarFusedPath(const CTonvarFusedPath&) {}
    CTonvarFusedPath& operator=(const CTonvarFusedPath&) = delete;

    // Runs the block of n frames from the left and right inputs to the left
    // and right outputs with the center fraction c, when the configuration
    // and the streams allow; returns false, with nothing touched, otherwise.
    bool Process(CTonvar& mid, CTonvar& side, float center,
                 const Orvel::Audio::DSP::IConstAudioStreams& inputs,
                 Orvel::Audio::DSP::IAudioStreams& outputs, int n);

    // Whether the last plan built applies (for tests).
    bool HasPlan() const { return m_built && m_fusable; }

private:
    // Rebuilds the plan when a serial changed; true when it applies.
    bool Prepare(CTonvar& mid, CTonvar& side);
    bool Rebuild(CTonvar& mid, CTonvar& side);
    static bool IsFusable(const CTonvar& eq);
    void RunSubBlock(const float* l, std::ptrdiff_t ls, const float* r, std::ptrdiff_t rs, float* lo,
                     std::ptrdiff_t los, float* ro, std::ptrdiff_t ros, int n, const float (&encode)[4],
                     const float (&decode)[4], float gain);
    // The sections over the frames in m_frames; returns the buffer that holds
    // their output (m_frames or m_spare).
    float* RunSections(int n);

    bool m_built = false;
    bool m_fusable = false;
    // m_sections hold the sections' states as the last block left them.
    bool m_statesHeld = false;
    uint64_t m_serialMid = 0;
    uint64_t m_serialSide = 0;
    CTonvar* m_mid = nullptr;
    CTonvar* m_side = nullptr;
    int m_sectionCount = 0;
    int m_passCount = 0;
    int m_passSections[kMaxSections] = {};
    bool m_passKeep[kMaxSections] = {};
    bool m_keep[kMaxSections] = {};
    Orvel::Audio::DSP::Filters::CBiquadFilter* m_lanes[kMaxSections][2] = {};
    Orvel::Audio::DSP::Algorithm::SBiquadPairSection m_sections[kMaxSections];
    float m_pre[2] = {1.0f, 1.0f};
    float m_post[2] = {1.0f, 1.0f};
    bool m_applyPre = false;
    bool m_applyPost = false;
    alignas(16) float m_frames[2 * kSubBlock];
    alignas(16) float m_spare[2 * kSubBlock];
};

} // namespace PluginsFilters
