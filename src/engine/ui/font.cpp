/*
 * Finds TrueType files, rasterises them into one-channel glyph atlases and turns strings into
 * placed glyph quads. The cache reduces a request to a file and a stepped size, maps the file,
 * packs its glyphs and returns a pointer to an atlas that it goes on owning. Text then passes
 * through decoding, wrapping and layout against that atlas, and its glyphs are finally appended as
 * screen quads. Wrapping measures in the atlas's own pixels; layout converts to box pixels with
 * the glyph scale. The cache fills its maps without a lock, so calls on one cache must not
 * overlap.
 */
#include "engine/ui/font.hpp"

#include <fcntl.h>
#include <stb/stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace furrow {

// A file past this is no font the game ships with; reading it would only hold the memory.
constexpr off_t kLargestFont = off_t{64} << 20;

// The file is mapped rather than read: only the tables and glyphs rasterised come into memory,
// and those pages are the page cache's, given back under pressure.
struct FontAtlas::Face {
    Face() = default;
    // Not copyable: two copies would unmap the same range twice.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (bytes != nullptr) munmap(const_cast<unsigned char*>(bytes), size);
    }

    // False for a file that cannot be opened or mapped, or is empty or larger than any font.
    bool map(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        // The lower bound matters too, since mmap refuses a length of zero.
        if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= kLargestFont) {
            // The mapping outlives the descriptor, which is closed below whether or not this
            // succeeds.
            void* m = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                bytes = static_cast<const unsigned char*>(m);
                size = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
        return bytes != nullptr;
    }

    // Null until map() succeeds; once set, this object owns the mapping.
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    // Points into `bytes`, so it is usable only while this Face lives.
    stbtt_fontinfo info{};
};

namespace {

constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 160;
constexpr int kExactPixels = 16;       // small text is rasterised at the size asked
constexpr double kStep = 1.189207115;  // the fourth root of 2

// Code points above 255 that are packed into each atlas too. The order ties packed glyph i to
// entry i, and the list is static because stb is handed a pointer to its storage.
const std::vector<int>& extraCodepoints() {
    static const std::vector<int> extra = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                           0x201D, 0x2022, 0x2026, 0x20AC, 0x2713};
    return extra;
}

}  // namespace

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codepoint) const {
    // A zero advance marks a slot that no glyph was packed for: 0 to 31 and 127 to 159 keep it and
    // end up as '?'.
    if (codepoint < m_latin.size() && m_latin[codepoint].advance > 0.0f) return m_latin[codepoint];
    if (const auto it = m_others.find(codepoint); it != m_others.end()) return it->second;
    return m_latin[U'?'];
}

// Read from the font file at each call, not from the atlas, which is why an atlas keeps its face
// alive. The result is scaled from font units to atlas pixels.
float FontAtlas::kerning(char32_t left, char32_t right) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&m_face->info, static_cast<int>(left), static_cast<int>(right))) *
           m_scale;
}

FontCache::FontCache(TextureLibrary& textures, std::vector<std::string> folders)
    : m_textures(&textures), m_folders(std::move(folders)) {}

// A null library makes atlas() skip the upload, leaving the texture id at its default.
FontCache::FontCache(std::vector<std::string> folders) : m_textures(nullptr), m_folders(std::move(folders)) {}

FontCache::~FontCache() = default;

std::vector<std::string> FontCache::defaultFolders() {
    std::vector<std::string> folders;
    // First in the list, so it wins over the system folders. An empty value is skipped because it
    // would make face() look in the root folder.
    if (const char* dir = std::getenv("FURROW_FONT_DIR"); dir != nullptr && *dir != '\0') folders.emplace_back(dir);
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    folders.emplace_back("/usr/share/fonts/TTF");
    folders.emplace_back("/usr/share/fonts/dejavu");
    folders.emplace_back("/usr/local/share/fonts");
    return folders;
}

// The match is on "Bold" or "bold" as written; "BOLD" gets the regular face.
std::string FontCache::fileFor(std::string_view fontName) {
    return fontName.find("Bold") != std::string_view::npos || fontName.find("bold") != std::string_view::npos
               ? "DejaVuSans-Bold.ttf"
               : "DejaVuSans.ttf";
}

std::shared_ptr<const FontAtlas::Face> FontCache::face(const std::string& file) {
    // A stored null counts as a hit, so a font that was not found is not searched for again, even
    // if it is installed meanwhile.
    if (const auto it = m_faces.find(file); it != m_faces.end()) return it->second;
    std::shared_ptr<FontAtlas::Face> f;
    for (const std::string& folder : m_folders) {
        const std::string path = std::string(folder).append("/").append(file);
        // The overload taking an error code returns false for a missing folder, where the other
        // would throw.
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;  // a folder opens, but has no size
        auto candidate = std::make_shared<FontAtlas::Face>();
        // A candidate that fails here or below is dropped, which unmaps it, and the next folder
        // gets its turn.
        if (!candidate->map(path) || candidate->size < 12) continue;
        const int offset = stbtt_GetFontOffsetForIndex(candidate->bytes, 0);
        if (offset < 0 || stbtt_InitFont(&candidate->info, candidate->bytes, offset) == 0) continue;
        f = std::move(candidate);
        break;
    }
    if (!f && !m_reported[file]) {
        m_reported[file] = true;
        std::fprintf(
            stderr,
            "ui: cannot read the font %s (install fonts-dejavu-core, or set FURROW_FONT_DIR); texts are not drawn\n",
            file.c_str());
    }
    // Stored even when null, to remember the failure.
    m_faces[file] = f;
    return f;
}

// For example, 30 lies 3.6 steps above 16, which rounds to 4 steps and gives 32; 12 stays 12, and
// 2 is raised to 4.
int FontCache::bucket(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    if (pixelSize <= kExactPixels) return pixelSize;
    // Above that, sizes come in steps of about 19%, each atlas drawn up to 9% larger or smaller:
    // a screen's texts share a few atlases, and a window being resized makes a bounded number.
    const double steps = std::round(std::log(pixelSize / static_cast<double>(kExactPixels)) / std::log(kStep));
    return std::min(kMaxPixels, static_cast<int>(std::lround(kExactPixels * std::pow(kStep, steps))));
}

const FontAtlas* FontCache::atlas(std::string_view fontName, int pixelSize) {
    const std::string file = fileFor(fontName);
    pixelSize = bucket(pixelSize);
    // Keyed by file and stepped size, so different font names and nearby sizes share one atlas.
    const std::string key = file + "/" + std::to_string(pixelSize);
    if (const auto it = m_atlases.find(key); it != m_atlases.end()) return it->second.get();
    const std::shared_ptr<const FontAtlas::Face> f = face(file);
    if (!f) return nullptr;

    auto atlas = std::make_unique<FontAtlas>();
    // Shares ownership of the mapped file, which kerning() reads long after the atlas is built.
    atlas->m_face = f;
    atlas->m_pixelSize = pixelSize;
    atlas->m_scale = stbtt_ScaleForMappingEmToPixels(&f->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->info, &ascent, &descent, &gap);
    atlas->m_ascent = static_cast<float>(ascent) * atlas->m_scale;
    // The descent is negative in font units, so subtracting it adds the part below the baseline.
    atlas->m_lineHeight = static_cast<float>(ascent - descent + gap) * atlas->m_scale;

    std::vector<stbtt_packedchar> ascii(95), latin(96), extra(extraCodepoints().size());
    stbtt_pack_range ranges[3] = {};
    // STBTT_POINT_SIZE makes stb read the size as an em size, matching m_scale. A bare number
    // would mean the height from ascender to descender, and the glyphs would disagree with the
    // kerning and line height.
    ranges[0] = {STBTT_POINT_SIZE(static_cast<float>(pixelSize)), 32, nullptr, 95, ascii.data(), 0, 0};
    ranges[1] = {STBTT_POINT_SIZE(static_cast<float>(pixelSize)), 160, nullptr, 96, latin.data(), 0, 0};
    // This range names its code points one by one instead of giving a first one. The cast is there
    // because stb's field is not const.
    ranges[2] = {STBTT_POINT_SIZE(static_cast<float>(pixelSize)),
                 0,
                 const_cast<int*>(extraCodepoints().data()),
                 static_cast<int>(extra.size()),
                 extra.data(),
                 0,
                 0};
    // Small glyphs are rasterised at twice the width for smoother edges; their offsets and
    // advances stay in unscaled pixels.
    const int oversample = pixelSize < 40 ? 2 : 1;
    // The smallest power-of-two rectangle, wide or square, that holds every glyph.
    int width = 128, height = 64;
    std::vector<unsigned char> coverage;
    // Grows 128x64, 128x128, 256x128, 256x256 and so on until all the glyphs fit. At 4096 wide the
    // search ends with whatever was packed.
    for (;;) {
        // Cleared for each try, since one that failed has already drawn some glyphs.
        coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        stbtt_pack_context pc;
        // One texel of padding keeps smooth sampling from picking up a neighbouring glyph. On
        // failure nothing has been cached yet, so a later call tries again.
        if (stbtt_PackBegin(&pc, coverage.data(), width, height, 0, 1, nullptr) == 0) return nullptr;
        stbtt_PackSetOversampling(&pc, static_cast<unsigned>(oversample), 1);
        const int ok = stbtt_PackFontRanges(&pc, f->bytes, 0, ranges, 3);
        stbtt_PackEnd(&pc);
        if (ok != 0 || width >= 4096) break;
        if (height < width)
            height = width;
        else
            width *= 2, height = width / 2;
    }
    // Rows below the last glyph and the padding under it are cut off: they would only hold memory.
    int used = 0;
    for (const std::vector<stbtt_packedchar>* chars : {&ascii, &latin, &extra})
        for (const stbtt_packedchar& p : *chars) used = std::max(used, static_cast<int>(p.y1) + 1);
    // Rows are stored top to bottom, so shortening the buffer drops just the lowest ones: with the
    // last glyph ending at 180, a 256-row atlas keeps 181.
    height = std::clamp(used, 1, height);
    coverage.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    coverage.shrink_to_fit();
    Image img;
    img.width = width;
    img.height = height;
    img.channels = 1;
    img.pixels = std::move(coverage);
    atlas->m_latin.assign(256, FontAtlas::Glyph{});
    auto add = [&](const std::vector<stbtt_packedchar>& chars, auto codepointOf) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            const stbtt_packedchar& p = chars[i];
            // Uses the height after the cut; the height that was packed into would shift each v.
            const float iu = 1.0f / static_cast<float>(width), iv = 1.0f / static_cast<float>(height);
            const FontAtlas::Glyph g{p.xoff,    p.yoff,    p.xoff2,   p.yoff2,   p.x0 * iu,
                                     p.y0 * iv, p.x1 * iu, p.y1 * iv, p.xadvance};
            const char32_t cp = codepointOf(i);
            if (cp < atlas->m_latin.size())
                atlas->m_latin[cp] = g;
            else
                atlas->m_others[cp] = g;
        }
    };
    add(ascii, [](std::size_t i) { return static_cast<char32_t>(32 + i); });
    add(latin, [](std::size_t i) { return static_cast<char32_t>(160 + i); });
    add(extra, [](std::size_t i) { return static_cast<char32_t>(extraCodepoints()[i]); });
    if (m_textures != nullptr)
        atlas->m_texture = m_textures->add("font/" + key, std::move(img),
                                           {.repeat = false, .mipmaps = false, .smooth = true, .border = 0});
    // Taken before the move below empties `atlas`. The pointer stays good as the map grows,
    // because the map holds the atlas through a unique_ptr.
    const FontAtlas* result = atlas.get();
    m_atlases.emplace(key, std::move(atlas));
    return result;
}

// Bytes C3 A9 show the path: the lead byte leaves 3, and (3 << 6) | 0x29 makes 0xE9. Malformed
// input does not fail; it yields '?'.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6)
                extra = 1, cp = c & 0x1Fu;
            else if ((c >> 4) == 0xE)
                extra = 2, cp = c & 0x0Fu;
            else if ((c >> 3) == 0x1E)
                extra = 3, cp = c & 0x07u;
            else
                extra = 4;  // a stray continuation or invalid lead byte
        }
        // Also catches a sequence cut short by the end of the text, so the loop below does not
        // read past it.
        bool bad = extra == 4 || i + extra >= s.size();
        for (std::size_t k = 1; !bad && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2)
                bad = true;
            else
                cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (bad) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

// Width of text[0, i) for every i: advances with kerning between neighbours.
std::vector<float> prefixWidths(const FontAtlas& font, std::u32string_view text) {
    std::vector<float> w(text.size() + 1, 0.0f);
    for (std::size_t i = 0; i < text.size(); ++i) {
        w[i + 1] = w[i] + font.glyph(text[i]).advance;
        // The kerning of a pair is counted with its left letter, so a slice's width includes
        // kerning towards the letter after it.
        if (i + 1 < text.size()) w[i + 1] += font.kerning(text[i], text[i + 1]);
    }
    return w;
}

}  // namespace

// Yields at least one line, even for empty text, and keeps blank ones: "a\n" gives two lines and
// "a\n\nb" three.
std::vector<TextLine> wrapText(const FontAtlas& font, std::u32string_view text, float maxWidth) {
    std::vector<TextLine> lines;
    // `widths` covers the whole paragraph, so `from` says where the line starts in it. Trailing
    // spaces count neither in the text nor in the width.
    auto push = [&](std::u32string_view line, const std::vector<float>& widths, std::size_t from, bool broken) {
        std::size_t n = line.size();
        while (n > 0 && line[n - 1] == U' ') --n;
        // Kerning with the letter after the line's last one does not count.
        float w = widths[from + n] - widths[from];
        // Swaps the last letter's advance with kerning for its bare advance.
        if (n > 0) w = w - (widths[from + n] - widths[from + n - 1]) + font.glyph(line[n - 1]).advance;
        lines.push_back({std::u32string(line.substr(0, n)), w, broken});
    };
    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t end = text.find(U'\n', paragraphStart);
        if (end == std::u32string_view::npos) end = text.size();
        std::u32string_view paragraph = text.substr(paragraphStart, end - paragraphStart);
        // Lets text with "\r\n" line ends wrap like text with "\n".
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.remove_suffix(1);
        const std::vector<float> widths = prefixWidths(font, paragraph);
        // Greedy: take words while they fit; a word wider than the box is broken between letters.
        std::size_t start = 0;
        // The body runs once even for an empty paragraph, which is how a blank line gets pushed.
        do {
            auto width = [&](std::size_t to) { return widths[to] - widths[start]; };
            std::size_t cut = paragraph.size();
            bool broken = false;
            if (width(cut) > maxWidth) {
                // Zero can mean "no break found" because a real break is at least start + 1.
                cut = 0;
                // Keeps the last word end that fits. With letters 10 wide and a limit of 80, "one
                // two three" can break at 3 or 7 and takes 7, leaving "three" for the next line.
                for (std::size_t i = start + 1; i < paragraph.size(); ++i)
                    if (paragraph[i] == U' ' && paragraph[i - 1] != U' ' && width(i) <= maxWidth) cut = i;
                if (cut == 0) {
                    // At least one letter is taken however narrow the box, or the loop would not
                    // advance. With letters 10 wide and a limit of 35, "abcdef" becomes "abc" and
                    // "def".
                    cut = start + 1;
                    while (cut < paragraph.size() && width(cut + 1) <= maxWidth) ++cut;
                    broken = cut < paragraph.size() && paragraph[cut] != U' ';
                }
            }
            push(paragraph.substr(start, cut - start), widths, start, broken);
            // The spaces at a break are swallowed, so the next line starts on a letter.
            start = cut;
            while (start < paragraph.size() && paragraph[start] == U' ') ++start;
        } while (start < paragraph.size());
        // For the last paragraph this is one past the text's size, which ends the loop.
        paragraphStart = end + 1;
    }
    return lines;
}

TextLayout layoutText(const FontAtlas& font, std::string_view text, Vec2 boxSize, float glyphScale) {
    TextLayout layout;
    layout.texture = font.texture();
    if (text.empty()) return layout;
    const std::u32string decoded = decodeUtf8(text);
    // Wrapping works in atlas pixels, so the box is divided by the scale, which must not be zero:
    // 200 pixels at scale 0.5 wrap at 400.
    const std::vector<TextLine> lines = wrapText(font, decoded, boxSize.x / glyphScale);
    layout.lines = static_cast<int>(lines.size());
    layout.brokenWord = std::any_of(lines.begin(), lines.end(), [](const TextLine& l) { return l.brokenWord; });
    // Whole line heights keep the later baselines on whole pixels once the first is rounded. Two
    // lines of 20 with ascent 15 in a box 100 high get baselines 45 and 65; a block taller than
    // its box overflows above and below alike.
    const float lineHeight = std::round(font.lineHeight() * glyphScale);
    float baseline =
        std::round((boxSize.y - lineHeight * static_cast<float>(lines.size())) * 0.5f + font.ascent() * glyphScale);
    for (const TextLine& line : lines) {
        float pen = std::round((boxSize.x - line.width * glyphScale) * 0.5f);
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const char32_t cp = line.text[i];
            const FontAtlas::Glyph& g = font.glyph(cp);
            // Spaces and glyphs without an area add no quad but still move the pen.
            if (g.x1 > g.x0 && cp != U' ')
                layout.glyphs.push_back({{pen + g.x0 * glyphScale, baseline + g.y0 * glyphScale},
                                         {pen + g.x1 * glyphScale, baseline + g.y1 * glyphScale},
                                         {g.u0, g.v0},
                                         {g.u1, g.v1}});
            pen += g.advance * glyphScale;
            // Left out after the last letter, in step with the line width that the centring used.
            if (i + 1 < line.text.size()) pen += font.kerning(cp, line.text[i + 1]) * glyphScale;
        }
        baseline += lineHeight;
    }
    return layout;
}

void appendText(const TextLayout& layout, Color color, const Affine2& toScreen, QuadList& out) {
    if (color.a <= 0.0f) return;
    Affine2 m = toScreen;
    // An unturned box moves to whole pixels so that glyphs stay sharp.
    if (m.b == 0.0f && m.c == 0.0f) {
        m.tx = std::round(m.tx);
        m.ty = std::round(m.ty);
    }
    for (const TextLayout::PlacedGlyph& g : layout.glyphs) {
        Quad2D q;
        // Each corner is mapped by itself, so a turned box turns its glyphs; the uvs must follow
        // the same order round the quad.
        q.corners = {m.apply(g.min), m.apply({g.max.x, g.min.y}), m.apply(g.max), m.apply({g.min.x, g.max.y})};
        q.uvs = {g.uvMin, Vec2{g.uvMax.x, g.uvMin.y}, g.uvMax, Vec2{g.uvMin.x, g.uvMax.y}};
        q.color = color;
        q.texture = layout.texture;
        out.push_back(q);
    }
}

}  // namespace furrow
