// The guide arrow as a player sees it: a real frame of tow mission 0, drawn offscreen, sampled
// where the arrow and the gate it points at are projected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/render/mat4.hpp"
#include "window_fixture.hpp"

namespace furrow {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// The guide's magenta: red and blue both strong, green well below them.
bool guideColoured(Rgb c) { return c.r >= 150 && c.b >= 110 && c.g <= 0.55f * std::min(c.r, c.b); }

// Degrees round the colour wheel between two colours' hues.
float hueApart(Rgb a, Rgb b) {
    const auto hue = [](Rgb c) {
        return std::atan2(std::sqrt(3.0f) * (c.g - c.b), 2.0f * c.r - c.g - c.b) * 180.0f / 3.14159265f;
    };
    const float d = std::abs(hue(a) - hue(b));
    return std::min(d, 360.0f - d);
}

class GuideFrame : public test::WindowTest {
protected:
    // Where a world point lands on the frame, through the camera that drew it.
    [[nodiscard]] std::optional<std::pair<int, int>> pixelOf(Vec3 p) const {
        const Vec3 ndc = m_viewProj.project(p);
        if (std::abs(ndc.x) >= 1 || std::abs(ndc.y) >= 1 || ndc.z >= 1) return std::nullopt;
        return std::pair{static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(frame.width)),
                         static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(frame.height))};
    }
    // The pixels within `half` of a point, and what they are.
    struct Patch {
        int count = 0;
        int guide = 0;
        int dark = 0;
        Rgb mean;
    };
    [[nodiscard]] Patch patch(std::pair<int, int> at, int half) const {
        Patch p;
        for (int y = std::max(0, at.second - half); y <= std::min(frame.height - 1, at.second + half); ++y)
            for (int x = std::max(0, at.first - half); x <= std::min(frame.width - 1, at.first + half); ++x) {
                const std::uint8_t* px = frame.at(x, y);
                const Rgb c{static_cast<float>(px[0]), static_cast<float>(px[1]), static_cast<float>(px[2])};
                ++p.count;
                p.guide += guideColoured(c) ? 1 : 0;
                p.dark += std::max({c.r, c.g, c.b}) < 45 ? 1 : 0;
                p.mean.r += c.r;
                p.mean.g += c.g;
                p.mean.b += c.b;
            }
        if (p.count > 0) p.mean = {p.mean.r / p.count, p.mean.g / p.count, p.mean.b / p.count};
        return p;
    }
    void drawFrame() {
        Engine& e = engine();
        const SceneObject camera = e.mainCamera();
        ASSERT_TRUE(camera.valid());
        const Vec2 size = view->graphics().backend().drawableSize();
        e.setViewport(size);
        view->graphics().renderer().drawFrame(e);
        std::optional<Image> img = view->graphics().backend().readFrame();
        ASSERT_TRUE(img.has_value());
        frame = std::move(*img);
        m_viewProj = Mat4::perspective(camera.components()->camera->fieldOfView, size.x / size.y, 0.3f, 1000.0f) *
                     Mat4::view(camera.transform().position(), camera.transform().rotation());
    }
    SceneObject named(std::string_view name) { return engine().world().handle(engine().world().find(name)); }

    Image frame;

private:
    Mat4 m_viewProj;
};

TEST_F(GuideFrame, TheArrowIsBrightOutlinedAndUnlikeTheGateItPointsAt) {
    intoMission();
    // Near enough to the first gate that its posts stand clear of the arrow.
    std::string error;
    ASSERT_TRUE(session->driver().setAutopilot(true, error)) << error;
    const SceneObject distance = named("DistanceText");
    ASSERT_TRUE(distance.valid());
    const auto metres = [&] {
        const std::string& t = distance.components()->text->text;
        return t.empty() ? 0 : std::stoi(t);
    };
    for (int i = 0; i < 30 * 60 && metres() > 25; ++i) seconds(1.0 / 60);
    ASSERT_LE(metres(), 25) << "the driver nears the gate";
    ASSERT_GT(metres(), 10) << "and is not through it yet";
    drawFrame();
    const SceneObject face = named("ArrowFace");
    ASSERT_TRUE(face.valid());
    const auto arrowAt = pixelOf(face.transform().position());
    ASSERT_TRUE(arrowAt.has_value()) << "the arrow is in view of the chase camera";

    const Patch arrow = patch(*arrowAt, 4);
    EXPECT_GE(arrow.guide, arrow.count * 8 / 10) << "the arrow's middle is its magenta";
    EXPECT_GE(std::max(arrow.mean.r, arrow.mean.b), 200.0f) << "and bright";
    const Patch round = patch(*arrowAt, 70);
    EXPECT_GE(round.dark, round.count / 40) << "a dark rim runs round it";

    // A post of the gate being made for, wherever the arrow does not hide it.
    std::optional<Patch> gate;
    for (const char* side : {"PostL", "PostR"}) {
        const SceneObject post = named(side);
        const auto at = post ? pixelOf(post.transform().position()) : std::nullopt;
        if (!at || (std::abs(at->first - arrowAt->first) < 90 && std::abs(at->second - arrowAt->second) < 90)) continue;
        gate = patch(*at, 1);
    }
    ASSERT_TRUE(gate.has_value()) << "a post of the gate is in view";
    EXPECT_EQ(gate->guide, 0) << "the gate is not the arrow's colour";
    EXPECT_GT(hueApart(arrow.mean, gate->mean), 60.0f) << "nor of the same hue, in light or shade";
}

}  // namespace
}  // namespace furrow
