#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

// Tightly packed 8-bit pixels, top row first: RGBA, or one channel of coverage (font atlases),
// which draws as white at that alpha.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;  // 4 (RGBA) or 1 (coverage)
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h, int channelCount = 4)
        : width(w),
          height(h),
          channels(channelCount),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(channelCount),
                 0) {}

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint8_t* at(int x, int y) { return &pixels[offset(x, y)]; }
    [[nodiscard]] const std::uint8_t* at(int x, int y) const { return &pixels[offset(x, y)]; }
    // A coverage image keeps only the alpha it is set to, and reads back as white.
    void set(int x, int y, Color c);
    [[nodiscard]] Color get(int x, int y) const;

private:
    [[nodiscard]] std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
               static_cast<std::size_t>(channels);
    }
};

// The next mipmap level: half the size each way, rounded down, each pixel the mean of the 2 x 2
// under it. An odd last row or column is left out; a side of one pixel stays one.
[[nodiscard]] Image halfSize(const Image& image);

// Reverses the row order (GL reads bottom row first).
void flipRows(Image& image);

// Writes a PNG; on failure returns false and says why in `error`.
[[nodiscard]] bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace furrow
