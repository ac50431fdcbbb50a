#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace furrow {

// Tightly packed 8-bit RGBA pixels, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Image() = default;
    Image(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] std::uint8_t* at(int x, int y) {
        return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                       4];
    }
    [[nodiscard]] const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                       4];
    }
    void set(int x, int y, Color c);
    [[nodiscard]] Color get(int x, int y) const;
};

// Reverses the row order (GL reads bottom row first).
void flipRows(Image& image);

// Writes a PNG; on failure returns false and says why in `error`.
[[nodiscard]] bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace furrow
