/*
 * Draws shapes, lines and text art, and copies pictures onto one another. Shapes are gathered in a
 * Mask, grown, joined or cut there, and then painted onto an Image in a colour, while text art and
 * plain rectangles can go straight onto the Image. Writes go through set, which drops pixels off
 * the canvas, so shapes may hang over an edge. Image::at has no such check, so loops that use it
 * stay within the source's own size.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

Rgb mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    // Each channel is mixed on its own and rounded to nearest, halves away from zero: 10 to 20 at
    // t = 0.25 gives 12.5, stored as 13.
    auto lerp = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
    return rgb(lerp(red(a), red(b)), lerp(green(a), green(b)), lerp(blue(a), blue(b)));
}

void stamp(Image& img, int x, int y, const std::vector<std::string_view>& rows, Legend legend,
           bool mirror) {
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto row = rows[r];
        for (size_t c = 0; c < row.size(); ++c) {
            const char ch = row[c];
            for (const auto& [key, colour] : legend) {
                if (key != ch) continue;
                // Mirroring goes by each row's own length, so in a 3-character row the first
                // character lands in column 2. Rows of unequal length therefore no longer line up
                // on the left when mirrored.
                const int col = mirror ? int(row.size() - 1 - c) : int(c);
                img.set(x + col, y + int(r), colour);
                break;
            }
        }
    }
}

// The mask is as wide as the longest row; shorter rows leave their right end unset. Both '.' and
// space count as empty here, and other characters as set.
Mask maskOf(const std::vector<std::string_view>& rows) {
    size_t w = 0;
    for (auto row : rows) w = std::max(w, row.size());
    Mask m(int(w), int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != '.' && rows[r][c] != ' ') m.set(int(c), int(r));
    return m;
}

void fillRect(Image& img, int x, int y, int w, int h, Rgb c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) img.set(i, j, c);
}

void fillEllipse(Mask& m, double cx, double cy, double rx, double ry) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            // Pixels are tested at their centres, hence the 0.5. With cx = 2 and rx = 2, column 0
            // gives (0.5 - 2) / 2 = -0.75 and column 3 gives 0.75, so columns 0 to 3 can be
            // covered and column 4, at 1.25, cannot.
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) m.set(x, y);
        }
}

void fillRoundRect(Mask& m, int x, int y, int w, int h, int radius) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            // Distance from the pixel centre to the inner rectangle decides the corners.
            const double px = i + 0.5, py = j + 0.5;
            // The radius may be at most half of w and of h, because std::clamp needs its low bound
            // no higher than its high one. With radius 3 at (0, 0), the corner pixel is 2.5 away
            // on both axes, 12.5 > 9, and is left out; its right neighbour gives 2.25 + 6.25 = 8.5
            // and is set.
            const double qx = std::clamp(px, double(x + radius), double(x + w - radius));
            const double qy = std::clamp(py, double(y + radius), double(y + h - radius));
            if ((px - qx) * (px - qx) + (py - qy) * (py - qy) <= double(radius) * radius)
                m.set(i, j);
        }
}

void drawLine(Mask& m, double x0, double y0, double x1, double y1, double thickness) {
    const double r = thickness / 2.0;
    const int minX = int(std::floor(std::min(x0, x1) - r)) - 1;
    const int maxX = int(std::ceil(std::max(x0, x1) + r)) + 1;
    const int minY = int(std::floor(std::min(y0, y1) - r)) - 1;
    const int maxY = int(std::ceil(std::max(y0, y1) + r)) + 1;
    const double vx = x1 - x0, vy = y1 - y0;
    const double len2 = vx * vx + vy * vy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // t is the nearest point along the segment, 0 at its start and 1 at its end. Clamping
            // it gives the line round ends, and a line of zero length becomes a dot instead of
            // dividing by zero.
            const double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
            const double ex = px - t * vx, ey = py - t * vy;
            if (ex * ex + ey * ey <= r * r) m.set(x, y);
        }
}

// Reads m and writes to a separate mask, so newly grown pixels don't grow again. The added radius
// in the distance test fattens the disc: radius 1 allows up to 2, which takes in the diagonals and
// makes a full 3 by 3 block.
Mask dilate(const Mask& m, int radius) {
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            if (!m.get(x, y)) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (dx * dx + dy * dy <= radius * radius + radius) out.set(x + dx, y + dy);
        }
    return out;
}

// The result has the size of a. Anything of b beyond that is dropped, and where b is smaller it
// reads as unset.
Mask unite(const Mask& a, const Mask& b) {
    Mask out = a;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (b.get(x, y)) out.set(x, y);
    return out;
}

Mask subtract(const Mask& a, const Mask& b) {
    Mask out = a;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            if (b.get(x, y)) out.set(x, y, false);
    return out;
}

// Looks at the four direct neighbours, not the diagonals. Pixels off the canvas read as unset, so
// a shape that reaches the border has an edge there too.
Mask edge(const Mask& m) {
    Mask out(m.width, m.height);
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.get(x, y) &&
                (!m.get(x - 1, y) || !m.get(x + 1, y) || !m.get(x, y - 1) || !m.get(x, y + 1)))
                out.set(x, y);
    return out;
}

void paint(Image& img, const Mask& m, Rgb c, int dx, int dy) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.get(x, y)) img.set(x + dx, y + dy, c);
}

void paint(Mask& dst, const Mask& m, int dx, int dy) {
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.get(x, y)) dst.set(x + dx, y + dy);
}

void blit(Image& dst, const Image& src, int dx, int dy, Rgb key) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (src.at(x, y) != key) dst.set(x + dx, y + dy, src.at(x, y));
}

Image mirrored(const Image& img) {
    Image out(img.width, img.height, 0);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) out.set(img.width - 1 - x, y, img.at(x, y));
    return out;
}

}  // namespace art
