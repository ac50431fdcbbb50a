/*
 * Draws textures from arithmetic and fixed seeds alone, so a name gives the same picture each
 * time. generate picks a recipe by name: the surface recipes go through fill, which asks a
 * function of (u, v) for each texel's colour, while layered pictures go through paint, which
 * blends shapes over one another by coverage. Surface patterns use whole numbers of cells or waves
 * across the square, which lets them meet at the edges when repeated. optionsFor looks up sampling
 * options by the same names.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/texture_library.hpp"

namespace furrow::textures {

namespace {

// The finest noise lattice here has 128 cells, two texels to a cell. The speck grid in grass has
// 256 written out to match one texel each, so it does not follow a change of this size.
constexpr int kSize = 256;

// Mixes a lattice point and a seed into a repeatable value from 0 to 1, both ends included. The
// sums are unsigned, so overflow simply wraps, and the 24 bits kept are exact in a float.
float hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a visible crease.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a lattice of px by py cells across the unit square, so it tiles. Stretched
// noise (streaks) comes from unequal periods, never from scaling u or v by a fraction.
float noise2(float u, float v, int px, int py, std::uint32_t seed) {
    const float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float tx = smooth(x - static_cast<float>(x0)), ty = smooth(y - static_cast<float>(y0));
    // The % operator keeps the sign of i, so -1 with p = 64 gives -1 and needs p added to reach
    // cell 63. hay relies on this, as its v - u goes below zero.
    const auto wrap = [](int i, int p) {
        i %= p;
        return i < 0 ? i + p : i;
    };
    const int ix0 = wrap(x0, px), iy0 = wrap(y0, py);
    // The last cell blends towards cell 0, which closes the tile. With px = 4 and u = 0.9, x is
    // 3.6, so columns 3 and 0 are mixed.
    const int ix1 = ix0 + 1 == px ? 0 : ix0 + 1, iy1 = iy0 + 1 == py ? 0 : iy0 + 1;
    const float h00 = hash01(ix0, iy0, seed), h10 = hash01(ix1, iy0, seed);
    const float h01 = hash01(ix0, iy1, seed), h11 = hash01(ix1, iy1, seed);
    const float a = h00 + (h10 - h00) * tx;
    const float b = h01 + (h11 - h01) * tx;
    return a + (b - a) * ty;
}

float noise(float u, float v, int period, std::uint32_t seed) { return noise2(u, v, period, period, seed); }

// Sums noise at doubling periods and halving strengths. Four octaves weigh 0.5, 0.25, 0.125 and
// 0.0625, and dividing by their sum, 0.9375, brings the result back to 0..1. Periods stay whole,
// so the sum still tiles, and each octave has its own seed to avoid repeating the same lattice
// values.
float fbm(float u, float v, int period, std::uint32_t seed, int octaves = 4) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(u, v, period << i, seed + static_cast<std::uint32_t>(i) * 17u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Samples at texel centres, so u and v stay strictly between 0 and 1 and casts such as int(u * 4)
// never reach the cell past the end.
template <class F>
Image fill(int size, F&& f) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.set(x, y,
                    f((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                      (static_cast<float>(y) + 0.5f) / static_cast<float>(size)));
    return img;
}

// Distance from v to the nearest multiple of 1/count, in units of that spacing (0..0.5).
float stripe(float v, float count) {
    const float t = v * count;
    return std::abs(t - std::round(t));
}

Color dirtColor(float u, float v) {
    const float n = fbm(u, v, 8, 21);
    const float fine = noise(u, v, 128, 22);
    Color c = mix({0.36f, 0.25f, 0.15f, 1}, {0.55f, 0.42f, 0.27f, 1}, n);
    c = shade(c, 0.88f + 0.2f * fine);
    // Each of the 128 by 128 hash cells is a flat block of two by two texels. About six in a
    // hundred pass the threshold, and the noise test then keeps them only in scattered patches.
    const float pebble = hash01(static_cast<int>(u * 128), static_cast<int>(v * 128), 23);
    if (pebble > 0.94f && noise(u, v, 64, 24) > 0.5f) c = mix(c, {0.5f, 0.45f, 0.38f, 1}, 0.45f);
    return c;
}

Image grass() {
    return fill(kSize, [](float u, float v) {
        const float patches = fbm(u, v, 4, 11);
        const float clumps = noise(u, v, 32, 12);
        const float fine = noise(u, v, 128, 13);
        const float speck = hash01(static_cast<int>(u * 256), static_cast<int>(v * 256), 15);
        Color c = mix({0.25f, 0.43f, 0.13f, 1}, {0.4f, 0.58f, 0.19f, 1}, patches);
        c = shade(c, 0.86f + 0.14f * clumps + 0.12f * fine + (speck > 0.9f ? 0.1f : 0.0f));
        // Dry grass starts where the noise passes 0.6 and is full at 0.85. A value of 0.7 gives
        // 0.4, which the next line turns into an 18% blend.
        const float dry = std::clamp((fbm(u, v, 8, 14) - 0.6f) * 4.0f, 0.0f, 1.0f);
        c = mix(c, {0.55f, 0.53f, 0.27f, 1}, dry * 0.45f);
        // The bare earth's light and shade ride in the alpha, so that the ground's shader has
        // both of its layers from one sample.
        const Color earth = dirtColor(u, v);
        // The offset spreads the earth's brightness over the alpha range: before shading, the
        // darkest mix sums to 0.76 and stores 0.16, the lightest sums to 1.24 and stores 0.64.
        c.a = std::clamp((earth.r + earth.g + earth.b - 0.6f) / 1.0f, 0.0f, 1.0f);
        return c;
    });
}

Image dirt() { return fill(kSize, dirtColor); }

Image road() {
    return fill(kSize, [](float u, float v) {
        Color c = shade(mix(dirtColor(u, v), {0.62f, 0.52f, 0.38f, 1}, 0.35f), 1.05f);
        // With u held at 0 the noise varies along v alone, so both wheel tracks sway together, by
        // up to 0.02 either way.
        const float wobble = (noise(0.0f, v, 8, 31) - 0.5f) * 0.04f;
        for (const float track : {0.27f, 0.73f}) {
            const float d = std::abs(u - track - wobble);
            // Darkest at the middle of the track and back to full brightness at 0.07, so the rut
            // has no hard border.
            if (d < 0.07f) c = shade(c, 0.78f + 0.22f * (d / 0.07f));
        }
        const float edge = std::min(u, 1.0f - u);
        // With the noise at its middle value, grass is solid up to about 0.027 from the side and
        // gone at 0.06. The noise shifts that border by up to 0.03 to make it ragged.
        const float grassEdge = std::clamp((0.06f - edge + (noise(u, v, 32, 32) - 0.5f) * 0.06f) * 30.0f, 0.0f, 1.0f);
        return mix(c, {0.3f, 0.48f, 0.16f, 1}, grassEdge);
    });
}

Image water() {
    return fill(kSize, [](float u, float v) {
        const float n = fbm(u, v, 4, 41);
        const float warp = fbm(u, v, 8, 42) * 6.0f;
        // The factors reduce to 12 half turns over v, six whole waves, so top and bottom meet. The
        // warp bends the crests by up to three waves.
        const float waves = 0.5f + 0.5f * std::sin((v * 12.0f + warp) * 2.0f * kPi / 2.0f);
        Color c = mix({0.1f, 0.3f, 0.48f, 1}, {0.2f, 0.5f, 0.68f, 1}, n);
        // The eighth power keeps only the crests: a wave value of 0.9 gives 0.43, while 0.5 gives
        // about 0.004.
        return mix(c, {0.55f, 0.78f, 0.9f, 1}, std::pow(waves, 8.0f) * 0.45f);
    });
}

Image wood() {
    return fill(kSize, [](float u, float v) {
        const int plank = static_cast<int>(u * 4.0f);
        const float tint = hash01(plank, 0, 51);
        // There are 36 grain lines across the texture, nine to a plank. Both counts being whole
        // keeps the pattern continuous over the repeat.
        const float grain = 0.5f + 0.5f * std::sin((u * 4.0f * 9.0f + fbm(u, v, 4, 52) * 5.0f) * 2.0f * kPi);
        Color c = mix({0.45f, 0.28f, 0.14f, 1}, {0.66f, 0.45f, 0.25f, 1}, 0.35f + 0.4f * tint);
        c = shade(c, 0.85f + 0.2f * grain);
        // Darkens two texels on each side of a plank's edge, the texture's own sides included, so
        // the gap is equally wide across the repeat.
        if (stripe(u, 4.0f) < 0.03f) c = shade(c, 0.45f);
        // Each plank hashes its own joint height, which keeps the end joints from lining up.
        const float joint = hash01(plank, 1, 53);
        if (std::abs(v - joint) < 0.006f) c = shade(c, 0.55f);
        return c;
    });
}

Image hay() {
    return fill(kSize, [](float u, float v) {
        const float n = fbm(u, v, 4, 61);
        // Adding v to u slants the long cells one way, and v - u below slants them the other, so
        // the straws cross. Both slants use whole multiples of u and v, which keeps the tiling
        // that a fractional slant would break.
        const float straw = noise2(u + v, v, 64, 4, 62);
        const float cross = noise2(u, v - u, 4, 64, 63);
        Color c = mix({0.72f, 0.56f, 0.24f, 1}, {0.92f, 0.8f, 0.45f, 1}, n);
        c = shade(c, 0.8f + 0.25f * straw + 0.1f * cross);
        return c;
    });
}

Image checker() {
    return fill(kSize, [](float u, float v) {
        const bool on = (static_cast<int>(u * 8.0f) + static_cast<int>(v * 8.0f)) % 2 == 0;
        return on ? Color{0.92f, 0.92f, 0.92f, 1} : Color{0.35f, 0.35f, 0.38f, 1};
    });
}

Image tyre() {
    return fill(kSize, [](float u, float v) {
        // Beyond 0.3 from the middle the bars shift by half their spacing, so those at the sides
        // fall between those in the centre.
        const float tread = stripe(u + (std::abs(v - 0.5f) < 0.3f ? 0.0f : 0.5f / 16.0f), 16.0f);
        Color c{0.13f, 0.13f, 0.14f, 1};
        if (tread < 0.18f && std::abs(v - 0.5f) < 0.45f) c = shade(c, 0.55f);
        return shade(c, 0.9f + 0.15f * noise(u, v, 64, 71));
    });
}

Image metal() {
    return fill(kSize, [](float u, float v) {
        const float brushed = noise2(u, v, 2, 128, 81);
        Color c = shade({0.7f, 0.72f, 0.75f, 1}, 0.85f + 0.2f * brushed + 0.05f * fbm(u, v, 4, 82));
        if (stripe(u, 2.0f) < 0.01f || stripe(v, 2.0f) < 0.01f) c = shade(c, 0.6f);
        return c;
    });
}

// Coverage of a rounded rectangle at (x, y) in pixels; a one-pixel soft edge.
float roundedRect(float x, float y, float x0, float y0, float x1, float y1, float radius) {
    const float cx = std::clamp(x, x0 + radius, x1 - radius), cy = std::clamp(y, y0 + radius, y1 - radius);
    const float d = std::hypot(x - cx, y - cy) - radius;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

Image lock() {
    constexpr int n = 128;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float body = roundedRect(px, py, 24, 56, 104, 116, 12);
            // Shackle: a ring of radius 26 with width 11 above the body.
            const float r = std::hypot(px - 64.0f, py - 54.0f);
            float shackle = std::clamp(5.5f - std::abs(r - 26.0f) + 0.5f, 0.0f, 1.0f);
            // Keeps the upper part of the ring. The cut lies below the body's top at 56, so the
            // body covers the ends.
            if (py > 60.0f) shackle = 0.0f;
            // The keyhole is a disc of radius 7 joined to a slot 7 wide that runs down from its
            // centre.
            const float hole = std::max(std::clamp(7.5f - std::hypot(px - 64.0f, py - 80.0f), 0.0f, 1.0f),
                                        (std::abs(px - 64.0f) < 3.5f && py > 80.0f && py < 100.0f) ? 1.0f : 0.0f);
            const float shine = std::clamp((py - 56.0f) / 60.0f, 0.0f, 1.0f);
            Color c = mix({0.98f, 0.82f, 0.3f, 1}, {0.8f, 0.55f, 0.12f, 1}, shine);
            // Grey applies only where the body has no coverage at all, which puts the shackle
            // behind it.
            if (body <= 0.0f && shackle > 0.0f) c = {0.78f, 0.78f, 0.8f, 1};
            c = mix(c, {0.35f, 0.22f, 0.05f, 1}, hole * body);
            c.a = std::max(body, shackle);
            img.set(x, y, c);
        }
    return img;
}

Image uiRounded() {
    constexpr int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            img.set(x, y,
                    {1, 1, 1, roundedRect(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0, 0, n, n, 16)});
    return img;
}

Image uiCircle() {
    constexpr int n = 128;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - 64.0f, static_cast<float>(y) + 0.5f - 64.0f);
            // Coverage reaches zero at 63.5 from the centre, so the outermost texels stay clear
            // and the soft edge is not cut off.
            img.set(x, y, {1, 1, 1, std::clamp(63.5f - d, 0.0f, 1.0f)});
        }
    return img;
}

// Paints `c` over a pixel with coverage `a` (0..1).
void over(Image& img, int x, int y, Color c, float a) {
    a = std::clamp(a, 0.0f, 1.0f) * c.a;
    if (a <= 0.0f) return;
    const Color d = img.get(x, y);
    const float outA = a + d.a * (1.0f - a);
    auto ch = [&](float cs, float cd) { return outA > 0.0f ? (cs * a + cd * d.a * (1.0f - a)) / outA : 0.0f; };
    img.set(x, y, {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), outA});
}

// Coverage of a disc and of a ring, with a one-pixel soft edge.
float disc(float px, float py, float cx, float cy, float r) {
    return std::clamp(r - std::hypot(px - cx, py - cy) + 0.5f, 0.0f, 1.0f);
}
float ring(float px, float py, float cx, float cy, float r0, float r1) {
    const float d = std::hypot(px - cx, py - cy);
    return std::clamp(std::min(d - r0, r1 - d) + 0.5f, 0.0f, 1.0f);
}

// Gives f both the texel's indices, for writing, and its centre, for measuring shapes. f may write
// several times, each layer landing on the last.
template <class F>
Image paint(int w, int h, F&& f) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f(img, x, y, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    return img;
}

// A right-pointing triangle with rounded-off corners.
Image uiArrow() {
    return paint(128, 128, [](Image& img, int x, int y, float px, float py) {
        const Vec2 a{34, 18}, b{34, 110}, c{108, 64};
        auto edge = [&](Vec2 p0, Vec2 p1) {
            const float ex = p1.x - p0.x, ey = p1.y - p0.y, len = std::hypot(ex, ey);
            return ((px - p0.x) * ey - (py - p0.y) * ex) / len;  // positive inside for this winding
        };
        // The smallest of the three signed distances belongs to the nearest edge, and one negative
        // distance is enough to put the point outside. At (64, 64) they are 30, 23.2 and 23.2.
        const float inside = std::min({edge(a, b), edge(b, c), edge(c, a)});
        over(img, x, y, {1, 1, 1, 1}, inside + 0.5f);
    });
}

// A foot pedal: a rounded plate with ridges across it.
Image uiPedal() {
    return paint(96, 160, [](Image& img, int x, int y, float px, float py) {
        const float body = roundedRect(px, py, 6, 6, 90, 154, 18);
        // Seven ridges, each 6 pixels of a 16 pixel step. They change the colour alone, so the
        // plate's outline stays whole.
        const bool ridge = py > 24 && py < 136 && std::fmod(py - 24.0f, 16.0f) < 6.0f && px > 20 && px < 76;
        over(img, x, y, ridge ? Color{0.72f, 0.72f, 0.72f, 1} : Color{1, 1, 1, 1}, body);
    });
}

// A steering wheel seen from the driver's seat, with a marker at the top to show its turn.
Image uiWheel() {
    return paint(256, 256, [](Image& img, int x, int y, float px, float py) {
        const float c = 128.0f;
        const Color rim{0.16f, 0.16f, 0.18f, 1}, spoke{0.3f, 0.3f, 0.33f, 1};
        over(img, x, y, rim, ring(px, py, c, c, 96, 124));
        const float dx = px - c, dy = py - c;
        // Spokes run to 100 while the rim begins at 96, an overlap that leaves no gap at the join.
        // The hub is painted later to cover their crossing.
        const bool sideSpoke = std::abs(dy) < 11 && std::abs(dx) < 100;
        const bool downSpoke = std::abs(dx) < 11 && dy > 0 && dy < 100;
        if (sideSpoke || downSpoke) over(img, x, y, spoke, 1.0f);
        over(img, x, y, spoke, disc(px, py, c, c, 32));
        over(img, x, y, {0.55f, 0.55f, 0.6f, 1}, disc(px, py, c, c, 14));
        if (std::abs(dx) < 9 && dy < -96 && dy > -124)
            over(img, x, y, {0.95f, 0.7f, 0.15f, 1}, ring(px, py, c, c, 96, 124));
    });
}

// A tractor from the side, facing right.
Image tractorPicture(Color body, Color trim) {
    return paint(256, 160, [&](Image& img, int x, int y, float px, float py) {
        const Color tyre{0.12f, 0.12f, 0.13f, 1}, glass{0.7f, 0.85f, 0.95f, 1}, dark{0.2f, 0.2f, 0.22f, 1};
        over(img, x, y, dark, roundedRect(px, py, 196, 30, 204, 80, 3));   // exhaust
        over(img, x, y, body, roundedRect(px, py, 60, 70, 232, 116, 10));  // body and bonnet
        over(img, x, y, body, roundedRect(px, py, 56, 20, 132, 100, 8));   // cabin
        over(img, x, y, glass, roundedRect(px, py, 66, 30, 122, 72, 5));
        over(img, x, y, dark, roundedRect(px, py, 212, 82, 236, 108, 3));  // grille
        over(img, x, y, trim, roundedRect(px, py, 140, 78, 226, 84, 2));
        // Both wheels reach down to 156, as 112 + 44 and 128 + 28, so they stand on one level.
        for (const auto& [cx, cy, r] : {std::tuple{82.0f, 112.0f, 44.0f}, std::tuple{200.0f, 128.0f, 28.0f}}) {
            over(img, x, y, tyre, disc(px, py, cx, cy, r));
            over(img, x, y, trim, disc(px, py, cx, cy, r * 0.55f));
            over(img, x, y, dark, disc(px, py, cx, cy, r * 0.18f));
        }
    });
}

}  // namespace

// A name with no recipe returns a default Image.
Image generate(std::string_view name) {
    if (name == "grass") return grass();
    if (name == "dirt") return dirt();
    if (name == "road") return road();
    if (name == "water") return water();
    if (name == "wood") return wood();
    if (name == "hay") return hay();
    if (name == "checker") return checker();
    if (name == "tyre") return tyre();
    if (name == "metal") return metal();
    if (name == "lock") return lock();
    if (name == "ui/rounded") return uiRounded();
    if (name == "ui/circle") return uiCircle();
    if (name == "ui/arrow") return uiArrow();
    if (name == "ui/pedal") return uiPedal();
    if (name == "ui/wheel") return uiWheel();
    if (name == "tractor1") return tractorPicture({0.3f, 0.62f, 0.22f, 1}, {0.98f, 0.8f, 0.15f, 1});
    return {};
}

TextureOptions optionsFor(std::string_view name) {
    // This exact match must come before the "ui/" prefix test, which would otherwise give it
    // mipmaps and no border. The 16 equals the corner radius drawn by uiRounded.
    if (name == "ui/rounded") return {.repeat = false, .mipmaps = false, .smooth = true, .border = 16};
    if (name == "lock" || name.starts_with("ui/") || name.starts_with("tractor"))
        return {.repeat = false, .mipmaps = true, .smooth = true, .border = 0};
    return {};
}

}  // namespace furrow::textures
