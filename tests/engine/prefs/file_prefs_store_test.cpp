#include "engine/prefs/file_prefs_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "engine/prefs/memory_prefs_store.hpp"
#include "temp_folder.hpp"

namespace furrow {
namespace {

using test::readText;
using test::TempFolder;
using test::writeText;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::string numbered(const char* prefix, std::size_t i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

template <class Store>
class TypedReads : public ::testing::Test {
protected:
    TempFolder folder;
    std::ostringstream log;
    Store make();
};
template <>
MemoryPrefsStore TypedReads<MemoryPrefsStore>::make() {
    return {};
}
template <>
FilePrefsStore TypedReads<FilePrefsStore>::make() {
    return FilePrefsStore(folder.file("p.prefs"), log);
}
using Stores = ::testing::Types<MemoryPrefsStore, FilePrefsStore>;
TYPED_TEST_SUITE(TypedReads, Stores);

TYPED_TEST(TypedReads, AKeyReadsOnlyAsTheTypeItWasWritten) {
    auto store = this->make();
    // Never written: zero of either type.
    EXPECT_EQ(store.getInt("Level"), 0);
    EXPECT_EQ(store.getFloat("Level"), 0.0f);

    store.setInt("Level", 5);
    store.setFloat("Sound", 0.4f);
    EXPECT_EQ(store.getInt("Level"), 5);
    EXPECT_EQ(store.getFloat("Level"), 0.0f);
    EXPECT_EQ(store.getFloat("Sound"), 0.4f);
    EXPECT_EQ(store.getInt("Sound"), 0);

    // Writing the other type replaces the value and its type.
    store.setFloat("Level", 2.5f);
    EXPECT_EQ(store.getInt("Level"), 0);
    EXPECT_EQ(store.getFloat("Level"), 2.5f);
    EXPECT_EQ(this->log.str(), "");
}

class FilePrefs : public ::testing::Test {
protected:
    std::string path() const { return folder.file("tow.prefs"); }
    FilePrefsStore open() { return FilePrefsStore(path(), log); }

    TempFolder folder;
    std::ostringstream log;
};

TEST_F(FilePrefs, EveryWriteIsOnDiskWithoutAFlush) {
    auto store = open();
    store.setInt("MissionCheck", 3);
    EXPECT_EQ(open().getInt("MissionCheck"), 3);
    store.setFloat("Sound", 0.4f);
    store.setInt("Level", 2);
    EXPECT_EQ(readText(path()), "Level int 2\nMissionCheck int 3\nSound float 0.4\n");
    // Nothing but the store itself is left in the folder.
    EXPECT_EQ(folder.listing(), "tow.prefs ");
    EXPECT_EQ(log.str(), "");
}

TEST_F(FilePrefs, ValuesRoundTripExactlyThroughTheFile) {
    const std::vector<float> floats{0.4f,
                                    1.0f,
                                    0.1f,
                                    -0.0f,
                                    1.0f / 3.0f,
                                    std::nextafter(0.5f, 0.0f),
                                    1e-10f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::nanf("")};
    const std::vector<int> ints{0, -1, 14, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    {
        auto store = open();
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat(numbered("F", i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store.setInt(numbered("I", i), ints[i]);
    }
    const auto reopened = open();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        EXPECT_EQ(bits(reopened.getFloat(numbered("F", i))), bits(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.getInt(numbered("I", i)), ints[i]);
    EXPECT_EQ(log.str(), "");
}

TEST_F(FilePrefs, MissingFileIsAnEmptyStoreAndSaysNothing) {
    const auto store = open();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_TRUE(store.canSave());
    EXPECT_EQ(log.str(), "");
}

TEST_F(FilePrefs, LeftoverTemporaryFileIsNotTakenAsTheStore) {
    writeText(path(), "MissionCheck int 3\n");
    // What a crash before the rename leaves behind.
    writeText(path() + ".tmp-Ab12Cd", "MissionCheck int 9\n");
    auto store = open();
    EXPECT_EQ(store.getInt("MissionCheck"), 3);
    // Saving goes through a new temporary name and never adopts the stale one.
    store.setInt("Level", 1);
    EXPECT_EQ(readText(path()), "Level int 1\nMissionCheck int 3\n");
    EXPECT_EQ(readText(path() + ".tmp-Ab12Cd"), "MissionCheck int 9\n");
}

TEST_F(FilePrefs, TemporaryFileIsSyncedInTheSameFolderBeforeTheRename) {
    auto store = open();
    store.setInt("MissionCheck", 3);
    std::string seenTemp;
    std::string contentAtHook;
    std::string storeAtHook;
    store.setBeforeRenameHook([&](const std::string& temp) {
        seenTemp = temp;
        contentAtHook = readText(temp);
        storeAtHook = readText(path());
    });
    store.setInt("MissionCheck", 4);
    EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(), folder.path());
    EXPECT_EQ(contentAtHook, "MissionCheck int 4\n");
    EXPECT_EQ(storeAtHook, "MissionCheck int 3\n");
    EXPECT_FALSE(std::filesystem::exists(seenTemp));
}

using FilePrefsDeathTest = FilePrefs;

TEST_F(FilePrefsDeathTest, CrashBetweenTemporaryWriteAndRenameKeepsTheOldValue) {
    {
        auto store = open();
        store.setInt("MissionCheck", 3);
    }
    // The child process dies at the worst moment: new value synced in the temporary file only.
    EXPECT_EXIT(
        {
            auto store = open();
            store.setBeforeRenameHook([](const std::string&) { std::_Exit(7); });
            store.setInt("MissionCheck", 4);
        },
        ::testing::ExitedWithCode(7), "");

    std::string leftover;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        if (e.path().filename() != "tow.prefs") leftover = e.path().string();
    }
    ASSERT_NE(leftover, "") << "the child did not get as far as the temporary file";
    EXPECT_EQ(readText(leftover), "MissionCheck int 4\n");
    EXPECT_EQ(open().getInt("MissionCheck"), 3);
}

TEST_F(FilePrefs, UnparsableFileIsSetAsideUnderANewNameAndNamed) {
    const std::string garbage = "MissionCheck int 3\nSound float loud\n";
    writeText(path(), garbage);
    writeText(path() + ".corrupt-1", "an earlier one");

    auto store = open();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.setAsidePath(), path() + ".corrupt-2");
    EXPECT_EQ(lineCount(log.str()), 1);
    EXPECT_NE(log.str().find(path() + ".corrupt-2"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("line 2"), std::string::npos) << log.str();
    // Nothing is lost: both the earlier and the new copy are intact.
    EXPECT_EQ(readText(path() + ".corrupt-1"), "an earlier one");
    EXPECT_EQ(readText(path() + ".corrupt-2"), garbage);
    EXPECT_FALSE(std::filesystem::exists(path()));

    // The store starts afresh and saves normally.
    EXPECT_TRUE(store.write("Sound", 1.0f));
    EXPECT_EQ(readText(path()), "Sound float 1\n");
    EXPECT_EQ(readText(path() + ".corrupt-2"), garbage);
}

TEST_F(FilePrefs, FileThatCannotBeReadIsNeverOverwritten) {
    // A folder where the file should be: it can be opened but not read.
    std::filesystem::create_directory(path());
    writeText(path() + "/keep", "x");
    auto store = open();
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(lineCount(log.str()), 1);

    EXPECT_FALSE(store.write("Level", 2));
    EXPECT_EQ(store.getInt("Level"), 2);
    EXPECT_EQ(readText(path() + "/keep"), "x");
}

struct FailedWriteCase {
    const char* name;
    void (*prepare)(const TempFolder&);
    std::string (*pathIn)(const TempFolder&);
    void (*mend)(const TempFolder&);
};

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedWrite, IsReportedOnceKeptInMemoryAndSavedWhenPossibleAgain) {
    const FailedWriteCase& c = GetParam();
    TempFolder folder;
    c.prepare(folder);
    std::ostringstream log;
    FilePrefsStore store(c.pathIn(folder), log);
    EXPECT_EQ(log.str(), "");

    EXPECT_FALSE(store.write("MissionCheck", 5));
    EXPECT_FALSE(store.write("Sound", 0.4f));
    EXPECT_EQ(store.getInt("MissionCheck"), 5);
    EXPECT_EQ(store.getFloat("Sound"), 0.4f);
    // One line for the run of failures, naming the file.
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    EXPECT_NE(log.str().find(store.path()), std::string::npos);

    c.mend(folder);
    // Rewriting an unchanged value still saves: the file is known to be behind.
    EXPECT_TRUE(store.write("Sound", 0.4f));
    EXPECT_EQ(readText(store.path()), "MissionCheck int 5\nSound float 0.4\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FailedWrite,
    ::testing::Values(
        FailedWriteCase{"MissingFolder", [](const TempFolder&) {},
                        [](const TempFolder& f) { return f.file("gone/tow.prefs"); },
                        [](const TempFolder& f) { std::filesystem::create_directory(f.path() / "gone"); }},
        FailedWriteCase{"FileInPlaceOfFolder", [](const TempFolder& f) { writeText(f.file("gone"), ""); },
                        [](const TempFolder& f) { return f.file("gone/tow.prefs"); },
                        [](const TempFolder& f) {
                            std::filesystem::remove(f.path() / "gone");
                            std::filesystem::create_directory(f.path() / "gone");
                        }}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return std::string(info.param.name); });

TEST_F(FilePrefs, ReadOnlyFolderKeepsTheOldFileAndTheNewValueInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    open().setInt("Level", 1);
    ::chmod(folder.path().c_str(), 0500);
    auto store = open();
    EXPECT_FALSE(store.write("Level", 2));
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(store.getInt("Level"), 2);
    EXPECT_EQ(readText(path()), "Level int 1\n");
    EXPECT_EQ(lineCount(log.str()), 1);
}

TEST_F(FilePrefs, KeyTheFileCannotHoldStaysInMemoryOnly) {
    auto store = open();
    store.setInt("Level", 1);
    EXPECT_FALSE(store.write("two words", 3));
    EXPECT_FALSE(store.write("two\nlines", 4));
    EXPECT_EQ(store.getInt("two words"), 3);
    EXPECT_EQ(store.getInt("two\nlines"), 4);
    EXPECT_EQ(lineCount(log.str()), 2);
    store.setInt("Level", 2);
    // The file stays readable.
    EXPECT_EQ(readText(path()), "Level int 2\n");
    EXPECT_EQ(open().setAsidePath(), "");
}

TEST(DefaultPrefsPath, IsOneFilePerCampaignInTheUserDataFolder) {
    TempFolder home;
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const std::string tow = defaultPrefsPath("tow");
    const std::string cargo = defaultPrefsPath("cargo");
    EXPECT_EQ(std::filesystem::path(tow).filename(), "tow.prefs");
    EXPECT_EQ(std::filesystem::path(cargo).filename(), "cargo.prefs");
    EXPECT_EQ(std::filesystem::path(tow).parent_path(), std::filesystem::path(cargo).parent_path());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(tow).parent_path()));
    EXPECT_EQ(tow.rfind(home.path().string(), 0), 0u) << tow;
    // A name that would reach outside the folder is refused.
    EXPECT_EQ(defaultPrefsPath("../tow"), "");
    EXPECT_EQ(defaultPrefsPath(""), "");
}

}  // namespace
}  // namespace furrow
