/*
 * Launches each scene of each campaign in a headless game session and asks the finished world for
 * bindings that lead to no handler, expecting an empty list. Every round makes its own session and
 * starts without a preferences file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.hpp"

namespace furrow {
namespace {

// Every button and slider of every scene of both campaigns reaches a handler: a misspelt name
// in a scene builder would otherwise leave a button that does nothing when pressed.
TEST(SceneBindings, EveryButtonAndSliderOfBothCampaignsReachesAHandler) {
    const std::filesystem::path store = std::filesystem::temp_directory_path() / "furrow-scene-bindings.prefs";
    for (const char* campaign : {"tow", "cargo"}) {
        for (const char* scene : {"Loading", "main", "NewGame"}) {
            SCOPED_TRACE(std::string(campaign) + " " + scene);
            // Removed before each round, so nothing saved by the previous session can change the
            // scene built next.
            std::filesystem::remove(store);
            Options options;
            options.headless = true;
            options.campaign = campaign;
            options.prefsPath = store.string();
            std::ostringstream diagnostics;
            const auto setup = loadSceneSetup(options, diagnostics);
            ASSERT_TRUE(setup) << diagnostics.str();
            GameSession session(options, *setup, diagnostics);
            session.engine().launch(scene);
            World& world = session.engine().world();

            // An empty list of unresolved bindings would also come from a scene without any, so
            // the bindings are counted to show that there was something to resolve.
            int bindings = 0;
            for (const ObjectId id : world.objects()) {
                const Components* c = world.components(id);
                if (c != nullptr && c->button) bindings += static_cast<int>(c->button->onClick.size());
                if (c != nullptr && c->slider) bindings += static_cast<int>(c->slider->onValueChanged.size());
            }
            // The loading scene is exempt from the minimum count, but its bindings must still
            // resolve.
            if (std::string_view(scene) != "Loading") {
                EXPECT_GT(bindings, 10) << "the scene should have its buttons";
            }
            EXPECT_EQ(unresolvedBindings(world), std::vector<std::string>{});
        }
    }
    std::filesystem::remove(store);
}

}  // namespace
}  // namespace furrow
