/*
 * Checks that preference values survive the trip to text and back, first as single numbers, then
 * as whole files of typed lines. Formatted text goes to the matching parser and the result is
 * compared with what went in; other cases give the parsers hand-written text, good and bad. An
 * unreadable number gives an empty optional, an unreadable file a non-empty error.
 */
#include "engine/prefs/prefs_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace furrow {
namespace {

// Compares by pattern because == calls 0.0f and -0.0f equal, so a lost sign would go unnoticed.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct FloatCase {
    float value;
    const char* text;  // the shortest form that reads back exactly
};

class PrefsFloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(PrefsFloatText, IsShortestAndReadsBackBitForBit) {
    const FloatCase c = GetParam();
    const std::string text = formatPrefsFloat(c.value);
    EXPECT_EQ(text, c.text);
    const std::optional<float> back = parsePrefsFloat(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(bits(*back), bits(c.value)) << text;
}

// One digit is enough for denorm_min, about 1.4e-45: the floats beside it are 0 and about 2.8e-45,
// so 1e-45 still rounds to it.
INSTANTIATE_TEST_SUITE_P(Values, PrefsFloatText,
                         ::testing::Values(FloatCase{0.4f, "0.4"}, FloatCase{1.0f, "1"}, FloatCase{0.0f, "0"},
                                           FloatCase{-0.0f, "-0"}, FloatCase{0.1f, "0.1"}, FloatCase{0.5f, "0.5"},
                                           FloatCase{1.0f / 3.0f, "0.33333334"},
                                           FloatCase{std::nextafter(1.0f, 2.0f), "1.0000001"},
                                           FloatCase{1e-10f, "1e-10"}, FloatCase{123456.79f, "123456.79"},
                                           FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
                                           FloatCase{std::numeric_limits<float>::min(), "1.1754944e-38"},
                                           FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"},
                                           FloatCase{std::numeric_limits<float>::infinity(), "inf"}));

TEST(PrefsValueText, WholeTextMustBeANumber) {
    EXPECT_EQ(parsePrefsInt("-2147483648"), std::numeric_limits<int>::min());
    EXPECT_EQ(parsePrefsInt("2147483647"), std::numeric_limits<int>::max());
    // 2147483648 is one past the largest int and must be refused, not wrapped or clamped. 1.0 and
    // 1e3 are whole in value but not written as ints.
    for (const char* bad : {"", " 1", "1 ", "2147483648", "1.0", "0x10", "+1", "1e3", "--1"}) {
        EXPECT_FALSE(parsePrefsInt(bad).has_value()) << '"' << bad << '"';
    }
    // 0.4f and 1,5 start with a readable number, so a parser that stopped at the first odd
    // character would accept them. 1e999 is beyond float's range and is refused, not read as
    // infinity.
    for (const char* bad : {"", " 0.4", "0.4 ", "0.4f", "1,5", "0x1p3", "+1", "1e999", "."}) {
        EXPECT_FALSE(parsePrefsFloat(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(PrefsFile, WritesOneTypedLinePerEntryAndReadsItBack) {
    const std::vector<PrefsEntry> entries{{"MissionCheck", 3}, {"Sound", 0.4f}, {"Volume", 1.0f}};
    const std::string text = formatPrefsFile(entries);
    EXPECT_EQ(text, "MissionCheck int 3\nSound float 0.4\nVolume float 1\n");

    const PrefsParseResult back = parsePrefsFile(text);
    ASSERT_EQ(back.error, "");
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(std::get<int>(back.entries[0].value), 3);
    EXPECT_EQ(bits(std::get<float>(back.entries[1].value)), bits(0.4f));
    // 1.0 is written as "1" and must come back as a float, not an int.
    EXPECT_TRUE(back.entries[2].isFloat());
}

TEST(PrefsFile, ToleratesHandEditing) {
    // Covers a blank first line, indentation, a tab, a carriage return and a last line with no
    // newline. The formatter would write .5 as 0.5.
    const PrefsParseResult r = parsePrefsFile("\n  Level\tint   4 \r\n\nSound float .5");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].key, "Level");
    EXPECT_EQ(std::get<int>(r.entries[0].value), 4);
    EXPECT_EQ(std::get<float>(r.entries[1].value), 0.5f);
    EXPECT_EQ(parsePrefsFile("").entries.size(), 0u);
}

TEST(PrefsFile, SkipsAByteOrderMarkAtTheStartOnly) {
    const PrefsParseResult r = parsePrefsFile("\xEF\xBB\xBFLevel int 4\nSound float 0.5\n");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0].key, "Level");
    EXPECT_EQ(std::get<int>(r.entries[0].value), 4);
    EXPECT_EQ(parsePrefsFile("\xEF\xBB\xBF").entries.size(), 0u);
    // Anywhere else it is part of the text, and a value cannot hold it.
    EXPECT_NE(parsePrefsFile("Level int \xEF\xBB\xBF"
                             "4")
                  .error,
              "");
    // Nor can a key begin with one: as the first line it would come back without it.
    EXPECT_NE(parsePrefsFile("\xEF\xBB\xBF\xEF\xBB\xBF"
                             "Level int 4\n")
                  .error,
              "");
    EXPECT_FALSE(
        isStorablePrefsKey("\xEF\xBB\xBF"
                           "Level"));
    // The literal is split because a hex escape takes in every hex digit after it, and the e of el
    // is one. Inside a key the mark is kept, and must survive being written and read again.
    const PrefsParseResult inside = parsePrefsFile(
        "Lev\xEF\xBB\xBF"
        "el int 4\n");
    ASSERT_EQ(inside.error, "");
    EXPECT_EQ(parsePrefsFile(formatPrefsFile(inside.entries)).entries.at(0).key, inside.entries[0].key);
}

TEST(PrefsFile, ErrorQuotesWhatItFoundOnOneShortLine) {
    for (const std::string& bad : {std::string("Level int 4\x1b[2J"),
                                   std::string("Level \x9b"
                                               "int 4"),
                                   "Sound float " + std::string(100000, '9') + "x"}) {
        const std::string error = parsePrefsFile(bad).error;
        EXPECT_NE(error, "");
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
        // A raw 0x9b fails here whether char is signed or not: it is either negative or above
        // 0x7e.
        for (const char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << error;
    }
    EXPECT_EQ(parsePrefsFile("Level int 4\x1b").error, "line 1: bad int value \"4\\x1b\"");
}

TEST(PrefsFile, RefusesAnythingItCannotReadWhole) {
    // The last input has a good first line, yet must give no entries either, so that a caller does
    // not get half a file. A repeated key is an error; neither value wins.
    for (const char* bad :
         {"Level int", "Level int 1 2", "Level double 1", "Level int 1.5", "Sound float zero", "Level int 99999999999",
          "Level int 1\nLevel int 2", "\x7f\x45LF\x02\x01 \x01", "Level int 1\nSound"}) {
        const PrefsParseResult r = parsePrefsFile(bad);
        EXPECT_NE(r.error, "") << bad;
        EXPECT_TRUE(r.entries.empty()) << bad;
    }
    EXPECT_EQ(parsePrefsFile("Level int 1\nSound float x").error.substr(0, 7), "line 2:");
}

TEST(PrefsValue, SameMeansSameTypeAndBits) {
    EXPECT_TRUE(samePrefsValue(0.4f, 0.4f));
    EXPECT_FALSE(samePrefsValue(0, 0.0f));
    EXPECT_FALSE(samePrefsValue(0.0f, -0.0f));
    // Both calls give the same pattern, so the values match by bits although == says a NaN equals
    // nothing.
    EXPECT_TRUE(samePrefsValue(std::nanf(""), std::nanf("")));
}

}  // namespace
}  // namespace furrow
