/*
 * Checks that userDataFolder returns exactly the string SDL_GetPrefPath gives under the same
 * environment. Each row points HOME, and sometimes XDG_DATA_HOME, into a temp folder before asking
 * both. These variables belong to the whole process, so the fixture saves them first and puts them
 * back afterwards.
 */
#include "engine/prefs/prefs_folder.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.hpp"

namespace furrow {
namespace {

// Where SDL would keep the game's data: a build without SDL in the game binary must find the
// same folder, or a player's progress is lost between builds.
std::string sdlFolder() {
    // SDL allocates the string, so it is copied and then released with SDL_free. A null result
    // becomes an empty string, which the starts_with check rejects even if both sides are empty.
    char* folder = SDL_GetPrefPath("Furrow", "Furrow");
    if (folder == nullptr) return {};
    std::string path(folder);
    SDL_free(folder);
    return path;
}

struct Environment {
    const char* what;
    std::optional<std::string> dataHome;  // relative to the temp folder; empty: unset
    std::string home;
};

class PrefsFolder : public ::testing::TestWithParam<Environment> {
protected:
    void SetUp() override {
        // Values are copied into strings because a later setenv may invalidate what getenv
        // returned.
        for (const char* name : {"HOME", "XDG_DATA_HOME"})
            if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    }
    void TearDown() override {
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        // Both variables were just unset, so one that was absent at the start stays absent.
        for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> saved;
    test::TempFolder temp;
};

TEST_P(PrefsFolder, IsSdlsFolderAndExists) {
    const Environment& e = GetParam();
    ::setenv("HOME", (temp.path().string() + e.home).c_str(), 1);
    // Without the unset branch, an XDG_DATA_HOME inherited from the user's session would override
    // HOME in the HomeOnly rows.
    if (e.dataHome)
        ::setenv("XDG_DATA_HOME", (temp.path().string() + *e.dataHome).c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    const std::string folder = userDataFolder();
    EXPECT_EQ(folder, sdlFolder());
    EXPECT_TRUE(folder.starts_with(temp.path().string())) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsFolder,
                         ::testing::Values(Environment{"HomeOnly", std::nullopt, "/home"},
                                           Environment{"HomeWithSlash", std::nullopt, "/home/"},
                                           Environment{"DataHome", std::string("/data"), "/home"},
                                           Environment{"DataHomeWithSlash", std::string("/data/"), "/home"}),
                         [](const ::testing::TestParamInfo<Environment>& info) {
                             // Becomes part of the test name, so it must be unique and free of
                             // spaces and punctuation.
                             return std::string(info.param.what);
                         });

}  // namespace
}  // namespace furrow
