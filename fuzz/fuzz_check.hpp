#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace furrow::fuzz {

// A broken promise of the code under test: reported, then aborted, so libFuzzer keeps the input.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// An error meant for a terminal: one line, no control bytes, short enough to read.
inline void requireOneShortLine(std::string_view message, std::size_t longest) {
    require(message.size() <= longest, "an error message is too long");
    for (const char c : message)
        require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "an error message holds a control byte");
}

}  // namespace furrow::fuzz
