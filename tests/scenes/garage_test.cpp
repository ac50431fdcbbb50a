// The garage: its stage behind the menu's canvas, the tractors turning on it and their figures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../app/headless_game.hpp"
#include "engine/vehicle/vehicle_spec.hpp"
#include "scene_lookup.hpp"

namespace furrow {
namespace {

using test::childNamed;
using test::named;
using test::wrapped;

// The menu's garage.
class Garage : public test::HeadlessGame {
protected:
    // The wait lets the game get to its menu before the button is pressed, and the frame after the
    // press lets the change take effect before anything is checked.
    void openGarage() { run("wait 2.6\npress ActiveGarage\nframes 1\n"); }
    SceneObject turntableOf(const char* tractor) { return childNamed(named(engine(), tractor), "Turntable"); }
    // The heading in degrees: 0 when facing +z and 90 when facing +x. It jumps from 180 to -180,
    // so differences between two headings have to go through `wrapped`.
    static float yawOf(SceneObject o) {
        const Vec3 f = o.transform().rotation() * Vec3::forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }
};

// There are two ways out of the garage, its own button and starting play, and each must take the
// stage camera away and bring the backdrop back. That is why the garage is opened a second time.
TEST_F(Garage, ShowsItsStageInPlaceOfTheFlatBackdropWhileItIsUp) {
    run("wait 2.6\n");
    EXPECT_FALSE(engine().mainCamera()) << "the menu itself is flat";
    EXPECT_TRUE(named(engine(), "Background"));
    openGarage();
    EXPECT_EQ(engine().mainCamera().name(), "GarageCamera");
    EXPECT_FALSE(named(engine(), "Background")) << "found only while active";
    run("press Off_Garage\nframes 1\n");
    EXPECT_FALSE(engine().mainCamera());
    EXPECT_TRUE(named(engine(), "Background"));
    run("press ActiveGarage\nframes 1\npress PlayGame\nframes 1\n");
    EXPECT_FALSE(engine().mainCamera());
    EXPECT_TRUE(named(engine(), "Background"));
}

TEST_F(Garage, TheTractorOnShowTurnsSlowlyOnItsTurntable) {
    openGarage();
    // The lookup goes card, turntable, table, model, since the names below a card are the same for
    // both tractors.
    const SceneObject table = childNamed(turntableOf("Tractor1"), "Table");
    const SceneObject model = childNamed(table, "Model");
    ASSERT_TRUE(model);
    EXPECT_EQ(model.components()->renderer->mesh, "model/tractor1");
    const float start = yawOf(model);
    // One second at 360 / 15 degrees a second gives 24. Wrapping matters when the turn crosses the
    // jump: from 170 to -166 is a raw difference of -336, which wraps to 24.
    run("wait 1\n");
    // A full turn in 15 seconds, about the upright: the tractor stays on its wheels.
    EXPECT_NEAR(wrapped(yawOf(model) - start), 24.0f, 1.0f);
    EXPECT_NEAR((model.transform().rotation() * Vec3::up()).y, 1.0f, 1e-4f);
    EXPECT_NEAR(table.transform().position().y, 0.0f, 1e-4f);
    run("press NextCar\nframes 1\n");
    const SceneObject second = childNamed(childNamed(turntableOf("Tractor2"), "Table"), "Model");
    EXPECT_EQ(second.components()->renderer->mesh, "model/tractor2");
    // Only direct children of the model are counted, so the tyres must hang straight from it to
    // turn with it.
    int tyres = 0;
    for (int i = 0; i < second.transform().childCount(); ++i)
        tyres += second.transform().child(i).object().name() == "Tyre";
    EXPECT_EQ(tyres, 4);
}

// "38 km/h top speed · 16 kN pull": the two numbers of a stats line.
std::pair<long, long> figures(const std::string& line) {
    // The separator dot is part of the pattern, so a line with another separator yields one number
    // instead of two and fails with the line in the message.
    long speed = 0, pull = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%ld km/h top speed \u00b7 %ld kN pull", &speed, &pull), 2) << line;
    return {speed, pull};
}

TEST_F(Garage, EachTractorShowsItsNameAndTheTopSpeedAndPullOfItsDesign) {
    struct Case {
        const char* card;
        const char* name;
        VehicleDesign design;
        const char* press;  // what brings the card on
    };
    // The order matters: both cases run in one game, and the second card is reached by pressing
    // NextCar from the first.
    for (const Case& c : {Case{"Tractor1", "FIELD HAND", VehicleDesign::tractor(), "ActiveGarage"},
                          Case{"Tractor2", "BIG RED", VehicleDesign::heavyTractor(), "NextCar"}}) {
        // Only the first case waits for the menu. Making one side a std::string compares the text
        // and not the addresses of two literals.
        run(std::string(c.press == std::string("ActiveGarage") ? "wait 2.6\n" : "") + "press " + c.press +
            "\nframes 1\n");
        const SceneObject card = named(engine(), c.card);
        ASSERT_TRUE(card) << c.card;
        EXPECT_EQ(UiText(childNamed(card, "Name")).text(), c.name);
        const auto [speed, pull] = figures(UiText(childNamed(card, "Stats")).text());
        // Metres per second times 3.6 gives km/h, so a design speed of 10 shows as 36.
        EXPECT_EQ(speed, std::lround(c.design.topSpeed * 3.6f)) << c.card;
        // Engine torque times the drive ratio is the torque at the axle; divided by the wheel
        // radius it is a force in newtons, and by 1000 in kN. For example, 12800 Nm at a radius of
        // 0.8 m is 16 kN.
        EXPECT_EQ(pull, std::lround(c.design.engineTorque * c.design.driveRatio / c.design.rearRadius / 1000.0f))
            << c.card;
    }
}

}  // namespace
}  // namespace furrow
