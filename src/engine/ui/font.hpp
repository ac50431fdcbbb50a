#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/texture_library.hpp"
#include "engine/ui/rect_layout.hpp"

namespace furrow {

// One TrueType file's glyphs rasterised at one pixel size into a coverage texture.
class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen on the baseline, pixels, y down
        float u0, v0, u1, v1;
        float advance;
    };

    [[nodiscard]] TextureId texture() const { return m_texture; }
    [[nodiscard]] int pixelSize() const { return m_pixelSize; }
    [[nodiscard]] float ascent() const { return m_ascent; }
    [[nodiscard]] float lineHeight() const { return m_lineHeight; }
    // The glyph for a code point; '?' for one the atlas lacks.
    [[nodiscard]] const Glyph& glyph(char32_t codepoint) const;
    [[nodiscard]] float kerning(char32_t left, char32_t right) const;

private:
    friend class FontCache;
    struct Face;
    std::shared_ptr<const Face> m_face;
    TextureId m_texture = TextureLibrary::kWhite;
    int m_pixelSize = 0;
    float m_scale = 0.0f;
    float m_ascent = 0.0f;
    float m_lineHeight = 0.0f;
    std::vector<Glyph> m_latin;  // code points below 256
    std::map<char32_t, Glyph> m_others;
};

// Fonts by name, rasterised on demand into the texture library. A name containing "Bold" is
// the bold face; anything else the regular one. Sizes are em sizes in pixels.
class FontCache {
public:
    // Looked for in these folders in turn.
    explicit FontCache(TextureLibrary& textures, std::vector<std::string> folders = defaultFolders());
    // For measuring texts only: the atlases keep their glyphs' places but no pixels.
    explicit FontCache(std::vector<std::string> folders = defaultFolders());
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when no font file can be read (said once on stderr). The atlas may be a little
    // smaller or larger than asked: draw its glyphs scaled by the asked size over pixelSize().
    [[nodiscard]] const FontAtlas* atlas(std::string_view fontName, int pixelSize);
    // The atlas size that serves a requested size.
    [[nodiscard]] static int bucket(int pixelSize);
    [[nodiscard]] static std::vector<std::string> defaultFolders();
    [[nodiscard]] static std::string fileFor(std::string_view fontName);

private:
    std::shared_ptr<const FontAtlas::Face> face(const std::string& file);

    TextureLibrary* m_textures;
    std::vector<std::string> m_folders;
    std::map<std::string, std::shared_ptr<const FontAtlas::Face>, std::less<>> m_faces;
    std::map<std::string, std::unique_ptr<FontAtlas>, std::less<>> m_atlases;
    std::map<std::string, bool, std::less<>> m_reported;
};

struct TextLine {
    std::u32string text;
    float width = 0.0f;
    bool brokenWord = false;  // a word wider than the box, cut between letters at the line's end
};

// Text laid out in a box: wrapped at spaces to the box width, broken at '\n', each line centred,
// the block centred vertically. Glyph positions are pixels from the box's top-left, y down.
struct TextLayout {
    struct PlacedGlyph {
        Vec2 min;
        Vec2 max;
        Vec2 uvMin;
        Vec2 uvMax;
    };
    std::vector<PlacedGlyph> glyphs;
    TextureId texture = TextureLibrary::kWhite;
    int lines = 0;
    bool brokenWord = false;
};

[[nodiscard]] std::u32string decodeUtf8(std::string_view text);
[[nodiscard]] std::vector<TextLine> wrapText(const FontAtlas& font, std::u32string_view text, float maxWidth);
// `glyphScale` enlarges glyphs beyond the atlas's size.
[[nodiscard]] TextLayout layoutText(const FontAtlas& font, std::string_view text, Vec2 boxSize,
                                    float glyphScale = 1.0f);
// Appends a layout's glyphs; `toScreen` maps box pixels to the screen.
void appendText(const TextLayout& layout, Color color, const Affine2& toScreen, QuadList& out);

}  // namespace furrow
