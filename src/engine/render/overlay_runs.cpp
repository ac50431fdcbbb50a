/*
 * Reduces each quad to its bounding box and checks it against the earlier ones, so time grows with
 * the square of the count, and a turned quad's loose box may cost an extra run but never the blend
 * order.
 */
#include "engine/render/overlay_runs.hpp"

#include <algorithm>

namespace furrow {

namespace {

struct Box {
    float x0, y0, x1, y1;
};

Box bounds(const Quad2D& q) {
    Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const Vec2 c : q.corners)
        b = {std::min(b.x0, c.x), std::min(b.y0, c.y), std::max(b.x1, c.x), std::max(b.y1, c.y)};
    return b;
}

// Quads that only touch along an edge share no pixel centre.
bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

}  // namespace

void overlayRuns(std::span<const Quad2D> quads, std::span<const std::uint32_t> textures,
                 std::vector<std::uint32_t>& runOf, std::vector<std::uint32_t>& runTextures) {
    runOf.resize(quads.size());
    runTextures.clear();
    std::vector<Box> boxes;
    boxes.reserve(quads.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
        boxes.push_back(bounds(quads[i]));
        std::size_t after = 0;  // the first run this quad may join
        for (std::size_t j = 0; j < i; ++j)
            if (runOf[j] >= after && overlap(boxes[j], boxes[i])) after = runOf[j];
        // The overlapped run itself is allowed, since list order holds within it. With textures A,
        // B, A and the third quad over the second, the search starts at run 1 and opens run 2.
        std::size_t run = after;
        while (run < runTextures.size() && runTextures[run] != textures[i]) ++run;
        if (run == runTextures.size()) runTextures.push_back(textures[i]);
        runOf[i] = static_cast<std::uint32_t>(run);
    }
}

}  // namespace furrow
