// Replays inputs through a fuzz target without libFuzzer: each file named on
// the command line is read into a heap block of exactly its size (so that a
// read past the end is a sanitizer error) and passed to the target's entry
// point once. Prints each file before it runs; the process fails when a file
// cannot be read or the target aborts.

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

bool Replay(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
    {
        std::fprintf(stderr, "replay: cannot open %s\n", path);
        return false;
    }
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (length < 0)
    {
        std::fclose(file);
        std::fprintf(stderr, "replay: cannot read %s\n", path);
        return false;
    }
    const size_t size = size_t(length);
    std::unique_ptr<uint8_t[]> data(new uint8_t[size]);
    const size_t read = size > 0 ? std::fread(data.get(), 1, size, file) : 0;
    std::fclose(file);
    if (read != size)
    {
        std::fprintf(stderr, "replay: cannot read %s\n", path);
        return false;
    }
    std::printf("replay: %s (%zu bytes)\n", path, size);
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(data.get(), size);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i)
        if (!Replay(argv[i]))
            return 1;
    std::printf("replay: %d input(s) ran\n", argc - 1);
    return 0;
}
