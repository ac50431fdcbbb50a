#pragma once

#include <string>

namespace furrow {

// Assets are named; the engine resolves names to synthesised sounds, fonts and textures.
struct AudioClip {
    std::string name;
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

struct Font {
    std::string name;
    friend bool operator==(const Font&, const Font&) = default;
};

struct Texture2D {
    std::string name;
    friend bool operator==(const Texture2D&, const Texture2D&) = default;
};

}  // namespace furrow
