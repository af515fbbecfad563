// The editor as a user sees it: the product's DLL registered, its filter's
// property page opened in a window as a host opens it, and the picture the
// window shows on a real display (wine's X11 driver on Xvfb; the test
// command's "screen" stage starts both) read back and checked at landmarks:
// the factory default skin's size and background, a knob that follows a
// parameter moved through the host's automation, the response curves of the
// mid and the side chain (which follow that parameter), and meters that move
// while audio streams.

#include "tools/graph/EditorPage.h"
#include "tools/graph/GraphRunner.h"
#include "tools/graph/PngFile.h"
#include "tools/graph/WaveFile.h"

#include "OrvelExt/DXPlugin/MediaParamsInterfaces.h"
#include "OrvelExt/TestHost/ComPtr.h"
#include "OrvelExt/TestHost/ComScope.h"

#include "Support/ProductFiles_win32.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

constexpr const wchar_t* kFilterClassText = L"{018B0492-97DF-4ECB-9E97-B23540383059}";

// The factory default skin's folder beside the DLL: "<DLL title> data\Skins\".
std::wstring SkinFolder(const std::wstring& dll)
{
    const size_t slash = dll.find_last_of(L"\\/");
    const size_t dot = dll.find_last_of(L'.');
    return dll.substr(0, slash + 1) + dll.substr(slash + 1, dot - slash - 1) + L" data\\Skins\\";
}

std::string ReadText(const std::wstring& path)
{
    std::ifstream file(Narrow(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The integer value of attribute 'name' of the first element 'element' in
// an XML text, or -1.
int IntegerAttribute(const std::string& xml, const std::string& element, const std::string& name)
{
    const size_t start = xml.find("<" + element);
    if (start == std::string::npos)
        return -1;
    const size_t end = xml.find('>', start);
    const std::string tag = xml.substr(start, end - start);
    const size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return -1;
    return std::atoi(tag.c_str() + at + name.size() + 3);
}

// An uncompressed 24-bit BMP file read into RGB rows top to bottom.
bool ReadBmp24(const std::wstring& path, RgbImage& image)
{
    const std::string bytes = ReadText(path);
    const auto u32 = [&bytes](size_t at)
    {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t offset = u32(10);
    const int32_t width = int32_t(u32(18));
    int32_t height = int32_t(u32(22));
    const uint16_t bits = uint16_t(uint8_t(bytes[28]) | uint8_t(bytes[29]) << 8);
    if (bits != 24 || width <= 0 || height == 0 || u32(30) != 0)
        return false;
    const bool topDown = height < 0;
    height = std::abs(height);
    const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
    if (bytes.size() < offset + stride * size_t(height))
        return false;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
    {
        const size_t row = offset + stride * size_t(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixels[(size_t(y) * size_t(width) + size_t(x)) * 3 + size_t(c)] =
                    uint8_t(bytes[row + size_t(x) * 3 + size_t(2 - c)]);
    }
    return true;
}

struct SDifference
{
    long pixels = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The part of a picture that a check leaves out (right and bottom exclusive).
struct SArea
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

SDifference Difference(const RgbImage& a, const RgbImage& b, const SArea& ignored = SArea())
{
    SDifference d;
    d.left = a.width;
    d.top = a.height;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            if (a.At(x, y) != b.At(x, y) && !ignored.Holds(x, y))
            {
                ++d.pixels;
                d.left = std::min(d.left, x);
                d.top = std::min(d.top, y);
                d.right = std::max(d.right, x + 1);
                d.bottom = std::max(d.bottom, y + 1);
            }
    return d;
}

// A strongly coloured pixel: the skin's panels, texts and grid lines are
// greys, its curves orange (mid) and cyan (side), also where anti-aliasing
// mixes them with the panel or with each other.
bool IsCurveColour(uint32_t rgb)
{
    const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return std::max({r, g, b}) >= 100 && std::max({r, g, b}) - std::min({r, g, b}) >= 40;
}

bool IsMidCurveColour(uint32_t rgb)
{
    const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 100 && r > g + 20 && r > b + 60;
}

bool IsSideCurveColour(uint32_t rgb)
{
    const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return b >= 100 && b > r + 50 && g > r + 40;
}

// The topmost row of the lower part of the picture (where the response graph
// lies) with a horizontal run of at least 'length' pixels that 'colour'
// accepts, with the run's ends; row -1 when there is none. Texts never make
// runs that long.
struct SRun
{
    int row = -1, left = 0, right = 0;
};

template <class F> SRun FindRun(const RgbImage& image, int length, F colour)
{
    for (int y = image.height / 2; y < image.height; ++y)
    {
        int start = 0;
        for (int x = 0; x <= image.width; ++x)
        {
            if (x < image.width && colour(image.At(x, y)))
                continue;
            if (x - start >= length)
                return SRun{y, start, x};
            start = x + 1;
        }
    }
    return SRun{};
}

// Loud stereo noise, 16-bit.
WaveData LoudNoise(size_t frames)
{
    WaveData wave;
    wave.format = MakeWaveFormat(kWaveFormatPcm, 16, 2, 44100);
    uint32_t state = 99;
    for (size_t i = 0; i < frames * 2; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const int16_t value = int16_t(int32_t(state >> 16) - 32768);
        wave.bytes.push_back(uint8_t(uint16_t(value) & 0xFF));
        wave.bytes.push_back(uint8_t(uint16_t(value) >> 8));
    }
    return wave;
}

class ProductEditorScreen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dll = ProductDll();
        if (!s_dll.empty() && FileExists(s_dll))
            s_registered = RunProcess(L"regsvr32.exe /s \"" + s_dll + L"\"") == 0;
    }
    static void TearDownTestSuite()
    {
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
    }

    // The picture, also written beside the test program for a person to look at.
    RgbImage Capture(CEditorPage& page, const char* name)
    {
        RgbImage image;
        std::string error;
        EXPECT_TRUE(page.Capture(image, error)) << error;
        if (!image.pixels.empty())
            WritePngFile(Narrow(ExecutableFolder()) + name, image, error);
        return image;
    }

    static inline std::wstring s_dll;
    static inline bool s_registered = false;
    CComScope m_com;
};

TEST_F(ProductEditorScreen, TheDefaultSkinShowsFollowsTheHostAndMetersTheStream)
{
    CLSID filterClass{};
    CLSIDFromString(kFilterClassText, &filterClass);
    TComPtr<IBaseFilter> filter;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(filterClass, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                              reinterpret_cast<void**>(filter.Receive())));
    CEditorPage page;
    std::string error;
    ASSERT_HRESULT_SUCCEEDED(page.Open(filter.Get(), error)) << error;
    // the editor reports its size once its skin is loaded
    EXPECT_TRUE(page.WaitForStatusChange(15000));
    CEditorPage::Pump(500);
    const RgbImage before = Capture(page, "editor-screen-1-opened.png");
    ASSERT_FALSE(before.pixels.empty());

    // The factory default skin: its size, and its background where no widget lies (the corners).
    const std::wstring skins = SkinFolder(s_dll);
    const std::string skin = ReadText(skins + L"default.xml");
    ASSERT_FALSE(skin.empty()) << "no default skin in " << Narrow(skins);
    EXPECT_EQ(before.width, IntegerAttribute(skin, "SKIN", "width"));
    EXPECT_EQ(before.height, IntegerAttribute(skin, "SKIN", "height"));
    RgbImage background;
    ASSERT_TRUE(ReadBmp24(skins + L"background.bmp", background));
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{before.width - 3, 2}, std::pair{2, before.height - 3},
          std::pair{before.width - 3, before.height - 3}})
    {
        ASSERT_TRUE(x < background.width && y < background.height);
        EXPECT_EQ(before.At(x, y), background.At(x, y)) << "at " << x << ", " << y;
    }

    // The response curves: at the factory settings both chains are flat, so the two curves
    // lie on one long line of the graph (wider than any text).
    const SRun flat = FindRun(before, 200, &IsCurveColour);
    ASSERT_GE(flat.row, 0) << "no response curve is drawn";
    EXPECT_LT(flat.right - flat.left, before.width / 2);
    const SArea graph{flat.left - 60, flat.row - 60, flat.right + 60, flat.row + 60};

    // A parameter moved by the host: its knob (and its readout) changes, nothing far from it
    // (the response graph is left out: its curves follow the block, below).
    const auto params = QueryAs<IMediaParams>(filter.Get(), OrvelExt::DXPlugin::kIID_IMediaParams);
    const auto paramInfo = QueryAs<IMediaParamInfo>(filter.Get(), OrvelExt::DXPlugin::kIID_IMediaParamInfo);
    ASSERT_TRUE(params && paramInfo);
    // automation 0 is the bypass, the block's inputs follow: 7 is its input 6, "Pre (M)", the mid
    // chain's input gain knob
    constexpr DWORD kMidInputGain = 7;
    MP_PARAMINFO info{};
    ASSERT_HRESULT_SUCCEEDED(paramInfo->GetParamInfo(kMidInputGain, &info));
    ASSERT_HRESULT_SUCCEEDED(params->SetParam(kMidInputGain, info.mpdMaxValue));
    CEditorPage::Pump(500);
    const RgbImage moved = Capture(page, "editor-screen-2-moved.png");
    const SDifference knob = Difference(before, moved, graph);
    EXPECT_GT(knob.pixels, 20) << "the picture did not follow the parameter";
    EXPECT_LT(long(knob.right - knob.left) * long(knob.bottom - knob.top),
              long(before.width) * before.height / 8)
        << "changed: " << knob.left << ", " << knob.top << " to " << knob.right << ", " << knob.bottom;

    // Audio streaming through the filter (paced to about real time): the meters move.
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string input =
        std::string(temp) + "tonvar-screen-" + std::to_string(GetCurrentProcessId()) + ".wav";
    ASSERT_TRUE(WriteWaveFile(input, LoudNoise(44100 * 4), error)) << error;
    GraphOptions options;
    options.inputPath = std::wstring(input.begin(), input.end());
    options.filterInstance = filter.Get();
    options.receiveDelayMs = 40;
    options.timeoutMs = 30000;
    const DWORD start = GetTickCount();
    DWORD lastCapture = start;
    SDifference meters;
    options.whileRunning = [&]
    {
        if (GetTickCount() - lastCapture < 200)
            return true;
        lastCapture = GetTickCount();
        RgbImage now;
        std::string captureError;
        if (page.Capture(now, captureError))
            meters = Difference(moved, now);
        if (meters.pixels == 0)
            return true;
        WritePngFile(Narrow(ExecutableFolder()) + "editor-screen-3-streaming.png", now, captureError);
        return false;
    };
    GraphResult result;
    const HRESULT hr = RunGraph(options, result);
    DeleteFileA(input.c_str());
    ASSERT_HRESULT_SUCCEEDED(hr) << result.error;
    EXPECT_GT(meters.pixels, 0) << "nothing moved while audio streamed for " << (GetTickCount() - start)
                                << " ms";
    // The block hands its curves over while it streams: the input gain set above has raised
    // the whole mid response, whose curve left the flat line upwards, still inside the graph;
    // the side chain's stays.
    CEditorPage::Pump(500);
    const RgbImage streamed = Capture(page, "editor-screen-4-streamed.png");
    const SRun raised = FindRun(streamed, 200, &IsMidCurveColour);
    ASSERT_GE(raised.row, 0) << "the mid chain's response curve is no longer drawn";
    EXPECT_LT(raised.row, flat.row - 3) << "the mid chain's response did not follow the parameter";
    EXPECT_GT(raised.row, flat.row - 60);
    const SRun side = FindRun(streamed, 200, &IsSideCurveColour);
    EXPECT_GE(side.row, flat.row - 1);
    EXPECT_LE(side.row, flat.row + 1);
    page.Close();
}

} // namespace
