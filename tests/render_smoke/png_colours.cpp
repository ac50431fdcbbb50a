// png_colours FILE WIDTH HEIGHT MIN_COLOURS: exit 0 when FILE is a PNG of that size showing at
// least MIN_COLOURS distinct colours, so a blank or single-colour frame fails.
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

// Exit code 2 means the wrong number of arguments, and 1 means that the image could not be read or
// did not pass a check.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: png_colours FILE WIDTH HEIGHT MIN_COLOURS\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes every pixel four bytes whatever the file holds, which the stride
    // below relies on; `channels` receives the file's own count.
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 4);
    if (pixels == nullptr) {
        std::fprintf(stderr, "%s: not a readable PNG (%s)\n", argv[1], stbi_failure_reason());
        return 1;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    const std::size_t wantColours = static_cast<std::size_t>(std::atoi(argv[4]));
    std::unordered_set<unsigned> colours;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const unsigned char* p = pixels + i * 4;
        // Packs red, green and blue into one number, so (255, 0, 0) becomes 0xFF0000. Alpha is
        // left out: pixels that differ only in transparency count as one colour.
        colours.insert(static_cast<unsigned>(p[0]) << 16 | static_cast<unsigned>(p[1]) << 8 | p[2]);
    }
    stbi_image_free(pixels);
    std::printf("%s: %dx%d, %zu colours\n", argv[1], w, h, colours.size());
    // The size is checked first, so a wrong size is what gets reported even when the colours are
    // too few as well.
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "%s: expected %dx%d, found %dx%d\n", argv[1], wantW, wantH, w, h);
        return 1;
    }
    if (colours.size() < wantColours) {
        std::fprintf(stderr, "%s: expected at least %zu colours, found %zu (a blank frame?)\n", argv[1], wantColours,
                     colours.size());
        return 1;
    }
    return 0;
}
