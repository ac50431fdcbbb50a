#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/file_prefs_store.hpp"
#include "engine/prefs/prefs_keys.hpp"

namespace furrow {

// `furrow prefs list | get KEY | set KEY VALUE`; `args` are the words after "prefs".
// Only `keys` may be read and written, and only with values in their ranges. Returns 0 on
// success, 1 when a write could not be saved, 2 for a bad invocation.
[[nodiscard]] int runPrefsCommand(std::span<const std::string> args, FilePrefsStore& store,
                                  std::span<const PrefsKeySpec> keys, std::ostream& out, std::ostream& err);

}  // namespace furrow
