/*
 * Lists the UI laid out on the screen as a flat vector of elements, each with a name, a kind and a
 * screen rectangle. surveyScreen() builds the layout, walks its nodes in order and makes an
 * element of each that has a button, slider, text or image. Driving controls and adverts come from
 * their own layouts: the controls follow the last node of their canvas, the adverts close the
 * list. Positions in the vector matter, because `parent` is an index into it.
 */
#include "app/scenario/scenario_screen.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/ads/ad_names.hpp"
#include "engine/ads/ad_overlay.hpp"
#include "engine/input/player_input.hpp"
#include "engine/ui/canvas_renderer.hpp"
#include "engine/ui/text_placement.hpp"
#include "engine/ui/ui_layout.hpp"

namespace furrow {

namespace {

// The first match wins, so an object has one kind: a button that also carries an image is a button
// only. Objects with none of the four, such as plain containers, get no kind and so no element.
std::optional<UiKind> kindOf(const Components* c) {
    if (c == nullptr) return std::nullopt;
    if (c->button) return UiKind::Button;
    if (c->slider) return UiKind::Slider;
    if (c->text) return UiKind::Text;
    if (c->image) return UiKind::Image;
    return std::nullopt;
}

// The screen rectangle round `rect`, in the node's own space.
ScreenRect bounds(const UiNode& node, const LocalRect& rect) {
    // All four corners are needed because a rotated node can put any of them outermost. Turned by
    // 90 degrees, (0, 0) to (10, 20) has corners at (0, 0), (-20, 10), (-20, 0) and (0, 10), which
    // gives bounds of (-20, 0) to (0, 10).
    const Vec2 corners[4] = {node.toScreen.apply(rect.min), node.toScreen.apply(rect.max),
                             node.toScreen.apply({rect.min.x, rect.max.y}),
                             node.toScreen.apply({rect.max.x, rect.min.y})};
    ScreenRect r{corners[0], corners[0]};
    for (const Vec2 p : corners) {
        r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
        r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
    }
    return r;
}

UiElement element(std::string name, UiKind kind, ScreenRect rect) {
    UiElement e;
    e.name = std::move(name);
    e.kind = kind;
    e.rect = rect;
    return e;
}

// A panel of a plain colour hides what it is drawn over; a see-through one does not.
constexpr float kOpaque = 0.5f;

void addDrivingControls(const DrivingControlsLayout& controls, const std::string& canvas, std::vector<UiElement>& out) {
    for (const DriveControlView& b : controls.buttons)
        out.push_back(element(canvas + "/" + driveControlName(b.control), UiKind::Button, {b.min, b.max}));
    if (controls.mode == SteeringInputMode::SteeringWheel && controls.hasWheel) {
        // The element is the square round the wheel: centre (100, 100) with radius 40 gives (60,
        // 60) to (140, 140).
        const Vec2 r{controls.wheelRadius, controls.wheelRadius};
        out.push_back(element(canvas + "/Wheel", UiKind::Button, {controls.wheelCentre - r, controls.wheelCentre + r}));
    }
    if (controls.mode == SteeringInputMode::GyroTilt) {
        UiElement gauge = element(canvas + "/TiltGauge", UiKind::Image, {controls.gaugeMin, controls.gaugeMax});
        gauge.picture = true;
        out.push_back(gauge);
    }
}

void addAdverts(const SimulatedAdNetwork& network, Vec2 screen, std::vector<UiElement>& out) {
    for (const BannerInfo& b : network.banners())
        if (b.state == BannerState::Visible && b.filled)
            out.push_back(element(std::string(adName(b.position)) + " " + std::string(adName(b.size.kind)),
                                  UiKind::Banner, bannerRect(b.size, b.position, screen)));
    const std::optional<FullScreenAd> ad = network.fullScreenAd();
    if (!ad) return;
    const bool video = ad->kind == FullScreenAd::Kind::Video;
    const FullScreenAdLayout l = fullScreenAdLayout(ad->kind, screen);
    UiElement advert = element(video ? "video" : "interstitial", UiKind::Advert, l.creative);
    // Set to the whole viewport and not to the creative's rectangle, so the advert counts as
    // hiding the screen around its creative too.
    advert.hides = ScreenRect{{0, 0}, screen};
    out.push_back(advert);
    UiElement button = element(advert.name + (video ? "/skip" : "/close"), UiKind::Button, video ? l.skip : l.close);
    // The advert was just pushed, so size() - 1 is its index; this must be read before the button
    // goes in.
    button.parent = static_cast<int>(out.size()) - 1;
    out.push_back(button);
}

// An element of the scene's UI as it shows: a text with where its letters land, an image with
// what it hides.
UiElement describe(const UiNode& node, const Components& c, UiKind kind, std::string name, FontCache* fonts) {
    UiElement e = element(std::move(name), kind, bounds(node, node.rect));
    if (kind == UiKind::Text) {
        if (const std::optional<TextPlacement> placed = placeText(node, *c.text)) e.textPixels = placed->pixels;
        // Without a font cache the letters are not measured, and `ink` and `brokenWord` keep their
        // defaults.
        if (const std::optional<TextInk> ink = fonts ? measureText(*fonts, node, *c.text) : std::nullopt) {
            e.ink = ink->letters;
            e.brokenWord = ink->brokenWord;
        }
    }
    if (kind == UiKind::Slider) e.fingered = c.slider->interactable;
    if (kind == UiKind::Image) {
        e.picture = !c.image->sprite.name.empty();
        // An image with a sprite is a picture and claims to hide nothing. A plain colour hides its
        // rectangle from alpha 0.5 up, so 0.5 hides and 0.4 does not.
        if (!e.picture && c.image->color.a >= kOpaque) e.hides = e.rect;
    }
    return e;
}

}  // namespace

std::vector<UiElement> surveyScreen(ScenarioHost& host, FontCache* fonts) {
    Engine& engine = host.engine();
    World& world = engine.world();
    const Vec2 screen = engine.viewport();
    UiLayout layout;
    layout.build(world, screen);
    DrivingControls drive;
    const SceneObject driveCanvas = syncDrivingControls(engine, drive);
    const DrivingControlsLayout controls = drive.layout();
    // Null when the controls are not visible or their canvas is not in the layout; the walk below
    // then adds none.
    const UiNode* driveNode = controls.visible ? layout.find(driveCanvas.id()) : nullptr;

    // Counted ahead of the walk, because the first of two equal names must already be known as
    // shared. Two "Label" texts under "Play" and "Quit" become "Play/Label" and "Quit/Label",
    // while a name used once stays bare.
    std::map<std::string, int, std::less<>> nameCount;
    for (const UiNode& node : layout.nodes())
        if (kindOf(world.readComponents(node.id))) ++nameCount[world.name(node.id)];

    std::vector<UiElement> out;
    const std::vector<UiNode>& nodes = layout.nodes();
    // Node and element indices drift apart, as some nodes give no element and others bring extra
    // ones. A container, a chosen button with its tick and then a text give -1, 0 and 2. The -1
    // marks a node without an element.
    std::vector<int> elementOf(nodes.size(), -1);  // by node
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const Components* c = world.readComponents(node.id);
        if (const std::optional<UiKind> kind = kindOf(c)) {
            std::string name = world.name(node.id);
            if (nameCount[name] > 1) name = std::string(world.name(world.parent(node.id))).append("/").append(name);
            UiElement e = describe(node, *c, *kind, std::move(name), fonts);
            // Climbs until an ancestor with an element turns up, passing over containers whose
            // entry is -1. This relies on ancestors coming before their descendants in the layout;
            // a later one would still read -1 and be skipped.
            for (ObjectId p = world.parent(node.id); world.alive(p) && e.parent < 0; p = world.parent(p))
                if (const UiNode* above = layout.find(p))
                    e.parent = elementOf[static_cast<std::size_t>(above - nodes.data())];
            elementOf[i] = static_cast<int>(out.size());
            // Built before `e` is moved from below.
            const std::string tickName = e.name + "/Tick";
            out.push_back(std::move(e));
            // A choice button that is not interactable counts as the chosen one. Its tick becomes
            // an element right after the button, with the button as parent.
            if (c->button && c->button->choice && !c->button->interactable) {
                UiElement tick = element(tickName, UiKind::Image, bounds(node, chosenTick(node.rect)));
                tick.picture = true;
                tick.parent = elementOf[i];
                out.push_back(std::move(tick));
            }
        }
        // Relies on the nodes of a canvas being adjacent: the controls are added once, where the
        // canvas changes or the list ends, and so stand before the elements of later canvases.
        const bool lastOfCanvas = i + 1 == nodes.size() || nodes[i + 1].canvas != node.canvas;
        if (driveNode != nullptr && lastOfCanvas && node.canvas == driveNode->canvas)
            addDrivingControls(controls, driveCanvas.name(), out);
    }
    if (const SimulatedAdNetwork* network = host.ads()) addAdverts(*network, screen, out);
    return out;
}

}  // namespace furrow
