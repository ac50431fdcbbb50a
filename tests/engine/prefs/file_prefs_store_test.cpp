/*
 * Exercises a preference store kept as a text file with one "key type value" line per entry, and
 * runs the typed-read checks on the in-memory store as well. A test typically prepares a file,
 * link or obstacle in a temporary folder, opens a store on that path, writes through it, and then
 * compares the values read, the log, the file's text and the folder's contents. Hooks let tests
 * look at the disk just before the rename that completes a save and just after a save. A second
 * store opened on the same path shows what really reached the disk.
 */
#include "engine/prefs/file_prefs_store.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/memory_prefs_store.hpp"
#include "temp_folder.hpp"

namespace furrow {
namespace {

namespace fs = std::filesystem;
using test::readText;
using test::TempFolder;
using test::writeText;

// The keys of a tow store, as the game passes them.
constexpr std::array<PrefsKeySpec, 5> kTowKeys{{{"Level", false, PrefsRange{0, 14}},
                                                {"MissionCheck", false, PrefsRange{0, 14}},
                                                {"CarNo", false, PrefsRange{0, 1}},
                                                {"Sound", true, PrefsRange{0.0, 1.0}},
                                                {"RemoveAds", false, std::nullopt}}};

// Comparing bit patterns tells -0.0f from 0.0f, which == takes as equal.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

std::string numbered(const char* prefix, std::size_t i) {
    std::string key = prefix;
    key += std::to_string(i);
    return key;
}

// Counts newlines, so a log message counts as a line only once it is ended by one.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Runs the same tests on both stores. make() is specialised for each below, because only the file
// store needs a path and a log.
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
    // In a typed test the fixture is a dependent base, so its members are found only through
    // this->.
    auto store = this->make();
    // Never written: zero of either type.
    EXPECT_EQ(store.getInt("Level"), 0);
    EXPECT_EQ(store.getFloat("Level"), 0.0f);

    store.setInt("Level", 5);
    store.setFloat("Sound", 0.4f);
    EXPECT_EQ(store.getInt("Level"), 5);
    // A read as the wrong type does not convert: the stored int 5 gives 0.0f, just as a key never
    // written would.
    EXPECT_EQ(store.getFloat("Level"), 0.0f);
    EXPECT_EQ(store.getFloat("Sound"), 0.4f);
    EXPECT_EQ(store.getInt("Sound"), 0);

    // Writing the other type replaces the value and its type.
    store.setFloat("Level", 2.5f);
    EXPECT_EQ(store.getInt("Level"), 0);
    EXPECT_EQ(store.getFloat("Level"), 2.5f);
    // Neither a missing key nor a read as the other type is worth a message.
    EXPECT_EQ(this->log.str(), "");
}

// open() builds a new store each time, so a second call reads what is on disk and not what the
// first store remembers. Stores opened this way share one log, so line counts add up across them.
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
    // The first store is still alive here, so the value cannot have been saved by its destructor.
    EXPECT_EQ(open().getInt("MissionCheck"), 3);
    store.setFloat("Sound", 0.4f);
    store.setInt("Level", 2);
    // Entries stand in key order, not in the order of writing: Level was set last and comes first.
    EXPECT_EQ(readText(path()), "Level int 2\nMissionCheck int 3\nSound float 0.4\n");
    // Nothing but the store itself is left in the folder.
    EXPECT_EQ(folder.listing(), "tow.prefs ");
    EXPECT_EQ(log.str(), "");
}

// The browser hands each change on to its storage from the hook, so the file must be complete
// when it runs, and a write that changed nothing or did not reach the file must not run it.
TEST_F(FilePrefs, SavedHookRunsOnceTheFileHoldsEachChange) {
    auto store = open();
    std::vector<std::string> seen;
    store.setSavedHook([&] { seen.push_back(readText(path())); });
    store.setInt("Level", 2);
    store.setInt("Level", 2);
    store.setFloat("Sound", 0.5f);
    // Three writes but two records, because the second one set Level to the 2 it already held.
    // Each record is the file's text as read from inside the hook.
    EXPECT_EQ(seen, (std::vector<std::string>{"Level int 2\n", "Level int 2\nSound float 0.5\n"}));

    // The folder "gone" does not exist yet, so the first write cannot reach the disk.
    FilePrefsStore unsaved(folder.file("gone/tow.prefs"), log);
    int runs = 0;
    unsaved.setSavedHook([&] { ++runs; });
    EXPECT_FALSE(unsaved.write("Level", 1));
    EXPECT_EQ(runs, 0);
    fs::create_directory(folder.path() / "gone");
    // The value is the same 1 as before, yet this counts as a change to save because the file
    // never received it.
    EXPECT_TRUE(unsaved.write("Level", 1));
    EXPECT_EQ(runs, 1);
}

TEST_F(FilePrefs, ValuesRoundTripExactlyThroughTheFile) {
    // Values that a careless decimal text would damage: the sign of zero, the neighbour just below
    // 0.5, a third, and the smallest and largest magnitudes a float can hold.
    const std::vector<float> floats{0.4f,
                                    1.0f,
                                    0.1f,
                                    -0.0f,
                                    1.0f / 3.0f,
                                    std::nextafter(0.5f, 0.0f),
                                    1e-10f,
                                    std::numeric_limits<float>::max(),
                                    std::numeric_limits<float>::denorm_min(),
                                    -std::numeric_limits<float>::max()};
    const std::vector<int> ints{0, -1, 14, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    {
        // The inner scope ends this store before the file is reopened, so the values below can
        // come only from the text.
        auto store = open();
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat(numbered("F", i), floats[i]);
        for (std::size_t i = 0; i < ints.size(); ++i) store.setInt(numbered("I", i), ints[i]);
    }
    const auto reopened = open();
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // Compared as bits, since == would let -0.0f come back as 0.0f unnoticed.
        EXPECT_EQ(bits(reopened.getFloat(numbered("F", i))), bits(floats[i])) << floats[i];
    }
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.getInt(numbered("I", i)), ints[i]);
    EXPECT_EQ(log.str(), "");
}

TEST_F(FilePrefs, MissingFileIsAnEmptyStoreAndSaysNothing) {
    const auto store = open();
    EXPECT_TRUE(store.entries().empty());
    // A missing file leaves saving possible, unlike a file that exists but cannot be read.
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
    // The leftover also outlives the save because it was written a moment ago. Only temporaries of
    // some age are cleared away, as the test of stale temporaries shows.
    EXPECT_EQ(readText(path() + ".tmp-Ab12Cd"), "MissionCheck int 9\n");
}

TEST_F(FilePrefs, TemporaryFileIsSyncedInTheSameFolderBeforeTheRename) {
    auto store = open();
    store.setInt("MissionCheck", 3);
    std::string seenTemp;
    std::string contentAtHook;
    std::string storeAtHook;
    // The hook runs at the one moment when both files exist: the temporary already holds 4 while
    // the store still holds 3.
    store.setBeforeRenameHook([&](const std::string& temp) {
        seenTemp = temp;
        contentAtHook = readText(temp);
        storeAtHook = readText(path());
    });
    store.setInt("MissionCheck", 4);
    // A rename replaces its target in one step only within a file system, so the temporary must
    // sit beside the store.
    EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(), folder.path());
    EXPECT_EQ(contentAtHook, "MissionCheck int 4\n");
    EXPECT_EQ(storeAtHook, "MissionCheck int 3\n");
    // The rename moved the temporary onto the store's path, so its own name is gone.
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

    // The child worked in the same folder on disk but in its own copy of memory, and _Exit ran no
    // destructors after the hook. Whatever it left must therefore be looked for in the folder, and
    // any entry not named tow.prefs is its temporary file.
    std::string leftover;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        if (e.path().filename() != "tow.prefs") leftover = e.path().string();
    }
    ASSERT_NE(leftover, "") << "the child did not get as far as the temporary file";
    EXPECT_EQ(readText(leftover), "MissionCheck int 4\n");
    // A new store reads the 3 saved before the child ran and takes no notice of the 4 in the
    // leftover.
    EXPECT_EQ(open().getInt("MissionCheck"), 3);
}

TEST_F(FilePrefs, UnparsableFileIsSetAsideUnderANewNameAndNamed) {
    // The first line is well formed and only the second is not, as "loud" is no number. One bad
    // line makes the store refuse the whole file.
    const std::string garbage = "MissionCheck int 3\nSound float loud\n";
    writeText(path(), garbage);
    // With the first number taken, the new copy has to move on to 2 instead of replacing this one.
    writeText(path() + ".corrupt-1", "an earlier one");

    auto store = open();
    // Even the good MissionCheck line is not kept in part.
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.setAsidePath(), path() + ".corrupt-2");
    EXPECT_EQ(lineCount(log.str()), 1);
    EXPECT_NE(log.str().find(path() + ".corrupt-2"), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("line 2"), std::string::npos) << log.str();
    // Nothing is lost: both the earlier and the new copy are intact.
    EXPECT_EQ(readText(path() + ".corrupt-1"), "an earlier one");
    EXPECT_EQ(readText(path() + ".corrupt-2"), garbage);
    // The bad file was moved, not copied, which leaves the path free for a fresh store.
    EXPECT_FALSE(std::filesystem::exists(path()));

    // The store starts afresh and saves normally.
    EXPECT_TRUE(store.write("Sound", 1.0f));
    EXPECT_EQ(readText(path()), "Sound float 1\n");
    EXPECT_EQ(readText(path() + ".corrupt-2"), garbage);
}

TEST_F(FilePrefs, FileThatCannotBeReadIsNeverOverwritten) {
    // A folder where the file should be: it can be opened but not read.
    std::filesystem::create_directory(path());
    // Something inside the folder shows afterwards whether a save removed or replaced it.
    writeText(path() + "/keep", "x");
    auto store = open();
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(lineCount(log.str()), 1);

    EXPECT_FALSE(store.write("Level", 2));
    // write() reports false because nothing was saved, but the value still holds for as long as
    // this store lives.
    EXPECT_EQ(store.getInt("Level"), 2);
    EXPECT_EQ(readText(path() + "/keep"), "x");
}

// One way for a save to fail. prepare sets up the obstacle before the store opens, pathIn names
// the store's file, and mend clears the way again. They are plain function pointers, so the
// lambdas given for them cannot capture and receive the folder as an argument.
struct FailedWriteCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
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
    // A path that cannot be reached looks like a store not yet written, so opening says nothing;
    // the trouble shows only at the first write.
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
    // MissionCheck was not written again after the mending, yet it is here: a save writes every
    // entry, so one success catches up on the earlier failures.
    EXPECT_EQ(readText(store.path()), "MissionCheck int 5\nSound float 0.4\n");
}

// Two ways for the parent folder to be unusable: it is not there, or a plain file has its name.
INSTANTIATE_TEST_SUITE_P(
    Folders, FailedWrite,
    ::testing::Values(FailedWriteCase{
                          "MissingFolder", [](const TempFolder&) {},
                          [](const TempFolder& f) { return f.file("gone/tow.prefs"); },
                          [](const TempFolder& f) { std::filesystem::create_directory(f.path() / "gone"); }},
                      FailedWriteCase{"FileInPlaceOfFolder", [](const TempFolder& f) { writeText(f.file("gone"), ""); },
                                      [](const TempFolder& f) { return f.file("gone/tow.prefs"); },
                                      [](const TempFolder& f) {
                                          // A folder cannot be made while a file holds the name,
                                          // so the file goes first.
                                          std::filesystem::remove(f.path() / "gone");
                                          std::filesystem::create_directory(f.path() / "gone");
                                      }}),
    [](const ::testing::TestParamInfo<FailedWriteCase>& info) { return std::string(info.param.name); });

TEST_F(FilePrefs, ReadOnlyFolderKeepsTheOldFileAndTheNewValueInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    open().setInt("Level", 1);
    ::chmod(folder.path().c_str(), 0500);
    // Mode 0500 still lets the folder be entered, so the old file is readable, but no new file can
    // be made in it. The old file itself could still be written, so a store that fell back to
    // overwriting in place would fail the check on its text below.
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
    // Spaces part the fields of a line and newlines part the lines, so either key would make the
    // file unreadable at the next start.
    EXPECT_FALSE(store.write("two words", 3));
    EXPECT_FALSE(store.write("two\nlines", 4));
    EXPECT_EQ(store.getInt("two words"), 3);
    EXPECT_EQ(store.getInt("two\nlines"), 4);
    // One message for each refused key, unlike a run of failed saves, which shares one.
    EXPECT_EQ(lineCount(log.str()), 2);
    // A later save of a good key succeeds and leaves the two refused ones out.
    store.setInt("Level", 2);
    // The file stays readable.
    EXPECT_EQ(readText(path()), "Level int 2\n");
    // An empty path means that nothing had to be set aside.
    EXPECT_EQ(open().setAsidePath(), "");
}

// A way for tow.prefs to lead to real/data.prefs through one or more symbolic links.
struct LinkCase {
    const char* name;
    // Links made in the test folder, in order: name and what it points at ("TARGET": the target's
    // absolute path).
    std::vector<std::pair<std::string, std::string>> links;
    // When false the link dangles, and the first write has to create the file it points at.
    bool targetExists;
};

class LinkedStore : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkedStore, IsWrittenThroughToItsTargetAndTheLinkKept) {
    const LinkCase& c = GetParam();
    TempFolder folder;
    fs::create_directory(folder.path() / "real");
    const std::string target = folder.file("real/data.prefs");
    if (c.targetExists) writeText(target, "Level int 1\n");
    for (const auto& [name, to] : c.links) {
        // A relative target is resolved from the folder that holds the link, so it does not depend
        // on the working directory.
        fs::create_symlink(to == "TARGET" ? target : to, folder.path() / name);
    }
    const std::string before = folder.listing();
    std::ostringstream log;
    FilePrefsStore store(folder.file("tow.prefs"), log);
    EXPECT_EQ(store.getInt("Level"), c.targetExists ? 1 : 0);
    std::string tempFolder;
    // Notes where the temporary is made. It belongs beside the link's target, because renaming it
    // over tow.prefs would replace the link and leave the target stale.
    store.setBeforeRenameHook([&](const std::string& temp) { tempFolder = fs::path(temp).parent_path().string(); });

    EXPECT_TRUE(store.write("Level", 2));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "tow.prefs"));
    EXPECT_EQ(readText(target), "Level int 2\n");
    EXPECT_EQ(tempFolder, folder.file("real"));
    // The same entries as before the write: the links are still there and no temporary stays
    // behind.
    EXPECT_EQ(folder.listing(), before);
    EXPECT_EQ(FilePrefsStore(folder.file("tow.prefs"), log).getInt("Level"), 2);
    EXPECT_EQ(log.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedStore,
                         ::testing::Values(LinkCase{"Absolute", {{"tow.prefs", "TARGET"}}, true},
                                           LinkCase{"Relative", {{"tow.prefs", "real/data.prefs"}}, true},
                                           LinkCase{
                                               "ChainOfTwo", {{"hop", "real/data.prefs"}, {"tow.prefs", "hop"}}, true},
                                           LinkCase{"ToNothingYet", {{"tow.prefs", "real/data.prefs"}}, false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(FilePrefs, LinksInALoopAreNeitherReadNorReplaced) {
    // Each link points at the other, so following them never reaches a file.
    fs::create_symlink("b.prefs", folder.path() / "tow.prefs");
    fs::create_symlink("tow.prefs", folder.path() / "b.prefs");
    auto store = open();
    EXPECT_FALSE(store.canSave());
    EXPECT_FALSE(store.write("Level", 2));
    EXPECT_TRUE(fs::is_symlink(path()));
    // The count covers both the opening and the refused write.
    EXPECT_EQ(lineCount(log.str()), 2) << log.str();
}

// Something other than a regular file at the store's path. make returns false where the system
// will not allow that kind, and the test is then skipped.
struct NodeCase {
    const char* name;
    const char* kind;  // as the message says it
    bool (*make)(const std::string& path);
};

class NotARegularFile : public ::testing::TestWithParam<NodeCase> {};

TEST_P(NotARegularFile, IsRefusedAtOnceAndNeverReplaced) {
    const NodeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("tow.prefs");
    if (!c.make(path)) GTEST_SKIP() << "cannot make " << c.kind << " here";
    // symlink_status does not follow links, so in the case of a link to a FIFO this is the link's
    // own type, and the check at the end shows that the link was not replaced.
    const fs::file_type type = fs::symlink_status(path).type();
    const std::string listing = folder.listing();
    std::ostringstream log;

    // A FIFO with no writer must not hang the open, nor a device feed it forever.
    FilePrefsStore store(path, log);
    EXPECT_FALSE(store.canSave());
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    // For a link the message has to name the kind of its target, which is why that case also
    // expects "a FIFO".
    EXPECT_NE(log.str().find(c.kind), std::string::npos) << log.str();
    EXPECT_NE(log.str().find(path), std::string::npos) << log.str();

    EXPECT_FALSE(store.write("Level", 2));
    // Refusing the path does not stop the store from working in memory.
    EXPECT_EQ(store.getInt("Level"), 2);
    EXPECT_EQ(fs::symlink_status(path).type(), type);
    EXPECT_EQ(folder.listing(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(NodeCase{"Fifo", "a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
                      NodeCase{"Socket", "a socket", test::makeSocketFile},
                      NodeCase{"Folder", "a folder", [](const std::string& p) { return fs::create_directory(p); }},
                      // Only root may make one; /dev/null's numbers, in the test folder.
                      NodeCase{
                          "Device", "a character device",
                          [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
                      NodeCase{"LinkToAFifo", "a FIFO",
                               [](const std::string& p) {
                                   const fs::path fifo = fs::path(p).parent_path() / "fifo";
                                   if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
                                   // Made relative to the link's own folder, where the FIFO was
                                   // just created.
                                   fs::create_symlink("fifo", p);
                                   return true;
                               }}),
    [](const ::testing::TestParamInfo<NodeCase>& info) { return std::string(info.param.name); });

TEST_F(FilePrefs, StoreOverTheSizeLimitIsSetAsideLikeAnUnparsableOne) {
    // Twelve bytes of a valid entry and then kSizeLimit newlines, so the file is twelve bytes too
    // long. Blank lines are accepted, as the next test shows, so only the size can be the reason
    // to refuse it.
    const std::string big = "Level int 3\n" + std::string(FilePrefsStore::kSizeLimit, '\n');
    writeText(path(), big);
    auto store = open();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.setAsidePath(), path() + ".corrupt-1");
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    // The message must give the new name, the size found and the limit.
    for (const std::string& part : {path() + ".corrupt-1", std::to_string(big.size()) + " bytes",
                                    std::to_string(FilePrefsStore::kSizeLimit) + " bytes"}) {
        EXPECT_NE(log.str().find(part), std::string::npos) << part << " in " << log.str();
    }
    EXPECT_EQ(readText(path() + ".corrupt-1"), big);
    EXPECT_TRUE(store.write("Level", 1));
    EXPECT_EQ(readText(path()), "Level int 1\n");
}

TEST_F(FilePrefs, StoreOfExactlyTheSizeLimitIsRead) {
    const std::string line = "Level int 3\n";
    // The padding makes up the rest after the entry, so the total is exactly kSizeLimit: the limit
    // itself is still allowed.
    writeText(path(), line + std::string(FilePrefsStore::kSizeLimit - line.size(), '\n'));
    EXPECT_EQ(open().getInt("Level"), 3);
    EXPECT_EQ(log.str(), "");
}

TEST_F(FilePrefs, UnparsableStoreBehindALinkIsSetAsideBesideItsTarget) {
    fs::create_directory(folder.path() / "real");
    writeText(folder.file("real/data.prefs"), "garbage");
    fs::create_symlink("real/data.prefs", path());
    auto store = open();
    // The number goes on the target's name and the copy stays in the target's folder. Moving the
    // link instead would have left the bad file in place.
    EXPECT_EQ(store.setAsidePath(), folder.file("real/data.prefs.corrupt-1"));
    EXPECT_EQ(readText(store.setAsidePath()), "garbage");
    EXPECT_TRUE(store.write("Level", 1));
    EXPECT_TRUE(fs::is_symlink(path()));
    EXPECT_EQ(readText(folder.file("real/data.prefs")), "Level int 1\n");
}

TEST_F(FilePrefs, ByteOrderMarkAtTheStartIsAccepted) {
    // The hex escape ends at the L because that is no hex digit, so the three mark bytes are
    // followed directly by the key.
    writeText(path(), "\xEF\xBB\xBFLevel int 4\nSound float 0.5\n");
    auto store = open();
    EXPECT_EQ(store.getInt("Level"), 4);
    EXPECT_EQ(store.getFloat("Sound"), 0.5f);
    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(store.setAsidePath(), "");
    store.setInt("Level", 5);
    // Saving writes the entries alone, so the mark is gone from then on.
    EXPECT_EQ(readText(path()), "Level int 5\nSound float 0.5\n");
}

class NonFiniteFloat : public ::testing::TestWithParam<const char*> {};

TEST_P(NonFiniteFloat, ReadsAsTheDefaultAndIsSaidOnce) {
    TempFolder folder;
    const std::string path = folder.file("tow.prefs");
    // Good entries stand on both sides of the bad one, to show that only the bad value is lost.
    writeText(path, std::string("Level int 4\nSound float ") + GetParam() + "\nVolume float 0.5\n");
    std::ostringstream log;
    FilePrefsStore store(path, log, kTowKeys);
    // Compared as bits because the default must be plain 0.0f and not -0.0f, even for "-nan" and
    // "-inf". Asking twice shows that a read does not repeat the message.
    EXPECT_EQ(bits(store.getFloat("Sound")), bits(0.0f));
    EXPECT_EQ(bits(store.getFloat("Sound")), bits(0.0f));
    EXPECT_EQ(store.getInt("Level"), 4);
    // Volume is not among kTowKeys and is still read.
    EXPECT_EQ(store.getFloat("Volume"), 0.5f);
    EXPECT_EQ(lineCount(log.str()), 1) << log.str();
    EXPECT_NE(log.str().find("\"Sound\""), std::string::npos) << log.str();
    EXPECT_NE(log.str().find("not a finite number"), std::string::npos) << log.str();
    // A float that is not finite costs only its own value; the file is not treated as unparsable.
    EXPECT_EQ(store.setAsidePath(), "");
}

INSTANTIATE_TEST_SUITE_P(Values, NonFiniteFloat, ::testing::Values("nan", "-nan", "inf", "-inf", "infinity"));

// One stored line, the value expected from it, and whether the log should mention a change. The
// literal given for read fixes the type too: 1 is an int and 1.0f a float.
struct RangeCase {
    const char* line;
    const char* key;
    PrefsValue read;
    bool said;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RangeCase. Failures then show the stored line instead of raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.line; }

class StoredOutOfRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(StoredOutOfRange, ReadsAsTheNearestValidValueSaidInOneLine) {
    const RangeCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.file("tow.prefs");
    writeText(path, std::string(c.line) + "\n");
    std::ostringstream log;
    FilePrefsStore store(path, log, kTowKeys);
    const std::vector<PrefsEntry> entries = store.entries();
    // An ASSERT, because entries[0] below would be out of bounds on an empty list.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(samePrefsValue(entries[0].value, c.read)) << formatPrefsValue(entries[0].value);
    EXPECT_EQ(lineCount(log.str()), c.said ? 1 : 0) << log.str();
    if (c.said) {
        EXPECT_NE(log.str().find(std::string("\"") + c.key + "\""), std::string::npos) << log.str();
        EXPECT_NE(log.str().find(" to "), std::string::npos) << log.str();
    }
}

// MissionCheck runs from 0 to 14, so -1 reads as 0 and 15 as 14. Sound runs from 0.0 to 1.0, so
// 1.5 reads as 1.0 and -0.25 as 0.0. RemoveAds is listed without a range and Bonus is not listed
// at all, so neither is changed.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredOutOfRange,
    ::testing::Values(RangeCase{"MissionCheck int -1", "MissionCheck", 0, true},
                      RangeCase{"MissionCheck int 2147483647", "MissionCheck", 14, true},
                      RangeCase{"MissionCheck int 15", "MissionCheck", 14, true},
                      RangeCase{"Level int -2147483648", "Level", 0, true}, RangeCase{"CarNo int 5", "CarNo", 1, true},
                      RangeCase{"CarNo int -1", "CarNo", 0, true}, RangeCase{"Sound float 1.5", "Sound", 1.0f, true},
                      RangeCase{"Sound float -0.25", "Sound", 0.0f, true},
                      // In range, or a key that takes any value: read as stored, without a word.
                      RangeCase{"MissionCheck int 14", "MissionCheck", 14, false},
                      RangeCase{"MissionCheck int 0", "MissionCheck", 0, false},
                      RangeCase{"CarNo int 1", "CarNo", 1, false}, RangeCase{"Sound float 0.4", "Sound", 0.4f, false},
                      RangeCase{"RemoveAds int 2147483647", "RemoveAds", 2147483647, false},
                      RangeCase{"RemoveAds int -7", "RemoveAds", -7, false},
                      RangeCase{"Bonus int -9", "Bonus", -9, false}));

TEST_F(FilePrefs, ValueReadAsTheNearestValidOneIsSavedSoOnTheNextWrite) {
    writeText(path(), "CarNo int 5\nMissionCheck int -1\n");
    FilePrefsStore store(path(), log, kTowKeys);
    // Both values are corrected as the store opens, with one line each, before anyone reads them.
    EXPECT_EQ(lineCount(log.str()), 2) << log.str();
    // Reading it again says nothing new.
    EXPECT_EQ(store.getInt("MissionCheck"), 0);
    EXPECT_EQ(lineCount(log.str()), 2);
    // Level had no entry, so even the 0 it would read as by default is a new value to save.
    store.setInt("Level", 0);
    // The corrected 1 and 0 went out with Level, so the next opening finds nothing to complain
    // about.
    EXPECT_EQ(readText(path()), "CarNo int 1\nLevel int 0\nMissionCheck int 0\n");
}

class FileMode : public ::testing::TestWithParam<mode_t> {};

// A save puts a new file in the old one's place, so the old permissions last only if they are
// carried over to it.
TEST_P(FileMode, OfTheStoreIsKeptOnSave) {
    TempFolder folder;
    const std::string path = folder.file("tow.prefs");
    writeText(path, "Level int 1\n");
    ::chmod(path.c_str(), GetParam());
    FilePrefsStore store(path);
    EXPECT_TRUE(store.write("Level", 2));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, GetParam());
}

// A store of mode 0444 can still be saved, because a rename needs write permission on the folder
// and not on the file it replaces.
INSTANTIATE_TEST_SUITE_P(Modes, FileMode, ::testing::Values(0644, 0640, 0604, 0600, 0444));

TEST_F(FilePrefs, NewStoreIsReadableByItsOwnerOnly) {
    open().setInt("Level", 1);
    struct stat st {};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    // There is no earlier file here whose mode could be kept.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// Sets a file's (or link's own) modification time `seconds` into the past.
void age(const std::string& path, int seconds) {
    // The first entry is the access time and the second the modification time; both get the same
    // moment. The call below does not follow links, so a link is aged itself and its target left
    // alone.
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST_F(FilePrefs, StaleTemporariesOfTheStoreGoOnItsNextWrite) {
    // A file left beside the store, how old it is made to look, and whether the next save should
    // remove it.
    struct Leftover {
        const char* name;
        int ageSeconds;
        bool gone;
    };
    // A temporary goes only if its name is the store's own followed by .tmp- and exactly six
    // letters or digits, and only if it is old enough: 120 seconds is, 5 seconds is not.
    const Leftover leftovers[] = {
        {"tow.prefs.tmp-Ab12Cd", 120, true},
        {"tow.prefs.tmp-000000", 3600 * 24, true},
        // Another save may be under way.
        {"tow.prefs.tmp-Fresh1", 5, false},
        // Not the store's own pattern.
        {"tow.prefs.tmp-Ab12C", 120, false},
        {"tow.prefs.tmp-Ab12Cd7", 120, false},
        {"tow.prefs.tmp-Ab-2Cd", 120, false},
        {"cargo.prefs.tmp-Ab12Cd", 120, false},
        {"xtow.prefs.tmp-Ab12Cd", 120, false},
        {"tow.prefs.corrupt-1", 120, false},
    };
    writeText(path(), "Level int 1\n");
    for (const Leftover& l : leftovers) {
        writeText(folder.file(l.name), "MissionCheck int 9\n");
        age(folder.file(l.name), l.ageSeconds);
    }
    // Not files of ours either, even with our name.
    fs::create_directory(folder.path() / "tow.prefs.tmp-Folder");
    writeText(folder.file("victim"), "keep");
    fs::create_symlink("victim", folder.path() / "tow.prefs.tmp-Link12");
    // Both names fit the pattern and both are now old enough, so only their being no regular files
    // can spare them.
    age(folder.file("tow.prefs.tmp-Folder"), 120);
    age(folder.file("tow.prefs.tmp-Link12"), 120);

    // Opening only reads. The clearing waits for a write, so the old temporary must still be there
    // on the next line.
    auto store = open();
    EXPECT_TRUE(fs::exists(folder.file("tow.prefs.tmp-Ab12Cd"))) << "reading alone removed a temporary";
    store.setInt("Level", 2);
    for (const Leftover& l : leftovers) EXPECT_EQ(fs::exists(folder.file(l.name)), !l.gone) << l.name;
    EXPECT_TRUE(fs::is_directory(folder.path() / "tow.prefs.tmp-Folder"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "tow.prefs.tmp-Link12"));
    // The link's target must not be touched through the link either.
    EXPECT_EQ(readText(folder.file("victim")), "keep");
    EXPECT_EQ(readText(path()), "Level int 2\n");
    EXPECT_EQ(log.str(), "");
}

TEST_F(FilePrefs, MessagesQuoteThePathAndWhatWasFound) {
    // The newline would split a message in two, and the escape sequence could drive the terminal
    // that shows it.
    const std::string oddPath = folder.file("tow\n\x1b[2J.prefs");
    // The value holds more control bytes and thousands of digits, so the message must both escape
    // what it quotes and cut it short.
    writeText(oddPath, "Level int \x1b]0;owned\x07" + std::string(5000, '7') + "\n");
    const FilePrefsStore store(oddPath, log);
    EXPECT_NE(store.setAsidePath(), "");
    const std::string message = log.str();
    // A raw newline from the path would make this 2.
    EXPECT_EQ(lineCount(message), 1) << message;
    EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    EXPECT_LT(message.size(), 600u) << message;
    // Only the control bytes are written as hex; the printable rest of the path stays as it is.
    EXPECT_NE(message.find("tow\\x0a\\x1b[2J.prefs"), std::string::npos) << message;
}

TEST(DefaultPrefsPath, IsOneFilePerCampaignInTheUserDataFolder) {
    TempFolder home;
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const std::string tow = defaultPrefsPath("tow");
    const std::string cargo = defaultPrefsPath("cargo");
    EXPECT_EQ(std::filesystem::path(tow).filename(), "tow.prefs");
    EXPECT_EQ(std::filesystem::path(cargo).filename(), "cargo.prefs");
    EXPECT_EQ(std::filesystem::path(tow).parent_path(), std::filesystem::path(cargo).parent_path());
    // The data folder started out empty, so asking for the path must have created the folder.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(tow).parent_path()));
    // rfind with position 0 can match only at the very start, so this checks that the path begins
    // with the data folder.
    EXPECT_EQ(tow.rfind(home.path().string(), 0), 0u) << tow;
    // A name that would reach outside the folder is refused.
    EXPECT_EQ(defaultPrefsPath("../tow"), "");
    // An empty name gets the same empty answer, so a caller can tell a refusal by the empty path.
    EXPECT_EQ(defaultPrefsPath(""), "");
}

}  // namespace
}  // namespace furrow
