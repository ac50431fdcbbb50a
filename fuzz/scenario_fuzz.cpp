// The scenario language: any text parses or is refused with one short line naming the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/scenario/scenario_script.hpp"
#include "fuzz_check.hpp"

using furrow::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const furrow::ScriptParse p = furrow::parseScript(text, "fuzz.scn");
    if (p.error.empty()) return 0;
    require(p.error.starts_with("fuzz.scn:"), "an error does not name the file");
    require(p.script.commands.empty(), "a script with an error keeps commands");
    furrow::fuzz::requireOneShortLine(p.error, 1000);
    return 0;
}
