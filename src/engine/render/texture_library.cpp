#include "engine/render/texture_library.hpp"

#include <cstdio>

namespace furrow {

TextureLibrary::TextureLibrary() {
    Image white(4, 4);
    std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
    add("white", std::move(white), {.repeat = true, .mipmaps = false, .smooth = false});
    for (const std::string_view name : textures::kBuiltIn)
        add(std::string(name), textures::generate(name), textures::optionsFor(name));
}

TextureId TextureLibrary::add(std::string name, Image image, TextureOptions options) {
    if (const auto it = m_ids.find(name); it != m_ids.end()) {
        TextureEntry& e = m_entries[it->second];
        e.image = std::move(image);
        e.options = options;
        e.version = m_nextVersion++;
        return it->second;
    }
    const auto id = static_cast<TextureId>(m_entries.size());
    m_entries.push_back({name, std::move(image), options, m_nextVersion++});
    m_ids.emplace(std::move(name), id);
    return id;
}

TextureId TextureLibrary::resolve(std::string_view name) const {
    if (const std::optional<TextureId> id = find(name)) return *id;
    if (!name.empty() && m_missing.emplace(name).second)
        std::fprintf(stderr, "renderer: no texture named \"%.*s\"; drawn plain\n", static_cast<int>(name.size()),
                     name.data());
    return kWhite;
}

std::optional<TextureId> TextureLibrary::find(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    const auto it = m_ids.find(name);
    if (it == m_ids.end()) return std::nullopt;
    return it->second;
}

}  // namespace furrow
