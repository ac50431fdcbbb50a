/*
 * Exercises the texture library, the Image helpers it rests on and PNG writing. The seam test
 * measures colour steps between neighbouring columns and rows and holds the wrap-around step
 * against those inside the image. The library tests fix the contract its callers lean on: unknown
 * names and ids fall back to white, replacing a texture keeps its id, and releasing pixels keeps
 * its size. The image tests work through small pictures whose bytes can be checked by hand.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/render/image.hpp"
#include "engine/render/texture_library.hpp"

namespace furrow {
namespace {

// Mean absolute difference of neighbouring texels, across columns x and x + 1 (wrapping).
float columnStep(const Image& img, int x) {
    // The differences of the three colour channels are added and not averaged, so a step of 1 in
    // each counts as 3. Alpha is left out.
    float sum = 0.0f;
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* a = img.at(x, y);
        const std::uint8_t* b = img.at((x + 1) % img.width, y);
        for (int k = 0; k < 3; ++k) sum += std::abs(static_cast<float>(a[k]) - static_cast<float>(b[k]));
    }
    return sum / static_cast<float>(img.height);
}

// The same measure between row y and the one after it, the last row wrapping to row 0.
float rowStep(const Image& img, int y) {
    float sum = 0.0f;
    for (int x = 0; x < img.width; ++x) {
        const std::uint8_t* a = img.at(x, y);
        const std::uint8_t* b = img.at(x, (y + 1) % img.height);
        for (int k = 0; k < 3; ++k) sum += std::abs(static_cast<float>(a[k]) - static_cast<float>(b[k]));
    }
    return sum / static_cast<float>(img.width);
}

// The parameter is a texture name, so each material is reported as a test of its own.
class MaterialTexture : public ::testing::TestWithParam<const char*> {};

TEST_P(MaterialTexture, HasDetailAndTilesWithoutASeam) {
    const TextureLibrary lib;
    const auto id = lib.find(GetParam());
    ASSERT_TRUE(id.has_value());
    const Image& img = lib.get(*id).image;
    ASSERT_EQ(img.width, 256);
    ASSERT_EQ(img.height, 256);
    EXPECT_TRUE(lib.get(*id).options.repeat);
    float interiorX = 0.0f, interiorY = 0.0f;
    // Runs over the pairs 1-2 up to 253-254, leaving out columns 0 and 255. A harsh line along the
    // edge therefore cannot raise the limit that the seam is judged by.
    for (int i = 1; i < img.width - 2; ++i) interiorX = std::max(interiorX, columnStep(img, i));
    for (int i = 1; i < img.height - 2; ++i) interiorY = std::max(interiorY, rowStep(img, i));
    EXPECT_GT(interiorX + interiorY, 1.0f) << "flat texture";
    // Wrapping from the last column to the first is no harsher than steps inside the texture.
    EXPECT_LE(columnStep(img, img.width - 1), interiorX * 1.05f + 0.5f);
    // The slack is 5 % plus half a level: a harshest inner step of 20 allows 21.5 at the seam.
    EXPECT_LE(rowStep(img, img.height - 1), interiorY * 1.05f + 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Builtin, MaterialTexture,
                         ::testing::Values("grass", "dirt", "road", "water", "wood", "hay", "checker", "tyre",
                                           "metal"));

TEST(TextureLibrary, UnknownAndEmptyNamesDrawWhite) {
    const TextureLibrary lib;
    EXPECT_EQ(lib.resolve(""), TextureLibrary::kWhite);
    EXPECT_EQ(lib.resolve("no such texture"), TextureLibrary::kWhite);
    const Image& white = lib.get(TextureLibrary::kWhite).image;
    EXPECT_EQ(white.get(0, 0), (Color{1, 1, 1, 1}));
    // An id that the library has not handed out gives the white entry too.
    EXPECT_EQ(lib.get(9999).name, "white");
}

TEST(TextureLibrary, SpritesHaveTransparentSurroundsAndTheRoundedOneNineSlices) {
    const TextureLibrary lib;
    for (const char* name : {"lock", "ui/rounded", "ui/circle"}) {
        const TextureEntry& e = lib.get(lib.resolve(name));
        // resolve gives white for a name it does not know, so without this check a missing sprite
        // would be examined as the white texture.
        ASSERT_EQ(e.name, name);
        EXPECT_FALSE(e.options.repeat);
        EXPECT_EQ(e.image.at(0, 0)[3], 0) << name;  // corner outside the shape
        EXPECT_EQ(e.image.at(e.image.width / 2, e.image.height * 3 / 4)[3], 255) << name;
    }
    EXPECT_GT(lib.get(lib.resolve("ui/rounded")).options.border, 0);
}

TEST(TextureLibrary, BuiltInsPaintedAlongsideAreThePixelsTheGeneratorMakes) {
    const TextureLibrary lib;
    for (const std::string_view name : textures::kBuiltIn) {
        // Painted afresh here, as the reference for what the library holds under the same name.
        const Image expected = textures::generate(name);
        const Image& got = lib.get(lib.resolve(name)).image;
        EXPECT_EQ(got.width, expected.width) << name;
        EXPECT_EQ(got.height, expected.height) << name;
        // Compared as a bool, so a mismatch reports the texture's name and not pixel values.
        EXPECT_TRUE(got.pixels == expected.pixels) << name;
    }
}

TEST(TextureLibrary, ABuiltInReplacedWhileItIsPaintedKeepsTheNewPixels) {
    TextureLibrary lib;
    // Added straight after construction, before anything has asked for the built-in of that name.
    // The 2x2 image must win whatever the state of the built-in's painting.
    const TextureId id = lib.add("grass", Image(2, 2));
    EXPECT_EQ(lib.resolve("grass"), id);
    EXPECT_EQ(lib.get(id).image.width, 2);
    // Released pixels are gone, the size stays.
    lib.releasePixels(id);
    EXPECT_TRUE(lib.get(id).image.pixels.empty());
    // Checking for emptiness is not enough: clear() would leave the memory allocated.
    EXPECT_EQ(lib.get(id).image.pixels.capacity(), 0u);
    EXPECT_EQ(lib.get(id).image.width, 2);
}

TEST(Image, ACoverageImageKeepsOnlyAlphaAndReadsBackWhite) {
    Image img(2, 1, 1);
    // The third constructor argument is the channel count, so two texels take two bytes.
    ASSERT_EQ(img.pixels.size(), 2u);
    img.set(1, 0, {0.2f, 0.3f, 0.4f, 1.0f});
    EXPECT_EQ(img.at(1, 0)[0], 255);
    EXPECT_EQ(img.get(1, 0), (Color{1, 1, 1, 1}));
    // The untouched texel has no coverage, yet its colour still reads as white.
    EXPECT_EQ(img.get(0, 0), (Color{1, 1, 1, 0}));
}

TEST(Image, HalfSizeAveragesEachTwoByTwoAndKeepsAnOddEdge) {
    Image img(3, 2);
    const std::uint8_t values[2][3] = {{0, 100, 200}, {40, 60, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) std::fill_n(img.at(x, y), 4, values[y][x]);
    const Image half = halfSize(img);
    // 3 / 2 rounds down to 1, so only the first two columns are averaged.
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.at(0, 0)[0], 50);  // (0 + 100 + 40 + 60) / 4; the odd third column drops out
    Image coverage(4, 4, 1);
    // Only the last texel is set, so it counts in output texel (1, 1) and in no other. Cutting
    // 63.75 off instead of rounding it would give 63.
    coverage.at(3, 3)[0] = 255;
    const Image quarter = halfSize(coverage);
    ASSERT_EQ(quarter.channels, 1);
    EXPECT_EQ(quarter.at(1, 1)[0], 64);  // 255 / 4, rounded
    EXPECT_EQ(quarter.at(0, 0)[0], 0);
    // A side of one texel stays at one, where plain halving would give an image without rows.
    const Image line = halfSize(Image(8, 1));
    EXPECT_EQ(line.width, 4);
    EXPECT_EQ(line.height, 1);
}

TEST(TextureLibrary, ReplacingKeepsTheIdAndBumpsTheVersion) {
    TextureLibrary lib;
    const TextureId id = lib.add("custom", Image(2, 2));
    // The id is the same before and after, so a rising version is what shows that the pixels
    // behind it changed.
    const std::uint32_t v = lib.get(id).version;
    EXPECT_EQ(lib.add("custom", Image(4, 4)), id);
    EXPECT_GT(lib.get(id).version, v);
    EXPECT_EQ(lib.get(id).image.width, 4);
}

TEST(Png, WrittenFileReadsBackTheSamePixels) {
    Image img(3, 2);
    img.set(0, 0, {1, 0, 0, 1});
    img.set(2, 1, {0, 0, 1, 1});
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "furrow_png_test.png";
    std::string error;
    ASSERT_TRUE(savePng(img, path.string(), &error)) << error;
    int w = 0, h = 0, n = 0;
    // Asks for four channels whatever the file holds, so the offsets below can count four bytes a
    // texel.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(data[0], 255);
    // Row 1, column 2 of a 3-wide image is texel 5, and its blue byte is 5 * 4 + 2 = 22. Finding
    // it there also shows that the rows were not turned over.
    EXPECT_EQ(data[(1 * 3 + 2) * 4 + 2], 255);
    // The buffer belongs to stb_image's allocator and has to be given back through it.
    stbi_image_free(data);
    std::filesystem::remove(path);
}

TEST(Png, UnwritablePathFailsWithAReasonAndLeavesNothing) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "furrow_no_such_dir";
    // Clears any folder left by an earlier run, since the test needs it to be missing. savePng
    // must not create it either.
    std::filesystem::remove_all(dir);
    std::string error;
    EXPECT_FALSE(savePng(Image(2, 2), (dir / "shot.png").string(), &error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_FALSE(savePng(Image(), "unused.png", &error));
    // Width and height still say 2x2 but there are no bytes behind them, so savePng cannot go by
    // the size alone.
    Image released(2, 2);
    released.pixels = {};
    EXPECT_FALSE(savePng(released, "unused.png", &error));
}

TEST(Image, FlipRowsPutsTheBottomRowFirst) {
    Image img(1, 3);
    img.set(0, 0, {1, 0, 0, 1});
    img.set(0, 2, {0, 1, 0, 1});
    // With three rows, 0 and 2 change places and the middle one stays where it is.
    flipRows(img);
    EXPECT_EQ(img.get(0, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(img.get(0, 2), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace furrow
