/*
 * Fills a world with a fixed outdoor scene for render timings. One height function both shapes the
 * terrain mesh and sets the objects that stand on it, and one track curve steers the dirt, the
 * props and the tractor, so a change to either moves them together. Building registers the terrain
 * mesh first, then creates the scene objects, the camera and, on request, the HUD. Nothing is
 * random and the class keeps no state, so each build places the same things.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/render/render_assets.hpp"

namespace furrow::bench {

// A field like the game's levels: rolling terrain with a dirt track, a pond, hay bales and
// crates, a few trees, a tractor with the camera behind it, and a driving HUD.
class TestGround {
public:
    // The three constants belong together: 100 cells of 2 units from -100 reach exactly 100, which
    // centres the field on the origin.
    static constexpr int kSamples = 101;
    static constexpr float kCell = 2.0f;  // as dense as the game's own ground
    static constexpr float kOrigin = -100.0f;

    // The x of the track's centreline at a given z, winding up to 6 units to either side.
    static float trackX(float z) { return 6.0f * std::sin(z * 0.03f); }

    static float height(float x, float z) {
        const float hills =
            2.2f * std::sin(x * 0.045f) * std::cos(z * 0.037f) + 1.2f * std::sin((x + z) * 0.021f + 1.0f);
        // Blends from the nearly flat track to the hills: 0 within 6 units of the centreline, 1
        // from 31 units on, and 0.5 at 18.5 units, where (18.5 - 6) / 25 = 0.5.
        const float nearTrack = std::clamp((std::abs(x - trackX(z)) - 6.0f) / 25.0f, 0.0f, 1.0f);
        return hills * nearTrack + 0.3f * std::sin(z * 0.05f) * (1.0f - nearTrack);
    }

    static void addTerrain(RenderAssets& assets) {
        HeightField field;
        field.columns = field.rows = kSamples;
        field.cellSize = kCell;
        std::vector<float> splat;
        // Samples go in row by row with x running fastest, and heights and splat must stay in
        // step, one entry each per sample.
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x) {
                const float wx = kOrigin + static_cast<float>(x) * kCell, wz = kOrigin + static_cast<float>(z) * kCell;
                field.heights.push_back(height(wx, wz));
                // Full weight up to 2.5 units from the centreline, none from 4 units on; at 3.25
                // units it is 1 - 0.75 / 1.5 = 0.5.
                splat.push_back(std::clamp(1.0f - (std::abs(wx - trackX(wz)) - 2.5f) / 1.5f, 0.0f, 1.0f));
            }
        assets.meshes.addHeightField("test_ground", field, splat);
    }

    // Creates an object with a single-material renderer. Position and scale are local to the
    // parent, so tractor parts follow the tractor; callers pass {} for a free-standing object and
    // set a rotation afterwards if they need one.
    static SceneObject part(World& w, const std::string& name, SceneObject parent, const std::string& mesh, Vec3 pos,
                            Vec3 scale, Color color, const std::string& texture = {}, Vec2 tiling = {1, 1}) {
        SceneObject o = w.create(name, parent);
        o.transform().setLocalPosition(pos);
        o.transform().setLocalScale(scale);
        RendererData r;
        r.mesh = mesh;
        Material m;
        m.color = color;
        m.mainTexture.name = texture;
        m.mainTextureScale = tiling;
        r.materials.push_back(m);
        o.components()->renderer = r;
        return o;
    }

    // The tractor's origin is at ground level: wheel centres sit at half their height scale, 0.85
    // for 1.7 and 0.5 for 1.0. Keep that ratio when resizing a wheel, or it will float or sink.
    static SceneObject tractor(World& w, Vec3 at, float yaw) {
        SceneObject t = w.create("Tractor");
        t.transform().setLocalPosition(at);
        t.transform().setLocalRotation(Quat::euler(0, yaw, 0));
        const Color red{0.78f, 0.12f, 0.08f, 1}, dark{0.16f, 0.16f, 0.17f, 1}, yellow{0.95f, 0.75f, 0.15f, 1};
        part(w, "Body", t, "box", {0, 1.05f, 0.2f}, {1.1f, 0.8f, 3.2f}, red, "metal");
        part(w, "Hood", t, "box", {0, 1.55f, 1.0f}, {0.9f, 0.4f, 1.6f}, red, "metal");
        part(w, "Grille", t, "box", {0, 1.2f, 1.82f}, {0.85f, 0.7f, 0.06f}, dark);
        part(w, "Cabin", t, "box", {0, 2.15f, -0.75f}, {1.5f, 1.5f, 1.4f}, {0.55f, 0.72f, 0.8f, 0.55f});
        part(w, "Roof", t, "box", {0, 2.95f, -0.75f}, {1.7f, 0.1f, 1.6f}, red);
        // The posts reach 0.72 + 0.04 = 0.76 sideways against the cabin's 0.75, so their faces do
        // not coincide with the cabin's and flicker.
        for (const float sx : {-0.72f, 0.72f})
            for (const float sz : {-1.42f, -0.08f})
                part(w, "Post", t, "box", {sx, 2.15f, sz}, {0.08f, 1.5f, 0.08f}, dark);
        part(w, "Exhaust", t, "cylinder", {0.35f, 2.3f, 1.4f}, {0.1f, 1.3f, 0.1f}, dark, "metal");
        for (const float sx : {-0.95f, 0.95f}) {
            part(w, "RearWheel", t, "wheel", {sx, 0.85f, -0.9f}, {0.55f, 1.7f, 1.7f}, {1, 1, 1, 1}, "tyre");
            // The hub is a little wider than the wheel and set further out, so its face shows:
            // 0.969 + 0.28 = 1.249 against 0.95 + 0.275 = 1.225.
            part(w, "RearHub", t, "wheel", {sx * 1.02f, 0.85f, -0.9f}, {0.56f, 0.8f, 0.8f}, yellow);
            part(w, "FrontWheel", t, "wheel", {sx * 0.85f, 0.5f, 1.45f}, {0.4f, 1.0f, 1.0f}, {1, 1, 1, 1}, "tyre");
            part(w, "FrontHub", t, "wheel", {sx * 0.87f, 0.5f, 1.45f}, {0.41f, 0.45f, 0.45f}, yellow);
        }
        return t;
    }

    // Builds the scene into the world; returns the camera.
    static SceneObject build(World& w, RenderAssets& assets, bool withHud = true) {
        addTerrain(assets);
        SceneObject light = w.create("Directlght");
        light.transform().setLocalRotation(Quat::euler(50, -35, 0));

        SceneObject ground = w.create("Terrain");
        // Heights were sampled at world positions starting from kOrigin, so the mesh has to be
        // placed there for props to meet the ground.
        ground.transform().setLocalPosition({kOrigin, 0, kOrigin});
        RendererData gr;
        gr.mesh = "test_ground";
        ground.components()->renderer = gr;
        TerrainData td;
        td.layers = {{{"grass"}, {6, 6}}, {{"dirt"}, {5, 5}}};
        ground.components()->terrain = td;

        // The pond shows where the terrain dips below y = -0.2. At its centre the ground is at
        // about -0.46, so changing the hills can drain or bury it.
        part(w, "Water", {}, "plane", {38, -0.2f, 52}, {34, 1, 26}, {1, 1, 1, 0.82f}, "water", {5, 4});

        // Tractor, arrow and camera are all placed from this z, so they move along the track
        // together.
        const float tz = 8.0f;
        tractor(w, {trackX(tz), height(trackX(tz), tz), tz}, 8.0f);

        // Hay bales and crates along the field edge, a few dozen boxes.
        int n = 0;
        for (int i = 0; i < 12; ++i) {
            const float z = 14.0f + static_cast<float>(i) * 6.0f;
            const float x = trackX(z) + 7.5f + static_cast<float>(i % 3);
            part(w, "Bale", {}, "box", {x, height(x, z) + 0.6f, z}, {1.6f, 1.2f, 1.2f}, {1, 1, 1, 1}, "hay");
            // The upper bale uses the ground height under the lower one, not under itself: 1.8 is
            // the lower bale's full 1.2 plus half of its own.
            part(w, "Bale", {}, "box", {x + 0.1f, height(x, z) + 1.8f, z + 0.2f}, {1.6f, 1.2f, 1.2f}, {1, 1, 1, 1},
                 "hay");
            n += 2;
        }
        for (int i = 0; i < 12; ++i) {
            const float z = 12.0f + static_cast<float>(i) * 7.0f;
            const float x = trackX(z) - 7.0f;
            SceneObject c = part(w, "Crate", {}, "box", {x, height(x, z) + 0.5f, z}, {1, 1, 1}, {1, 1, 1, 1}, "wood");
            c.transform().setLocalRotation(Quat::euler(0, static_cast<float>(i) * 23.0f, 0));
            ++n;
        }
        for (int i = 0; i < 8; ++i) {
            const float z = 20.0f + static_cast<float>(i) * 11.0f;
            // Trees alternate sides: even ones stand 16 units to the left with a sphere on top,
            // odd ones 18 to the right with a cone.
            const float x = trackX(z) + (i % 2 == 0 ? -16.0f : 18.0f);
            const float y = height(x, z);
            part(w, "Trunk", {}, "cylinder", {x, y + 1.5f, z}, {0.45f, 3.0f, 0.45f}, {0.45f, 0.3f, 0.18f, 1}, "wood");
            // The crown spans 2.4 to 6.6 above the ground, overlapping the trunk's top at 3.0 so
            // that no gap shows.
            part(w, "Leaves", {}, i % 2 == 0 ? "sphere" : "cone", {x, y + 4.5f, z}, {3.6f, 4.2f, 3.6f},
                 {0.25f, 0.5f, 0.18f, 1}, "grass");
        }
        part(w, "Checkpoint", {}, "cylinder", {trackX(40), height(trackX(40), 40) + 0.05f, 40}, {5, 0.1f, 5},
             {1.0f, 0.85f, 0.1f, 0.6f});
        SceneObject arrow = part(w, "Arrow", {}, "arrow", {trackX(tz), height(trackX(tz), tz) + 4.2f, tz + 0.5f},
                                 {1.2f, 1.2f, 1.6f}, {0.2f, 0.9f, 0.25f, 1});
        arrow.transform().setLocalRotation(Quat::euler(0, 10, 0));

        SceneObject camera = w.create("VehicleCamera");
        camera.components()->camera = CameraData{60.0f, 1};
        const Vec3 eye{trackX(tz) - 2.5f, height(trackX(tz), tz) + 4.5f, tz - 9.5f};
        camera.transform().setLocalPosition(eye);
        // Aims from the position set above, so the order of these two calls matters.
        camera.transform().lookAt({trackX(tz) + 0.5f, height(trackX(tz), tz) + 1.8f, tz + 4.0f});

        if (withHud) hud(w);
        return camera;
    }

    // Sets just the rectangle; callers add the image, text, button or slider. A parent must be
    // created before its children, because its handle is passed in here.
    static SceneObject uiObject(World& w, const std::string& name, SceneObject parent, RectData rect) {
        SceneObject o = w.create(name, parent);
        o.components()->rect = rect;
        return o;
    }

    static void hud(World& w) {
        SceneObject canvas = w.create("Canvas");
        canvas.components()->canvas = CanvasData{};
        SceneObject timerBack =
            uiObject(w, "TimerPanel", canvas, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {220, 64}});
        timerBack.components()->image = ImageData{{0, 0, 0, 0.45f}, {"ui/rounded"}};
        SceneObject timer = uiObject(w, "TimerText", timerBack, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        timer.components()->text = UiTextData{"01:30", {"DejaVuSans-Bold"}, {1, 1, 1, 1}, 40};
        SceneObject counter = uiObject(w, "CounterText", canvas, {{0, 1}, {0, 1}, {0, 1}, {20, -16}, {260, 50}});
        counter.components()->text = UiTextData{"Checkpoints 2/6", {"DejaVuSans-Bold"}, {1, 0.9f, 0.3f, 1}, 28};

        SceneObject pause = uiObject(w, "PauseButton", canvas, {{1, 1}, {1, 1}, {1, 1}, {-20, -16}, {150, 64}});
        pause.components()->image = ImageData{{0.98f, 0.72f, 0.16f, 1}, {"ui/rounded"}};
        pause.components()->button = ButtonData{};
        SceneObject label = uiObject(w, "Text", pause, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        label.components()->text = UiTextData{"PAUSE", {"DejaVuSans-Bold"}, {0.2f, 0.12f, 0.05f, 1}, 30};

        // The offset of -190 is the pause button's -20, less its width of 150 and a gap of 20, so
        // resizing that button means moving this one.
        SceneObject locked = uiObject(w, "LockedButton", canvas, {{1, 1}, {1, 1}, {1, 1}, {-190, -16}, {64, 64}});
        locked.components()->image = ImageData{{0.5f, 0.6f, 0.9f, 1}, {"ui/rounded"}};
        locked.components()->button = ButtonData{false, {}};
        SceneObject lockIcon = uiObject(w, "Lock", locked, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {44, 44}});
        lockIcon.components()->image = ImageData{{1, 1, 1, 1}, {"lock"}};

        SceneObject panel =
            uiObject(w, "InstructionPanel", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 24}, {620, 150}});
        panel.components()->image = ImageData{{0.05f, 0.08f, 0.05f, 0.6f}, {"ui/rounded"}};
        SceneObject inst = uiObject(w, "InstructionText", panel, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, -30}});
        inst.components()->text = UiTextData{
            "Drive along the track to the barn and pick up the hay bales.\nMind the pond!", {}, {1, 1, 1, 1}, 26};

        SceneObject slider = uiObject(w, "SteeringSlider", canvas, {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {300, 56}});
        slider.components()->slider = SliderData{-1, 1, 0.35f, {}};
    }
};

}  // namespace furrow::bench
