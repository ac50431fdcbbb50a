#pragma once

#include <cstddef>
#include <string>

namespace furrow {

enum class ReadFailure : unsigned char { None, Missing, NotRegularFile, TooLarge, Unreadable };

struct FileRead {
    std::string text;
    ReadFailure failure = ReadFailure::None;
    // One line naming the quoted path, e.g. `"x" is a FIFO, not a regular file`; empty when read.
    std::string error;
};

// The whole of a regular file of at most `limit` bytes. Anything else is refused at once: a FIFO
// or device is never read from (so it can neither hang nor run on forever), and a larger file
// is not read at all; its error gives the size and the limit.
[[nodiscard]] FileRead readFileUpTo(const std::string& path, std::size_t limit);

// Why `path` cannot be a file of ours ("... is a folder, not a regular file"), following links;
// empty when it is a regular file or nothing is there.
[[nodiscard]] std::string notRegularFileError(const std::string& path);

}  // namespace furrow
