// Drawing surface and small helpers shared by every painter. Pictures are painted in plain
// 0xRRGGBB colours; the BMP writer builds the palette afterwards, so a painter only has to
// keep its colour count within the picture's depth.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace art {

using Rgb = uint32_t;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void set(int x, int y, Rgb c) {
        if (inside(x, y)) pixels[size_t(y) * size_t(width) + size_t(x)] = c;
    }
};

// One bit per pixel: which pixels a shape or a run of letters covers.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits;

    Mask() = default;
    Mask(int w, int h) : width(w), height(h), bits(size_t(w) * size_t(h), 0) {}

    bool get(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               bits[size_t(y) * size_t(width) + size_t(x)] != 0;
    }
    void set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            bits[size_t(y) * size_t(width) + size_t(x)] = on ? 1 : 0;
    }
};

// Our own generator, so textures come out the same with any standard library.
class XorShift {
  public:
    explicit XorShift(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // Uniform in [0, n).
    int below(int n) { return n <= 0 ? 0 : int(next() % uint32_t(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }

  private:
    uint32_t state_;
};

constexpr Rgb rgb(int r, int g, int b) {
    return Rgb((r << 16) | (g << 8) | b);
}
constexpr int red(Rgb c) {
    return int((c >> 16) & 0xFF);
}
constexpr int green(Rgb c) {
    return int((c >> 8) & 0xFF);
}
constexpr int blue(Rgb c) {
    return int(c & 0xFF);
}

// Mixes a and b, t in [0, 1].
Rgb mix(Rgb a, Rgb b, double t);

// A picture drawn as text, one character a pixel; characters missing from the legend
// (by convention '.') leave the canvas alone.
using Legend = std::initializer_list<std::pair<char, Rgb>>;
void stamp(Image& img, int x, int y, const std::vector<std::string_view>& rows, Legend legend,
           bool mirror = false);
Mask maskOf(const std::vector<std::string_view>& rows);

void fillRect(Image& img, int x, int y, int w, int h, Rgb c);
void fillEllipse(Mask& m, double cx, double cy, double rx, double ry);
void fillRoundRect(Mask& m, int x, int y, int w, int h, int radius);
void drawLine(Mask& m, double x0, double y0, double x1, double y1, double thickness);

Mask dilate(const Mask& m, int radius);
Mask unite(const Mask& a, const Mask& b);
Mask subtract(const Mask& a, const Mask& b);
// Pixels of m that touch a pixel outside m.
Mask edge(const Mask& m);
void paint(Image& img, const Mask& m, Rgb c, int dx = 0, int dy = 0);
// Sets the pixels of m in dst, offset by (dx, dy).
void paint(Mask& dst, const Mask& m, int dx, int dy);
// Paints m with a colour chosen per pixel.
template <class F>
void paintWith(Image& img, const Mask& m, F colourAt, int dx = 0, int dy = 0) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.get(x, y)) img.set(x + dx, y + dy, colourAt(x + dx, y + dy));
}
// A copy of src with every pixel equal to key left out, placed at (dx, dy).
void blit(Image& dst, const Image& src, int dx, int dy, Rgb key);
Image mirrored(const Image& img);

}  // namespace art
