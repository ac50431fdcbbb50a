/*
 * Hands out textures by id and, where there are threads, paints the built-in ones in the
 * background. The constructor registers each built-in with an empty image and puts a future at the
 * same id in m_painting; painters take jobs from a shared list and fulfil the promises. settle
 * moves a finished image into its entry, and get, releasePixels and a replacing add call it before
 * they touch the entry.
 */
#include "engine/render/texture_library.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/core/threads.hpp"

namespace furrow {

namespace {

// Built-in textures waiting for a painter, taken in order.
struct PaintJobs {
    std::vector<std::pair<std::string_view, std::promise<Image>>> jobs;
    std::atomic<std::size_t> next{0};

    void work() {
        // next++ is atomic, so each index goes to one thread, and a thread stops once the count
        // passes the end.
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].second.set_value(textures::generate(jobs[i].first));
    }
};

}  // namespace

TextureLibrary::TextureLibrary() {
    Image white(4, 4);
    std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
    // Added first so that it gets id 0, which kWhite names.
    add("white", std::move(white), {.repeat = true, .mipmaps = false, .smooth = false});
    auto jobs = std::make_shared<PaintJobs>();
    // The small UI sprites come first: the first screens draw them, and no material.
    for (const bool sprites : {true, false})
        for (const std::string_view name : textures::kBuiltIn) {
            const TextureOptions options = textures::optionsFor(name);
            // The first pass skips the repeating textures, the second the others.
            if (options.repeat == sprites) continue;
            const TextureId id = add(std::string(name), Image(), options);
            // Ids with no job, such as white, keep a default future, whose valid() is false.
            m_painting.resize(id + 1);
            if (!kHasThreads) {
                m_painting[id] = runAside([name] { return textures::generate(name); });
                continue;
            }
            jobs->jobs.emplace_back(name, std::promise<Image>());
            m_painting[id] = jobs->jobs.back().second.get_future();
        }
    if (jobs->jobs.empty()) return;
    // One core is left to the thread that opens the window.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const std::size_t painters = std::min<std::size_t>(cores - 1, jobs->jobs.size());
    try {
        // Each painter shares ownership of the list, which is complete by now: growing it under
        // them would move promises in use.
        for (std::size_t i = 0; i < painters; ++i) m_painters.emplace_back([jobs] { jobs->work(); });
    } catch (const std::system_error&) {
        // No threads to be had: whatever no painter took is painted here.
        jobs->work();
    }
}

TextureLibrary::~TextureLibrary() = default;

TextureId TextureLibrary::add(std::string name, Image image, TextureOptions options) {
    if (const auto it = m_ids.find(name); it != m_ids.end()) {
        // Takes the painted image first; left pending, it would later overwrite the replacement.
        settle(it->second);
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

const TextureEntry& TextureLibrary::get(TextureId id) const {
    if (id >= m_entries.size()) id = kWhite;
    settle(id);
    return m_entries[id];
}

void TextureLibrary::settle(TextureId id) const {
    if (id >= m_painting.size() || !m_painting[id].valid()) return;
    // get() blocks until the image is there and leaves the future invalid, so the next settle
    // returns at once.
    m_entries[id].image = m_painting[id].get();
}

void TextureLibrary::releasePixels(TextureId id) {
    if (id >= m_entries.size()) return;
    settle(id);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<std::uint8_t>().swap(m_entries[id].image.pixels);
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
