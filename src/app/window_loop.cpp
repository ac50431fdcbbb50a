/*
 * Runs the game in a window, either in real time until the player quits or as a script with its
 * frames drawn. runWindow measures how long each frame took and hands that to the next one. Inside
 * a frame, WindowInput polls SDL first and sends events to the game or to a full-screen advert,
 * while EngineHum and TerrainMesh act at the frame's end. GameView owns the graphics they share
 * and has to be opened before a session is attached. Keys that stand for buttons queue a click on
 * the button itself, so the engine handles them as clicks.
 */
#include "app/window_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <system_error>

#include "app/scenario/scenario_checks.hpp"
#include "app/scenario/scenario_script.hpp"
#include "app/window_game.hpp"
#include "app/window_loop_placement.hpp"
#include "engine/core/threads.hpp"
#include "engine/core/url_opener.hpp"
#include "engine/vehicle/vehicle_behaviour.hpp"
#include "scenes/models/models.hpp"
#include "scenes/terrain.hpp"

namespace furrow {

namespace {

// Both the pacing target and the length given to the first frame, before any has been measured.
constexpr double kPacedFrame = 1.0 / 60.0;

// The ground's second layer, weighted as its cover says.
std::vector<float> terrainSplat(const std::vector<std::int8_t>& cover) {
    std::vector<float> splat(cover.size());
    // 127 is the largest int8_t, so full cover becomes exactly 1.0, and 64 becomes about 0.504.
    std::transform(cover.begin(), cover.end(), splat.begin(),
                   [](std::int8_t c) { return static_cast<float>(c) / 127.0f; });
    return splat;
}

// What an advert keeps from the game. Window, device and controller axis events are not listed, so
// SdlInput still receives them while an advert is up.
bool isPlayerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

// A focus loss lets go of every key, button and finger the input thinks held.
void letGo(SdlInput& input) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.translate(e);
}

// Mouse events come in window units, which can be larger than pixels on a high-density display:
// with a window 1280 wide and a drawable 2560 wide, x = 100 becomes 200. A side of zero scales by
// 1 instead of dividing by zero.
Vec2 windowToPixels(Window& window, int x, int y) {
    const Vec2 size = window.size(), drawable = window.drawableSize();
    const float sx = size.x > 0 ? drawable.x / size.x : 1.0f, sy = size.y > 0 ? drawable.y / size.y : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

}  // namespace

// Returns the vehicle of the first VehicleBehaviour on the object. The pointer is borrowed, so
// callers look it up again each frame instead of keeping it.
const RaycastVehicle* raycastVehicleOf(World& world, SceneObject vehicle) {
    if (!vehicle) return nullptr;
    for (const auto& b : world.behaviours(vehicle.id())) {
        if (auto* v = dynamic_cast<VehicleBehaviour*>(b.get())) return &v->vehicle();
    }
    return nullptr;
}

double clampFrameSeconds(double seconds) {
    // Negated so that NaN, for which the comparison is false, gives 0 along with zero and negative
    // times.
    if (!(seconds > 0.0)) return 0.0;
    return std::min(seconds, kLongestFrame);
}

std::string nextScreenshotName(const std::filesystem::path& folder) {
    // Numbers are kept as digits and compared by length, then by text, so that no count can
    // overflow and wrap onto a name that is already taken.
    std::string highest = "0";
    // With an error code, a folder that cannot be opened lists as empty instead of throwing, and
    // the name starts at furrow-0001.png.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        constexpr std::string_view prefix = "furrow-", suffix = ".png";
        // At least one character must stand between prefix and suffix, so "furrow-.png" is skipped
        // here and the subtraction below cannot wrap.
        if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
            continue;
        std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
        // Without leading zeros the longer number is the larger: "0012" becomes "12" and beats
        // "9". For all zeros the search gives npos, which min cuts to the full length; the empty
        // text left over never beats "0".
        digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
        if (digits.size() > highest.size() || (digits.size() == highest.size() && digits > highest)) highest = digits;
    }
    std::string next = highest;
    auto digit = next.rbegin();
    // Adds one on the text itself: "1299" turns its nines to zeros and raises the 2, giving
    // "1300", while "999" runs off the front and gains a 1, giving "1000".
    for (; digit != next.rend() && *digit == '9'; ++digit) *digit = '0';
    if (digit == next.rend())
        next.insert(next.begin(), '1');
    else
        ++*digit;
    // Short numbers are padded, 7 to "0007", and longer ones such as 12345 keep all their digits.
    if (next.size() < 4) next.insert(0, 4 - next.size(), '0');
    return "furrow-" + next + ".png";
}

// Buttons that are not interactable are passed over, so a disabled one does not hide a usable one
// behind it. True means the click is queued, not yet handled.
bool pressBoundButton(Engine& engine, std::string_view handler, const std::optional<std::string>& arg) {
    World& world = engine.world();
    const BoundControls controls = findBound(world, BindingRef{{}, std::string(handler), arg}, ControlKind::Button);
    for (const SceneObject& o : controls.active) {
        if (!Button(o).interactable()) continue;
        engine.queueClick(o);
        return true;
    }
    return false;
}

// Resume is tried first, so the key resumes even if a pause button is active under the menu. The
// chain stops at the first click queued, so one press cannot both resume and pause.
bool pauseOrResume(Engine& engine) {
    // The third canvas, up while another vehicle is driven, has a pause button of its own.
    return pressBoundButton(engine, "RGame") || pressBoundButton(engine, "PGame") ||
           pressBoundButton(engine, "PGameThird");
}

bool goBack(Engine& engine) {
    World& world = engine.world();
    // The order is a preference: the home button is pressed only when no usable back button is up.
    for (const std::string_view name : {"BackButton", "HomeButton"}) {
        const SceneObject button = world.handle(world.find(name));
        if (!button.activeInHierarchy() || !Button(button).interactable()) continue;
        engine.queueClick(button);
        return true;
    }
    return false;
}

DriveSound driveSoundOf(World& world, SceneObject vehicle) {
    const RaycastVehicle* v = raycastVehicleOf(world, vehicle);
    if (v == nullptr || !v->inSimulation()) return {};
    const DriveEffort& effort = v->effort();
    DriveSound sound;
    sound.running = true;
    sound.throttle = effort.throttle;
    // The share of top speed, whatever the direction: 6 out of 12 gives 0.5, forwards or in
    // reverse. The floor of 0.1 avoids dividing by a top speed of zero, and going faster than the
    // design allows stays at 1.
    sound.speed = std::clamp(std::abs(v->forwardSpeed()) / std::max(v->design().topSpeed, 0.1f), 0.0f, 1.0f);
    sound.load = effort.load;
    sound.brake = effort.brake;
    sound.slip = effort.slip;
    return sound;
}

// The full state is sent every frame, so when nothing is driven any more the default DriveSound
// replaces the last one without a separate stop.
void EngineHum::endFrame(Engine& engine) {
    DriveSound sound = driveSoundOf(engine.world(), m_driver.drivenVehicle());
    sound.towing = m_cues.towing();
    m_audio.setDrive(sound);
}

// The last state sent would otherwise stand while the scene is replaced, with its vehicle gone.
void EngineHum::sceneUnloading(Engine& /*engine*/) { m_audio.setDrive({}); }

void TerrainMesh::endFrame(Engine& /*engine*/) {
    const std::shared_ptr<const HeightField> field = m_shapes.heightField("terrain");
    // Most frames end here, on a comparison of pointers. A new scene forces one look at the cover
    // even when the field is the same object; with no field yet, the flag stays set for a later
    // frame.
    if (!field || (field == m_field && !m_newScene)) return;
    m_newScene = false;
    // A mission on the same heights may still run its track elsewhere.
    std::shared_ptr<const std::vector<std::int8_t>> cover = TerrainShape::coverOf(*field);
    if (field == m_field && cover == m_cover) return;
    // Holding the field keeps its address from being reused, which the pointer comparison above
    // relies on. Recording it before the mesh is built also means a failure is reported once, not
    // every frame.
    m_field = field;
    m_cover = std::move(cover);
    if (!m_assets.meshes.addHeightField("terrain", *field, m_cover ? terrainSplat(*m_cover) : std::vector<float>{}))
        std::cerr << "furrow: the terrain's height field cannot be drawn\n";
}

std::unique_ptr<GameView> GameView::open(const WindowConfig& config, std::string& error) {
    // The models' meshes are built while the window and its GL context come up.
    std::future<std::vector<MeshData>> modelMeshes = runAside([] {
        std::vector<MeshData> built;
        for (const models::MeshSource& s : models::meshSources()) built.push_back(s.build());
        return built;
    });
    std::unique_ptr<GameView> v(new GameView());
    v->m_graphics = WindowGraphics::open(config, error);
    if (!v->m_graphics) return nullptr;
    RenderAssets& assets = v->m_graphics->assets();
    // Waits for the builds to finish. They were pushed in the order of meshSources(), so the same
    // index pairs each mesh with its name.
    std::vector<MeshData> built = modelMeshes.get();
    for (std::size_t i = 0; i < built.size(); ++i)
        assets.meshes.add(std::string(models::meshSources()[i].name), std::move(built[i]));
    // Smoothing or mipmaps would blend neighbouring colours of the palette.
    assets.textures.add(std::string(models::kPaletteTexture), models::paletteImage(),
                        {.repeat = false, .mipmaps = false, .smooth = false});
    v->m_adverts = std::make_unique<AdOverlay>(assets, v->m_graphics->fonts());
    // The view is a heap object, so this pointer stays good when the unique_ptr is returned. Until
    // attach() supplies m_controls, the callback yields an empty layout.
    GameView* self = v.get();
    v->m_graphics->showDrivingControls(
        [self] { return self->m_controls ? self->m_controls() : DrivingControlsLayout{}; });
    v->m_graphics->renderer().addOverlay(*v->m_adverts);
    return v;
}

void GameView::attach(GameSession& session, std::function<DrivingControlsLayout()> controls) {
    m_controls = std::move(controls);
    m_network = &session.ads();
    m_adverts->setNetwork(m_network);
    // Before the renderer, so that a mission's ground is there for its first frame.
    m_terrain = std::make_unique<TerrainMesh>(m_graphics->assets(), session.physics().shapes());
    session.engine().addSystem(*m_terrain);
    // Refers to the terrain mesh, so it can only be built after it.
    m_effects = std::make_unique<VehicleEffects>(session.driver(), *m_terrain);
    session.engine().addSystem(*m_effects);
    m_graphics->renderer().setParticles(&m_effects->pool());
    m_graphics->attach(session.engine());
}

bool GameView::screenshot(Engine& engine, const std::string& path, std::string& error) {
    RenderSystem& renderer = m_graphics->renderer();
    engine.setViewport(m_graphics->backend().drawableSize());
    renderer.requestScreenshot(path);
    renderer.drawFrame(engine);
    // A request still pending after the draw means no frame was produced. It is withdrawn with an
    // empty path, or a later frame would save the file after the caller had been told it failed.
    if (renderer.screenshotPending()) {
        renderer.requestScreenshot(std::string());
        error = "expected a frame to save in " + path + ", found the window minimised";
        return false;
    }
    if (!renderer.screenshotError().empty()) {
        error = "expected " + path + " saved, found " + renderer.screenshotError();
        return false;
    }
    return true;
}

WindowInput::WindowInput(GameView& view) : m_view(view), m_sdl(view.window().sdlWindow()) {}

void WindowInput::beginFrame(Engine& engine, double realSeconds) {
    reportScreenshot();
    Window& window = m_view.window();
    m_sdl.setSizes(window.size(), window.drawableSize());
    const SimulatedAdNetwork* network = m_view.network();
    const bool advertUp = network != nullptr && network->fullScreenAdUp();
    // Runs only on the frame where an advert appears or goes away.
    if (advertUp != m_advertUp) {
        // The advert takes the input: what the player held goes, and nothing reaches the game.
        if (advertUp) letGo(m_sdl);
        m_sdl.player().setPointerRouting(!advertUp);
        m_advertUp = advertUp;
        m_advertSeconds = 0.0;
    }
    // Time counts only in the demo with an advert up: at 60 frames a second, about 120 frames. The
    // sum is not reset here, so closing is tried again each frame until the advert is gone.
    if (m_advertUp && m_demo && (m_advertSeconds += realSeconds) >= kDemoAdvertSeconds) (void)m_view.adverts().back();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // The demo plays on for whoever watches it.
        if (const std::optional<Presence> p = presenceChange(e); p && !m_demo)
            *p == Presence::Left ? engine.applicationLeft() : engine.applicationReturned();
        // An event that changed the player's presence above is still passed on here.
        if (m_advertUp && isPlayerEvent(e))
            advertEvent(e);
        else
            m_sdl.translate(e);
    }
    // The events just polled may have resized the window, so the sizes are read again before the
    // input is applied.
    m_sdl.setSizes(window.size(), window.drawableSize());
    m_sdl.apply(engine, realSeconds);
    for (const AppKey key : m_sdl.appKeys()) appKey(engine, key);
}

void WindowInput::advertEvent(const SDL_Event& e) {
    AdOverlay& adverts = m_view.adverts();
    const Vec2 screen = m_view.window().drawableSize();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can make a mouse press out of a touch, and a touch out of a mouse press. Both
            // made-up kinds are dropped in this switch, or one tap could press the advert twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                (void)adverts.press(windowToPixels(m_view.window(), e.button.x, e.button.y), screen);
            break;
        case SDL_FINGERDOWN:
            // Finger positions run from 0 to 1 across the window, so they scale straight to
            // pixels: 0.5 on a drawable 1920 wide is 960.
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                (void)adverts.press({e.tfinger.x * screen.x, e.tfinger.y * screen.y}, screen);
            break;
        case SDL_KEYDOWN:
            // A held key sends repeats, and one long press of Esc could otherwise go back more
            // than once.
            if (e.key.repeat != 0) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                (void)adverts.back();
            // The window's own keys still work over an advert.
            if (e.key.keysym.scancode == SDL_SCANCODE_F11 || e.key.keysym.scancode == SDL_SCANCODE_F12)
                m_sdl.translate(e);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) (void)adverts.back();
            break;
        // Motion, releases and the rest are dropped. Releases need no handling, as letGo() cleared
        // what was held when the advert came up.
        default:
            break;
    }
}

void WindowInput::appKey(Engine& engine, AppKey key) {
    switch (key) {
        case AppKey::Escape:
            // goBack is tried only if no resume or pause button took the press. With no button to
            // click, the key does nothing.
            if (!m_advertUp) (void)(pauseOrResume(engine) || goBack(engine));
            break;
        case AppKey::Back:
            // While driving, B is left alone: only a menu or panel on screen takes it.
            if (!m_advertUp && m_sdl.player().focus().menuUp()) (void)(pauseOrResume(engine) || goBack(engine));
            break;
        case AppKey::Pause:
            if (!m_advertUp) (void)pauseOrResume(engine);
            break;
        case AppKey::Camera:
            if (!m_advertUp) (void)pressBoundButton(engine, "CameraChange");
            break;
        case AppKey::F11:
            m_view.window().toggleFullscreen();
            break;
        case AppKey::F12:
            // m_screenshot holds the name from the key press until reportScreenshot() clears it,
            // so another F12 in between is ignored and cannot replace the path being saved.
            if (!m_screenshot.empty()) break;
            m_screenshot = nextScreenshotName(std::filesystem::current_path());
            m_view.graphics().renderer().requestScreenshot(m_screenshot);
            break;
    }
}

// Called at the start of each frame, so it reports on a frame drawn earlier. While the request is
// pending, as with a minimised window, it stays silent and tries again next frame.
void WindowInput::reportScreenshot() {
    if (m_screenshot.empty() || m_view.graphics().renderer().screenshotPending()) return;
    const std::string& why = m_view.graphics().renderer().screenshotError();
    if (why.empty())
        std::cerr << "furrow: saved " << m_screenshot << '\n';
    else
        std::cerr << "furrow: could not save " << m_screenshot << ": " << why << '\n';
    m_screenshot.clear();
}

void ScenarioView::attach(GameSession& session) {
    m_engine = &session.engine();
    // Called when the controls are drawn, so the layout is worked out from the engine's state at
    // that moment.
    m_view->attach(session, [this] {
        // The controls as they show with nobody touching them.
        if (m_engine == nullptr) return DrivingControlsLayout{};
        syncDrivingControls(*m_engine, m_controls);
        return m_controls.layout();
    });
}

// The queue is emptied so that the window keeps answering the system, but only a quit has an
// effect: keys and clicks are discarded and cannot disturb the script.
void ScenarioView::afterFrame(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0)
        if (e.type == SDL_QUIT) engine.quit();
}

bool ScenarioView::screenshot(Engine& engine, const std::string& path, std::string& error) {
    return m_view->screenshot(engine, path, error);
}

WindowConfig windowConfigFor(const Options& options) {
    WindowConfig config;
    config.title = options.campaign == "cargo" ? "Furrow: cargo missions" : "Furrow: tow missions";
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    return config;
}

int runWindow(const Options& options, std::ostream& err) {
    // Where the window was last time, fitted to the display as it is now.
    const std::filesystem::path placementPath = windowPlacementPath(prefsPathFor(options));
    WindowConfig config = windowConfigFor(options);
    const WindowPlacement placement =
        placementToOpen(placementPath, config.width, config.height, options.windowSizeGiven);
    config.width = placement.width;
    config.height = placement.height;
    config.fullscreen = placement.fullscreen;
    int status = 0;
    const std::unique_ptr<WindowGame> game = WindowGame::open(options, config, err, spawnUrlOpener, status);
    if (!game) return status;
    Window& window = game->window();
    SDL_Window* const sdlWindow = window.sdlWindow();
    // Moved only when both coordinates are known; otherwise the window stays where it was opened.
    if (placement.x && placement.y) SDL_SetWindowPosition(sdlWindow, *placement.x, *placement.y);
    WindowKeeper keeper(placement);

    // Without vsync (a virtual display, a driver that refuses it) frames are paced by the clock.
    const bool paced = !window.vsync() || window.offscreen();
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = kPacedFrame;
    for (long frame = 0; !game->engine().quitRequested(); ++frame) {
        // A limit of 0 leaves before the first frame.
        if (options.frames && frame >= *options.frames) break;
        game->frame(dt);
        keeper.sample(sdlWindow);
        // Presenting to a minimised window may not wait for the display, and the loop would then
        // spin at full speed.
        if ((SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_MINIMIZED) != 0) SDL_Delay(30);
        Uint64 now = SDL_GetPerformanceCounter();
        if (paced) {
            const double spent = static_cast<double>(now - last) / ticks;
            // After 6 ms of work, 10.67 ms remain and the cast cuts that to 10, so the request
            // never exceeds what is left. The clock is read again below to count the wait in the
            // frame's time.
            if (spent < kPacedFrame) SDL_Delay(static_cast<Uint32>((kPacedFrame - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
        }
        // Used by the next frame: a stall of 3 seconds advances the game by only 0.1.
        dt = clampFrameSeconds(static_cast<double>(now - last) / ticks);
        last = now;
    }
    // An offscreen window has no place on a display to remember.
    if (!window.offscreen() && !saveWindowPlacement(placementPath, keeper.placement()))
        err << "furrow: could not keep the window's place in " << placementPath.string() << '\n';
    // Failing to save the placement is reported but does not change the exit status.
    return 0;
}

int runRenderedScenario(const Options& options, std::ostream& out, std::ostream& err) {
    // A script that cannot run is refused before any window opens.
    const ScriptParse parsed = loadScript(options.script.value_or(std::string()));
    if (!parsed.error.empty()) {
        err << parsed.error << '\n';
        return 2;
    }
    WindowConfig config = windowConfigFor(options);
    config.vsync = false;  // a script runs on its own fixed frames, as fast as they draw
    std::string error;
    std::unique_ptr<GameView> view = GameView::open(config, error);
    if (!view) {
        err << "furrow: " << error << '\n';
        return 2;
    }
    // Takes over the view and is passed on by pointer, so it has to outlive the run.
    ScenarioView scenarioView(std::move(view));
    return runScenarioFile(options, out, err, &scenarioView);
}

}  // namespace furrow
