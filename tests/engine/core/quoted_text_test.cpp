/*
 * Checks how text is made fit for a one-line message: put in quotes, with control characters and
 * bytes that are not valid UTF-8 written as escapes, and cut when too long. A table of cases
 * drives quoteText with explicit limits, and two single tests cover its default limit and
 * quotePath, which escapes but does not cut.
 */
#include "engine/core/quoted_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace furrow {
namespace {

struct QuoteCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string quoted;
};

class QuoteText : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteText, KeepsAMessageOnOneLineAndShort) {
    const QuoteCase& c = GetParam();
    EXPECT_EQ(quoteText(c.text, c.limit), c.quoted);
}

// The limit counts escaped bytes between the quotes, not the quotes or the closing note. Three
// newlines show as four bytes each, so a limit of 8 keeps two, while the note gives the input's
// own length, 3. With a limit of 2, "a" fits but the two-byte character after it would make 3, so
// the cut comes before it. The C1 literal is split because a hex escape would otherwise take in
// the "2" that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuoteText,
    ::testing::Values(QuoteCase{"Plain", "MissionCheck", 200, "\"MissionCheck\""},
                      QuoteCase{"QuotesAndBackslashes", "a\"b\\c", 200, "\"a\\\"b\\\\c\""},
                      QuoteCase{"AsciiControls", "3\nLevel\r\x1b[2J\x7f", 200, "\"3\\x0aLevel\\x0d\\x1b[2J\\x7f\""},
                      QuoteCase{"Utf8Kept", "Gr\xc3\xbc\xc3\x9f \xe2\x86\x92 \xf0\x9f\x9a\x9c", 200,
                                "\"Gr\xc3\xbc\xc3\x9f \xe2\x86\x92 \xf0\x9f\x9a\x9c\""},
                      // U+009B is a terminal's command introducer, as ESC [ is.
                      QuoteCase{"C1Controls",
                                "a\xc2\x9b"
                                "2J\xc2\x85",
                                200, "\"a\\u009b2J\\u0085\""},
                      QuoteCase{"NotUtf8", "\xff\x80\xc0\xaf\xed\xa0\x80\xe2\x82", 200,
                                "\"\\xff\\x80\\xc0\\xaf\\xed\\xa0\\x80\\xe2\\x82\""},
                      QuoteCase{"ExactlyTheLimit", "abcd", 4, "\"abcd\""},
                      QuoteCase{"CutWithTheWholeLength", std::string(300, 'a'), 200,
                                "\"" + std::string(200, 'a') + "\"... (300 bytes in all)"},
                      QuoteCase{"CutNeverSplitsACharacter", "a\xc3\xa9z", 2, "\"a\"... (4 bytes in all)"},
                      QuoteCase{"EscapesCountAsWhatTheyShow", "\n\n\n", 8, "\"\\x0a\\x0a\"... (3 bytes in all)"}),
    [](const ::testing::TestParamInfo<QuoteCase>& info) { return std::string(info.param.name); });

TEST(QuoteText, TenMegabytesGiveAShortLine) {
    // Uses the default limit; 300 leaves room for the quotes and the note on the length.
    const std::string huge(10 << 20, 'x');
    EXPECT_LT(quoteText(huge).size(), 300u);
}

TEST(QuotePath, IsNeverCutButStillEscaped) {
    const std::string deep = "/" + std::string(1000, 'd') + "/tow\n.prefs";
    EXPECT_EQ(quotePath(deep), "\"/" + std::string(1000, 'd') + "/tow\\x0a.prefs\"");
}

}  // namespace
}  // namespace furrow
