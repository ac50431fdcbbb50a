/*
 * Tests text from bytes to placed glyphs: UTF-8 decoding, the choice and caching of font atlases,
 * wrapping into lines and centring a block in a box. FontCache looks for a font file in its
 * folders, rasterises it at a bucketed size and, if it was given a TextureLibrary, stores the
 * glyph coverage there. wrapText and layoutText then need only the atlas's measurements. Most
 * checks compare relations and not exact pixel values, which keeps them loosely tied to the font's
 * shapes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "engine/ui/font.hpp"

namespace furrow {
namespace {

// Needs the DejaVu fonts the game draws with; skips where they are not installed.
class FontTest : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so the tests can use font
    // without checking it for null.
    void SetUp() override {
        font = fonts.atlas("DejaVuSans", 32);
        if (font == nullptr) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    }
    // The library is declared first because the cache is built on it. font points to an atlas the
    // cache handed out.
    TextureLibrary textures;
    FontCache fonts{textures};
    const FontAtlas* font = nullptr;
};

TEST_F(FontTest, AtlasIsATextureWithGlyphCoverage) {
    const TextureEntry& e = textures.get(font->texture());
    EXPECT_NE(font->texture(), TextureLibrary::kWhite);
    int covered = 0;
    // Counts texels more than half covered, to show that glyphs were really drawn into the
    // texture.
    for (const std::uint8_t c : e.image.pixels) covered += c > 128;
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(fonts.atlas("DejaVuSans", 32), font);  // cached
    EXPECT_NE(fonts.atlas("DejaVuSans-Bold", 32), font);
    EXPECT_GT(font->glyph(U'W').advance, font->glyph(U'i').advance);
    // The addresses are compared: a character without a glyph gets the very entry of the question
    // mark, not a copy that merely looks like it.
    EXPECT_EQ(&font->glyph(U'\u4E2D'), &font->glyph(U'?'));  // not in the atlas
    EXPECT_GT(font->glyph(U'\u00E9').advance, 0.0f);         // é
}

TEST_F(FontTest, WrappingKeepsLinesInsideTheBoxAndHonoursLineBreaks) {
    const std::u32string text =
        decodeUtf8("Drive along the track to the barn and pick up the hay bales.\nMind the pond!");
    const std::vector<TextLine> lines = wrapText(*font, text, 300.0f);
    // At least two lines from wrapping the first sentence at 300 px, and one more from the line
    // break.
    ASSERT_GE(lines.size(), 3u);
    for (const TextLine& l : lines) {
        EXPECT_LE(l.width, 300.0f) << std::string(l.text.begin(), l.text.end());
        EXPECT_FALSE(l.text.empty());
        // The space at which a line was wrapped is dropped, so it does not count towards the width
        // or shift a centred line.
        EXPECT_NE(l.text.back(), U' ');
    }
    EXPECT_EQ(lines.back().text, U"Mind the pond!");
    // Two breaks in a row keep the blank line between them: "a", "" and "b". Empty text still
    // makes one line.
    EXPECT_EQ(wrapText(*font, U"a\n\nb", 300.0f).size(), 3u);
    EXPECT_EQ(wrapText(*font, U"", 300.0f).size(), 1u);
}

TEST_F(FontTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    const std::vector<TextLine> lines = wrapText(*font, U"Supercalifragilistic", 80.0f);
    ASSERT_GT(lines.size(), 1u);
    std::u32string joined;
    for (const TextLine& l : lines) {
        EXPECT_LE(l.width, 80.0f);
        joined += l.text;
    }
    // Put together again the pieces give the exact word, so no letter is lost at a break and no
    // hyphen is added.
    EXPECT_EQ(joined, U"Supercalifragilistic");
    // Every line but the last ends inside the word, and says so.
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].brokenWord, i + 1 < lines.size()) << i;
    // The flag of a single line carries over to the whole layout, so a caller can tell that the
    // box was too narrow for a word.
    EXPECT_TRUE(layoutText(*font, "Supercalifragilistic", {80, 200}).brokenWord);
    // Even a box narrower than one letter moves on, one letter a line.
    EXPECT_EQ(wrapText(*font, U"WW", 1.0f).size(), 2u);
}

TEST_F(FontTest, WrappingAtSpacesBreaksNoWord) {
    const TextLayout wrapped = layoutText(*font, "Drive along the track to the barn", {200, 200});
    EXPECT_GT(wrapped.lines, 1);
    EXPECT_FALSE(wrapped.brokenWord);
}

TEST_F(FontTest, ACacheWithoutTexturesMeasuresAsTheDrawingOneDoes) {
    // Built without a texture library, this cache has nowhere to put pixels, and so its atlas
    // reports the white texture. The measurements must still agree, or text measured here would
    // not fit when drawn.
    FontCache measuring;
    const FontAtlas* bare = measuring.atlas("DejaVuSans", 32);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->texture(), TextureLibrary::kWhite);
    EXPECT_EQ(bare->pixelSize(), font->pixelSize());
    EXPECT_FLOAT_EQ(bare->glyph(U'W').advance, font->glyph(U'W').advance);
    EXPECT_FLOAT_EQ(bare->glyph(U'g').y1, font->glyph(U'g').y1);
}

TEST_F(FontTest, LayoutCentresTheBlockInTheBox) {
    const TextLayout layout = layoutText(*font, "Level 4", {400, 100});
    ASSERT_EQ(layout.glyphs.size(), 6u);  // the space draws nothing
    // The glyph boxes are joined into one, starting inside out so that the first glyph sets all
    // four sides.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& g : layout.glyphs) {
        left = std::min(left, g.min.x), right = std::max(right, g.max.x);
        top = std::min(top, g.min.y), bottom = std::max(bottom, g.max.y);
    }
    // Compares the left margin with the right one, 400 - right. The vertical check is looser: no
    // letter of "Level 4" hangs below the baseline, so the margins above and below need not match
    // as closely.
    EXPECT_NEAR(left, 400.0f - right, 6.0f);
    EXPECT_NEAR(top, 100.0f - bottom, 12.0f);
    EXPECT_EQ(layout.lines, 1);
}

TEST(FontCache, SizesShareAFewAtlasesAsAWindowResizes) {
    // A set, so its size is the number of different atlas sizes that the 400 requests lead to.
    std::set<int> buckets;
    for (int px = 1; px <= 400; ++px) {
        const int b = FontCache::bucket(px);
        buckets.insert(b);
        // An atlas is drawn at most about a tenth larger or smaller than it was rasterised.
        if (px >= 4 && px <= 160) {
            // For 40 px the bucket has to lie between 36 and 44. Sizes above 160 are exempt
            // because they all share the largest one.
            EXPECT_LE(std::abs(b - px), px * 0.1) << px;
        }
    }
    EXPECT_LT(buckets.size(), 30u);
    for (const int small : {4, 12, 16}) EXPECT_EQ(FontCache::bucket(small), small);  // small text stays exact
    EXPECT_EQ(FontCache::bucket(400), FontCache::bucket(160));  // the largest atlas serves anything bigger
}

TEST_F(FontTest, AtlasesAreCoverageAndNoLargerThanTheirGlyphsNeed) {
    const TextureEntry& e = textures.get(font->texture());
    EXPECT_EQ(e.image.channels, 1);
    // One byte for each texel, where four channels would take four times the memory.
    EXPECT_EQ(e.image.pixels.size(),
              static_cast<std::size_t>(e.image.width) * static_cast<std::size_t>(e.image.height));
    EXPECT_EQ(e.image.get(0, 0), (Color{1, 1, 1, 0}));  // a corner no glyph reaches: white, clear
    // A big size gets a bigger atlas, but not one a half of which would have done.
    const FontAtlas* big = fonts.atlas("DejaVuSans-Bold", 150);
    ASSERT_NE(big, nullptr);
    const Image& bigImage = textures.get(big->texture()).image;
    // Reads e after a further atlas has been added, so the test relies on the library leaving
    // existing entries in place.
    EXPECT_GT(bigImage.width * bigImage.height, e.image.width * e.image.height);
    // Ends up as the last row with any coverage. It must lie beyond the middle, or half the height
    // would have done, and the final check allows at most three empty rows after it: 512 rows need
    // a lastRow of 508 or more.
    std::size_t lastRow = 0;
    for (int y = 0; y < bigImage.height; ++y)
        for (int x = 0; x < bigImage.width; ++x)
            if (bigImage.at(x, y)[0] != 0) lastRow = static_cast<std::size_t>(y);
    EXPECT_GT(lastRow, static_cast<std::size_t>(bigImage.height / 2)) << bigImage.width << "x" << bigImage.height;
    // Nor rows below its last glyph's.
    EXPECT_GE(lastRow + 4, static_cast<std::size_t>(bigImage.height)) << bigImage.width << "x" << bigImage.height;
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // Two bytes make one character: the low bits of C3 and A9 give 3 * 64 + 41 = 233, which is E9.
    EXPECT_EQ(decodeUtf8("caf\xC3\xA9"), U"caf\u00E9");
    EXPECT_EQ(decodeUtf8("\xE2\x82\xAC"), U"\u20AC");
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(decodeUtf8("a\xFF"
                         "b"),
              U"a?b");
    EXPECT_EQ(decodeUtf8("ab\xC3"), U"ab?");  // cut short
    // Only the lead byte is replaced. The bracket after it is no continuation byte and has to
    // survive as itself.
    EXPECT_EQ(decodeUtf8("\xC3(x"), U"?(x");  // continuation missing
}

TEST(FontCache, AMissingFontIsNullNotACrash) {
    TextureLibrary textures;
    FontCache fonts(textures, {"/nonexistent-font-folder"});
    EXPECT_EQ(fonts.atlas("DejaVuSans", 20), nullptr);
    // Asked a second time, as the answer must still be null once a lookup has already failed.
    EXPECT_EQ(fonts.atlas("DejaVuSans", 20), nullptr);
}

TEST(FontCache, UnreadableCopiesAreSkippedForTheNextFolder) {
    TextureLibrary textures;
    // Tries the default folders first, since the last part of the test needs a working copy to
    // fall back on.
    if (FontCache(textures).atlas("DejaVuSans", 20) == nullptr) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "furrow-font-test";
    std::filesystem::remove_all(root);
    std::vector<std::string> folders;
    for (const auto& [name, bytes] : {std::pair{"empty", ""}, std::pair{"text", "not a font at all"}}) {
        std::filesystem::create_directories(root / name);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a cache opens it.
        std::ofstream(root / name / "DejaVuSans.ttf") << bytes;
        folders.push_back((root / name).string());
    }
    std::filesystem::create_directories(root / "folder" / "DejaVuSans.ttf");  // a folder in its place
    folders.push_back((root / "folder").string());
    folders.emplace_back("/nonexistent-font-folder");
    // Copied before the default folders are added, so this list holds nothing but unusable places.
    const std::vector<std::string> broken = folders;
    for (const std::string& folder : FontCache::defaultFolders()) folders.push_back(folder);

    EXPECT_EQ(FontCache(textures, broken).atlas("DejaVuSans", 20), nullptr);
    // The unusable folders come first, so getting an atlas shows that the search went on past an
    // empty file, a text file, a directory named like the font and a missing folder.
    FontCache fonts(textures, folders);
    const FontAtlas* atlas = fonts.atlas("DejaVuSans", 20);
    ASSERT_NE(atlas, nullptr);
    EXPECT_GT(atlas->lineHeight(), 0.0f);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace furrow
