#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace furrow {

// How much of an echoed value a message shows before it is cut: a stored value, and a word of a
// command line or a script.
inline constexpr std::size_t kQuotedTextLimit = 200;
inline constexpr std::size_t kQuotedWordLimit = 64;

// `text` in double quotes for a one-line message: quotes, backslashes and control characters
// (C1 ones and bytes that are not UTF-8 too) escaped, and cut with a marker that gives the whole
// length once what it shows would pass `limit` characters.
[[nodiscard]] std::string quoteText(std::string_view text, std::size_t limit = kQuotedTextLimit);

// A path is shown whole, however long the system lets it be, but as safely as any other text.
[[nodiscard]] std::string quotePath(std::string_view path);

}  // namespace furrow
