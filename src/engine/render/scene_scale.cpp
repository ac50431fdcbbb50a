/*
 * Sums frame times into windows of kWindow frames and, as each window ends, moves the scene's
 * scale by at most one level, judged by the window's mean.
 */
#include "engine/render/scene_scale.hpp"

#include <algorithm>

namespace furrow {

float SceneScale::frame(double seconds) {
    if (seconds <= 0.0 || seconds > 0.5) return scale();
    m_seconds += seconds;
    if (++m_frames < kWindow) return scale();
    const double mean = m_seconds / static_cast<double>(m_frames);
    m_frames = 0;
    m_seconds = 0.0;
    const bool tried = m_trying;
    m_trying = false;
    if (mean > m_budget) {
        m_calm = 0;
        if (tried) m_wait = std::min(m_wait * 2, kLongestWait);
        if (m_level + 1 < kLevels.size()) ++m_level;
    } else if (m_level > 0) {
        // The scene's cost goes with its pixels at most; the rest of the frame does not shrink.
        const float up = kLevels[m_level - 1] / kLevels[m_level];
        // With a budget of 33.3 ms, going from 0.75 to 1.0 multiplies the mean by 1.78, so the
        // step is taken at once only below about 16.9 ms.
        if (mean * static_cast<double>(up * up) < m_budget * 0.9) {
            --m_level;
            m_calm = 0;
        } else if (mean < m_budget * 0.75 && ++m_calm >= m_wait) {
            --m_level;
            m_calm = 0;
            m_trying = true;
        } else if (mean >= m_budget * 0.75) {
            m_calm = 0;
        }
    }
    return scale();
}

}  // namespace furrow
