// tonvar-render: runs the product's block over a WAV file.
//
//   tonvar-render IN.wav OUT.wav [--set NAME=VALUE]... [--block N]
//   tonvar-render --list-params
//
// Reads 16- or 24-bit PCM or 32-bit float WAV, mono or stereo, at any rate,
// processes it at the file's rate and writes 32-bit float WAV. Every argument,
// the input and the parameter settings are checked before the output is
// opened; the output never replaces the input. The output is written into a
// temporary file beside it and renamed into place once it is complete, so an
// interrupted or failed render leaves the output as it was.

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PluginsFilters/StereoTonvar.h"
#include "tools/render/RenderCore.h"

namespace Tools::Render
{

namespace
{

constexpr int kDefaultBlock = 512;
constexpr int kMaxBlock = 65536;
// Files longer than this many seconds of audio show a progress bar on a terminal.
constexpr double kProgressSeconds = 10.0;

struct SOptions
{
    std::string input;
    std::string output;
    std::vector<std::string> settings;
    int block = kDefaultBlock;
    bool listParams = false;
};

void Usage(FILE* to)
{
    std::fprintf(to,
                 "usage: tonvar-render IN.wav OUT.wav [--set NAME=VALUE]... [--block N]\n"
                 "       tonvar-render --list-params\n"
                 "  --set NAME=VALUE  sets an input parameter by its name, e.g. --set \"Gain 1 (M)=6\"\n"
                 "  --block N         frames per processing block, 1 ... %d (default %d)\n"
                 "  --list-params     lists the parameter names, ranges and defaults\n",
                 kMaxBlock, kDefaultBlock);
}

bool ParseBlock(const std::string& text, int& block)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    block = std::atoi(text.c_str());
    return block >= 1 && block <= kMaxBlock;
}

// False with 'error' set for a malformed command line.
bool ParseArguments(int argc, char** argv, SOptions& options, std::string& error)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--set" || arg == "--block")
        {
            if (i + 1 >= argc)
            {
                error = arg + " needs a value";
                return false;
            }
            const std::string value = argv[++i];
            if (arg == "--set")
                options.settings.push_back(value);
            else if (!ParseBlock(value, options.block))
            {
                error = "--block \"" + value + "\": expected a whole number from 1 to " +
                        std::to_string(kMaxBlock);
                return false;
            }
        }
        else if (arg.rfind("--set=", 0) == 0)
            options.settings.push_back(arg.substr(6));
        else if (arg == "--list-params")
            options.listParams = true;
        else if (arg.size() > 1 && arg[0] == '-')
        {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
        else
            files.push_back(arg);
    }
    if (options.listParams && files.empty())
        return true;
    if (files.size() != 2)
    {
        error = "expected an input and an output file";
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

// The canonical form of a path that may not exist yet: its folder resolved,
// then its own name.
std::string CanonicalPath(const std::string& path)
{
    if (char* resolved = realpath(path.c_str(), nullptr))
    {
        std::string result(resolved);
        std::free(resolved);
        return result;
    }
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (char* resolved = realpath(folder.c_str(), nullptr))
    {
        std::string result(resolved);
        std::free(resolved);
        return result + "/" + name;
    }
    return path;
}

// True when writing 'output' would replace or alter the file 'input'.
bool IsSameFile(const std::string& input, const std::string& output)
{
    if (input == output || CanonicalPath(input) == CanonicalPath(output))
        return true;
    struct stat a
    {
    };
    struct stat b
    {
    };
    return stat(input.c_str(), &a) == 0 && stat(output.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

struct SFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
typedef std::unique_ptr<SNDFILE, SFileCloser> CSoundFile;

bool IsReadableFormat(int format)
{
    const int major = format & SF_FORMAT_TYPEMASK;
    const int sub = format & SF_FORMAT_SUBMASK;
    return (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) &&
           (sub == SF_FORMAT_PCM_16 || sub == SF_FORMAT_PCM_24 || sub == SF_FORMAT_FLOAT);
}

float Peak(const float* samples, size_t count, float peak)
{
    for (size_t i = 0; i < count; ++i)
    {
        const float a = std::fabs(samples[i]);
        if (a > peak)
            peak = a;
    }
    return peak;
}

std::string Decibels(float peak)
{
    char text[32];
    if (peak > 0.0f)
        std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(double(peak)));
    else
        std::snprintf(text, sizeof text, "-inf dBFS");
    return text;
}

class CProgressBar
{
public:
    CProgressBar(bool shown, sf_count_t total) : m_shown(shown), m_total(total) {}
    void Show(sf_count_t done)
    {
        if (!m_shown || m_total <= 0)
            return;
        const int percent = int(done * 100 / m_total);
        if (percent == m_percent)
            return;
        m_percent = percent;
        constexpr int kWidth = 40;
        const int filled = percent * kWidth / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(kWidth - filled), ' ').c_str(), percent);
        std::fflush(stderr);
    }
    void End()
    {
        if (m_shown && m_percent >= 0)
            std::fprintf(stderr, "\n");
    }

private:
    bool m_shown;
    sf_count_t m_total;
    int m_percent = -1;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tonvar-render: %s\n", message.c_str());
    return 1;
}

uint32_t ReadLE(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// What the chunks of a RIFF WAVE file say where the sound file library reports
// nothing or only an internal error: a sample rate of 0 or of 2^31 and more, a
// second data chunk or a header cut short give 'error'; a data chunk that
// declares more bytes than the file holds gives 'warning' with the frames the
// file holds. Files of other kinds are left to the library.
void CheckWave(const std::string& path, std::string& error, std::string& warning)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return;
    struct stat info
    {
    };
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
    {
        std::fclose(file);
        return;
    }
    const uint64_t size = uint64_t(info.st_size);
    const std::string name = "\"" + path + "\"";
    unsigned char head[12] = {};
    const size_t got = std::fread(head, 1, sizeof head, file);
    if (got < 4 || std::memcmp(head, "RIFF", 4) != 0)
    {
        std::fclose(file);
        return;
    }
    if (got < 12)
    {
        error = name + ": the header is cut short";
        std::fclose(file);
        return;
    }
    if (std::memcmp(head + 8, "WAVE", 4) != 0)
    {
        std::fclose(file);
        return;
    }
    uint64_t position = 12;
    bool format = false;
    uint32_t blockAlign = 0;
    int dataChunks = 0;
    while (error.empty() && position < size)
    {
        unsigned char chunk[8] = {};
        if (size - position < 8 || std::fseek(file, long(position), SEEK_SET) != 0 ||
            std::fread(chunk, 1, 8, file) != 8)
        {
            // A few bytes of padding after the data are no header.
            if (dataChunks == 0)
                error = name + ": the header is cut short";
            break;
        }
        const uint32_t chunkSize = ReadLE(chunk + 4, 4);
        const uint64_t body = position + 8;
        const uint64_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            unsigned char fmt[16] = {};
            if (chunkSize < 16 || available < 16 || std::fread(fmt, 1, 16, file) != 16)
            {
                error = name + ": the header is cut short (its format chunk ends early)";
                break;
            }
            const uint32_t rate = ReadLE(fmt + 4, 4);
            blockAlign = ReadLE(fmt + 12, 2);
            format = true;
            if (rate == 0)
                error = name + " has a sample rate of 0 Hz";
            else if (rate > uint32_t(INT_MAX))
                error = name + " has a sample rate of " + std::to_string(rate) + " Hz, above the largest (" +
                        std::to_string(INT_MAX) + " Hz)";
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            if (++dataChunks == 2)
            {
                error = name + " has two data chunks";
                break;
            }
            if (!format)
            {
                error = name + ": the data chunk comes before the format chunk";
                break;
            }
            // 0xFFFFFFFF: a stream whose length was not known when it began.
            if (chunkSize != 0xFFFFFFFFu && chunkSize > available && blockAlign > 0)
                warning = name + " is truncated: its data chunk declares " +
                          std::to_string(chunkSize / blockAlign) + " frames, the file holds " +
                          std::to_string(available / blockAlign);
        }
        position = body + uint64_t(chunkSize) + (chunkSize & 1u);
    }
    if (error.empty() && (!format || dataChunks == 0))
        error = name + ": the header is cut short (" + (format ? "no data chunk" : "no format chunk") + ")";
    std::fclose(file);
}

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int)
{
    g_interrupted = 1;
}

// Ctrl-C, a hang-up or a termination request ends the render between two
// blocks, so that the temporary output is removed.
void CatchInterrupts()
{
    struct sigaction action
    {
    };
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

// Where the output goes: a regular file (new or existing, also through a
// symbolic link) is written as a temporary file beside it and renamed into
// place at the end; anything else that exists (a device, a pipe) is written
// directly and never removed.
struct SOutput
{
    std::string target;
    std::string temporary;
    bool direct = false;
    mode_t mode = 0666;
};

bool PrepareOutput(const std::string& path, SOutput& output, std::string& error)
{
    output.target = path;
    struct stat info
    {
    };
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved)
        {
            error = "cannot write \"" + path + "\": it is a symbolic link to a missing file";
            return false;
        }
        output.target = resolved;
        std::free(resolved);
    }
    const mode_t mask = umask(0);
    umask(mask);
    output.mode = 0666 & ~mask;
    if (stat(output.target.c_str(), &info) == 0)
    {
        if (!S_ISREG(info.st_mode))
        {
            output.direct = true;
            return true;
        }
        output.mode = info.st_mode & 07777;
    }
    const size_t slash = output.target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : output.target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? output.target : output.target.substr(slash + 1);
    output.temporary = folder + "." + name + ".tonvar-XXXXXX";
    return true;
}

// Removes the temporary output, which this run created.
void RemoveTemporary(SOutput& output)
{
    if (!output.temporary.empty())
        unlink(output.temporary.c_str());
}

int Run(int argc, char** argv)
{
    SOptions options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error))
    {
        std::fprintf(stderr, "tonvar-render: %s\n", error.c_str());
        Usage(stderr);
        return 2;
    }
    PluginsFilters::CWideningTonvar equalizer;
    if (options.listParams)
    {
        std::fputs(DescribeInputParams(equalizer).c_str(), stdout);
        if (options.input.empty())
            return 0;
    }

    Orvel::Audio::DSP::CParamsValues values;
    if (!BuildInputValues(equalizer, options.settings, values, error))
        return Fail(error);
    if (IsSameFile(options.input, options.output))
        return Fail("the output \"" + options.output + "\" is the input file; choose another output");

    std::string warning;
    error.clear();
    CheckWave(options.input, error, warning);
    if (!error.empty())
        return Fail(error);
    SF_INFO inInfo{};
    CSoundFile in(sf_open(options.input.c_str(), SFM_READ, &inInfo));
    if (!in)
        return Fail("cannot read \"" + options.input + "\": " + sf_strerror(nullptr));
    if (!IsReadableFormat(inInfo.format))
        return Fail("\"" + options.input + "\" is not a 16-bit, 24-bit or 32-bit float WAV file");
    if (inInfo.channels != 1 && inInfo.channels != 2)
        return Fail("\"" + options.input + "\" has " + std::to_string(inInfo.channels) +
                    " channels; mono or stereo expected");
    if (inInfo.samplerate <= 0)
        return Fail("\"" + options.input + "\" has no valid sample rate");

    CBlockRenderer renderer(equalizer);
    if (!renderer.Prepare(double(inInfo.samplerate), inInfo.channels, options.block, values, error))
        return Fail(error);

    SF_INFO outInfo{};
    outInfo.samplerate = inInfo.samplerate;
    outInfo.channels = renderer.GetOutputChannels();
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SOutput output;
    if (!PrepareOutput(options.output, output, error))
        return Fail(error);
    CatchInterrupts();
    CSoundFile out;
    if (output.direct)
        out.reset(sf_open(output.target.c_str(), SFM_WRITE, &outInfo));
    else
    {
        const int descriptor = mkstemp(output.temporary.data());
        if (descriptor < 0)
        {
            const std::string reason = std::strerror(errno);
            output.temporary.clear();
            return Fail("cannot write beside \"" + options.output + "\": " + reason);
        }
        out.reset(sf_open_fd(descriptor, SFM_WRITE, &outInfo, SF_TRUE));
        if (!out)
            close(descriptor);
    }
    if (!out)
    {
        RemoveTemporary(output);
        return Fail("cannot write \"" + options.output + "\": " + sf_strerror(nullptr));
    }

    const size_t block = size_t(options.block);
    std::vector<float> source(block * size_t(inInfo.channels));
    std::vector<float> destination(block * size_t(outInfo.channels));
    const bool progress =
        isatty(STDERR_FILENO) && double(inInfo.frames) > kProgressSeconds * double(inInfo.samplerate);
    CProgressBar bar(progress, inInfo.frames);
    float peakIn = 0.0f;
    float peakOut = 0.0f;
    sf_count_t frames = 0;
    bool writeFailed = false;
    const auto start = std::chrono::steady_clock::now();
    while (!g_interrupted)
    {
        const sf_count_t got = sf_readf_float(in.get(), source.data(), sf_count_t(block));
        if (got <= 0)
            break;
        peakIn = Peak(source.data(), size_t(got) * size_t(inInfo.channels), peakIn);
        renderer.ProcessBlock(source.data(), destination.data(), int(got));
        peakOut = Peak(destination.data(), size_t(got) * size_t(outInfo.channels), peakOut);
        if (sf_writef_float(out.get(), destination.data(), got) != got)
        {
            writeFailed = true;
            break;
        }
        frames += got;
        bar.Show(frames);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bar.End();
    const bool readFailed = sf_error(in.get()) != SF_ERR_NO_ERROR;
    const std::string readError = readFailed ? sf_strerror(in.get()) : "";
    std::string writeError = writeFailed ? sf_strerror(out.get()) : "";
    if (sf_close(out.release()) != 0 && !writeFailed)
    {
        writeFailed = true;
        writeError = "the file could not be completed";
    }
    if (!writeFailed && !readFailed && !g_interrupted && !output.direct)
    {
        // The complete file takes the place of the output.
        if (chmod(output.temporary.c_str(), output.mode) != 0 ||
            rename(output.temporary.c_str(), output.target.c_str()) != 0)
        {
            writeFailed = true;
            writeError = std::strerror(errno);
        }
        else
            output.temporary.clear();
    }
    if (readFailed || writeFailed || g_interrupted)
    {
        // A partial output is not left behind as if it were a result; what
        // the output path named before stays as it was.
        RemoveTemporary(output);
        if (g_interrupted)
        {
            Fail("interrupted; \"" + options.output + "\" was not written");
            return 130;
        }
        return Fail(readFailed ? "reading \"" + options.input + "\" failed: " + readError
                               : "writing \"" + options.output + "\" failed: " + writeError);
    }
    if (!warning.empty())
        std::fprintf(stderr, "tonvar-render: warning: %s; %lld frames were rendered\n", warning.c_str(),
                     static_cast<long long>(frames));

    const double audioSeconds = double(frames) / double(inInfo.samplerate);
    std::printf(
        "%s -> %s: %lld frames (%.2f s at %d Hz, %d -> %d ch), peak in %.6f (%s), peak out %.6f (%s), "
        "%.3f s, %.1fx real time\n",
        options.input.c_str(), options.output.c_str(), static_cast<long long>(frames), audioSeconds,
        inInfo.samplerate, inInfo.channels, outInfo.channels, double(peakIn), Decibels(peakIn).c_str(),
        double(peakOut), Decibels(peakOut).c_str(), seconds, seconds > 0.0 ? audioSeconds / seconds : 0.0);
    return 0;
}

} // namespace

} // namespace Tools::Render

int main(int argc, char** argv)
{
    return Tools::Render::Run(argc, argv);
}
