// The offline render tool: parameter settings by name against the product's
// table, and whole renders of generated files through the executable, checked
// against expectations computed here (flat passes the input, gains and a
// peaking band at their center, errors that write nothing).

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <iterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PluginsFilters/StereoTonvar.h"
#include "tools/render/RenderCore.h"

namespace
{

namespace fs = std::filesystem;
using Orvel::Audio::DSP::CParamsValues;
using PluginsFilters::CWideningTonvar;

// The vector counts single values, so frames are its size divided by the channels: 48000 values in
// stereo are 24000 frames. A default object has no channels and reports 0 frames instead of
// dividing by zero.
struct SAudio
{
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<float> samples; // interleaved
    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

// Samples are handed over as floats and libsndfile converts them to the subformat. The writef call
// counts frames, not values, and a short write is reported as failure.
bool WriteWav(const fs::path& path, const SAudio& audio, int subformat)
{
    SF_INFO info{};
    info.samplerate = audio.rate;
    info.channels = audio.channels;
    info.format = SF_FORMAT_WAV | subformat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(audio.Frames());
    const bool ok = sf_writef_float(file, audio.samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

// Reads the whole file as floats, sizing the buffer from the header's frame count. On failure to
// open, the caller's object stays as it was; a short read returns false with the rest left at
// zero.
bool ReadWav(const fs::path& path, SAudio& audio)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return false;
    audio.rate = info.samplerate;
    audio.channels = info.channels;
    audio.format = info.format;
    audio.samples.assign(size_t(info.frames) * size_t(info.channels), 0.0f);
    const bool ok = sf_readf_float(file, audio.samples.data(), info.frames) == info.frames;
    sf_close(file);
    return ok;
}

// Samples as the file stores them: 16-bit PCM keeps multiples of 2^-15.
float Quantize16(float x)
{
    // For example 0.1 becomes 3276.8, rounds to 3277 and returns as 3277 / 32768. An input of 1.0
    // would give 32768, one above the 16-bit maximum; the caller stays within 0.25.
    return float(std::lround(double(x) * 32768.0)) / 32768.0f;
}

// A fixed seed makes each run use the same samples, so a failure can be repeated. Every channel
// gets its own values, which gives stereo noise both mid and side content.
SAudio Noise(int rate, int channels, size_t frames, float amplitude, unsigned seed)
{
    SAudio audio;
    audio.rate = rate;
    audio.channels = channels;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    audio.samples.resize(frames * size_t(channels));
    for (float& x : audio.samples)
        x = noise(random);
    return audio;
}

// Parameter names hold spaces and parentheses that the shell would interpret. Inside single quotes
// only the quote itself is special, so it is closed, escaped and reopened: a'b becomes 'a'\''b'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// text search.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives every test a fresh folder of its own, so checks that a file is absent, or that nothing
// else was left behind, cannot be disturbed by another test.
class RenderToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place and creates the folder, so it needs a
        // writable string, which afterwards holds the real path.
        std::string pattern = (fs::temp_directory_path() / "tonvar-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed cleanup cannot turn a
        // passing test into a failing one.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path Path(const std::string& name) const { return m_dir / name; }

    // Runs the tool; its exit status, its standard output and error in
    // m_stdout and m_stderr.
    int Render(const std::vector<std::string>& args, const std::string& shellPrefix = "")
    {
        // The prefix stays unquoted because it is shell code. It runs in the shell that starts the
        // tool, so limits and ignored signals set there are inherited by it.
        std::string command = shellPrefix + Quote(TONVAR_RENDER_PATH);
        for (const std::string& arg : args)
            command += " " + Quote(arg);
        // Both capture files lie in the test folder and are overwritten by each run. Tests that
        // list the folder have to include them among the known names.
        command += " >" + Quote(Path("stdout.txt").string()) + " 2>" + Quote(Path("stderr.txt").string()) +
                   " </dev/null";
        const int status = std::system(command.c_str());
        m_stdout = ReadText(Path("stdout.txt"));
        m_stderr = ReadText(Path("stderr.txt"));
        // A shell ended by a signal, or one that could not be started, gives -1, which matches
        // neither the 0 nor the 1 that tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_dir;
    std::string m_stdout;
    std::string m_stderr;
};

TEST(RenderSettingsTest, DefaultsAndSettingsByName)
{
    const CWideningTonvar block;
    CParamsValues values;
    std::string error;
    ASSERT_TRUE(Tools::Render::BuildInputValues(
        block, {"Gain 1 (M)=6", "Center=-25.5", "Limiter=1", "Freq 5 (S)=20000", "Gain 1 (M)=-3"}, values,
        error))
        << error;
    // The table holds a value for every parameter, not just for those set. The count is asserted
    // first because the checks below index as far as 62.
    ASSERT_EQ(values.GetCount(), 66);
    EXPECT_EQ(values.GetValue(0), -25.5f);    // "Center"
    EXPECT_EQ(values.GetValue(1), 1.0f);      // "Limiter"
    EXPECT_EQ(values.GetValue(4), 30.0f);     // "Comp-Dist" default
    EXPECT_EQ(values.GetValue(18), -3.0f);    // "Gain 1 (M)": the later setting wins
    EXPECT_EQ(values.GetValue(62), 20000.0f); // "Freq 5 (S)", its maximum
    EXPECT_EQ(values.GetValue(8), 100.0f);    // "Low Freq (M)" default
    EXPECT_EQ(values.GetValue(42), 7000.0f);  // "High Freq (S)" default
}

TEST(RenderSettingsTest, BadSettingsAreErrors)
{
    // Names must match in full and in case, and the whole text after the equals sign must be a
    // finite number. The values 40.5 and 19.9 lie just outside their ranges.
    const struct
    {
        const char* setting;
        const char* message;
    } rows[] = {
        {"Gain 1=6", "unknown parameter \"Gain 1\""}, {"gain 1 (M)=6", "unknown parameter \"gain 1 (M)\""},
        {"Gain 1 (M)", "expected NAME=VALUE"},        {"Gain 1 (M)=", "is not a number"},
        {"Gain 1 (M)=6dB", "is not a number"},        {"Gain 1 (M)=nan", "is not a number"},
        {"Gain 1 (M)=inf", "is not a number"},        {"Gain 1 (M)=40.5", "outside -40 ... 40"},
        {"Freq 1 (S)=19.9", "outside 20 ... 20000"},  {"Center=-101", "outside -100 ... 100"},
    };
    const CWideningTonvar block;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.setting);
        CParamsValues values;
        std::string error;
        // A valid setting goes first, so the failure has to come from the second one and a good
        // start must not hide it.
        EXPECT_FALSE(Tools::Render::BuildInputValues(block, {"Pre (M)=1", row.setting}, values, error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
    }
}

// The core drives any block: here the mono equalizer, whose "Pre" is a gain.
TEST(BlockRendererTest, DrivesAMonoBlockInBlocks)
{
    PluginsFilters::CTonvar mono;
    CParamsValues values;
    std::string error;
    ASSERT_TRUE(Tools::Render::BuildInputValues(mono, {"Pre=-6"}, values, error)) << error;
    Tools::Render::CBlockRenderer renderer(mono);
    // Three refused calls come before the good one on the same renderer: wrong channel count,
    // empty block, zero rate. The renderer must still be usable afterwards.
    EXPECT_FALSE(renderer.Prepare(44100.0, 2, 64, values, error));
    EXPECT_NE(error.find("the file has 2 channels; the block takes 1"), std::string::npos) << error;
    EXPECT_FALSE(renderer.Prepare(44100.0, 1, 0, values, error));
    EXPECT_FALSE(renderer.Prepare(0.0, 1, 64, values, error));
    ASSERT_TRUE(renderer.Prepare(44100.0, 1, 64, values, error)) << error;
    ASSERT_EQ(renderer.GetOutputChannels(), 1);
    const SAudio in = Noise(44100, 1, 1000, 0.5f, 13);
    std::vector<float> out(in.samples.size(), 0.0f);
    // The last block is short: 1000 frames are 15 blocks of 64 and one of 40. With one channel a
    // frame index is also a sample index, so start can offset both pointers directly.
    for (size_t start = 0; start < in.Frames(); start += 64)
        renderer.ProcessBlock(in.samples.data() + start, out.data() + start,
                              int(std::min<size_t>(64, in.Frames() - start)));
    // Decibels to a factor: -6 / 20 is -0.3, and 10 to that power is about 0.501.
    const double gain = std::pow(10.0, -6.0 / 20.0);
    for (size_t k = 0; k < in.Frames(); ++k)
        ASSERT_NEAR(out[k], gain * double(in.samples[k]), 1e-6) << k;
}

TEST_F(RenderToolTest, FlatPassesTheInputAtEveryBlockSize)
{
    const SAudio in = Noise(48000, 2, 24000, 0.7f, 3);
    ASSERT_TRUE(WriteWav(Path("in.wav"), in, SF_FORMAT_FLOAT));
    // One frame per block is the smallest case, 64 divides the 24000 frames evenly, and 4096
    // leaves a last block of 3520. The result must not depend on the choice. From the second pass
    // on, the output file already exists.
    for (const int block : {1, 64, 4096})
    {
        SCOPED_TRACE(block);
        ASSERT_EQ(
            Render({Path("in.wav").string(), Path("out.wav").string(), "--block", std::to_string(block)}), 0)
            << m_stderr;
        SAudio out;
        ASSERT_TRUE(ReadWav(Path("out.wav"), out));
        // The output keeps the input's container, sample format, rate and length.
        EXPECT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        EXPECT_EQ(out.rate, 48000);
        ASSERT_EQ(out.channels, 2);
        ASSERT_EQ(out.Frames(), in.Frames());
        double worst = 0.0;
        for (size_t i = 0; i < in.samples.size(); ++i)
            worst = std::max(worst, std::fabs(double(out.samples[i]) - double(in.samples[i])));
        EXPECT_LE(worst, 1e-6);
        EXPECT_NE(m_stdout.find("24000 frames"), std::string::npos) << m_stdout;
        EXPECT_NE(m_stdout.find("real time"), std::string::npos) << m_stdout;
    }
}

TEST_F(RenderToolTest, MonoSixteenBitWithBothGainsRaised)
{
    // Rounding first makes the samples equal to what the 16-bit file holds. Otherwise an error of
    // up to 2^-16, raised by the gain of about 4, would be 6e-5 and exceed the tolerance of 1e-5.
    // The amplitude of 0.25 keeps the raised signal just below full scale, at about 0.995.
    SAudio in = Noise(22050, 1, 5000, 0.25f, 5);
    for (float& x : in.samples)
        x = Quantize16(x);
    ASSERT_TRUE(WriteWav(Path("in.wav"), in, SF_FORMAT_PCM_16));
    // Lowering the side by 6 dB must change nothing, because equal channels have no side signal.
    // Both spellings of the option are used, with a space and with an equals sign.
    ASSERT_EQ(Render({Path("in.wav").string(), Path("out.wav").string(), "--set", "Pre (M)=6", "--set",
                      "Post (S)=-6", "--set=Post (M)=6"}),
              0)
        << m_stderr;
    SAudio out;
    ASSERT_TRUE(ReadWav(Path("out.wav"), out));
    ASSERT_EQ(out.channels, 2);
    ASSERT_EQ(out.Frames(), in.Frames());
    // A mono file feeds both channels: all of it is mid, gained by 12 dB.
    const double gain = std::pow(10.0, 12.0 / 20.0);
    for (size_t k = 0; k < in.Frames(); ++k)
    {
        const double expected = gain * double(in.samples[k]);
        // Frame k takes the places 2k and 2k + 1 in the interleaved output, and both must carry
        // the same value.
        ASSERT_NEAR(out.samples[2 * k], expected, 1e-5) << k;
        ASSERT_NEAR(out.samples[2 * k + 1], expected, 1e-5) << k;
    }
}

TEST_F(RenderToolTest, PeakingBandRaisesItsCenterFrequency)
{
    SAudio in;
    in.rate = 44100;
    in.channels = 2;
    const size_t frames = 44100;
    for (size_t k = 0; k < frames; ++k)
    {
        // An amplitude of 0.1 leaves room for the boost: 12 dB is a factor of about 3.98, so the
        // output peaks near 0.4.
        const float x = float(0.1 * std::sin(2.0 * std::numbers::pi * 1000.0 * double(k) / 44100.0));
        in.samples.push_back(x); // identical channels: mid only
        in.samples.push_back(x);
    }
    ASSERT_TRUE(WriteWav(Path("in.wav"), in, SF_FORMAT_PCM_24));
    ASSERT_EQ(Render({Path("in.wav").string(), Path("out.wav").string(), "--set", "Band 3 Active (M)=1",
                      "--set", "Freq 3 (M)=1000", "--set", "Gain 3 (M)=12", "--block", "100"}),
              0)
        << m_stderr;
    SAudio out;
    ASSERT_TRUE(ReadWav(Path("out.wav"), out));
    ASSERT_EQ(out.Frames(), frames);
    // After half a second the band's gain at its center is 12 dB.
    double peak = 0.0;
    // The first half is skipped so that the filter's transient has died away. The tone repeats
    // every 441 frames, over 10 periods, so the samples fall on 441 different phases and the
    // largest lies very close to the true crest.
    for (size_t k = frames / 2; k < frames; ++k)
        peak = std::max(
            {peak, std::fabs(double(out.samples[2 * k])), std::fabs(double(out.samples[2 * k + 1]))});
    EXPECT_NEAR(20.0 * std::log10(peak / 0.1), 12.0, 0.05);
}

TEST_F(RenderToolTest, ErrorsBeforeAnyOutput)
{
    const SAudio in = Noise(44100, 2, 1000, 0.5f, 9);
    ASSERT_TRUE(WriteWav(Path("in.wav"), in, SF_FORMAT_FLOAT));
    ASSERT_TRUE(WriteWav(Path("three.wav"), Noise(44100, 3, 100, 0.5f, 1), SF_FORMAT_FLOAT));
    ASSERT_TRUE(WriteWav(Path("eight.wav"), Noise(44100, 1, 100, 0.5f, 1), SF_FORMAT_PCM_U8));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the tool opens it.
    std::ofstream(Path("text.wav")) << "not a sound file";
    const std::string input = Path("in.wav").string();
    const std::string output = Path("out.wav").string();
    // The rows cover settings, options, a missing argument, unreadable inputs and unsupported
    // formats. Apart from the missing argument, each names an output path, so the check below can
    // show that nothing was created there.
    const struct
    {
        std::vector<std::string> args;
        const char* message;
    } rows[] = {
        {{input, output, "--set", "Nope=1"}, "unknown parameter \"Nope\""},
        {{input, output, "--set", "Gain 2 (S)=99"}, "outside -40 ... 40"},
        {{input, output, "--set", "Low Cut (M)=2"}, "outside 0 ... 1"},
        {{input, output, "--block", "0"}, "--block \"0\""},
        {{input, output, "--block", "big"}, "--block \"big\""},
        {{input, output, "--frobnicate"}, "unknown option"},
        {{input}, "expected an input and an output file"},
        {{Path("missing.wav").string(), output}, "cannot read"},
        {{Path("text.wav").string(), output}, "cannot read"},
        {{Path("three.wav").string(), output}, "mono or stereo expected"},
        {{Path("eight.wav").string(), output}, "not a 16-bit, 24-bit or 32-bit float WAV"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.message);
        EXPECT_NE(Render(row.args), 0);
        EXPECT_NE(m_stderr.find(row.message), std::string::npos) << m_stderr;
        // No row may succeed, so the file must be absent after each of them; one left by an
        // earlier row would also be caught here.
        EXPECT_FALSE(fs::exists(Path("out.wav")));
    }
}

TEST_F(RenderToolTest, NeverReplacesTheInput)
{
    const SAudio in = Noise(44100, 2, 1000, 0.5f, 11);
    ASSERT_TRUE(WriteWav(Path("in.wav"), in, SF_FORMAT_FLOAT));
    const std::string original = ReadText(Path("in.wav"));
    // The folder has to exist because the second output path goes through it and back with "..",
    // which the system resolves step by step.
    fs::create_directory(Path("sub"));
    fs::create_symlink(Path("in.wav"), Path("link.wav"));
    fs::create_hard_link(Path("in.wav"), Path("hard.wav"));
    // Four ways to name one file. Comparing path text would catch only the first, and resolving
    // links would still miss the hard link, which is an equal name for the same file.
    const std::string outputs[] = {
        Path("in.wav").string(),
        (m_dir / "sub" / ".." / "in.wav").string(),
        Path("link.wav").string(),
        Path("hard.wav").string(),
    };
    for (const std::string& output : outputs)
    {
        SCOPED_TRACE(output);
        // The gain makes the rendered samples differ from the input, so a replaced file could not
        // pass the comparison of contents.
        EXPECT_NE(Render({Path("in.wav").string(), output, "--set", "Pre (M)=6"}), 0);
        EXPECT_NE(m_stderr.find("is the input file"), std::string::npos) << m_stderr;
        EXPECT_EQ(ReadText(Path("in.wav")), original);
    }
}

// The bytes of a file, and a file of those bytes.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Existing contents are replaced, and the file is closed when the statement ends, so a tool
// started next sees all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Overwrites four bytes that must already exist, lowest byte first as WAV headers store them:
// 0x80000000 becomes 00 00 00 80.
void PutLE32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
}

// The names in a folder that are not among 'known'.
std::vector<std::string> OtherFiles(const fs::path& folder, const std::vector<std::string>& known)
{
    // Any unlisted name is reported, so a leftover temporary file is found without knowing what it
    // is called.
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end())
            others.push_back(name);
    }
    return others;
}

TEST_F(RenderToolTest, BrokenHeadersAreNamedErrors)
{
    // 16-bit stereo: fmt at 12, its rate at 24, data from 36.
    ASSERT_TRUE(WriteWav(Path("in.wav"), Noise(44100, 2, 1000, 0.5f, 3), SF_FORMAT_PCM_16));
    const std::string good = Bytes(Path("in.wav"));
    // The patches and cuts below use fixed offsets, so the layout is confirmed before anything
    // relies on it.
    ASSERT_EQ(good.substr(12, 4), "fmt ");
    ASSERT_EQ(good.substr(36, 4), "data");
    std::string rate0 = good;
    PutLE32(rate0, 24, 0);
    std::string rateHuge = good;
    // With the top bit set, this rate would be negative as a signed 32-bit number; the expected
    // message shows it as 2147483648.
    PutLE32(rateHuge, 24, 0x80000000u);
    std::string twoData = good;
    // The explicit length of 12 is needed because the text contains zero bytes: four for the name,
    // four for the size (4) and four of content. The RIFF size at the start of the file is left
    // unchanged.
    twoData += std::string("data\x04\0\0\0\0\0\0\0", 12);
    // Of the three cuts, 30 bytes end inside the fmt chunk, which runs from 12 to 36, 36 bytes end
    // just before the data chunk, and 8 bytes end before the WAVE mark.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* message;
    } rows[] = {
        {"rate0.wav", rate0, "has a sample rate of 0 Hz"},
        {"ratehuge.wav", rateHuge, "has a sample rate of 2147483648 Hz"},
        {"twodata.wav", twoData, "has two data chunks"},
        {"cutfmt.wav", good.substr(0, 30), "the header is cut short"},
        {"nodata.wav", good.substr(0, 36), "the header is cut short"},
        {"cutriff.wav", good.substr(0, 8), "the header is cut short"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteBytes(Path(row.name), row.bytes);
        EXPECT_EQ(Render({Path(row.name).string(), Path("out.wav").string()}), 1);
        EXPECT_NE(m_stderr.find(row.message), std::string::npos) << m_stderr;
        // The tool has to recognise the bad header by itself; a general internal error would also
        // end without output but tell the user nothing.
        EXPECT_EQ(m_stderr.find("Internal error"), std::string::npos) << m_stderr;
        EXPECT_FALSE(fs::exists(Path("out.wav")));
    }
}

TEST_F(RenderToolTest, ATruncatedInputIsRenderedWithAWarning)
{
    ASSERT_TRUE(WriteWav(Path("in.wav"), Noise(44100, 2, 1000, 0.5f, 4), SF_FORMAT_PCM_16));
    const std::string good = Bytes(Path("in.wav"));
    // The cut below relies on a 44-byte header, that is, a data chunk at 36 plus its name and
    // size. The header still declares 4000 bytes while 2400 remain.
    ASSERT_EQ(good.substr(36, 4), "data");
    // 1000 frames of 4 bytes declared, 600 held.
    WriteBytes(Path("cut.wav"), good.substr(0, 44 + 600 * 4));
    EXPECT_EQ(Render({Path("cut.wav").string(), Path("out.wav").string()}), 0) << m_stderr;
    EXPECT_NE(m_stderr.find("is truncated: its data chunk declares 1000 frames, the file holds 600"),
              std::string::npos)
        << m_stderr;
    SAudio out;
    ASSERT_TRUE(ReadWav(Path("out.wav"), out));
    EXPECT_EQ(out.Frames(), 600u);
    // A whole file renders without a warning.
    EXPECT_EQ(Render({Path("in.wav").string(), Path("out.wav").string()}), 0);
    // The same output path is used again, so this run also replaces an existing file.
    EXPECT_EQ(m_stderr.find("warning"), std::string::npos) << m_stderr;
}

TEST_F(RenderToolTest, AFailedWriteRemovesNothingItDidNotCreate)
{
    // 400 KB of output against a file size limit of 50 KB: the write fails
    // part of the way.
    ASSERT_TRUE(WriteWav(Path("in.wav"), Noise(44100, 2, 50000, 0.5f, 5), SF_FORMAT_FLOAT));
    // The POSIX shell counts this limit in 512-byte units, so 100 means 51200 bytes. Ignoring XFSZ
    // makes an oversized write return an error; by default the signal would end the tool before it
    // could clean up.
    const std::string limit = "ulimit -f 100; trap '' XFSZ; ";
    // Through a link: the link and the file it names stay as they were.
    WriteBytes(Path("old.wav"), "previous");
    fs::create_symlink(Path("old.wav"), Path("link.wav"));
    EXPECT_EQ(Render({Path("in.wav").string(), Path("link.wav").string()}, limit), 1);
    EXPECT_NE(m_stderr.find("failed"), std::string::npos) << m_stderr;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link.wav"))));
    // The old text must survive a write that failed halfway, so the output cannot have been
    // written over the linked file in place.
    EXPECT_EQ(Bytes(Path("old.wav")), "previous");
    // A new output is not left behind.
    EXPECT_EQ(Render({Path("in.wav").string(), Path("new.wav").string()}, limit), 1);
    EXPECT_FALSE(fs::exists(Path("new.wav")));
    // A device the output names is written directly and never removed.
    fs::create_symlink("/dev/full", Path("full.wav"));
    // Every write to /dev/full fails for lack of space, so this run needs no size limit.
    EXPECT_EQ(Render({Path("in.wav").string(), Path("full.wav").string()}), 1);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("full.wav"))));
    // Neither new.wav nor a temporary file is on the list, so either one left behind would fail
    // the test.
    EXPECT_EQ(OtherFiles(m_dir, {"in.wav", "old.wav", "link.wav", "full.wav", "stdout.txt", "stderr.txt"}),
              std::vector<std::string>{});
}

TEST_F(RenderToolTest, AnOutputThroughALinkReplacesTheLinkedFile)
{
    ASSERT_TRUE(WriteWav(Path("in.wav"), Noise(44100, 2, 1000, 0.5f, 6), SF_FORMAT_FLOAT));
    WriteBytes(Path("old.wav"), "previous");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so a
    // replacement that did not carry the mode over would be noticed.
    fs::permissions(Path("old.wav"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(Path("old.wav"), Path("link.wav"));
    ASSERT_EQ(Render({Path("in.wav").string(), Path("link.wav").string()}), 0) << m_stderr;
    // Renaming a finished file onto the link's own path would replace the link and leave the old
    // file alone; the target has to be resolved first.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link.wav"))));
    SAudio out;
    ASSERT_TRUE(ReadWav(Path("old.wav"), out));
    EXPECT_EQ(out.Frames(), 1000u);
    EXPECT_EQ(fs::status(Path("old.wav")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(OtherFiles(m_dir, {"in.wav", "old.wav", "link.wav", "stdout.txt", "stderr.txt"}),
              std::vector<std::string>{});
}

TEST_F(RenderToolTest, AnInterruptedRenderLeavesNoOutput)
{
    // Long enough at one frame per block to be interrupted while it runs.
    ASSERT_TRUE(WriteWav(Path("in.wav"), Noise(44100, 2, 44100 * 60, 0.5f, 7), SF_FORMAT_FLOAT));
    // Earlier contents make both outcomes visible: they must still be there after the interrupt,
    // and a change to them during the run counts as a sign of writing.
    WriteBytes(Path("out.wav"), "previous");
    // Render waits for the tool to end and hides its process id, so this test starts it directly
    // to be able to signal it. No capture files are created this way.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The child's output is discarded so that it does not mix with the test's own.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(TONVAR_RENDER_PATH, TONVAR_RENDER_PATH, Path("in.wav").c_str(), Path("out.wav").c_str(),
              "--block", "1", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the copied process at once, without running the
        // test program's cleanup a second time, and 127 cannot be mistaken for the expected 130.
        _exit(127);
    }
    // Once the output is being written, Ctrl-C.
    bool writing = false;
    for (int i = 0; i < 3000 && !writing; ++i)
    {
        // Two signs count as writing: an additional file in the folder, or changed contents of the
        // output. Polling every 10 ms for up to 3000 rounds gives the tool about 30 seconds to
        // start.
        writing = !OtherFiles(m_dir, {"in.wav", "out.wav"}).empty() || Bytes(Path("out.wav")) != "previous";
        if (!writing)
            usleep(10000);
    }
    EXPECT_TRUE(writing);
    // A further 0.2 seconds lets the render get well under way, so the signal arrives in the
    // middle of the work.
    usleep(200000);
    kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // 130 is 128 plus 2, the number of SIGINT. WIFEXITED also requires that the tool ended by its
    // own exit; being killed by the signal would leave no chance to remove its partial file.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    EXPECT_EQ(Bytes(Path("out.wav")), "previous");
    EXPECT_EQ(OtherFiles(m_dir, {"in.wav", "out.wav"}), std::vector<std::string>{});
}

} // namespace
