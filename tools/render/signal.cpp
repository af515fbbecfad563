// tonvar-signal: writes a test signal for the render tool.
//
//   tonvar-signal OUT.wav [SECONDS] [RATE] [pcm16|pcm24|float]
//
// Stereo WAV (default 3 s at 44100 Hz, 24-bit PCM): a 440 Hz sine on the left,
// a 1 kHz sine on the right, each with white noise 20 dB below it, peaking
// near -6 dBFS.

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace
{

// The end pointer refuses text without a number and text with leftovers, such as "3s". The finite
// test is needed because strtod also accepts "inf" and "nan".
bool ParsePositive(const char* text, double max, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(value) && value > 0.0 && value <= max;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 3.0;
    double rate = 44100.0;
    int subtype = SF_FORMAT_PCM_24;
    // An unknown format name gives 0, which the argument check below turns into the usage message.
    if (argc > 4)
    {
        const std::string format = argv[4];
        subtype = format == "pcm16"   ? SF_FORMAT_PCM_16
                  : format == "pcm24" ? SF_FORMAT_PCM_24
                  : format == "float" ? SF_FORMAT_FLOAT
                                      : 0;
    }
    // Each argument is parsed only if present, so an omitted one keeps its default.
    if (argc < 2 || argc > 5 || (argc > 2 && !ParsePositive(argv[2], 3600.0, seconds)) ||
        (argc > 3 && !ParsePositive(argv[3], 768000.0, rate)) || subtype == 0)
    {
        std::fprintf(stderr, "usage: tonvar-signal OUT.wav [SECONDS (up to 3600)] [RATE (up to 768000)] "
                             "[pcm16|pcm24|float]\n");
        return 2;
    }
    SF_INFO info{};
    info.samplerate = int(rate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | subtype;
    // The rate was cut to a whole number: 0.5 passes the parser but becomes 0 here.
    if (info.samplerate < 1)
    {
        std::fprintf(stderr, "tonvar-signal: the rate must be at least 1 Hz\n");
        return 2;
    }
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (!file)
    {
        std::fprintf(stderr, "tonvar-signal: cannot write \"%s\": %s\n", argv[1], sf_strerror(nullptr));
        return 1;
    }
    // Uses the whole-number rate from the header, so 3 s at 44100 Hz gives 132300 frames.
    const long long frames = std::llround(seconds * info.samplerate);
    // The fixed seed makes the noise repeat from run to run.
    std::mt19937 random(7);
    // Sine amplitude 0.45 plus noise up to 0.05 stays within about 0.5, or -6 dBFS.
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<float> buffer(2 * 4096);
    bool ok = true;
    for (long long start = 0; start < frames && ok; start += 4096)
    {
        // The last block may be short: 132300 frames make 32 full blocks and one of 1228.
        const long long n = std::min<long long>(4096, frames - start);
        for (long long k = 0; k < n; ++k)
        {
            // Time comes from the absolute frame index, so the sines continue smoothly across
            // blocks.
            const double t = double(start + k) / info.samplerate;
            buffer[size_t(2 * k)] =
                float(0.45 * std::sin(2.0 * std::numbers::pi * 440.0 * t)) + noise(random);
            buffer[size_t(2 * k + 1)] =
                float(0.45 * std::sin(2.0 * std::numbers::pi * 1000.0 * t)) + noise(random);
        }
        ok = sf_writef_float(file, buffer.data(), n) == n;
    }
    // The error text must be fetched before closing, which ends the handle's life.
    const std::string error = ok ? "" : sf_strerror(file);
    sf_close(file);
    if (!ok)
    {
        std::remove(argv[1]);
        std::fprintf(stderr, "tonvar-signal: writing \"%s\" failed: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::printf("%s: %lld frames of stereo test signal at %d Hz\n", argv[1], frames, info.samplerate);
    return 0;
}
