#pragma once

#include <array>
#include <cstddef>

namespace furrow {

// The scale a weak GPU draws the 3D scene at, from the frame times it gives: a step down when
// the frames stay slower than the budget, a step back up when they are fast enough that the
// larger scene would surely still fit, or, after a while of comfortable frames, a try of the
// larger scene (a load's slow frames may have stepped it down); a try that proves too slow steps
// back at once and the next waits twice as long, so that it does not go back and forth.
class SceneScale {
public:
    static constexpr std::array<float, 3> kLevels{1.0f, 0.75f, 0.5f};
    // Frames averaged for each decision; after a change, the next waits for as many new ones.
    static constexpr std::size_t kWindow = 20;
    // Comfortable windows before the first try of the larger scene, and the most between tries.
    static constexpr std::size_t kFirstTry = 3;
    static constexpr std::size_t kLongestWait = 48;

    explicit SceneScale(double budgetSeconds = 1.0 / 30.0) : m_budget(budgetSeconds) {}

    // One frame's seconds; a pause longer than half a second (a page hidden, a load) is not
    // counted. Returns the scale of the next frame.
    float frame(double seconds);
    [[nodiscard]] float scale() const { return kLevels[m_level]; }

private:
    double m_budget;
    std::size_t m_level = 0;
    std::size_t m_frames = 0;
    double m_seconds = 0.0;
    std::size_t m_calm = 0;  // comfortable windows in a row below the whole scene
    std::size_t m_wait = kFirstTry;
    bool m_trying = false;  // the window under way is a try of the larger scene
};

}  // namespace furrow
