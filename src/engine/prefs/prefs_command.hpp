#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/file_prefs_store.hpp"

namespace furrow {

// A key the command may read and write, with the type the game keeps it as.
struct PrefsKeySpec {
    std::string_view name;
    bool isFloat;
};

// `furrow prefs list | get KEY | set KEY VALUE`; `args` are the words after "prefs".
// Returns 0 on success, 1 when a write could not be saved, 2 for a bad invocation.
[[nodiscard]] int runPrefsCommand(std::span<const std::string> args, FilePrefsStore& store,
                                  std::span<const PrefsKeySpec> keys, std::ostream& out, std::ostream& err);

}  // namespace furrow
