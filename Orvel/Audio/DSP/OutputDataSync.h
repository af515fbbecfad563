#pragma once

namespace Orvel::Audio::DSP
{

class IFilter;

// Pacing of output-value and output-curve updates.
class IOutputDataSync
{
public:
    // An update of output values and curves is due.
    virtual bool IsUpdateDue() const = 0;
    // The caller has updated: start counting again.
    virtual void Reset() = 0;
    // Updates wanted per second.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() {}
};

// Counts processed samples; an update is due every sample rate / refresh rate
// samples (every query when that is 0).
class COutputDataSync : public virtual IOutputDataSync
{
public:
    COutputDataSync() = default;
    ~COutputDataSync() override {}

    bool IsUpdateDue() const override { return m_position >= m_samplesPerUpdate; }
    void Reset() override { m_position = 0; }
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return m_refreshRate; }

    // Counts n more samples (the position saturates instead of wrapping).
    void AddSamples(int n);
    // Stores the rate and recomputes; the next query reports an update due.
    void SetSampleRate(double rate);

    int GetPosition() const { return m_position; }
    int GetSamplesPerUpdate() const { return m_samplesPerUpdate; }
    double GetSampleRate() const { return m_sampleRate; }

private:
    void Recompute();

    int m_position = 0;
    int m_samplesPerUpdate = 0;
    double m_refreshRate = 0.0;
    double m_sampleRate = 0.0;
};

// The syncs of two channel blocks (not owned) as one; channels without a sync are
// skipped.
class COutputDataSyncMux : public virtual IOutputDataSync
{
public:
    COutputDataSyncMux(IFilter* channel1, IFilter* channel2) : m_channel1(channel1), m_channel2(channel2) {}
    ~COutputDataSyncMux() override {}

    bool IsUpdateDue() const override;
    void Reset() override;
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override;

    void SetChannels(IFilter* channel1, IFilter* channel2)
    {
        m_channel1 = channel1;
        m_channel2 = channel2;
    }

private:
    IFilter* m_channel1;
    IFilter* m_channel2;
};

} // namespace Orvel::Audio::DSP
