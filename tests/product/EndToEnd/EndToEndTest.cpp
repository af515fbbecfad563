// The product as a host meets it: the DLL registered with regsvr32, found by
// the filter mapper and in the registry, streaming a WAV file through the
// system's filter graph (file source, WAVE parser, the filter, a recording
// sink) with the equalizer's own output as the reference, its state saved,
// loaded into a new instance and saved again, and its presets listed and
// selected. The graph tool is run as a program once.

#include "tools/graph/GraphRunner.h"
#include "tools/graph/WaveFile.h"

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/DirectShow/HostInterfaces.h"
#include "OrvelExt/TestHost/ComPtr.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "OrvelExt/TestHost/RunState.h"
#include "OrvelExt/TestHost/SinkFilter.h"
#include "OrvelExt/TestHost/SourceFilter.h"
#include "Orvel/Audio/Plugin/MIDICCSetting.h"
#include "Orvel/Audio/Plugin/MIDIController.h"
#include "Orvel/Audio/Plugin/PluginGUIConnections.h"
#include "Orvel/DataModel/Bool.h"
#include "PluginsFilters/StereoTonvar.h"

#include "Support/ProductFiles_win32.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <oleauto.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace Tools::Graph;
using OrvelExt::Testing::CComScope;
using OrvelExt::Testing::QueryAs;
using OrvelExt::Testing::TComPtr;
using ProductFiles::ExecutableFolder;
using ProductFiles::FileExists;
using ProductFiles::Narrow;
using ProductFiles::ProductDll;
using ProductFiles::RunProcess;

// The filter's class: fixed for ever, hosts keep it in their projects.
constexpr const wchar_t* kFilterClassText = L"{018B0492-97DF-4ECB-9E97-B23540383059}";
constexpr const wchar_t* kDisplayName = L"Zelkor Widening Tonvar";
constexpr DWORD kMerit = 0x200000;
constexpr uint32_t kRate = 44100;
constexpr size_t kFrames = 8820; // 0.2 s

CLSID FilterClass()
{
    CLSID classId{};
    CLSIDFromString(kFilterClassText, &classId);
    return classId;
}

// The bytes of a file (none when it cannot be read).
std::vector<uint8_t> ReadFileBytes(const std::wstring& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr) || read != bytes.size()))
        bytes.clear();
    CloseHandle(file);
    return bytes;
}

// A folder of its own for the files of one test process.
std::wstring TestFolder()
{
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"tonvar-e2e-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

// Stereo test signal, interleaved: a 440 Hz sine on the left and a 1 kHz sine
// on the right near -7 dBFS, each with a little pseudo-random noise.
std::vector<float> TestSignal(size_t frames)
{
    std::vector<float> signal(frames * 2);
    uint32_t state = 12345;
    const auto noise = [&state]
    {
        state = state * 1664525u + 1013904223u;
        return float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23) * 0.03f;
    };
    const double pi = 3.14159265358979323846;
    for (size_t k = 0; k < frames; ++k)
    {
        const double t = double(k) / kRate;
        signal[2 * k] = float(0.45 * std::sin(2.0 * pi * 440.0 * t)) + noise();
        signal[2 * k + 1] = float(0.45 * std::sin(2.0 * pi * 1000.0 * t)) + noise();
    }
    return signal;
}

WaveData Pcm16Wave(const std::vector<float>& signal)
{
    WaveData wave;
    wave.format = MakeWaveFormat(kWaveFormatPcm, 16, 2, kRate);
    std::vector<int16_t> samples(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        samples[i] = int16_t(std::lround(signal[i] * 32767.0f));
    wave.bytes.resize(samples.size() * 2);
    std::memcpy(wave.bytes.data(), samples.data(), wave.bytes.size());
    return wave;
}

WaveData FloatWave(const std::vector<float>& signal)
{
    WaveData wave;
    wave.format = MakeWaveFormat(kWaveFormatFloat, 32, 2, kRate);
    wave.bytes.resize(signal.size() * 4);
    std::memcpy(wave.bytes.data(), signal.data(), wave.bytes.size());
    return wave;
}

// The values of the block's input parameters as the filter's automation
// holds them (automation index 0 is "Bypass", the block's inputs follow).
bool FilterSettings(IBaseFilter* filter, std::vector<float>& values, float& bypass)
{
    const auto params = QueryAs<IMediaParams>(filter, OrvelExt::DXPlugin::kIID_IMediaParams);
    if (!params)
        return false;
    PluginsFilters::CWideningTonvar block;
    values.assign(size_t(block.GetInputParamsInfo().GetCount()), 0.0f);
    if (FAILED(params->GetParam(0, &bypass)))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        if (FAILED(params->GetParam(DWORD(i + 1), &values[i])))
            return false;
    return true;
}

// The equalizer block alone with the given input values at the given rate,
// run buffer by buffer over the partition the graph delivered: each buffer
// within the input is processed, the buffers after it are the block's tail.
std::vector<float> ReferenceOutput(const std::vector<float>& input, double rate,
                                   const std::vector<float>& settings,
                                   const std::vector<size_t>& bufferFrames)
{
    PluginsFilters::CWideningTonvar block;
    Orvel::Audio::DSP::CParamsValues values(int(settings.size()));
    for (size_t i = 0; i < settings.size(); ++i)
        values.SetValue(int(i), settings[i]);
    // prepared when the filter was created, prepared again at the stream's
    // rate when the graph starts: the values hold from the first frame on
    block.Initialize(rate, nullptr, true);
    block.SetInputParams(values);
    block.Initialize(rate, nullptr, false);
    block.SetInputParams(values);

    size_t total = 0;
    for (size_t frames : bufferFrames)
        total += frames;
    std::vector<float> output(total * 2, 0.0f);
    std::vector<float> source = input;
    source.resize(std::max(source.size(), output.size()), 0.0f);
    Orvel::Audio::DSP::CAudioStream in[2];
    Orvel::Audio::DSP::CAudioStream out[2];
    size_t position = 0;
    for (size_t frames : bufferFrames)
    {
        const int n = int(frames);
        for (int c = 0; c < 2; ++c)
        {
            in[c].Set(source.data() + 2 * position, c, 2 * n, 2);
            out[c].Set(output.data() + 2 * position, c, 2 * n, 2);
        }
        Orvel::Audio::DSP::CAudioStreams inputs(2, in);
        Orvel::Audio::DSP::CAudioStreams outputs(2, out);
        if (2 * position < input.size())
        {
            block.ResetTailPosition();
            block.Process(inputs, outputs, n, nullptr);
        }
        else
            block.ProcessTail(outputs, n, nullptr);
        position += frames;
    }
    return output;
}

// What the processor makes of a float on a 16-bit output: clipped, scaled
// (exact in double) and rounded to the nearest step.
int16_t ToPcm16(float value)
{
    const float clipped = std::min(1.0f, std::max(-1.0f, value));
    return int16_t(std::lround(double(clipped) * 32767.0));
}

// Every 16-bit value on the left in ascending order and every value on the
// right in another order (1.5 s at 44.1 kHz).
WaveData EveryInt16ValueWave()
{
    WaveData wave;
    wave.format = MakeWaveFormat(kWaveFormatPcm, 16, 2, kRate);
    // little-endian: the value's bits, low byte first (0 is -32768)
    for (uint32_t k = 0; k < 65536; ++k)
        for (uint32_t bits : {k ^ 0x8000u, ((k * 40503u + 12345u) & 0xFFFFu) ^ 0x8000u})
        {
            wave.bytes.push_back(uint8_t(bits & 0xFF));
            wave.bytes.push_back(uint8_t(bits >> 8));
        }
    return wave;
}

// The test signal as 8-bit samples, followed by every pair of 8-bit values.
WaveData Pcm8Wave(const std::vector<float>& signal)
{
    WaveData wave;
    wave.format = MakeWaveFormat(kWaveFormatPcm, 8, 2, kRate);
    for (float value : signal)
        wave.bytes.push_back(uint8_t(std::lround(value * 127.0f) + 128));
    for (int k = 0; k < 65536; ++k)
    {
        wave.bytes.push_back(uint8_t(k & 0xFF));
        wave.bytes.push_back(uint8_t(k >> 8));
    }
    return wave;
}

// A 16-bit input sample as the processor reads it.
float FromPcm16(int16_t value)
{
    return float(value) * (1.0f / 32767.0f);
}

class ProductEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dll = ProductDll();
        if (s_dll.empty() || !FileExists(s_dll))
            return;
        s_registered = RunProcess(L"regsvr32.exe /s \"" + s_dll + L"\"") == 0;
    }

    static void TearDownTestSuite()
    {
        // leaves the prefix as it was for the other tests
        if (s_registered)
            RunProcess(L"regsvr32.exe /s /u \"" + s_dll + L"\"");
        s_registered = false;
    }

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(m_com.Result()));
        if (s_dll.empty() || !FileExists(s_dll))
            GTEST_SKIP() << "the product's DLL is not built in this build";
        ASSERT_TRUE(s_registered) << "regsvr32 did not register " << Narrow(s_dll);
        m_folder = TestFolder();
    }

    void TearDown() override
    {
        for (const std::wstring& file : m_files)
            DeleteFileW(file.c_str());
        if (!m_folder.empty())
            RemoveDirectoryW(m_folder.substr(0, m_folder.size() - 1).c_str());
    }

    // A file of the test's folder, deleted when the test ends.
    std::wstring File(const wchar_t* name)
    {
        m_files.push_back(m_folder + name);
        return m_files.back();
    }

    std::wstring WriteInput(const wchar_t* name, const WaveData& wave)
    {
        const std::wstring path = File(name);
        std::string error;
        EXPECT_TRUE(WriteWaveFile(Narrow(path), wave, error)) << error;
        return path;
    }

    static TComPtr<IBaseFilter> NewFilter()
    {
        TComPtr<IBaseFilter> filter;
        EXPECT_EQ(CoCreateInstance(FilterClass(), nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(filter.Receive())),
                  S_OK);
        return filter;
    }

    bool Stream16BitAndCompare(std::optional<LONG> preset);
    void StreamFlatAndCompareBits(const WaveData& wave, bool bypassed);

    static TComPtr<OrvelExt::DirectShow::IStaticFilterPreset> Presets(IBaseFilter* filter)
    {
        return QueryAs<OrvelExt::DirectShow::IStaticFilterPreset>(
            filter, OrvelExt::DirectShow::IID_IStaticFilterPreset);
    }

    static std::wstring s_dll;
    static bool s_registered;
    CComScope m_com;
    std::wstring m_folder;
    std::vector<std::wstring> m_files;
};

std::wstring ProductEndToEnd::s_dll;
bool ProductEndToEnd::s_registered = false;

// Streams a 16-bit file through a new filter (with a preset selected first,
// when given) and compares what the sink wrote with the block run on the
// same input with the settings the filter's automation holds. Returns
// whether the block changed the signal at all.
bool ProductEndToEnd::Stream16BitAndCompare(std::optional<LONG> preset)
{
    const WaveData wave = Pcm16Wave(TestSignal(kFrames));
    GraphOptions options;
    options.inputPath = WriteInput(L"in16.wav", wave);
    const TComPtr<IBaseFilter> filter = NewFilter();
    if (!filter)
        return false;
    if (preset)
    {
        EXPECT_EQ(Presets(filter.Get())->SelectPreset(*preset), S_OK);
    }
    std::vector<float> settings;
    float bypass = 1.0f;
    EXPECT_TRUE(FilterSettings(filter.Get(), settings, bypass));
    EXPECT_EQ(bypass, 0.0f);
    options.filterInstance = filter.Get();
    GraphResult result;
    const HRESULT hr = RunGraph(options, result);
    EXPECT_EQ(hr, S_OK) << result.error;
    if (FAILED(hr))
        return false;

    EXPECT_EQ(FormatBlock(result.inputFormat), FormatBlock(wave.format));
    EXPECT_EQ(FormatBlock(result.outputFormat), FormatBlock(wave.format));
    // every input frame comes out, then the block's tail
    std::vector<size_t> bufferFrames;
    for (size_t bytes : result.sampleBytes)
    {
        EXPECT_EQ(bytes % 4, 0u);
        bufferFrames.push_back(bytes / 4);
    }
    const size_t outputFrames = result.output.size() / 4;
    EXPECT_GE(outputFrames, kFrames);

    std::vector<int16_t> inputSamples(wave.bytes.size() / 2);
    std::memcpy(inputSamples.data(), wave.bytes.data(), wave.bytes.size());
    std::vector<float> input(inputSamples.size());
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = FromPcm16(inputSamples[i]);
    const std::vector<float> reference = ReferenceOutput(input, kRate, settings, bufferFrames);
    EXPECT_EQ(reference.size(), outputFrames * 2);
    if (reference.size() != outputFrames * 2 || outputFrames < kFrames)
        return false;

    std::vector<int16_t> output(outputFrames * 2);
    std::memcpy(output.data(), result.output.data(), output.size() * 2);
    // the same code on the same floats, the same rounding: the same samples
    size_t mismatches = 0;
    bool changed = false;
    for (size_t i = 0; i < output.size(); ++i)
    {
        const int expected = ToPcm16(reference[i]);
        if (int(output[i]) != expected && ++mismatches <= 5)
            ADD_FAILURE() << "sample " << i << " (frame " << i / 2 << "): " << output[i] << ", expected "
                          << expected;
        if (i < inputSamples.size() && std::abs(expected - int(inputSamples[i])) > 2)
            changed = true;
    }
    EXPECT_EQ(mismatches, 0u);
    return changed;
}

TEST_F(ProductEndToEnd, Stereo16BitStreamMatchesTheEqualizer)
{
    Stream16BitAndCompare(std::nullopt);
}

// Streams an integer file through a new filter at its default (flat)
// settings, processed or bypassed, and checks that every input sample comes
// out unchanged (the one value below -1, -32768 or 0, as -32767 or 1) and
// that the tail after it is silence.
void ProductEndToEnd::StreamFlatAndCompareBits(const WaveData& wave, bool bypassed)
{
    GraphOptions options;
    options.inputPath = WriteInput(wave.format.bitsPerSample == 8 ? L"flat8.wav" : L"flat16.wav", wave);
    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    if (bypassed)
    {
        const auto params = QueryAs<IMediaParams>(filter.Get(), OrvelExt::DXPlugin::kIID_IMediaParams);
        ASSERT_TRUE(params);
        ASSERT_EQ(params->SetParam(0, MP_DATA(1.0f)), S_OK);
    }
    options.filterInstance = filter.Get();
    GraphResult result;
    const HRESULT hr = RunGraph(options, result);
    ASSERT_EQ(hr, S_OK) << result.error;
    EXPECT_EQ(FormatBlock(result.outputFormat), FormatBlock(wave.format));
    ASSERT_GE(result.output.size(), wave.bytes.size());
    const size_t bytesPerSample = wave.format.bitsPerSample / 8;
    const size_t count = result.output.size() / bytesPerSample;
    const size_t inputCount = wave.bytes.size() / bytesPerSample;
    size_t mismatches = 0;
    for (size_t i = 0; i < count; ++i)
    {
        int got = 0;
        int expected = 0;
        if (bytesPerSample == 1)
        {
            got = result.output[i];
            expected = i < inputCount ? std::max<int>(1, wave.bytes[i]) : 128;
        }
        else
        {
            int16_t value = 0;
            std::memcpy(&value, result.output.data() + 2 * i, 2);
            got = value;
            int16_t in = 0;
            if (i < inputCount)
                std::memcpy(&in, wave.bytes.data() + 2 * i, 2);
            expected = std::max<int>(-32767, in);
        }
        if (got != expected && ++mismatches <= 5)
            ADD_FAILURE() << "sample " << i << " (frame " << i / 2 << "): " << got << ", expected "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(ProductEndToEnd, IntegerStreamsComeOutBitForBitAtFlatSettings)
{
    struct SRow
    {
        const char* name;
        WaveData wave;
        bool bypassed;
    };
    const SRow rows[] = {
        {"16-bit, every value", EveryInt16ValueWave(), false},
        {"16-bit test signal", Pcm16Wave(TestSignal(kFrames)), false},
        {"8-bit, test signal and every value", Pcm8Wave(TestSignal(kFrames)), false},
        {"16-bit, every value, bypassed", EveryInt16ValueWave(), true},
        {"8-bit, bypassed", Pcm8Wave(TestSignal(kFrames)), true},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        StreamFlatAndCompareBits(row.wave, row.bypassed);
    }
}

TEST_F(ProductEndToEnd, Stereo16BitStreamWithEachPresetMatchesTheEqualizer)
{
    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    LONG count = 0;
    ASSERT_EQ(Presets(filter.Get())->GetPresetCount(&count), S_OK);
    bool anyChanged = false;
    for (LONG preset = 0; preset < count; ++preset)
    {
        SCOPED_TRACE(preset);
        anyChanged = Stream16BitAndCompare(preset) || anyChanged;
    }
    // the comparison is not one of unchanged signals only
    EXPECT_TRUE(anyChanged);
}

// The system's WAVE parser hands 32-bit float files on in the extensible
// form, which the filter takes with 8 or 16 bits only: the float stream comes
// from the test host's source instead, in buffers of 512 frames, through the
// same graph manager to the same sink.
TEST_F(ProductEndToEnd, StereoFloatStreamMatchesTheEqualizer)
{
    using namespace OrvelExt::Testing;
    const std::vector<float> signal = TestSignal(kFrames);
    const CTestMediaType type = MakeFloatType(32, 2, kRate);
    std::vector<TestSample> script;
    for (size_t start = 0; start < kFrames; start += 512)
    {
        const size_t frames = std::min<size_t>(512, kFrames - start);
        TestSample sample;
        sample.data.resize(frames * 8);
        std::memcpy(sample.data.data(), signal.data() + 2 * start, sample.data.size());
        sample.start = REFERENCE_TIME(start) * 10000000 / kRate;
        sample.stop = REFERENCE_TIME(start + frames) * 10000000 / kRate;
        sample.discontinuity = start == 0;
        sample.syncPoint = true;
        script.push_back(sample);
    }

    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    std::vector<float> settings;
    float bypass = 1.0f;
    ASSERT_TRUE(FilterSettings(filter.Get(), settings, bypass));
    EXPECT_EQ(bypass, 0.0f);
    TComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(graph.Receive())),
              S_OK);
    const auto control = graph.As<IMediaControl>(IID_IMediaControl);
    const auto events = graph.As<IMediaEvent>(IID_IMediaEvent);
    ASSERT_TRUE(control && events);
    const TComPtr<CTestSourceFilter> source = CTestSourceFilter::Create(type);
    source->SetScript(script, true);
    source->SetWaitForBuffers(true);
    const TComPtr<CTestSinkFilter> sink = CTestSinkFilter::Create();
    ASSERT_EQ(graph->AddFilter(source->AsFilter(), L"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(filter.Get(), L"Filter"), S_OK);
    ASSERT_EQ(graph->AddFilter(sink->AsFilter(), L"Sink"), S_OK);
    ASSERT_EQ(graph->ConnectDirect(source->OutputPin(), FindPinByDirection(filter.Get(), PINDIR_INPUT).Get(),
                                   type.Get()),
              S_OK);
    ASSERT_EQ(graph->ConnectDirect(FindPinByDirection(filter.Get(), PINDIR_OUTPUT).Get(), sink->InputPin(),
                                   nullptr),
              S_OK);
    EXPECT_TRUE(SameMediaType(*sink->ConnectionType(), *type));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    LONG code = 0;
    const HRESULT waited = events->WaitForCompletion(30000, &code);
    control->Stop();
    const std::vector<ReceivedSample> samples = sink->Samples();
    for (IBaseFilter* member : {source->AsFilter(), filter.Get(), sink->AsFilter()})
        graph->RemoveFilter(member);
    ASSERT_EQ(waited, S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // every buffer taken; the end of stream answers how the tail ended (S_FALSE: it is over)
    EXPECT_EQ(source->ScriptPushed(), script.size());
    EXPECT_TRUE(SUCCEEDED(source->ScriptResult()));

    std::vector<size_t> bufferFrames;
    std::vector<float> output;
    for (const ReceivedSample& sample : samples)
    {
        EXPECT_EQ(sample.data.size() % 8, 0u);
        bufferFrames.push_back(sample.data.size() / 8);
        const std::vector<float> values = FromBytes<float>(sample.data);
        output.insert(output.end(), values.begin(), values.end());
    }
    ASSERT_GE(output.size(), 2 * kFrames);
    const std::vector<float> reference = ReferenceOutput(signal, kRate, settings, bufferFrames);
    ASSERT_EQ(reference.size(), output.size());
    // the same code on the same floats: the same results (no contraction)
    size_t mismatches = 0;
    for (size_t i = 0; i < output.size(); ++i)
        if (output[i] != reference[i] && ++mismatches <= 5)
            ADD_FAILURE() << "sample " << i << " (frame " << i / 2 << "): " << output[i] << ", expected "
                          << reference[i];
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(ProductEndToEnd, StateSavedLoadedIntoANewInstanceSavesTheSameBytes)
{
    const TComPtr<IBaseFilter> first = NewFilter();
    ASSERT_TRUE(first);
    const auto presets = Presets(first.Get());
    ASSERT_TRUE(presets);
    LONG count = 0;
    ASSERT_EQ(presets->GetPresetCount(&count), S_OK);
    // a state other than the defaults
    if (count > 1)
    {
        ASSERT_EQ(presets->SelectPreset(count - 1), S_OK);
    }
    std::vector<uint8_t> saved;
    ASSERT_EQ(SaveFilterState(first.Get(), saved), S_OK);

    // 24 bytes of version ("00000000000 " in UTF-16), the count N, N bytes of text and its NUL
    ASSERT_GE(saved.size(), 29u);
    const wchar_t* version = L"00000000000 ";
    EXPECT_EQ(std::memcmp(saved.data(), version, 24), 0);
    uint32_t count32 = 0;
    std::memcpy(&count32, saved.data() + 24, 4);
    EXPECT_EQ(saved.size(), 28u + count32);
    EXPECT_EQ(saved.back(), 0);
    const std::string text(reinterpret_cast<const char*>(saved.data()) + 28, saved.size() - 29);
    EXPECT_NE(text.find("Preset"), std::string::npos);
    ULARGE_INTEGER sizeMax{};
    ASSERT_EQ(QueryAs<IPersistStream>(first.Get(), IID_IPersistStream)->GetSizeMax(&sizeMax), S_OK);
    EXPECT_GE(sizeMax.QuadPart, saved.size());

    const TComPtr<IBaseFilter> second = NewFilter();
    ASSERT_TRUE(second);
    std::vector<uint8_t> fresh;
    ASSERT_EQ(SaveFilterState(second.Get(), fresh), S_OK);
    ASSERT_EQ(LoadFilterState(second.Get(), saved), S_OK);
    std::vector<uint8_t> again;
    ASSERT_EQ(SaveFilterState(second.Get(), again), S_OK);
    EXPECT_EQ(again, saved);
    if (count > 1)
    {
        EXPECT_NE(fresh, saved) << "the last preset saves the same state as the defaults";
    }
}

// {C1F400A4-3F08-11D3-9F0B-006008039E37}: the system's null renderer
constexpr CLSID kNullRendererClass = {
    0xc1f400a4, 0x3f08, 0x11d3, {0x9f, 0x0b, 0x00, 0x60, 0x08, 0x03, 0x9e, 0x37}};

// The system's file source and WAVE parser, a filter and the system's null
// renderer (which plays in real time and holds its sample while paused) in
// the system's graph; stopped and taken apart when it goes.
struct SRendererGraph
{
    TComPtr<IGraphBuilder> graph;
    TComPtr<IMediaControl> control;
    TComPtr<IMediaSeeking> seeking;
    TComPtr<IMediaEvent> events;
    TComPtr<IBaseFilter> members[4]; // source, parser, filter, renderer

    IBaseFilter* Renderer() const { return members[3].Get(); }
    ~SRendererGraph()
    {
        if (control)
            control->Stop();
        for (const TComPtr<IBaseFilter>& member : members)
            if (graph && member)
                graph->RemoveFilter(member.Get());
    }
};

// Builds the graph over the file at input; false (and no renderer) when the
// system has no null renderer.
bool BuildRendererGraph(const std::wstring& input, IBaseFilter* filter, SRendererGraph& built)
{
    using OrvelExt::Testing::FindPinByDirection;
    // {D51BD5A1-7548-11CF-A520-0080C77EF58A}: the system's WAVE parser
    constexpr CLSID kWaveParserClass = {
        0xd51bd5a1, 0x7548, 0x11cf, {0xa5, 0x20, 0x00, 0x80, 0xc7, 0x7e, 0xf5, 0x8a}};
    const auto create = [](REFCLSID classId, TComPtr<IBaseFilter>& created)
    {
        return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(created.Receive()));
    };
    if (FAILED(create(kNullRendererClass, built.members[3])))
        return false;
    EXPECT_EQ(create(CLSID_AsyncReader, built.members[0]), S_OK);
    EXPECT_EQ(create(kWaveParserClass, built.members[1]), S_OK);
    built.members[2] = TComPtr<IBaseFilter>(filter);
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(built.graph.Receive())),
              S_OK);
    if (!built.graph || !built.members[0] || !built.members[1])
        return true;
    built.control = built.graph.As<IMediaControl>(IID_IMediaControl);
    built.seeking = built.graph.As<IMediaSeeking>(IID_IMediaSeeking);
    built.events = built.graph.As<IMediaEvent>(IID_IMediaEvent);
    const auto file = QueryAs<IFileSourceFilter>(built.members[0].Get(), IID_IFileSourceFilter);
    EXPECT_TRUE(file && SUCCEEDED(file->Load(input.c_str(), nullptr)));
    const wchar_t* names[] = {L"File source", L"WAVE parser", L"Filter", L"Renderer"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(built.graph->AddFilter(built.members[i].Get(), names[i]), S_OK);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(built.graph->ConnectDirect(
                      FindPinByDirection(built.members[i].Get(), PINDIR_OUTPUT).Get(),
                      FindPinByDirection(built.members[i + 1].Get(), PINDIR_INPUT).Get(), nullptr),
                  S_OK);
    return true;
}

// A host's call on a thread of its own, given 10 s; when it does not return,
// the renderer is stopped so that the held sample goes and the test can end.
bool CallWithin10s(const char* what, IBaseFilter* renderer, const std::function<HRESULT()>& work)
{
    std::future<HRESULT> done = std::async(std::launch::async,
                                           [work]
                                           {
                                               CComScope com;
                                               return work();
                                           });
    const bool returned = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned)
        renderer->Stop();
    EXPECT_TRUE(returned) << what << " waited for the streaming thread";
    const HRESULT result = done.get();
    EXPECT_TRUE(SUCCEEDED(result)) << what << ": " << HresultText(result);
    return returned;
}

// Waits (bounded) until the playing graph has rendered a tenth of a second.
void WaitUntilPlaying(IMediaSeeking* seeking)
{
    LONGLONG position = 0;
    for (int i = 0; i < 1000 && position < 1000000; ++i)
    {
        Sleep(10);
        seeking->GetCurrentPosition(&position);
    }
    EXPECT_GE(position, 1000000);
}

// A host cues a graph (pauses it), asks for its state and saves its project;
// later it pauses the playing graph and does the same. The renderer holds the
// sample it received while paused until it runs again: the filter upstream of
// it answers meanwhile.
TEST_F(ProductEndToEnd, APausedGraphAnswersWhileTheRendererHoldsASample)
{
    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    // 3 s: the renderer plays it in real time
    const std::wstring input = WriteInput(L"paused.wav", Pcm16Wave(TestSignal(3 * kRate)));
    SRendererGraph graph;
    if (!BuildRendererGraph(input, filter.Get(), graph))
        GTEST_SKIP() << "the system has no null renderer";
    ASSERT_FALSE(HasFailure());
    const auto pausedState = [&]
    {
        OAFilterState state = State_Stopped;
        const HRESULT result = graph.control->GetState(5000, &state);
        return result == S_OK && state == State_Paused ? S_OK : E_FAIL;
    };
    const auto save = [&]
    {
        std::vector<uint8_t> bytes;
        return SaveFilterState(filter.Get(), bytes);
    };
    IBaseFilter* renderer = graph.Renderer();
    bool answered = CallWithin10s("cueing the graph", renderer, [&] { return graph.control->Pause(); });
    answered = CallWithin10s("the cued graph's state", renderer, pausedState) && answered;
    answered = CallWithin10s("saving the cued filter's state", renderer, save) && answered;
    if (!answered)
        return;
    ASSERT_TRUE(SUCCEEDED(graph.control->Run()));
    WaitUntilPlaying(graph.seeking.Get());
    CallWithin10s("pausing the playing graph", renderer, [&] { return graph.control->Pause(); });
    CallWithin10s("the paused graph's state", renderer, pausedState);
    CallWithin10s("saving the paused filter's state", renderer, save);
}

// A host seeks while the graph plays: the parser flushes the filter and the
// renderer and starts a new segment; the stream goes on to its end.
TEST_F(ProductEndToEnd, ASeekWhilePlayingFlushesAndPlaysOnToTheEnd)
{
    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    const std::wstring input = WriteInput(L"seek.wav", Pcm16Wave(TestSignal(3 * kRate)));
    SRendererGraph graph;
    if (!BuildRendererGraph(input, filter.Get(), graph))
        GTEST_SKIP() << "the system has no null renderer";
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(SUCCEEDED(graph.control->Run()));
    WaitUntilPlaying(graph.seeking.Get());
    // to 0.5 s before the end
    LONGLONG target = 25000000;
    const bool sought =
        CallWithin10s("seeking", graph.Renderer(),
                      [&]
                      {
                          return graph.seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr,
                                                             AM_SEEKING_NoPositioning);
                      });
    if (!sought)
        return;
    LONG code = 0;
    EXPECT_EQ(graph.events->WaitForCompletion(20000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}

// With nothing connected to its input, the filter plays its tail when the
// graph is cued; the system's renderer holds the first buffer until it runs.
TEST_F(ProductEndToEnd, AGraphWithTheInputUnconnectedIsCuedAndRuns)
{
    using OrvelExt::Testing::FindPinByDirection;
    TComPtr<IBaseFilter> renderer;
    if (FAILED(CoCreateInstance(kNullRendererClass, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void**>(renderer.Receive()))))
        GTEST_SKIP() << "the system has no null renderer";
    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    TComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(graph.Receive())),
              S_OK);
    const auto control = graph.As<IMediaControl>(IID_IMediaControl);
    ASSERT_TRUE(control);
    // the output connects only after the input: connected through a source
    // that is taken away again
    const OrvelExt::Testing::CTestMediaType type = OrvelExt::Testing::MakePcmType(16, 2, kRate);
    const TComPtr<OrvelExt::Testing::CTestSourceFilter> source =
        OrvelExt::Testing::CTestSourceFilter::Create(type);
    ASSERT_EQ(graph->AddFilter(source->AsFilter(), L"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(filter.Get(), L"Filter"), S_OK);
    ASSERT_EQ(graph->AddFilter(renderer.Get(), L"Renderer"), S_OK);
    const TComPtr<IPin> input = FindPinByDirection(filter.Get(), PINDIR_INPUT);
    ASSERT_EQ(graph->ConnectDirect(source->OutputPin(), input.Get(), type.Get()), S_OK);
    ASSERT_EQ(graph->ConnectDirect(FindPinByDirection(filter.Get(), PINDIR_OUTPUT).Get(),
                                   FindPinByDirection(renderer.Get(), PINDIR_INPUT).Get(), nullptr),
              S_OK);
    ASSERT_EQ(graph->Disconnect(source->OutputPin()), S_OK);
    ASSERT_EQ(graph->Disconnect(input.Get()), S_OK);
    ASSERT_EQ(graph->RemoveFilter(source->AsFilter()), S_OK);
    std::future<HRESULT> pause = std::async(std::launch::async,
                                            [&]
                                            {
                                                CComScope com;
                                                return control->Pause();
                                            });
    const bool returned = pause.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned)
        renderer->Stop(); // lets the held buffer go, so that the test can end
    EXPECT_TRUE(returned) << "cueing the graph waited for the renderer";
    EXPECT_TRUE(SUCCEEDED(pause.get()));
    control->Stop();
    for (IBaseFilter* member : {filter.Get(), renderer.Get()})
        graph->RemoveFilter(member);
}

// Every parameter, switch and control-change or automation setting of a
// filter, as the host and the editor reach them.
struct SFilterState
{
    std::vector<float> params;
    bool midiInputDefault = true;
    bool midiOutputDefault = true;
    bool automationOutputDefault = true;
    struct SSetting
    {
        int channel = 0;
        int number = 0;
        int curve = 0;
        float min = 0.0f;
        float max = 0.0f;
        bool enabled = false;
        bool operator==(const SSetting&) const = default;
    };
    std::vector<SSetting> inputs;
    std::vector<SSetting> outputs;
    std::vector<bool> automation;
    bool operator==(const SFilterState&) const = default;
};

Orvel::Audio::Plugin::IPluginGUIConnections* Connections(IBaseFilter* filter)
{
    const auto data =
        QueryAs<OrvelExt::DirectShow::IDXCustomData>(filter, OrvelExt::DirectShow::IID_IDXCustomData);
    return data ? data->GetGUIConnections() : nullptr;
}

bool ReadFilterState(IBaseFilter* filter, SFilterState& state)
{
    const auto params = QueryAs<IMediaParams>(filter, OrvelExt::DXPlugin::kIID_IMediaParams);
    const auto info = QueryAs<IMediaParamInfo>(filter, OrvelExt::DXPlugin::kIID_IMediaParamInfo);
    Orvel::Audio::Plugin::IPluginGUIConnections* connections = Connections(filter);
    if (!params || !info || !connections || !connections->GetMIDIController())
        return false;
    // "Bypass" and the block's inputs
    PluginsFilters::CWideningTonvar block;
    state.params.assign(size_t(block.GetInputParamsInfo().GetCount()) + 1, 0.0f);
    for (size_t i = 0; i < state.params.size(); ++i)
        if (FAILED(params->GetParam(DWORD(i), &state.params[i])))
            return false;
    state.midiInputDefault = connections->GetMIDIInputDefault()->GetValue();
    state.midiOutputDefault = connections->GetMIDIOutputDefault()->GetValue();
    state.automationOutputDefault = connections->GetAutomationOutputDefault()->GetValue();
    Orvel::Audio::Plugin::IMIDIController& controller = *connections->GetMIDIController();
    const auto readSettings =
        [](Orvel::Audio::Plugin::IMIDICCSettings& list, std::vector<SFilterState::SSetting>& out)
    {
        out.clear();
        for (int i = 0; i < list.GetCount(); ++i)
        {
            const Orvel::Audio::Plugin::IMIDICCSetting* setting = list.GetAt(i);
            out.push_back({setting->GetChannel(), setting->GetNumber(), setting->GetCurve(),
                           setting->GetMin(), setting->GetMax(), setting->IsEnabled()});
        }
    };
    readSettings(controller.GetInputCCSettings(), state.inputs);
    readSettings(controller.GetOutputCCSettings(), state.outputs);
    state.automation.clear();
    Orvel::Audio::Plugin::IAutomationSettings& automation = controller.GetAutomationSettings();
    for (int i = 0; i < automation.GetCount(); ++i)
        state.automation.push_back(automation.GetAt(i)->IsEnabled());
    return true;
}

// Changes every parameter (to values inside their ranges, away from the
// defaults), the three switches and every setting of the three lists.
bool ChangeFilterState(IBaseFilter* filter)
{
    const auto params = QueryAs<IMediaParams>(filter, OrvelExt::DXPlugin::kIID_IMediaParams);
    const auto info = QueryAs<IMediaParamInfo>(filter, OrvelExt::DXPlugin::kIID_IMediaParamInfo);
    Orvel::Audio::Plugin::IPluginGUIConnections* connections = Connections(filter);
    if (!params || !info || !connections || !connections->GetMIDIController())
        return false;
    PluginsFilters::CWideningTonvar block;
    const DWORD count = DWORD(block.GetInputParamsInfo().GetCount()) + 1;
    for (DWORD i = 0; i < count; ++i)
    {
        MP_PARAMINFO param{};
        if (FAILED(info->GetParamInfo(i, &param)))
            return false;
        const double fraction = 0.3 + 0.4 * std::fmod(double(i) * 0.618034, 1.0);
        double value = param.mpdMinValue + (param.mpdMaxValue - param.mpdMinValue) * fraction;
        if (param.mpType != MPT_FLOAT)
        {
            value = param.mpdNeutralValue != param.mpdMaxValue ? param.mpdMaxValue : param.mpdMinValue;
        }
        if (FAILED(params->SetParam(i, MP_DATA(value))))
            return false;
    }
    connections->GetMIDIInputDefault()->SetValue(false);
    connections->GetMIDIOutputDefault()->SetValue(false);
    connections->GetAutomationOutputDefault()->SetValue(false);
    Orvel::Audio::Plugin::IMIDIController& controller = *connections->GetMIDIController();
    const auto changeSettings = [](Orvel::Audio::Plugin::IMIDICCSettings& list, int seed)
    {
        for (int i = 0; i < list.GetCount(); ++i)
        {
            Orvel::Audio::Plugin::IMIDICCSetting* setting = list.GetAt(i);
            setting->SetChannel(1 + (i + seed) % 16);
            setting->SetNumber((7 * i + seed) % 128);
            setting->SetCurve((i + seed) % 13);
            setting->SetMin(-0.123456789f - float(i) * 0.01f);
            setting->SetMax(0.987654321f + float(i) * 0.03f);
            setting->SetEnabled((i + seed) % 2 == 0);
        }
    };
    changeSettings(controller.GetInputCCSettings(), 3);
    changeSettings(controller.GetOutputCCSettings(), 8);
    Orvel::Audio::Plugin::IAutomationSettings& automation = controller.GetAutomationSettings();
    for (int i = 0; i < automation.GetCount(); ++i)
        automation.GetAt(i)->SetEnabled(!automation.GetAt(i)->IsEnabled());
    return true;
}

TEST_F(ProductEndToEnd, EveryParameterAndSettingComesBackFromTheSavedState)
{
    const TComPtr<IBaseFilter> first = NewFilter();
    ASSERT_TRUE(first);
    SFilterState defaults;
    ASSERT_TRUE(ReadFilterState(first.Get(), defaults));
    LONG presets = 0;
    ASSERT_EQ(Presets(first.Get())->GetPresetCount(&presets), S_OK);
    if (presets > 1)
    {
        ASSERT_EQ(Presets(first.Get())->SelectPreset(presets - 1), S_OK);
    }
    ASSERT_TRUE(ChangeFilterState(first.Get()));
    SFilterState changed;
    ASSERT_TRUE(ReadFilterState(first.Get(), changed));
    // every parameter moved
    for (size_t i = 0; i < changed.params.size(); ++i)
    {
        EXPECT_NE(changed.params[i], defaults.params[i]) << "parameter " << i;
    }
    EXPECT_NE(changed.inputs, defaults.inputs);
    EXPECT_NE(changed.outputs, defaults.outputs);
    std::vector<uint8_t> saved;
    ASSERT_EQ(SaveFilterState(first.Get(), saved), S_OK);

    const TComPtr<IBaseFilter> second = NewFilter();
    ASSERT_TRUE(second);
    ASSERT_EQ(LoadFilterState(second.Get(), saved), S_OK);
    SFilterState loaded;
    ASSERT_TRUE(ReadFilterState(second.Get(), loaded));
    EXPECT_EQ(loaded.params, changed.params);
    EXPECT_FALSE(loaded.midiInputDefault);
    EXPECT_FALSE(loaded.midiOutputDefault);
    EXPECT_FALSE(loaded.automationOutputDefault);
    EXPECT_EQ(loaded.inputs, changed.inputs);
    EXPECT_EQ(loaded.outputs, changed.outputs);
    EXPECT_EQ(loaded.automation, changed.automation);
    std::vector<uint8_t> again;
    ASSERT_EQ(SaveFilterState(second.Get(), again), S_OK);
    EXPECT_EQ(again, saved);
}

// A chunk cut anywhere (in the version text, in the count, in the text or
// before its NUL) fails and leaves the filter's state as it was.
TEST_F(ProductEndToEnd, ACutChunkLeavesTheStateUntouched)
{
    const TComPtr<IBaseFilter> source = NewFilter();
    ASSERT_TRUE(source);
    std::vector<uint8_t> chunk;
    ASSERT_EQ(SaveFilterState(source.Get(), chunk), S_OK);
    ASSERT_GT(chunk.size(), 40u);

    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    ASSERT_TRUE(ChangeFilterState(filter.Get()));
    SFilterState before;
    ASSERT_TRUE(ReadFilterState(filter.Get(), before));
    std::vector<uint8_t> bytesBefore;
    ASSERT_EQ(SaveFilterState(filter.Get(), bytesBefore), S_OK);
    const size_t cuts[] = {
        0, 10, 23, 24, 26, 27, 28, 29, 28 + (chunk.size() - 28) / 2, chunk.size() - 2, chunk.size() - 1};
    for (size_t cut : cuts)
    {
        SCOPED_TRACE(testing::Message() << "cut after " << cut << " of " << chunk.size() << " bytes");
        const std::vector<uint8_t> part(chunk.begin(), chunk.begin() + std::ptrdiff_t(cut));
        EXPECT_TRUE(FAILED(LoadFilterState(filter.Get(), part)));
        SFilterState after;
        ASSERT_TRUE(ReadFilterState(filter.Get(), after));
        EXPECT_EQ(after, before);
        std::vector<uint8_t> bytesAfter;
        ASSERT_EQ(SaveFilterState(filter.Get(), bytesAfter), S_OK);
        EXPECT_EQ(bytesAfter, bytesBefore);
    }
}

TEST_F(ProductEndToEnd, PresetsAreListedAndSelected)
{
    const TComPtr<IBaseFilter> filter = NewFilter();
    ASSERT_TRUE(filter);
    const auto presets = Presets(filter.Get());
    ASSERT_TRUE(presets);
    LONG count = 0;
    ASSERT_EQ(presets->GetPresetCount(&count), S_OK);
    ASSERT_GT(count, 0);
    EXPECT_EQ(presets->GetPresetCount(nullptr), E_INVALIDARG);
    wchar_t name[256];
    for (LONG i = 0; i < count; ++i)
    {
        SCOPED_TRACE(i);
        std::fill(std::begin(name), std::end(name), L'#');
        EXPECT_EQ(presets->GetPresetName(i, name, 256), S_OK);
        EXPECT_NE(std::find(std::begin(name), std::end(name), L'\0'), std::end(name));
    }
    for (LONG index : {LONG(-1), count})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(presets->GetPresetName(index, name, 256), E_INVALIDARG);
        EXPECT_EQ(presets->SelectPreset(index), E_INVALIDARG);
    }
    // a selected preset is the state the graph tool saves after streaming with it
    const LONG chosen = count - 1;
    ASSERT_EQ(presets->SelectPreset(chosen), S_OK);
    std::vector<uint8_t> selected;
    ASSERT_EQ(SaveFilterState(filter.Get(), selected), S_OK);

    const std::wstring input = WriteInput(L"in.wav", Pcm16Wave(TestSignal(kFrames)));
    const std::wstring output = File(L"out.wav");
    const std::wstring state = File(L"state.bin");
    const std::wstring tool = ExecutableFolder() + L"tools\\tonvar-graph.exe";
    ASSERT_TRUE(FileExists(tool));
    ASSERT_EQ(RunProcess(L"\"" + tool + L"\" \"" + input + L"\" \"" + output + L"\" --clsid " +
                         kFilterClassText + L" --preset " + std::to_wstring(chosen) + L" --state-out \"" +
                         state + L"\""),
              0);
    WaveData written;
    std::string error;
    ASSERT_TRUE(ReadWaveFile(Narrow(output), written, error)) << error;
    EXPECT_EQ(FormatBlock(written.format), FormatBlock(MakeWaveFormat(kWaveFormatPcm, 16, 2, kRate)));
    EXPECT_GE(FrameCount(written), kFrames);

    EXPECT_EQ(ReadFileBytes(state), selected);

    // the saved file loaded into the next run's filter comes back as it was
    const std::wstring again = File(L"again.bin");
    ASSERT_EQ(RunProcess(L"\"" + tool + L"\" \"" + input + L"\" \"" + output + L"\" --state-in \"" + state +
                         L"\" --state-out \"" + again + L"\""),
              0);
    EXPECT_EQ(ReadFileBytes(again), selected);
}

// The moniker's CLSID and FriendlyName texts from its property bag.
void ReadFilterNames(IMoniker* moniker, std::wstring& classText, std::wstring& name)
{
    TComPtr<IPropertyBag> bag;
    if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag,
                                      reinterpret_cast<void**>(bag.Receive()))))
        return;
    for (auto [field, target] : {std::pair{L"CLSID", &classText}, std::pair{L"FriendlyName", &name}})
    {
        VARIANT value;
        VariantInit(&value);
        if (SUCCEEDED(bag->Read(field, &value, nullptr)) && value.vt == VT_BSTR)
            *target = value.bstrVal;
        VariantClear(&value);
    }
}

// Whether the filter mapper lists the filter for an audio input and output at
// the given merit or above.
bool MapperFinds(IFilterMapper2* mapper, DWORD merit, const GUID& majorType, std::wstring* name = nullptr)
{
    const GUID types[2] = {majorType, GUID_NULL};
    TComPtr<IEnumMoniker> monikers;
    if (FAILED(mapper->EnumMatchingFilters(monikers.Receive(), 0, FALSE, merit, TRUE, 1, types, nullptr,
                                           nullptr, FALSE, TRUE, 1, types, nullptr, nullptr)) ||
        !monikers)
        return false;
    TComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.Receive(), nullptr) == S_OK)
    {
        std::wstring classText;
        std::wstring friendly;
        ReadFilterNames(moniker.Get(), classText, friendly);
        if (_wcsicmp(classText.c_str(), kFilterClassText) == 0)
        {
            if (name)
                *name = friendly;
            return true;
        }
    }
    return false;
}

TEST_F(ProductEndToEnd, FilterMapperFindsTheFilterWithItsMeritAndPins)
{
    TComPtr<IFilterMapper2> mapper;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                               reinterpret_cast<void**>(mapper.Receive())),
              S_OK);
    std::wstring name;
    EXPECT_TRUE(MapperFinds(mapper.Get(), kMerit, MEDIATYPE_Audio, &name));
    EXPECT_EQ(name, kDisplayName);
    // the merit is exactly 0x200000, and the pins take audio only
    EXPECT_FALSE(MapperFinds(mapper.Get(), kMerit + 1, MEDIATYPE_Audio));
    EXPECT_FALSE(MapperFinds(mapper.Get(), kMerit, MEDIATYPE_Video));
}

std::wstring ReadText(HKEY key, const wchar_t* value)
{
    wchar_t text[512] = {};
    DWORD size = sizeof(text) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return L"<missing>";
    return text;
}

TEST_F(ProductEndToEnd, RegistryHoldsThePluginKeys)
{
    for (const wchar_t* root : {L"DXPlugins\\", L"MfxSoftSynths\\"})
    {
        SCOPED_TRACE(Narrow(root));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (std::wstring(root) + kFilterClassText).c_str(), 0,
                                KEY_READ, &key),
                  ERROR_SUCCESS);
        EXPECT_EQ(ReadText(key, L"Description"), kDisplayName);
        EXPECT_EQ(ReadText(key, L"HelpFilePath"), L"");
        EXPECT_EQ(ReadText(key, L"HelpFileTopic"), L"");
        RegCloseKey(key);
    }
    // the COM class points at the DLL
    HKEY server = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT,
                            (std::wstring(L"CLSID\\") + kFilterClassText + L"\\InprocServer32").c_str(), 0,
                            KEY_READ, &server),
              ERROR_SUCCESS);
    const std::wstring path = ReadText(server, nullptr);
    RegCloseKey(server);
    EXPECT_EQ(_wcsicmp(path.c_str(), s_dll.c_str()), 0) << Narrow(path);
}

// The harness itself, with or without the product: the file source and the
// WAVE parser hand the sink the file's frames unchanged.
TEST(GraphTool, ParserFeedsTheSinkTheFileUnchanged)
{
    CComScope com;
    ASSERT_TRUE(SUCCEEDED(com.Result()));
    const std::wstring folder = TestFolder();
    const std::wstring path = folder + L"plain.wav";
    const WaveData wave = Pcm16Wave(TestSignal(2000));
    std::string error;
    ASSERT_TRUE(WriteWaveFile(Narrow(path), wave, error)) << error;
    GraphOptions options;
    options.inputPath = path;
    GraphResult result;
    const HRESULT hr = RunGraph(options, result);
    DeleteFileW(path.c_str());
    RemoveDirectoryW(folder.substr(0, folder.size() - 1).c_str());
    ASSERT_EQ(hr, S_OK) << result.error;
    EXPECT_EQ(FormatBlock(result.inputFormat), FormatBlock(wave.format));
    EXPECT_EQ(FormatBlock(result.outputFormat), FormatBlock(wave.format));
    EXPECT_EQ(result.output, wave.bytes);
}

TEST(GraphTool, WaveFilesReadBackAsWritten)
{
    const std::wstring folder = TestFolder();
    const std::string path = Narrow(folder + L"round.wav");
    const std::vector<float> signal = TestSignal(300);
    for (const WaveData& wave : {Pcm16Wave(signal), FloatWave(signal)})
    {
        SCOPED_TRACE(DescribeFormat(wave.format));
        std::string error;
        ASSERT_TRUE(WriteWaveFile(path, wave, error)) << error;
        WaveData read;
        ASSERT_TRUE(ReadWaveFile(path, read, error)) << error;
        EXPECT_EQ(FormatBlock(read.format), FormatBlock(wave.format));
        EXPECT_EQ(read.bytes, wave.bytes);
        EXPECT_EQ(FrameCount(read), 300u);
    }
    // a data chunk cut by the end of the file keeps its whole frames
    std::string error;
    WaveData wave = Pcm16Wave(signal);
    ASSERT_TRUE(WriteWaveFile(path, wave, error)) << error;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    SetFilePointer(file, -6, nullptr, FILE_END);
    SetEndOfFile(file);
    CloseHandle(file);
    WaveData read;
    ASSERT_TRUE(ReadWaveFile(path, read, error)) << error;
    EXPECT_EQ(FrameCount(read), 298u);
    EXPECT_TRUE(std::equal(read.bytes.begin(), read.bytes.end(), wave.bytes.begin()));
    DeleteFileA(path.c_str());
    RemoveDirectoryW(folder.substr(0, folder.size() - 1).c_str());
    EXPECT_FALSE(ReadWaveFile(path, read, error));
}

// The graph tool refuses what it cannot run before it builds any graph.
TEST(GraphTool, RefusesBadArgumentsAndMissingFiles)
{
    const std::wstring tool = L"\"" + ExecutableFolder() + L"tools\\tonvar-graph.exe\"";
    const std::wstring folder = TestFolder();
    const std::wstring input = folder + L"args.wav";
    std::string error;
    ASSERT_TRUE(WriteWaveFile(Narrow(input), Pcm16Wave(TestSignal(100)), error)) << error;
    const std::wstring in = L" \"" + input + L"\"";
    const std::wstring out = L" \"" + folder + L"args-out.wav\"";
    // another name of the input: written through, it would overwrite the input
    const std::wstring link = folder + L"args-link.wav";
    ASSERT_TRUE(CreateHardLinkW(link.c_str(), input.c_str(), nullptr));
    struct Row
    {
        std::wstring arguments;
        long exitCode;
    };
    const Row rows[] = {
        {L"", 2},
        {in, 2},
        {in + out + L" --clsid {018B0492-97DF-4ECB-9E97}", 2},
        {in + out + L" --preset -1", 2},
        {in + out + L" --preset one", 2},
        {in + out + L" --preset", 2},
        {in + out + L" --volume 3", 2},
        {in + in, 2},
        {in + L" \"" + link + L"\"", 2},
        {L" \"" + folder + L"missing.wav\"" + out, 1},
        {in + out + L" --state-in \"" + folder + L"missing.bin\"", 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(Narrow(row.arguments));
        EXPECT_EQ(RunProcess(tool + row.arguments), row.exitCode);
        EXPECT_FALSE(FileExists(folder + L"args-out.wav"));
    }
    WaveData unchanged;
    EXPECT_TRUE(ReadWaveFile(Narrow(input), unchanged, error)) << error;
    EXPECT_EQ(FrameCount(unchanged), 100u);
    DeleteFileW(link.c_str());
    DeleteFileW(input.c_str());
    RemoveDirectoryW(folder.substr(0, folder.size() - 1).c_str());
}

TEST(GraphTool, ClassIdentifierTexts)
{
    struct Row
    {
        const char* text;
        bool valid;
    };
    const Row rows[] = {
        {"{018B0492-97DF-4ECB-9E97-B23540383059}", true},
        {"018B0492-97DF-4ECB-9E97-B23540383059", false},
        {"{018B0492-97DF-4ECB-9E97-B2354038305}", false},
        {"{not a class identifier at all......}", false},
        {"", false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        CLSID classId{};
        EXPECT_EQ(ParseClassId(row.text, classId), row.valid);
        if (row.valid)
        {
            EXPECT_TRUE(IsEqualCLSID(classId, FilterClass()));
        }
    }
}

} // namespace
