/*
 * Runs the fallback number conversions beside the standard library's and demands the same text,
 * the same values, the same error codes and the same stopping points. Small templates wrap each
 * side so that float and double share the checks. Chosen values cover the known edges, and random
 * bit patterns from fixed seeds cover the rest and repeat exactly from run to run.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/std_compat.hpp"

// The stand-ins are what the browser build uses; here they must write and read exactly what the
// standard library does.
namespace furrow {
namespace {

// The library writes no terminating zero, so the string is cut at the returned pointer. The buffer
// must hold long fixed forms: 5e-324 written out takes 326 characters.
template <class T>
std::string standardText(T value, bool fixed) {
    std::array<char, 512> buf{};
    const auto r = fixed ? std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed)
                         : std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), r.ptr);
}

template <class T>
std::string fallbackText(T value, bool fixed) {
    std::array<char, 512> buf{};
    const auto r = compat::fallback::toChars(buf.data(), buf.data() + buf.size(), value, fixed);
    // This has to be an EXPECT, as a fatal ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf.data(), r.ptr);
}

// The two forms can differ for one value: 1e5f is "1e+05" in its shortest form, being a character
// less than "100000", which is its fixed form.
template <class T>
void expectSameText(T value) {
    EXPECT_EQ(fallbackText(value, false), standardText(value, false)) << "shortest of " << value;
    EXPECT_EQ(fallbackText(value, true), standardText(value, true)) << "fixed of " << value;
}

// The values include both zeros, numbers near the switch between plain and exponent notation, the
// smallest subnormals, the largest finite numbers and the infinities.
TEST(StdCompatToChars, WritesWhatTheStandardWritesForChosenValues) {
    for (const float f :
         {0.0f, -0.0f, 1.0f, 0.1f, 100.0f, 1000.0f, 123456.0f, 1e5f, 1e-5f, 2.5e-7f, 3.4028235e38f, 1e-45f, -7.25f,
          0.3f, 16777216.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()})
        expectSameText(f);
    for (const double d : {0.0, 1.0, 0.1, 1e15, 1e16, 123.456, 1e-300, 5e-324, 1.7976931348623157e308, -2.0 / 3.0})
        expectSameText(d);
}

TEST(StdCompatToChars, WritesWhatTheStandardWritesForRandomBitPatterns) {
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const auto f = compat::bitCast<float>(static_cast<std::uint32_t>(random()));
        // The standard leaves part of a NaN's text to the implementation, so it is not compared. A
        // float NaN also skips the double of that round.
        if (std::isnan(f)) continue;
        EXPECT_EQ(fallbackText(f, false), standardText(f, false));
        // The generator yields 32 bits a call, so a double's pattern takes two draws.
        const auto d = compat::bitCast<double>((std::uint64_t{random()} << 32) | random());
        if (std::isnan(d)) continue;
        EXPECT_EQ(fallbackText(d, false), standardText(d, false));
    }
}

TEST(StdCompatToChars, WritesWhatTheStandardWritesToAGivenPrecision) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> pixels(-5000.0f, 5000.0f);
    // Some of these are exact ties in binary, such as 2.5 to no places or 0.25 to one. Others only
    // look like ties: 0.05f is stored slightly above 0.05. Rounding must go by the stored value.
    std::vector<float> values{0.0f, -0.0f, 0.05f, 0.25f, 0.75f, 1.05f, 2.5f, 12.25f, 1e-7f, 3.4028235e38f};
    for (int i = 0; i < 2000; ++i) values.push_back(pixels(random));
    for (const float f : values)
        for (const int precision : {0, 1, 3}) {
            // The largest float needs 39 digits, a point and 3 decimals, 43 characters in all, so
            // 64 is enough.
            std::array<char, 64> standard{}, fallback{};
            const auto s = std::to_chars(standard.data(), standard.data() + standard.size(), f,
                                         std::chars_format::fixed, precision);
            const auto r =
                compat::fallback::toCharsFixed(fallback.data(), fallback.data() + fallback.size(), f, precision);
            EXPECT_EQ(std::string(fallback.data(), r.ptr), std::string(standard.data(), s.ptr))
                << f << " to " << precision;
        }
}

// "0.125" needs five characters and gets three. As in the standard, the returned pointer is then
// the end of the buffer.
TEST(StdCompatToChars, RefusesABufferTooSmall) {
    std::array<char, 3> buf{};
    const auto r = compat::fallback::toChars(buf.data(), buf.data() + buf.size(), 0.125f, false);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf.data() + buf.size());
}

template <class T>
void expectSameReading(std::string_view text) {
    // Both results start at 42, so a fallback that writes to its output where the standard leaves
    // it alone shows up as a difference.
    T standard = T(42), fallback = T(42);
    const auto s = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto f = compat::fallback::fromChars(text.data(), text.data() + text.size(), fallback);
    EXPECT_EQ(f.ec, s.ec) << '"' << text << '"';
    EXPECT_EQ(f.ptr - text.data(), s.ptr - text.data()) << '"' << text << '"';
    // A NaN equals nothing, itself included, so it needs its own test. The sign is compared apart
    // because -0 equals 0.
    if (std::isnan(standard)) {
        EXPECT_TRUE(std::isnan(fallback)) << '"' << text << '"';
    } else {
        EXPECT_EQ(fallback, standard) << '"' << text << '"';
        EXPECT_EQ(std::signbit(fallback), std::signbit(standard)) << '"' << text << '"';
    }
}

// Many of these stop early or fail: "7e" reads 7 and leaves the "e", "0x1p3" reads 0 and stops at
// the "x", a leading plus or space is refused, and 1e400 is out of range.
TEST(StdCompatFromChars, ReadsWhatTheStandardReads) {
    for (const std::string_view text : {"1.5", "-0",   "0.1", "3.4028235e38", "1e-5",  "2.5E-7", ".5",    "5.", "7e",
                                        "7e+", "1.5x", "inf", "-INFINITY",    "nan",   "0x1p3",  "-0x10", "",   "-",
                                        "+1",  " 1",   "--1", "abc",          "1e400", "-1e400", "1e-400"}) {
        expectSameReading<float>(text);
        expectSameReading<double>(text);
    }
}

// The text comes from the standard writer, so a failure here points at the fallback reader and not
// at the fallback writer.
TEST(StdCompatFromChars, ReadsBackEveryShortestText) {
    std::mt19937 random(11);
    for (int i = 0; i < 5000; ++i) {
        const auto f = compat::bitCast<float>(static_cast<std::uint32_t>(random()));
        if (std::isnan(f)) continue;
        expectSameReading<float>(standardText(f, false));
    }
}

}  // namespace
}  // namespace furrow
