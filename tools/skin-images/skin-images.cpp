// tonvar-skin-images OUTDIR
//
// Draws the images of the product's default skin as 24-bit BMP files into
// OUTDIR: the knob film strips, the switch and button state images, the meter
// bars and LED strip, the background, each opaque image with its transparency
// mask ("_mask": white where the image is opaque). The pictures are computed
// from geometry alone (supersampled, integer colours), so every run writes the
// same bytes. Standard C++ only: the program runs on the build machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

struct RGB
{
    int r = 0, g = 0, b = 0;
};

// What a shader answers for one sample point: its colour and whether the
// point belongs to the image's opaque part.
struct Sample
{
    RGB colour;
    bool inside = false;
};

using Shader = std::function<Sample(double x, double y)>;

class Picture
{
public:
    Picture(int width, int height) : w(width), h(height), pixels(size_t(width) * size_t(height)) {}
    int Width() const { return w; }
    int Height() const { return h; }
    RGB& At(int x, int y) { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
    const RGB& At(int x, int y) const { return pixels[size_t(y) * size_t(w) + size_t(x)]; }

private:
    int w, h;
    std::vector<RGB> pixels;
};

constexpr double kPi = 3.14159265358979323846;
constexpr int kSub = 4; // samples per pixel and axis

int Clamp255(int v)
{
    return std::clamp(v, 0, 255);
}

RGB Mix(const RGB& a, const RGB& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
            int(std::lround(a.b + (b.b - a.b) * t))};
}

RGB Scale(const RGB& c, double f)
{
    return {Clamp255(int(std::lround(c.r * f))), Clamp255(int(std::lround(c.g * f))),
            Clamp255(int(std::lround(c.b * f)))};
}

RGB Grey(const RGB& c)
{
    const int v = (c.r * 3 + c.g * 6 + c.b) / 10;
    return {v, v, v};
}

// Renders a shader into the rectangle (x0, y0, w, h) of the picture and of its
// mask: the colour is the average over the inside samples (the background
// colour where no sample is inside), the mask the share of inside samples.
void Render(Picture& image, Picture* mask, int x0, int y0, int w, int h, const Shader& shader,
            const RGB& background)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int r = 0, g = 0, b = 0, count = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx)
                {
                    const double px = x + (sx + 0.5) / kSub;
                    const double py = y + (sy + 0.5) / kSub;
                    const Sample s = shader(px, py);
                    if (!s.inside)
                        continue;
                    r += s.colour.r;
                    g += s.colour.g;
                    b += s.colour.b;
                    ++count;
                }
            RGB c = background;
            if (count > 0)
                c = {(r + count / 2) / count, (g + count / 2) / count, (b + count / 2) / count};
            if (mask)
            {
                // blend the edge over the background so the opaque copy looks right too
                c = Mix(background, c, double(count) / (kSub * kSub));
                const int m = (count * 255 + (kSub * kSub) / 2) / (kSub * kSub);
                mask->At(x0 + x, y0 + y) = {m, m, m};
            }
            image.At(x0 + x, y0 + y) = c;
        }
}

bool WriteBMP(const std::string& path, const Picture& picture)
{
    const int w = picture.Width(), h = picture.Height();
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = uint32_t(rowBytes) * uint32_t(h);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    auto put16 = [&](uint32_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto put32 = [&](uint32_t v)
    {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(54 + dataSize); // file size
    put32(0);             // reserved
    put32(54);            // pixel data offset
    put32(40);            // BITMAPINFOHEADER
    put32(uint32_t(w));
    put32(uint32_t(h)); // bottom-up rows
    put16(1);           // planes
    put16(24);          // bits per pixel
    put32(0);           // BI_RGB
    put32(dataSize);
    put32(2835); // 72 dpi
    put32(2835);
    put32(0);
    put32(0);
    for (int y = h - 1; y >= 0; --y)
    {
        for (int x = 0; x < w; ++x)
        {
            const RGB& c = picture.At(x, y);
            out.push_back(uint8_t(Clamp255(c.b)));
            out.push_back(uint8_t(Clamp255(c.g)));
            out.push_back(uint8_t(Clamp255(c.r)));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad)
            out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    file.close();
    if (!file)
    {
        std::fprintf(stderr, "tonvar-skin-images: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// ---- shapes --------------------------------------------------------------

bool InRoundedRect(double x, double y, double x0, double y0, double x1, double y1, double radius)
{
    if (x < x0 || x > x1 || y < y0 || y > y1)
        return false;
    const double cx = std::clamp(x, x0 + radius, x1 - radius);
    const double cy = std::clamp(y, y0 + radius, y1 - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double qx = ax + t * dx - px, qy = ay + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// ---- the skin's palette and sizes (the skin file uses the same sizes) ----

const RGB kPanel{38, 42, 48};
const RGB kPanelEdge{70, 76, 86};
const RGB kWindow{24, 26, 30};
const RGB kAccent{255, 152, 48};
const RGB kTrack{58, 62, 70};

constexpr int kKnobSize = 40;
constexpr int kKnobFrames = 65;
constexpr int kSwitchW = 30, kSwitchH = 16;
constexpr int kButtonW = 64, kButtonH = 22;
constexpr int kResetW = 44, kResetH = 18;
constexpr int kMeterW = 10, kMeterH = 112;
constexpr int kLedSize = 14;
constexpr int kSkinW = 1240, kSkinH = 520;

// The panels of the background, in skin pixels: (x, y, width, height).
struct Rect
{
    int x, y, w, h;
};
const Rect kPanels[] = {
    {8, 44, 608, 310},   // mid chain
    {624, 44, 608, 310}, // side chain
    {8, 362, 1224, 150}, // global controls and meters
};

// ---- knobs ---------------------------------------------------------------

enum class Look
{
    Normal,
    Hover,
    Disabled,
};

Shader KnobFrame(int frame, int frames, Look look)
{
    const double value = frames > 1 ? double(frame) / (frames - 1) : 0.0;
    const double start = -135.0, sweep = 270.0;
    const double pointer = (start + sweep * value) * kPi / 180.0;
    return [=](double x, double y)
    {
        const double c = kKnobSize / 2.0;
        const double dx = x - c, dy = y - c;
        const double r = std::sqrt(dx * dx + dy * dy);
        Sample s;
        if (r > 19.0)
            return s;
        s.inside = true;
        // angle from the top, clockwise
        const double a = std::atan2(dx, -dy) * 180.0 / kPi;
        if (r >= 15.5)
        {
            const bool lit = a >= start && a <= start + sweep * value && value > 0;
            const bool track = a >= start && a <= start + sweep;
            RGB ring = lit ? kAccent : (track ? kTrack : kPanel);
            if (look == Look::Disabled)
                ring = Scale(Grey(ring), 0.7);
            s.colour = ring;
            return s;
        }
        if (r > 14.0)
        {
            s.colour = kPanel;
            return s;
        }
        // the body: lit from the top left
        const double shade = std::clamp(0.5 - (dx + dy) / 40.0, 0.0, 1.0);
        RGB body = Mix(RGB{58, 62, 70}, RGB{118, 124, 134}, shade);
        if (look == Look::Hover)
            body = Scale(body, 1.15);
        const double tipX = c + 11.5 * std::sin(pointer), tipY = c - 11.5 * std::cos(pointer);
        const double baseX = c + 4.0 * std::sin(pointer), baseY = c - 4.0 * std::cos(pointer);
        if (DistanceToSegment(x, y, baseX, baseY, tipX, tipY) <= 1.4)
            body = RGB{240, 240, 236};
        if (look == Look::Disabled)
            body = Scale(Grey(body), 0.6);
        s.colour = body;
        return s;
    };
}

bool WriteKnob(const std::string& dir, const std::string& name, Look look)
{
    Picture image(kKnobSize, kKnobSize * kKnobFrames), mask(kKnobSize, kKnobSize * kKnobFrames);
    for (int f = 0; f < kKnobFrames; ++f)
    {
        const Shader frame = KnobFrame(f, kKnobFrames, look);
        Render(
            image, &mask, 0, f * kKnobSize, kKnobSize, kKnobSize,
            [&](double x, double y) { return frame(x, y); }, kPanel);
    }
    return WriteBMP(dir + "/" + name + ".bmp", image) && WriteBMP(dir + "/" + name + "_mask.bmp", mask);
}

// ---- switches and buttons -------------------------------------------------

// A two-frame LED switch: frame 0 off, frame 1 on.
bool WriteSwitch(const std::string& dir, const std::string& name, const RGB& led, Look look, bool pushed)
{
    Picture image(kSwitchW, kSwitchH * 2), mask(kSwitchW, kSwitchH * 2);
    for (int f = 0; f < 2; ++f)
    {
        const bool on = f == 1;
        const Shader shader = [=](double x, double y)
        {
            Sample s;
            if (!InRoundedRect(x, y, 0.5, 0.5, kSwitchW - 0.5, kSwitchH - 0.5, 4.0))
                return s;
            s.inside = true;
            const bool edge = !InRoundedRect(x, y, 1.5, 1.5, kSwitchW - 1.5, kSwitchH - 1.5, 3.0);
            RGB body = Mix(RGB{84, 90, 100}, RGB{52, 56, 64}, y / kSwitchH);
            if (pushed)
                body = Scale(body, 0.75);
            RGB border = look == Look::Hover ? RGB{170, 176, 186} : kPanelEdge;
            RGB c = edge ? border : body;
            const double lx = x - kSwitchW / 2.0, ly = y - kSwitchH / 2.0;
            const double d = std::sqrt(lx * lx + ly * ly);
            if (d <= 4.5)
                c = on ? Mix(led, RGB{255, 255, 255}, std::max(0.0, 0.35 - d / 12.0)) : Scale(led, 0.28);
            if (look == Look::Disabled)
                c = Scale(Grey(c), 0.6);
            s.colour = c;
            return s;
        };
        Render(image, &mask, 0, f * kSwitchH, kSwitchW, kSwitchH, shader, kPanel);
    }
    return WriteBMP(dir + "/" + name + ".bmp", image) && WriteBMP(dir + "/" + name + "_mask.bmp", mask);
}

// A plain rounded button face (labels are drawn by the skin's texts over it).
bool WriteButton(const std::string& dir, const std::string& name, int w, int h, Look look, bool pushed)
{
    Picture image(w, h), mask(w, h);
    const Shader shader = [=](double x, double y)
    {
        Sample s;
        if (!InRoundedRect(x, y, 0.5, 0.5, w - 0.5, h - 0.5, 4.0))
            return s;
        s.inside = true;
        const bool edge = !InRoundedRect(x, y, 1.5, 1.5, w - 1.5, h - 1.5, 3.0);
        RGB top{92, 98, 110}, bottom{60, 64, 72};
        if (pushed)
            std::swap(top, bottom);
        RGB c = Mix(top, bottom, y / h);
        if (look == Look::Hover)
            c = Scale(c, 1.18);
        if (edge)
            c = look == Look::Hover || pushed ? kAccent : kPanelEdge;
        if (look == Look::Disabled)
            c = Scale(Grey(c), 0.6);
        s.colour = c;
        return s;
    };
    Render(image, &mask, 0, 0, w, h, shader, kWindow);
    return WriteBMP(dir + "/" + name + ".bmp", image) && WriteBMP(dir + "/" + name + "_mask.bmp", mask);
}

// ---- meters ----------------------------------------------------------------

// A segmented bar, bottom to top; lit: green, yellow from 3/4, red in the top
// eighth; the gain-reduction bar is lit orange from the top.
bool WriteMeterBar(const std::string& dir, const std::string& name, bool lit, bool reduction)
{
    Picture image(kMeterW, kMeterH);
    for (int y = 0; y < kMeterH; ++y)
        for (int x = 0; x < kMeterW; ++x)
        {
            const bool gap = (kMeterH - 1 - y) % 4 == 3 || x == 0 || x == kMeterW - 1;
            const double level = double(kMeterH - 1 - y) / (kMeterH - 1); // 0 bottom, 1 top
            RGB c;
            if (reduction)
                c = kAccent;
            else if (level >= 0.875)
                c = RGB{236, 56, 48};
            else if (level >= 0.75)
                c = RGB{236, 210, 60};
            else
                c = RGB{70, 210, 90};
            if (!lit)
                c = Scale(c, 0.2);
            image.At(x, y) = gap ? RGB{16, 17, 20} : c;
        }
    return WriteBMP(dir + "/" + name + ".bmp", image);
}

// A two-frame LED: frame 0 off, frame 1 on.
bool WriteLed(const std::string& dir, const std::string& name, const RGB& led)
{
    Picture image(kLedSize, kLedSize * 2), mask(kLedSize, kLedSize * 2);
    for (int f = 0; f < 2; ++f)
    {
        const bool on = f == 1;
        const Shader shader = [=](double x, double y)
        {
            Sample s;
            const double dx = x - kLedSize / 2.0, dy = y - kLedSize / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > kLedSize / 2.0 - 0.5)
                return s;
            s.inside = true;
            if (d > kLedSize / 2.0 - 1.5)
                s.colour = kPanelEdge;
            else
                s.colour =
                    on ? Mix(led, RGB{255, 255, 255}, std::max(0.0, 0.4 - d / 10.0)) : Scale(led, 0.25);
            return s;
        };
        Render(image, &mask, 0, f * kLedSize, kLedSize, kLedSize, shader, kPanel);
    }
    return WriteBMP(dir + "/" + name + ".bmp", image) && WriteBMP(dir + "/" + name + "_mask.bmp", mask);
}

// ---- background --------------------------------------------------------------

bool WriteBackground(const std::string& dir)
{
    Picture image(kSkinW, kSkinH);
    for (int y = 0; y < kSkinH; ++y)
        for (int x = 0; x < kSkinW; ++x)
            image.At(x, y) = Mix(RGB{30, 33, 38}, kWindow, double(y) / kSkinH);
    // the title bar's underline
    for (int x = 8; x < kSkinW - 8; ++x)
        image.At(x, 38) = kPanelEdge;
    for (const Rect& p : kPanels)
    {
        const Shader shader = [=](double x, double y)
        {
            Sample s;
            if (!InRoundedRect(x, y, 0.5, 0.5, p.w - 0.5, p.h - 0.5, 6.0))
                return s;
            s.inside = true;
            const bool edge = !InRoundedRect(x, y, 1.5, 1.5, p.w - 1.5, p.h - 1.5, 5.0);
            s.colour = edge ? kPanelEdge : Mix(RGB{44, 48, 55}, kPanel, y / p.h);
            return s;
        };
        // edges are blended over what is already there
        Picture panel(p.w, p.h), mask(p.w, p.h);
        Render(panel, &mask, 0, 0, p.w, p.h, shader, kWindow);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
            {
                RGB& dst = image.At(p.x + x, p.y + y);
                dst = Mix(dst, panel.At(x, y), mask.At(x, y).r / 255.0);
            }
    }
    return WriteBMP(dir + "/background.bmp", image);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tonvar-skin-images OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // Every operable widget gets all five state images (normal, focus, hover,
    // pushed, disabled): a state without an image would draw nothing.
    ok = WriteKnob(dir, "knob", Look::Normal) && ok;
    ok = WriteKnob(dir, "knob_focus", Look::Normal) && ok;
    ok = WriteKnob(dir, "knob_hover", Look::Hover) && ok;
    ok = WriteKnob(dir, "knob_pushed", Look::Hover) && ok;
    ok = WriteKnob(dir, "knob_disabled", Look::Disabled) && ok;
    const RGB green{80, 230, 96}, red{240, 60, 52}, amber{255, 176, 40};
    const struct
    {
        const char* name;
        RGB led;
    } switches[] = {{"switch", green}, {"mode", amber}, {"bypass", red}};
    for (const auto& sw : switches)
    {
        const std::string base = sw.name;
        ok = WriteSwitch(dir, base, sw.led, Look::Normal, false) && ok;
        ok = WriteSwitch(dir, base + "_focus", sw.led, Look::Normal, false) && ok;
        ok = WriteSwitch(dir, base + "_hover", sw.led, Look::Hover, false) && ok;
        ok = WriteSwitch(dir, base + "_pushed", sw.led, Look::Hover, true) && ok;
        ok = WriteSwitch(dir, base + "_disabled", sw.led, Look::Disabled, false) && ok;
    }
    const struct
    {
        const char* name;
        int w, h;
    } buttons[] = {{"button", kButtonW, kButtonH}, {"reset", kResetW, kResetH}};
    for (const auto& b : buttons)
    {
        const std::string base = b.name;
        ok = WriteButton(dir, base, b.w, b.h, Look::Normal, false) && ok;
        ok = WriteButton(dir, base + "_focus", b.w, b.h, Look::Normal, false) && ok;
        ok = WriteButton(dir, base + "_hover", b.w, b.h, Look::Hover, false) && ok;
        ok = WriteButton(dir, base + "_pushed", b.w, b.h, Look::Normal, true) && ok;
        ok = WriteButton(dir, base + "_disabled", b.w, b.h, Look::Disabled, false) && ok;
    }
    ok = WriteMeterBar(dir, "meter", false, false) && ok;
    ok = WriteMeterBar(dir, "meter_selected", true, false) && ok;
    // gain reduction: the unlit part is drawn lit, so the bar fills from the top
    ok = WriteMeterBar(dir, "reduction", true, true) && ok;
    ok = WriteMeterBar(dir, "reduction_selected", false, true) && ok;
    ok = WriteLed(dir, "clip", red) && ok;
    ok = WriteBackground(dir) && ok;
    return ok ? 0 : 1;
}
