// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a screenshot-like 24-bit picture for the PNG benchmark: a desktop with
// a gradient, windows with title bars, flat client areas, tool bar icons, lines
// of anti-aliased text made of a small vocabulary (so the same words recur, as
// on a real screen), a chart and a photograph-like pane. Deterministic.
//   make_bench_screenshot WIDTH HEIGHT OUT.bmp
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/BmpCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <random>
#include <string>
#include <vector>

namespace {

// Channels are held as int, so shading arithmetic may go below 0 or above 255; put clamps them on
// the way into the bitmap.
struct Rgb {
    int r, g, b;
};

// Draws into a 24-bit bitmap that it refers to and does not own, so the bitmap must outlive the
// canvas.
class Canvas {
  public:
    explicit Canvas(graphics::Bitmap& bitmap) : bitmap_(bitmap) {}

    int width() const { return bitmap_.width(); }
    int height() const { return bitmap_.height(); }

    void put(int x, int y, Rgb c)
    {
        // Points outside the picture are dropped, so a shape partly off the edge is clipped pixel
        // by pixel.
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return;
        std::uint8_t* p = bitmap_.row(y).data() + 3 * x;
        // Bytes are stored blue, green, red; for example, {300, 128, -5} is written as 0, 128,
        // 255.
        p[0] = static_cast<std::uint8_t>(std::clamp(c.b, 0, 255));
        p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0, 255));
        p[2] = static_cast<std::uint8_t>(std::clamp(c.r, 0, 255));
    }

    Rgb get(int x, int y) const
    {
        // Unlike put, get has no bounds check; blend, its only caller, checks first.
        const std::uint8_t* p = bitmap_.row(y).data() + 3 * x;
        return {p[2], p[1], p[0]};
    }

    void fill(int x0, int y0, int w, int h, Rgb c)
    {
        // Both loops are clipped to the picture, so put's own check never rejects a pixel here.
        for (int y = std::max(0, y0); y < std::min(height(), y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width(), x0 + w); ++x)
                put(x, y, c);
    }

    // Covers the pixel with c at coverage 0..255 over what is there.
    void blend(int x, int y, Rgb c, int coverage)
    {
        if (x < 0 || y < 0 || x >= width() || y >= height())
            return;
        const Rgb under = get(x, y);
        // Coverage 0 keeps the pixel underneath and 255 gives c; the +127 rounds to nearest.
        // Mixing 0 with 255 at coverage 128 gives (0 * 127 + 255 * 128 + 127) / 255 = 128.
        const auto mix = [coverage](int a, int b) { return (a * (255 - coverage) + b * coverage + 127) / 255; };
        put(x, y, {mix(under.r, c.r), mix(under.g, c.g), mix(under.b, c.b)});
    }

  private:
    graphics::Bitmap& bitmap_;
};

// A proportional "font": each letter a few strokes in a 7 x 12 cell, smoothed
// into grey levels once, so that text is anti-aliased as on a screen.
class Font {
  public:
    // The ink test below stops one short in each direction, so strokes stay out of the last column
    // and row, which only the smoothing reaches.
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 13;

    explicit Font(std::mt19937& random)
    {
        for (auto& glyph : glyphs_) {
            std::array<int, kCellWidth * kCellHeight> ink{};
            // Each of the 64 glyphs gets 2 to 4 strokes. A stroke starts at x 1..5, y 2..9, and
            // walks up to six points with a step of -1, 0 or 1 on each axis.
            const int strokes = 2 + static_cast<int>(random() % 3);
            for (int s = 0; s < strokes; ++s) {
                int x = 1 + static_cast<int>(random() % 5);
                int y = 2 + static_cast<int>(random() % 8);
                const int dx = static_cast<int>(random() % 3) - 1;
                const int dy = static_cast<int>(random() % 3) - 1;
                for (int k = 0; k < 6; ++k) {
                    if (x >= 0 && x < kCellWidth - 1 && y >= 0 && y < kCellHeight - 1)
                        ink[static_cast<std::size_t>(y * kCellWidth + x)] = 255;
                    x += dx;
                    // When both steps are zero, the stroke walks downward instead, so it does not
                    // ink one point six times.
                    y += dy == 0 && dx == 0 ? 1 : dy;
                }
            }
            // The smoothing uses a 3 x 3 box with the centre weighted 4 and the others 1, then
            // doubles the result and caps it at 255. A lone inked point with a full box gets 2 *
            // 1020 / 12 = 170, and its neighbours get 2 * 255 / 12 = 42. At the cell's edge,
            // out-of-cell neighbours are skipped, so n is smaller.
            for (int y = 0; y < kCellHeight; ++y)
                for (int x = 0; x < kCellWidth; ++x) {
                    int sum = 0;
                    int n = 0;
                    for (int v = -1; v <= 1; ++v)
                        for (int u = -1; u <= 1; ++u)
                            if (x + u >= 0 && x + u < kCellWidth && y + v >= 0 && y + v < kCellHeight) {
                                sum += ink[static_cast<std::size_t>((y + v) * kCellWidth + x + u)] *
                                       (u == 0 && v == 0 ? 4 : 1);
                                n += u == 0 && v == 0 ? 4 : 1;
                            }
                    glyph[static_cast<std::size_t>(y * kCellWidth + x)] =
                        static_cast<std::uint8_t>(std::min(255, 2 * sum / n));
                }
        }
    }

    // Draws text from (x, y); returns the x after it.
    int draw(Canvas& canvas, int x, int y, const std::string& text, Rgb colour) const
    {
        for (const char ch : text) {
            // A space advances four pixels and draws nothing, the same gap drawWindow leaves
            // between words.
            if (ch == ' ') {
                x += 4;
                continue;
            }
            // Any character picks one of the 64 glyphs by its byte value mod 64, so 'a' (97) and
            // '!' (33) share glyph 33.
            const auto& glyph = glyphs_[static_cast<unsigned char>(ch) % glyphs_.size()];
            for (int v = 0; v < kCellHeight; ++v)
                for (int u = 0; u < kCellWidth; ++u)
                    if (const int coverage = glyph[static_cast<std::size_t>(v * kCellWidth + u)])
                        canvas.blend(x + u, y + v, colour, coverage);
            // The advance is 7 while the cell is 8 wide, so a glyph's last column overlaps the
            // next glyph's first.
            x += kCellWidth - 1;
        }
        return x;
    }

  private:
    // 64 glyphs, all zero until the constructor fills them.
    std::array<std::array<std::uint8_t, kCellWidth * kCellHeight>, 64> glyphs_{};
};

// Words are picked with replacement; a count of 0 gives an empty string. The words vector must not
// be empty, because of the modulo.
std::string sentence(std::mt19937& random, const std::vector<std::string>& words, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        text += words[random() % words.size()];
    }
    return text;
}

void drawIcon(Canvas& canvas, int x0, int y0, int kind)
{
    // The colour comes from kind alone; for example, kind 1 gives {107, 171, 69}.
    const Rgb base{(kind * 67) % 200 + 40, (kind * 131) % 200 + 40, (kind * 29) % 200 + 40};
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int dx = x - 12;
            const int dy = y - 12;
            // Points with d < 100 fill a disc of radius 10 about (12, 12). Points with 100 <= d <
            // 121 get a dark ring, blended at coverage 160 over what is there.
            const int d = dx * dx + dy * dy;
            // Red grows toward the top of the icon and green toward its left.
            if (d < 100)
                canvas.put(x0 + x, y0 + y, {base.r + 3 * (12 - y), base.g + 2 * (12 - x), base.b});
            else if (d < 121)
                canvas.blend(x0 + x, y0 + y, {30, 30, 30}, 160);
        }
}

void drawPhoto(Canvas& canvas, int x0, int y0, int w, int h, std::mt19937& random)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double fx = double(x) / w;
            const double fy = double(y) / h;
            // One noise value, from -4 to 4, is added to all three channels of a pixel.
            const int noise = static_cast<int>(random() % 9) - 4;
            canvas.put(x0 + x, y0 + y,
                       {static_cast<int>(120 + 90 * std::sin(6 * fx + 2 * fy)) + noise,
                        static_cast<int>(140 + 70 * std::cos(5 * fy - 3 * fx)) + noise,
                        static_cast<int>(110 + 60 * std::sin(4 * (fx + fy))) + noise});
        }
}

void drawChart(Canvas& canvas, int x0, int y0, int w, int h, std::mt19937& random)
{
    // A white ground with a grey line every 40 rows.
    canvas.fill(x0, y0, w, h, {255, 255, 255});
    for (int gy = 0; gy < h; gy += 40)
        canvas.fill(x0, y0 + gy, w, 1, {220, 220, 220});
    const std::array<Rgb, 3> colours{{{200, 40, 40}, {40, 120, 200}, {40, 160, 60}}};
    for (const Rgb& c : colours) {
        // Three random walks start at mid-height, step -3..3 per column, and are held to 5..h-5,
        // so the 2-pixel line stays inside the pane.
        double v = h / 2.0;
        for (int x = 0; x < w; ++x) {
            v = std::clamp(v + (static_cast<int>(random() % 7) - 3), 5.0, h - 5.0);
            canvas.fill(x0 + x, y0 + static_cast<int>(v), 1, 2, c);
        }
    }
}

void drawWindow(Canvas& canvas, const Font& font, int x0, int y0, int w, int h, std::mt19937& random,
                const std::vector<std::string>& words)
{
    // A filled rectangle one pixel larger on each side; the window's contents then cover all but a
    // one-pixel grey frame.
    canvas.fill(x0 - 1, y0 - 1, w + 2, h + 2, {90, 90, 90});
    for (int y = 0; y < 26; ++y) // title bar
        for (int x = 0; x < w; ++x)
            canvas.put(x0 + x, y0 + y, {40 + 60 * x / w, 80 + 40 * x / w, 160 + 3 * y});
    font.draw(canvas, x0 + 8, y0 + 7, sentence(random, words, 3), {255, 255, 255});
    canvas.fill(x0, y0 + 26, w, 34, {236, 236, 236}); // tool bar
    // Up to 12 icons, 32 pixels apart, and fewer for narrow windows; a 200-pixel window gets 6.
    for (int i = 0; i < std::min(12, w / 32); ++i)
        drawIcon(canvas, x0 + 6 + 32 * i, y0 + 31, static_cast<int>(random() % 16));
    // The client area lies below the 26-pixel title bar and the 34-pixel tool bar.
    canvas.fill(x0, y0 + 60, w, h - 60, {255, 255, 255});
    // Kind 1 adds a photograph and kind 2 a chart, each only in a large enough window and in the
    // right half. Text then stops 20 pixels short of the middle; kinds 0 and 3 are text only.
    const int kind = static_cast<int>(random() % 4);
    int textRight = x0 + w - 10;
    if (kind == 1 && w > 500 && h > 400) {
        drawPhoto(canvas, x0 + w / 2, y0 + 80, w / 2 - 20, h - 120, random);
        textRight = x0 + w / 2 - 20;
    } else if (kind == 2 && w > 500 && h > 300) {
        drawChart(canvas, x0 + w / 2, y0 + 80, w / 2 - 20, h / 2, random);
        textRight = x0 + w / 2 - 20;
    }
    for (int y = y0 + 70; y + 18 < y0 + h; y += 18) {
        int x = x0 + 12;
        // A line stops when less than 60 pixels remain, or when the next word, estimated at 7
        // pixels a letter (the glyph advance), would cross textRight.
        while (x < textRight - 60) {
            const std::string word = words[random() % words.size()];
            if (x + 7 * static_cast<int>(word.size()) > textRight)
                break;
            x = font.draw(canvas, x, y, word, {20, 20, 20}) + 4;
        }
        // About one line in nine is followed by a blank line.
        if (random() % 9 == 0)
            y += 18; // a paragraph break
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT.bmp\n", argv[0]);
        return 2;
    }
    try {
        const int width = std::stoi(argv[1]);
        const int height = std::stoi(argv[2]);
        graphics::Bitmap picture(width, height, graphics::PixelFormat::Bit24);
        Canvas canvas(picture);
        // A fixed seed, and all randomness drawn from this one generator in a fixed order, so the
        // same size gives the same picture. Reordering any random call changes the output.
        std::mt19937 random(7);
        for (int y = 0; y < height; ++y) // the desktop
            canvas.fill(0, y, width, 1, {30 + 40 * y / height, 70 + 60 * y / height, 120 + 50 * y / height});
        // Built after the desktop and before the word list, so the glyph shapes take the first
        // random numbers.
        const Font font(random);
        std::vector<std::string> words;
        // 300 words of 2 to 9 lowercase letters, reused throughout, so the same words recur.
        for (int i = 0; i < 300; ++i) {
            std::string word;
            const int length = 2 + static_cast<int>(random() % 8);
            for (int k = 0; k < length; ++k)
                word += static_cast<char>('a' + random() % 26);
            words.push_back(word);
        }
        // One window per 1.5 million pixels, but at least one; 6000 x 4000 gives 16 windows.
        const int windows = std::max(1, width * height / 1500000);
        for (int i = 0; i < windows; ++i) {
            // Sizes are capped by the picture, and positions start 5 pixels from the left and top
            // edges.
            const int w = std::min(width - 20, 400 + static_cast<int>(random() % 1800));
            const int h = std::min(height - 60, 300 + static_cast<int>(random() % 1200));
            const int x = static_cast<int>(random() % static_cast<unsigned>(std::max(1, width - w - 10))) + 5;
            const int y = static_cast<int>(random() % static_cast<unsigned>(std::max(1, height - h - 50))) + 5;
            drawWindow(canvas, font, x, y, w, h, random, words);
        }
        // Drawn last, so the task bar covers any window reaching the bottom 40 rows.
        canvas.fill(0, height - 40, width, 40, {45, 45, 50}); // task bar
        for (int i = 0; i < width / 60; ++i)
            drawIcon(canvas, 10 + 60 * i, height - 32, i % 16);
        graphics::saveBmpFile(picture, argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
