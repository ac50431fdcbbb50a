/*
 * Converts between float colours and stored bytes, shrinks and flips pixel buffers, and writes
 * them out as PNG. Colour access and halving find pixels through Image::at, while the flip and the
 * save work on the raw buffer and so rely on its rows having no padding. Halving returns a new
 * image; flipping changes the one it is given.
 */
#include "engine/render/image.hpp"

#include <stb/stb_image_write.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace furrow {

namespace {
// Clamped first, so out-of-range colours saturate instead of wrapping; 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

void Image::set(int x, int y, Color c) {
    std::uint8_t* p = at(x, y);
    if (channels == 1) {
        p[0] = toByte(c.a);
        return;
    }
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Image::get(int x, int y) const {
    const std::uint8_t* p = at(x, y);
    if (channels == 1) return {1, 1, 1, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image halfSize(const Image& image) {
    Image half(std::max(image.width / 2, 1), std::max(image.height / 2, 1), image.channels);
    const int n = image.channels;
    for (int y = 0; y < half.height; ++y) {
        // The clamp matters only for a side of one pixel, where both samples fall on it. With
        // height 5 the half has 2 rows, and y = 1 reads rows 2 and 3.
        const int y0 = std::min(2 * y, image.height - 1), y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int x0 = std::min(2 * x, image.width - 1), x1 = std::min(2 * x + 1, image.width - 1);
            const std::uint8_t *a = image.at(x0, y0), *b = image.at(x1, y0), *c = image.at(x0, y1),
                               *d = image.at(x1, y1);
            std::uint8_t* out = half.at(x, y);
            // The sum is done in int, so four bytes cannot overflow; the + 2 rounds to nearest: 0,
            // 0, 1, 1 gives 4 / 4 = 1.
            for (int k = 0; k < n; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
    return half;
}

void flipRows(Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.channels);
    // With an odd height the middle row stays in place.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * row;
        std::swap_ranges(a, a + row, b);
    }
}

bool savePng(const Image& image, const std::string& path, std::string* error) {
    const std::size_t size = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                             static_cast<std::size_t>(image.channels);
    if (image.empty() || image.pixels.size() != size) {
        if (error) *error = "empty image";
        return false;
    }
    // Written beside the target and renamed, so a failed write never leaves half a file.
    const std::string temp = path + ".tmp";
    // Cleared so that an older error is not reported as the reason for this write failing.
    errno = 0;
    const int ok = stbi_write_png(temp.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                                  image.width * image.channels);
    if (ok == 0) {
        if (error) *error = "cannot write " + temp + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace furrow
