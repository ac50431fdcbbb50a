/*
 * Checks how readFileUpTo treats files of different kinds and sizes against a 64-byte limit. Each
 * test creates its files in a temporary folder, reads them by name through the fixture, and
 * compares the failure kind, text and message. A refused file must leave a message that names its
 * path.
 */
#include "engine/core/bounded_read.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/quoted_text.hpp"
#include "temp_folder.hpp"

namespace furrow {
namespace {

using test::TempFolder;
using test::writeText;

constexpr std::size_t kLimit = 64;

class ReadFileUpTo : public ::testing::Test {
protected:
    FileRead read(const std::string& name) { return readFileUpTo(folder.file(name), kLimit); }
    TempFolder folder;
};

TEST_F(ReadFileUpTo, ReadsARegularFileUpToTheLimitWhole) {
    writeText(folder.file("empty"), "");
    // Exactly kLimit bytes must still be read: the limit is inclusive.
    writeText(folder.file("full"), std::string(kLimit, 'a'));
    // The target is relative, so it resolves within the link's own folder.
    std::filesystem::create_symlink("full", folder.path() / "link");
    for (const char* name : {"empty", "full", "link"}) {
        const FileRead r = read(name);
        EXPECT_EQ(r.failure, ReadFailure::None) << name << ": " << r.error;
        EXPECT_EQ(r.error, "") << name;
    }
    EXPECT_EQ(read("full").text, std::string(kLimit, 'a'));
}

TEST_F(ReadFileUpTo, RefusesALargerFileNamingPathSizeAndLimit) {
    // One byte over, 64 + 1 = 65, is the smallest size that must be refused.
    writeText(folder.file("big"), std::string(kLimit + 1, 'a'));
    const FileRead r = read("big");
    EXPECT_EQ(r.failure, ReadFailure::TooLarge);
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.error, quotePath(folder.file("big")) + " is 65 bytes, over the limit of 64 bytes");
}

TEST_F(ReadFileUpTo, RefusesWhatIsNotARegularFileAtOnce) {
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path() / "folder");
    ASSERT_TRUE(test::makeSocketFile(folder.file("socket")));
    // The link leads to a device that never ends; the kind must be judged on the target and not on
    // the link.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero");
    struct Case {
        const char* name;
        const char* kind;
    };
    for (const Case c : {Case{"fifo", "a FIFO"}, Case{"folder", "a folder"}, Case{"socket", "a socket"},
                         Case{"zero", "a character device"}}) {
        const FileRead r = read(c.name);
        EXPECT_EQ(r.failure, ReadFailure::NotRegularFile) << c.name;
        EXPECT_EQ(r.error, quotePath(folder.file(c.name)) + " is " + c.kind + ", not a regular file");
        // The separate check must give the same wording as the read.
        EXPECT_EQ(notRegularFileError(folder.file(c.name)), r.error);
    }
}

TEST_F(ReadFileUpTo, MissingFileIsNotAnError) {
    const FileRead missing = read("none");
    EXPECT_EQ(missing.failure, ReadFailure::Missing);
    EXPECT_NE(missing.error.find(folder.file("none")), std::string::npos) << missing.error;
    writeText(folder.file("file"), "x");
    // A path that runs through a regular file counts as missing too, although the system reports a
    // different error for it.
    EXPECT_EQ(read("file/below").failure, ReadFailure::Missing);
    EXPECT_EQ(notRegularFileError(folder.file("none")), "");
    EXPECT_EQ(notRegularFileError(folder.file("file")), "");
}

TEST_F(ReadFileUpTo, FileWithoutReadPermissionIsUnreadable) {
    // Root can read the file whatever its mode, so the failure could not be provoked.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    writeText(folder.file("file"), "x");
    ::chmod(folder.file("file").c_str(), 0);
    const FileRead r = read("file");
    EXPECT_EQ(r.failure, ReadFailure::Unreadable);
    EXPECT_NE(r.error.find(folder.file("file")), std::string::npos) << r.error;
}

}  // namespace
}  // namespace furrow
