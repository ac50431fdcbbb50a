#pragma once

#include <cstdint>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/image.hpp"
#include "platform/std_compat.hpp"

namespace furrow {

// Index into a TextureLibrary; stable for the library's life.
using TextureId = std::uint32_t;

struct TextureOptions {
    bool repeat = true;
    bool mipmaps = true;
    bool smooth = true;
    int border = 0;  // pixels kept unscaled at each edge when a UI image is drawn (nine-slice)
};

struct TextureEntry {
    std::string name;
    Image image;
    TextureOptions options;
    std::uint32_t version = 0;  // grows when the pixels change
};

// Textures by name. Id 0 is plain white, what an empty or unknown name draws with.
//
// The built-in textures are painted on threads of their own from the moment the library is
// made (while the window and its GL context come up); reading one waits for that one only.
// Without threads each is painted when it is first read.
class TextureLibrary {
public:
    static constexpr TextureId kWhite = 0;

    // With the built-in procedural textures.
    TextureLibrary();
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // Adds a texture, or replaces the pixels of the one with that name (keeping its id).
    TextureId add(std::string name, Image image, TextureOptions options = {});
    [[nodiscard]] std::optional<TextureId> find(std::string_view name) const;
    // The id for a name; white for an empty or unknown one (an unknown one is named once on
    // stderr).
    [[nodiscard]] TextureId resolve(std::string_view name) const;
    [[nodiscard]] const TextureEntry& get(TextureId id) const;
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    // Once the GPU has its copy: frees the pixels, keeping the size, until the texture is next
    // replaced.
    void releasePixels(TextureId id);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Waits for a built-in still being painted and puts its pixels in place.
    void settle(TextureId id) const;

    mutable std::deque<TextureEntry> m_entries;
    mutable std::vector<std::future<Image>> m_painting;  // by id; valid while that one is painted
    std::unordered_map<std::string, TextureId, Hash, std::equal_to<>> m_ids;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> m_missing;
    std::uint32_t m_nextVersion = 1;
    std::vector<compat::JoiningThread> m_painters;  // last: joined before what they paint into goes
};

// The procedural textures every game start generates. Material textures (tiling):
// "grass" (with the brightness of "dirt" in its alpha, for the ground's second layer), "dirt", "road" (a dirt track
// running along v), "water", "wood", "hay", "checker", "tyre", "metal". UI sprites (clamped): "lock", "ui/rounded"
// (nine-slice), "ui/circle", "ui/arrow" (pointing right), "ui/pedal", "ui/wheel" (a steering wheel). `generate` also
// paints "tractor1", a tractor from the side, for the game's icon.
namespace textures {
[[nodiscard]] Image generate(std::string_view name);
[[nodiscard]] TextureOptions optionsFor(std::string_view name);
inline constexpr std::string_view kBuiltIn[] = {"grass",      "dirt",      "road",     "water",    "wood",
                                                "hay",        "checker",   "tyre",     "metal",    "lock",
                                                "ui/rounded", "ui/circle", "ui/arrow", "ui/pedal", "ui/wheel"};
}  // namespace textures

}  // namespace furrow
