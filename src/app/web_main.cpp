// The browser's entry: the page hands over its address's settings as the command line (see
// web/index.html), and the browser calls one frame at a time.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.hpp"
#include "app/scenario/scenario_checks.hpp"
#include "app/web_page.hpp"
#include "app/window_game.hpp"
#include "app/window_loop.hpp"
#include "engine/ads/ad_overlay.hpp"
#include "engine/ui/ui_layout.hpp"
#include "engine/web/browser_canvas.hpp"
#include "engine/web/browser_url_opener.hpp"

namespace {

struct Page {
    std::unique_ptr<furrow::WindowGame> game;
    std::unique_ptr<furrow::BrowserPage> browser;
    double lastSeconds = 0.0;
    long frames = 0;
    std::string scene;
    bool advert = false;
    float sceneScale = 1.0f;
};

// What the page (and its tests) can read of the game, on `window.furrow`.
void publishFirstFrame() {
    EM_ASM({
        window.furrow.firstFrameMs = performance.now();
        console.log("furrow: first frame " + window.furrow.firstFrameMs.toFixed(0) + " ms after navigation");
    });
}

// When a step of the start ended, in ms after navigation, on window.furrow.times: where the
// time to the first frame goes (the benchmark reads them).
void publishTime(const char* step) {
    EM_ASM({ (window.furrow.times = window.furrow.times || {})[UTF8ToString($0)] = performance.now(); }, step);
}

void publishScene(const std::string& name) {
    EM_ASM(
        {
            window.furrow.scene = UTF8ToString($0);
            console.log("furrow: scene " + window.furrow.scene);
        },
        name.c_str());
}

void publishAdvert(bool up) {
    EM_ASM({ window.furrow.advert = $0 != 0; }, up);
}

void publishSceneScale(float scale) {
    EM_ASM(
        {
            window.furrow.sceneScale = $0;
            console.log("furrow: scene drawn at " + Math.round($0 * 100) + "% of the canvas");
        },
        scale);
}

// One frame of the game per frame of the page, at the real time that has passed.
void pageFrame(void* data) {
    Page& page = *static_cast<Page*>(data);
    const double now = emscripten_get_now() / 1000.0;
    const double dt = page.frames == 0 ? 0.0 : furrow::clampFrameSeconds(now - page.lastSeconds);
    page.lastSeconds = now;
    page.browser->beforeFrame();
    page.game->frame(dt);
    if (++page.frames == 1) publishFirstFrame();
    if (page.game->engine().currentScene() != page.scene) {
        page.scene = page.game->engine().currentScene();
        publishScene(page.scene);
    }
    if (const float scale = page.game->renderer().sceneScale(); scale != page.sceneScale) {
        page.sceneScale = scale;
        publishSceneScale(scale);
    }
    if (const bool up = page.game->session().ads().fullScreenAdUp(); up != page.advert) {
        page.advert = up;
        publishAdvert(up);
    }
    if (page.game->engine().quitRequested()) {
        emscripten_cancel_main_loop();
        page.browser.reset();
        page.game.reset();
        EM_ASM({
            window.furrow.quit = true;
            if (Module.onFurrowQuit) Module.onFurrowQuit();
        });
    }
}

Page page;

// The page's folder that web/store.js keeps in the browser's storage (IndexedDB).
constexpr std::string_view kStoreFolder = "/store";

void commitStore() {
    EM_ASM({ Module.furrowStore.commit(); });
}

// A rectangle of the drawable, in pixels, as "left top width height" in the page's CSS pixels.
std::string cssRect(furrow::Vec2 min, furrow::Vec2 max) {
    const furrow::Vec2 css = furrow::canvasCssSize(), pixels = page.game->window().drawableSize();
    const float sx = css.x / pixels.x, sy = css.y / pixels.y;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.1f %.1f %.1f %.1f", min.x * sx, min.y * sy, (max.x - min.x) * sx,
                  (max.y - min.y) * sy);
    return buffer;
}

}  // namespace

// Where the first active button bound to `handler` (and `arg`, unless empty) is on the page, in
// CSS pixels, as "left top width height"; empty when there is none. The browser tests press
// what a player would see there.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_button_rect(const char* handler, const char* arg) {
    static std::string text;
    text.clear();
    if (!page.game) return text.c_str();
    furrow::Engine& engine = page.game->engine();
    const std::optional<std::string> wanted = *arg != '\0' ? std::optional<std::string>(arg) : std::nullopt;
    const furrow::BoundControls controls =
        furrow::findBound(engine.world(), furrow::BindingRef{{}, handler, wanted}, furrow::ControlKind::Button);
    furrow::UiLayout layout;
    layout.build(engine.world(), engine.viewport());
    for (const furrow::SceneObject& o : controls.active) {
        const furrow::UiNode* node = layout.find(o.id());
        if (node == nullptr || !furrow::Button(o).interactable()) continue;
        const auto corners = node->corners();
        text = cssRect(corners[0], corners[2]);
        break;
    }
    return text.c_str();
}

// Where a part ("creative", "close" or "skip") of the full-screen advert on screen is, as
// furrow_button_rect gives a button; empty when none is up.
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_advert_rect(const char* part) {
    static std::string text;
    text.clear();
    if (!page.game) return text.c_str();
    const std::optional<furrow::FullScreenAd> ad = page.game->session().ads().fullScreenAd();
    if (!ad) return text.c_str();
    const furrow::FullScreenAdLayout layout = furrow::fullScreenAdLayout(ad->kind, page.game->window().drawableSize());
    const std::string_view wanted = part;
    const furrow::ScreenRect& r = wanted == "close" ? layout.close : wanted == "skip" ? layout.skip : layout.creative;
    text = cssRect(r.min, r.max);
    return text.c_str();
}

// The built-in driver, as a scenario's "autopilot on" turns it on: the browser tests win a
// mission with it. False when there is no vehicle to drive.
extern "C" EMSCRIPTEN_KEEPALIVE int furrow_autopilot(int on) {
    std::string error;
    return page.game && page.game->session().driver().setAutopilot(on != 0, error) ? 1 : 0;
}

int main(int argc, char** argv) {
    publishTime("main");
    // The site's files are preloaded into these folders of the page's file system.
    setenv("FURROW_ASSETS", "/assets", 0);
    setenv("FURROW_FONT_DIR", "/fonts", 0);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const furrow::ParsedOptions parsed = furrow::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "furrow: " << parsed.error << '\n';
        return 2;
    }
    furrow::Options options = parsed.options;
    if (!options.prefsPath) options.prefsPath = std::string(kStoreFolder) + "/" + options.campaign + ".prefs";
    int status = 0;
    furrow::WindowConfig config = furrow::windowConfigFor(options);
    // Multisampling costs a phone's fill rate (and the software renderer's) four times over for
    // edges that the screen's pixel density already keeps fine.
    config.samples = 0;
    // The page sizes the canvas (BrowserPage), not SDL.
    config.resizable = false;
    page.game = furrow::WindowGame::open(options, config, std::cerr, furrow::openUrlInBrowser, status);
    if (!page.game) return status;
    publishTime("opened");
    // A phone's GPU or the browser's software renderer may not keep up with the whole canvas:
    // the scene then shrinks under a full-size overlay. ?quality=full keeps the whole frame
    // (benchmarks, pictures), ?quality=low the smallest scene (tests).
    const int quality = EM_ASM_INT({
        const q = new URLSearchParams(location.search).get("quality");
        return q == "full" ? 1 : q == "low" ? 2 : 0;
    });
    furrow::GlRenderBackend& renderer = page.game->renderer();
    renderer.setAdaptiveScale(quality == 0);
    if (quality == 2) renderer.setSceneScale(furrow::SceneScale::kLevels.back());
    publishSceneScale(renderer.sceneScale());
    page.sceneScale = renderer.sceneScale();
    // Each change goes to the browser's storage at once; so does a store set aside as it opened.
    page.game->session().prefs().setSavedHook(commitStore);
    commitStore();
    // The page's own frame rate; main returns and the game lives on between the browser's calls.
    emscripten_set_main_loop_arg(pageFrame, &page, 0, false);
    page.browser = std::make_unique<furrow::BrowserPage>(*page.game);
    return 0;
}
