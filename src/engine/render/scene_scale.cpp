#include "engine/render/scene_scale.hpp"

namespace furrow {

float SceneScale::frame(double seconds) {
    if (seconds <= 0.0 || seconds > 0.5) return scale();
    m_seconds += seconds;
    if (++m_frames < kWindow) return scale();
    const double mean = m_seconds / static_cast<double>(m_frames);
    m_frames = 0;
    m_seconds = 0.0;
    if (mean > m_budget && m_level + 1 < kLevels.size()) {
        ++m_level;
    } else if (m_level > 0) {
        // The scene's cost goes with its pixels; the rest of the frame does not shrink, so the
        // guess is generous and the margin wide.
        const float up = kLevels[m_level - 1] / kLevels[m_level];
        if (mean * static_cast<double>(up * up) < m_budget * 0.9) --m_level;
    }
    return scale();
}

}  // namespace furrow
