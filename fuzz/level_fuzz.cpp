// A campaign's level file, as either campaign reads it: loaded, or refused with the file's name.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "scenes/level_data.hpp"

using furrow::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The same bytes go through both readings, and each result is judged alone: one campaign may
    // accept a text that the other refuses.
    for (const bool cargo : {false, true}) {
        const furrow::LevelLoadResult r = furrow::parseCampaignLayout(text, "fuzz.json", cargo);
        // Exactly one must be present: a campaign with an empty error, or a message without a
        // campaign.
        require(r.campaign.has_value() == r.error.empty(), "a level file is both loaded and refused");
        if (r.campaign)
            require(r.campaign->levels.size() == (cargo ? 20u : 14u), "a campaign has the wrong level count");
        else
            require(r.error.starts_with("fuzz.json: "), "an error does not name the file");
    }
    return 0;
}
