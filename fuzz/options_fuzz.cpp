// The command line: the input is the arguments, separated by NUL bytes. Accepted values are in
// range; a refusal is one short line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "fuzz_check.hpp"

using furrow::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    // Empty arguments count: a, NUL, NUL, b gives "a", "" and "b", while a NUL at the very end
    // adds nothing after it.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        args.emplace_back(rest.substr(0, end));
        // Without another NUL, end is npos and end + 1 would wrap to 0, so the loop would never
        // finish; the whole rest is dropped instead.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    const furrow::ParsedOptions p = furrow::parseOptions(args);
    if (!p.error.empty()) {
        furrow::fuzz::requireOneShortLine(p.error, 300);
        return 0;
    }
    const furrow::Options& o = p.options;
    require(o.campaign == "tow" || o.campaign == "cargo", "an unknown campaign is accepted");
    require(o.windowWidth >= 320 && o.windowWidth <= 7680, "a window width out of range is accepted");
    require(o.windowHeight >= 240 && o.windowHeight <= 4320, "a window height out of range is accepted");
    // The count is optional, so it is read only when set; zero is accepted.
    require(!o.frames || *o.frames >= 0, "a negative frame count is accepted");
    return 0;
}
