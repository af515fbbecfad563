// tonvar-graph: streams a WAV file through the registered filter in the
// system's DirectShow filter graph and writes what comes out as a WAV file.
//
//   tonvar-graph IN.wav OUT.wav [--clsid {GUID}] [--preset N] [--state-in FILE] [--state-out FILE]
//                [--editor-png FILE]
//
// The graph: the system's file source and WAVE parser, the filter created by
// its class identifier (the product's own unless --clsid names another), and
// a sink that records what reaches it. --state-in loads a state saved
// through IPersistStream before the run, --preset selects a preset
// (IStaticFilterPreset), --state-out saves the state after the run.
// --editor-png opens the filter's property page (its editor) in a window of
// ours as a host does before the run, keeps it alive while the graph streams
// and writes what the window shows after the run as a PNG file. Prints the
// formats, the frame counts and the output paths.

#include "tools/graph/EditorPage.h"
#include "tools/graph/GraphRunner.h"
#include "tools/graph/PngFile.h"
#include "tools/graph/WaveFile.h"

#include "OrvelExt/TestHost/ComPtr.h"
#include "OrvelExt/TestHost/ComScope.h"
#include "product/Product.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

using namespace Tools::Graph;
using OrvelExt::Testing::TComPtr;

int Usage()
{
    std::fprintf(stderr, "usage: tonvar-graph IN.wav OUT.wav [--clsid {GUID}] [--preset N] [--state-in FILE] "
                         "[--state-out FILE] [--editor-png FILE]\n");
    return 2;
}

std::wstring Widen(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(size_t(length - 1));
    return wide;
}

std::string Narrow(const std::wstring& text)
{
    const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return std::string();
    std::string narrow(size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    narrow.resize(size_t(length - 1));
    return narrow;
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    uint8_t piece[65536];
    size_t got = 0;
    while ((got = std::fread(piece, 1, sizeof(piece), file)) > 0)
        bytes.insert(bytes.end(), piece, piece + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path.c_str());
    return ok;
}

bool ParseIndex(const char* text, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= 0;
}

// Whether two paths name one file: the same text (ignoring case and the kind
// of slash), or, when both exist, the same file of the same volume (a link).
bool SameFile(std::string a, std::string b)
{
    const auto identity = [](const std::string& path, BY_HANDLE_FILE_INFORMATION& info)
    {
        HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = GetFileInformationByHandle(file, &info) != FALSE;
        CloseHandle(file);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    if (identity(a, first) && identity(b, second) &&
        first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
        first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow)
        return true;
    for (std::string* text : {&a, &b})
        for (char& c : *text)
            c = c == '/' ? '\\' : char(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string inputPath = argv[1];
    const std::string outputPath = argv[2];
    GraphOptions options;
    options.inputPath = Widen(inputPath);
    options.filterClass = Product::kFilterClassID;
    std::string stateIn;
    std::string stateOut;
    std::string editorPng;
    for (int i = 3; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const char* value = argv[++i];
        if (option == "--clsid")
        {
            CLSID classId{};
            if (!ParseClassId(value, classId))
            {
                std::fprintf(stderr, "tonvar-graph: \"%s\" is no class identifier ({...}, 38 characters)\n",
                             value);
                return 2;
            }
            options.filterClass = classId;
        }
        else if (option == "--preset")
        {
            long index = 0;
            if (!ParseIndex(value, index))
            {
                std::fprintf(stderr, "tonvar-graph: --preset \"%s\": expected a preset index (0, 1, ...)\n",
                             value);
                return 2;
            }
            options.preset = index;
        }
        else if (option == "--state-in")
            stateIn = value;
        else if (option == "--state-out")
            stateOut = value;
        else if (option == "--editor-png")
            editorPng = value;
        else
            return Usage();
    }
    if (SameFile(inputPath, outputPath))
    {
        std::fprintf(stderr, "tonvar-graph: the output would overwrite the input \"%s\"\n",
                     inputPath.c_str());
        return 2;
    }
    WaveData input;
    std::string error;
    if (!ReadWaveFile(inputPath, input, error))
    {
        std::fprintf(stderr, "tonvar-graph: %s\n", error.c_str());
        return 1;
    }
    if (!stateIn.empty())
    {
        std::vector<uint8_t> state;
        if (!ReadBytes(stateIn, state))
        {
            std::fprintf(stderr, "tonvar-graph: cannot read the state file \"%s\"\n", stateIn.c_str());
            return 1;
        }
        options.stateIn = std::move(state);
    }
    options.saveState = !stateOut.empty();

    OrvelExt::Testing::CComScope com;
    if (FAILED(com.Result()))
    {
        std::fprintf(stderr, "tonvar-graph: COM does not start (%s)\n", HresultText(com.Result()).c_str());
        return 1;
    }
    // The editor: the filter made here, so that its page opens before the run.
    TComPtr<IBaseFilter> filter;
    CEditorPage editor;
    if (!editorPng.empty())
    {
        if (!options.filterClass)
        {
            std::fprintf(stderr, "tonvar-graph: --editor-png needs a filter\n");
            return 2;
        }
        HRESULT made = CoCreateInstance(*options.filterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                        reinterpret_cast<void**>(filter.Receive()));
        if (FAILED(made))
        {
            std::fprintf(stderr, "tonvar-graph: creating the filter failed (%s)\n",
                         HresultText(made).c_str());
            return 1;
        }
        if (FAILED(editor.Open(filter.Get(), error)))
        {
            std::fprintf(stderr, "tonvar-graph: the editor: %s\n", error.c_str());
            return 1;
        }
        // the editor reports its size once its skin is loaded
        if (!editor.WaitForStatusChange(10000))
            std::fprintf(stderr, "tonvar-graph: the editor reported no status within 10 s\n");
        options.filterInstance = filter.Get();
        options.whileRunning = [] { return true; };
    }
    GraphResult result;
    const HRESULT hr = RunGraph(options, result);
    if (FAILED(hr))
    {
        std::fprintf(stderr, "tonvar-graph: %s\n", result.error.c_str());
        return 1;
    }
    if (options.preset)
        std::printf("preset:  %ld of %ld, \"%s\"\n", *options.preset, result.presetCount,
                    Narrow(result.presetName).c_str());
    WaveData output;
    output.format = result.outputFormat;
    output.bytes = std::move(result.output);
    if (!WriteWaveFile(outputPath, output, error))
    {
        std::fprintf(stderr, "tonvar-graph: %s\n", error.c_str());
        return 1;
    }
    if (options.saveState && !WriteBytes(stateOut, result.stateOut))
    {
        std::fprintf(stderr, "tonvar-graph: cannot write the state file \"%s\"\n", stateOut.c_str());
        return 1;
    }
    std::printf("input:   %s: %s (the parser's output)\n", inputPath.c_str(),
                DescribeFormat(result.inputFormat).c_str());
    std::printf("output:  %s\n", DescribeFormat(output.format).c_str());
    const unsigned long long framesIn = FrameCount(input);
    const unsigned long long framesOut = FrameCount(output);
    std::printf("frames:  %llu in, %llu out in %zu buffers", framesIn, framesOut, result.sampleBytes.size());
    if (framesOut > framesIn)
        std::printf(" (%llu after the input: the block's tail)", framesOut - framesIn);
    std::printf("\n");
    if (options.saveState)
        std::printf("state:   %zu bytes in %s\n", result.stateOut.size(), stateOut.c_str());
    std::printf("written: %s\n", outputPath.c_str());
    if (!editorPng.empty())
    {
        CEditorPage::Pump(500);
        RgbImage picture;
        if (!editor.Capture(picture, error) || !WritePngFile(editorPng, picture, error))
        {
            std::fprintf(stderr, "tonvar-graph: the editor's picture: %s\n", error.c_str());
            return 1;
        }
        std::printf("editor:  %d x %d pixels in %s\n", picture.width, picture.height, editorPng.c_str());
    }
    return 0;
}
