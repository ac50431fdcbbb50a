#pragma once

#include <string>

namespace furrow {

// Where level data and configuration live: $FURROW_ASSETS, or the source tree's assets/.
[[nodiscard]] std::string assetDirectory();

}  // namespace furrow
