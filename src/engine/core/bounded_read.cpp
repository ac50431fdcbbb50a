/*
 * Reads a file whole into memory, or tells in one line why not. Kind and size are judged on the
 * open descriptor before any read, and the limit is checked again as chunks arrive, because the
 * size can change meanwhile. A refusal carries a category for the caller to act on and a sentence
 * for people.
 */
#include "engine/core/bounded_read.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/file_descriptor.hpp"
#include "engine/core/quoted_text.hpp"

namespace furrow {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "something else";
}

std::string notRegular(const std::string& path, mode_t mode) {
    return quotePath(path) + " is " + kindOf(mode) + ", not a regular file";
}

std::string tooLarge(const std::string& path, std::size_t size, std::size_t limit) {
    return quotePath(path) + " is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(limit) +
           " bytes";
}

}  // namespace

FileRead readFileUpTo(const std::string& path, std::size_t limit) {
    auto fail = [](ReadFailure failure, std::string error) { return FileRead{{}, failure, std::move(error)}; };
    // Takes errno by value, since building the message may overwrite it. ENOTDIR counts as
    // missing: some parent in the path is not a folder, so the file cannot exist.
    auto unreadable = [&](int error) {
        const ReadFailure failure =
            error == ENOENT || error == ENOTDIR ? ReadFailure::Missing : ReadFailure::Unreadable;
        return fail(failure, "cannot read " + quotePath(path) + " (" + std::strerror(error) + ")");
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once; a socket cannot be opened.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat st {};
    if (!fd.valid()) {
        // Saved first, because stat() may overwrite errno. The stat explains failures such as a
        // socket, where the error from open() does not tell what the path is.
        const int error = errno;
        if (error != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return fail(ReadFailure::NotRegularFile, notRegular(path, st.st_mode));
        }
        return unreadable(error);
    }
    if (::fstat(fd.get(), &st) != 0) return unreadable(errno);
    if (!S_ISREG(st.st_mode)) return fail(ReadFailure::NotRegularFile, notRegular(path, st.st_mode));
    // A file of exactly `limit` bytes passes.
    if (static_cast<std::size_t>(st.st_size) > limit) {
        return fail(ReadFailure::TooLarge, tooLarge(path, static_cast<std::size_t>(st.st_size), limit));
    }
    FileRead r;
    // The size is just a hint here; the loop reads until end of file.
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return unreadable(errno);
        }
        if (n == 0) break;
        // The file grew while it was read.
        if (r.text.size() + static_cast<std::size_t>(n) > limit) {
            const off_t size = ::fstat(fd.get(), &st) == 0 ? st.st_size : 0;
            return fail(ReadFailure::TooLarge, tooLarge(path, static_cast<std::size_t>(size), limit));
        }
        r.text.append(buffer, static_cast<std::size_t>(n));
    }
    return r;
}

// A failing stat(), as on a dangling link, gives an empty string too.
std::string notRegularFileError(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    return notRegular(path, st.st_mode);
}

}  // namespace furrow
