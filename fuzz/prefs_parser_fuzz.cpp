// The store's file format: whatever parses formats back to text that parses to the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs/prefs_format.hpp"
#include "fuzz_check.hpp"

using furrow::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const furrow::PrefsParseResult first = furrow::parsePrefsFile(text);
    // A refusal must be total: entries read before the bad spot may not leak out.
    if (!first.error.empty()) {
        require(first.entries.empty(), "a failed parse keeps entries");
        return 0;
    }
    // Only entries are compared, not the text, so the input may be laid out differently from what
    // the formatter writes.
    const furrow::PrefsParseResult again = furrow::parsePrefsFile(furrow::formatPrefsFile(first.entries));
    require(again.error.empty(), "a formatted store does not parse");
    // Checked before the loop, which indexes both lists by the first one's size.
    require(again.entries.size() == first.entries.size(), "a round trip changes the number of entries");
    for (std::size_t i = 0; i < first.entries.size(); ++i) {
        // Compared position by position, so the order of entries must survive as well.
        require(again.entries[i].key == first.entries[i].key, "a round trip changes a key");
        require(furrow::samePrefsValue(again.entries[i].value, first.entries[i].value), "a round trip changes a value");
    }
    return 0;
}
