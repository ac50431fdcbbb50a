#include "engine/core/url_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "temp_folder.hpp"

namespace furrow {
namespace {

using test::readText;
using test::TempFolder;
using test::writeText;

// Polls, for at most ten seconds, until `done` holds: a bound for a broken build, not a timing.
template <class Done>
bool eventually(Done done) {
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(UrlOpener, ReturnsWhileTheOpenerStillRunsAndCollectsItsExit) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    // An opener that runs until the test lets it go (or gives up after ten seconds).
    writeText(folder.file("slow-opener"),
              "#!/bin/sh\n"
              "echo $$ > \"" +
                  dir +
                  "/pid\"\n"
                  "echo \"$1\" > \"" +
                  dir +
                  "/url\"\n"
                  "i=0\n"
                  "while [ ! -e \"" +
                  dir +
                  "/go\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
                  "touch \"" +
                  dir + "/done\"\n");
    ::chmod(folder.file("slow-opener").c_str(), 0700);

    ASSERT_TRUE(spawnOpener(folder.file("slow-opener"), "https://example.org/a b"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("done"))) << "the call waited for the opener to finish";

    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folder.file("url")); }));
    EXPECT_EQ(readText(folder.file("url")), "https://example.org/a b\n");
    ASSERT_TRUE(eventually([&] { return !readText(folder.file("pid")).empty(); }));
    const std::string proc = "/proc/" + std::to_string(std::atoi(readText(folder.file("pid")).c_str()));
    writeText(folder.file("go"), "");
    // A child that has exited but was never collected stays in /proc as a zombie.
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(proc); })) << proc << " was left a zombie";
}

TEST(UrlOpener, AnOpenerThatCannotStartIsReported) {
    EXPECT_FALSE(spawnOpener("furrow-no-such-opener", "https://example.org"));
}

}  // namespace
}  // namespace furrow
