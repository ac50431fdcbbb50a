/*
 * Runs argument lists through parseOptions and compares the outcome with tables: whether a window
 * size is accepted, and the exact wording of a refusal. An empty error string is what marks a
 * successful parse.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace furrow {
namespace {

TEST(Options, WindowSizesFromTheSmallestLayoutToTheLargestDisplay) {
    struct Case {
        const char* size;
        bool accepted;
    };
    // The limits are inclusive, and each is tried one pixel beyond on either axis. 4294967616 is
    // 2^32, which would wrap to 0 in 32 bits, so it has to be refused as written rather than after
    // narrowing.
    const Case cases[] = {
        {"320x240", true},    {"7680x4320", true},   {"1280x720", true},        {"319x240", false},
        {"320x239", false},   {"7681x4320", false},  {"7680x4321", false},      {"16384x16384", false},
        {"-1280x720", false}, {"1280x720x2", false}, {"4294967616x480", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const ParsedOptions p = parseOptions({"--window", c.size});
        EXPECT_EQ(p.error.empty(), c.accepted) << p.error;
        if (!c.accepted) {
            EXPECT_EQ(p.error, std::string("--window needs a size like 1280x720, from 320x240 to 7680x4320, not \"") +
                                   c.size + "\"");
        }
    }
    const ParsedOptions largest = parseOptions({"--window", "7680x4320"});
    EXPECT_EQ(largest.options.windowWidth, 7680);
    EXPECT_EQ(largest.options.windowHeight, 4320);
}

// Found by fuzz/options_fuzz.cpp: 64 control bytes, quoted as \xNN each, made a 300-character line.
TEST(Options, RefusalsQuoteTheArgumentOnOneShortLine) {
    // The limit of 64 counts characters after escaping: 16 control bytes at 4 characters each fill
    // it, so 70 such bytes are cut after the 16th, while plain nines are cut after 64.
    std::string escaped;
    for (int k = 0; k < 16; ++k) escaped += "\\x13";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--campaign", "tow\n\x1b"}, "--campaign must be tow or cargo, not \"tow\\x0a\\x1b\""},
        {{"--seed", std::string(100000, '9')},
         "--seed needs a whole number, not \"" + std::string(64, '9') + "\"... (100000 bytes in all)"},
        {{std::string(70, '\x13')}, "unknown option \"" + escaped + "\"... (70 bytes in all) (try --help)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(parseOptions(c.args).error, c.error);
    }
}

}  // namespace
}  // namespace furrow
