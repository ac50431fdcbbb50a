// Paints the game's icon with its own procedural drawing (the garage's first tractor on a patch
// of its grass under a sky) and writes it as PNGs of the given sizes:
// furrow_icon [--maskable] DIR SIZE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/image.hpp"
#include "engine/render/texture_library.hpp"

namespace furrow {
namespace {

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Bilinear, clamped at the edges; u and v from 0 to 1 across the image.
Color sample(const Image& img, float u, float v) {
    const float x = std::clamp(u * static_cast<float>(img.width) - 0.5f, 0.0f, static_cast<float>(img.width - 1));
    const float y = std::clamp(v * static_cast<float>(img.height) - 0.5f, 0.0f, static_cast<float>(img.height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    return mix(mix(img.get(x0, y0), img.get(x1, y0), fx), mix(img.get(x0, y1), img.get(x1, y1), fx), fy);
}

Color over(Color below, Color above) {
    const float a = above.a + below.a * (1.0f - above.a);
    if (a <= 0.0f) return {};
    auto ch = [&](float s, float d) { return (s * above.a + d * below.a * (1.0f - above.a)) / a; };
    return {ch(above.r, below.r), ch(above.g, below.g), ch(above.b, below.b), a};
}

// Coverage of a rounded square filling the icon, in units of the icon's side.
float roundedSquare(float u, float v, float pixel) {
    constexpr float inset = 0.03f, radius = 0.2f;
    const float cx = std::clamp(u, inset + radius, 1.0f - inset - radius);
    const float cy = std::clamp(v, inset + radius, 1.0f - inset - radius);
    return std::clamp(0.5f - (std::hypot(u - cx, v - cy) - radius) / pixel, 0.0f, 1.0f);
}

// A maskable icon (a home-screen icon the system crops to its own shape) fills the whole square
// and keeps the tractor inside the circle that every crop leaves.
Image paintIcon(int size, const Image& grass, const Image& tractor, bool maskable) {
    Image icon(size, size);
    const float pixel = 1.0f / static_cast<float>(size);
    // Drawn four times larger and averaged down, so the small sizes stay smooth.
    constexpr int kSub = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const float u = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSub) * pixel;
                    const float v = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSub) * pixel;
                    Color c = v < 0.62f ? mix({0.45f, 0.72f, 0.95f, 1}, {0.8f, 0.92f, 1.0f, 1}, v / 0.62f)
                                        : sample(grass, u * 2.0f - std::floor(u * 2.0f), (v - 0.62f) * 2.0f);
                    // The tractor stands on the grass, a little larger than the middle of the icon.
                    const float left = maskable ? 0.19f : 0.04f, top = maskable ? 0.38f : 0.3f;
                    const float width = 1.0f - 2.0f * left;
                    const float tu = (u - left) / width, tv = (v - top) / (width * 160.0f / 256.0f);
                    if (tu >= 0.0f && tu <= 1.0f && tv >= 0.0f && tv <= 1.0f) c = over(c, sample(tractor, tu, tv));
                    c.a = maskable ? 1.0f : roundedSquare(u, v, pixel / kSub);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            const float a = sum.a / (kSub * kSub);
            icon.set(x, y, sum.a > 0.0f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, a} : Color{});
        }
    return icon;
}

}  // namespace
}  // namespace furrow

int main(int argc, char** argv) {
    const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
    if (maskable) --argc, ++argv;
    if (argc < 3) {
        std::fprintf(stderr, "usage: furrow_icon [--maskable] DIR SIZE...\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const furrow::Image grass = furrow::textures::generate("grass");
    const furrow::Image tractor = furrow::textures::generate("tractor1");
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "furrow_icon: a size from 8 to 1024, not \"%s\"\n", argv[i]);
            return 2;
        }
        const std::filesystem::path folder = dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder);
        std::string error;
        if (!furrow::savePng(furrow::paintIcon(size, grass, tractor, maskable),
                             (folder / "org.example.furrow.png").string(), &error)) {
            std::fprintf(stderr, "furrow_icon: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
