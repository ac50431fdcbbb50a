#pragma once

// The few C++20 library pieces that the browser build's older standard library lacks, under
// the project's own names: the standard ones where the library has them, else small stand-ins.

#include <version>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace furrow::compat {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif

template <class To, class From>
[[nodiscard]] constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
// A thread that is joined when it goes.
class JoiningThread {
public:
    template <class F>
    explicit JoiningThread(F&& f) : m_thread(std::forward<F>(f)) {}
    JoiningThread(JoiningThread&&) noexcept = default;
    JoiningThread& operator=(JoiningThread&&) = delete;
    ~JoiningThread() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};
#endif

// Floating-point text through the C library, for a <charconv> without it: the same texts as
// std::to_chars and std::from_chars.
namespace fallback {

// The fewest significant digits that read back as `value`, as printf's %e writes them.
template <class T>
[[nodiscard]] std::string shortestScientific(T value) {
    constexpr int kMost = std::is_same_v<T, float> ? 9 : 17;
    char text[40];
    for (int digits = 1; digits <= kMost; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        const T back =
            std::is_same_v<T, float> ? std::strtof(text, nullptr) : static_cast<T>(std::strtod(text, nullptr));
        if (back == value) break;
    }
    return text;
}

// Digits "d1d2d3..." read as d1.d2d3... × 10^exponent, in fixed notation. A whole number
// with fewer digits than places is written out exactly, as std::to_chars does.
template <class T>
std::string fixedText(T value, const std::string& digits, int exponent) {
    std::string text;
    if (exponent < 0) {
        text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
    } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(value));
        text = whole;
    } else {
        const auto point = static_cast<std::size_t>(exponent) + 1;
        text.append(digits, 0, point).append(".").append(digits, point);
    }
    return text;
}

// The shortest round trip: in fixed notation if `fixed`, else the shorter of fixed and
// scientific (fixed on a tie).
template <class T>
std::to_chars_result toChars(char* first, char* last, T value, bool fixed) {
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += "inf";
    } else {
        const T magnitude = std::fabs(value);
        const std::string e = shortestScientific(magnitude);
        std::string digits = e.substr(0, 1);
        std::size_t at = 1;
        if (e[at] == '.') ++at;
        while (e[at] != 'e') digits += e[at++];
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        const int exponent = std::atoi(e.c_str() + at + 1);
        const std::string plain = fixedText(magnitude, digits, exponent);
        std::string scientific = digits.substr(0, 1);
        if (digits.size() > 1) scientific.append(".").append(digits, 1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        scientific += tail;
        text += fixed || plain.size() <= scientific.size() ? plain : scientific;
    }
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    // Like to_chars, the digits go into the caller's range without a terminator.
    std::memcpy(first, text.data(), text.size());  // NOLINT(bugprone-not-null-terminated-result)
    return {first + text.size(), std::errc()};
}

// Fixed notation to `precision` places, rounded from the exact value as the standard rounds.
template <class T>
std::to_chars_result toCharsFixed(char* first, char* last, T value, int precision) {
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(value));
    if (n < 0 || static_cast<std::size_t>(last - first) < static_cast<std::size_t>(n))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(n));
    return {first + n, std::errc()};
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    std::string text(first, last);
    const std::size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    // No blanks, no plus sign, and no hexadecimal: "0x1" reads as 0.
    if (text.size() == sign || text[sign] == '+' || text[sign] == '-' ||
        std::isspace(static_cast<unsigned char>(text[sign])) != 0)
        return {first, std::errc::invalid_argument};
    if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    errno = 0;
    char* end = nullptr;
    const T parsed =
        std::is_same_v<T, float> ? std::strtof(text.c_str(), &end) : static_cast<T>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace fallback

#if defined(__cpp_lib_to_chars)
inline constexpr bool kFloatCharconv = true;
#else
inline constexpr bool kFloatCharconv = false;
#endif

// std::to_chars(first, last, value)
template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    if constexpr (std::is_integral_v<T> || kFloatCharconv)
        return std::to_chars(first, last, value);
    else
        return fallback::toChars(first, last, value, false);
}

// std::to_chars(first, last, value, std::chars_format::fixed)
template <class T>
std::to_chars_result toCharsFixed(char* first, char* last, T value) {
    if constexpr (kFloatCharconv)
        return std::to_chars(first, last, value, std::chars_format::fixed);
    else
        return fallback::toChars(first, last, value, true);
}

// std::to_chars(first, last, value, std::chars_format::fixed, precision)
template <class T>
std::to_chars_result toCharsFixed(char* first, char* last, T value, int precision) {
    if constexpr (kFloatCharconv)
        return std::to_chars(first, last, value, std::chars_format::fixed, precision);
    else
        return fallback::toCharsFixed(first, last, value, precision);
}

// std::from_chars(first, last, value)
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_integral_v<T> || kFloatCharconv)
        return std::from_chars(first, last, value);
    else
        return fallback::fromChars(first, last, value);
}

}  // namespace furrow::compat
