#pragma once

#include <string>

namespace furrow {

// Where level data and configuration live: $FURROW_ASSETS; beside an installed binary, the
// prefix's share/furrow/assets; else the source tree's assets/.
[[nodiscard]] std::string assetDirectory();

}  // namespace furrow
