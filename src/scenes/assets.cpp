#include "scenes/assets.hpp"

#include <cstdlib>

namespace furrow {

std::string assetDirectory() {
    if (const char* dir = std::getenv("FURROW_ASSETS"); dir != nullptr && *dir != '\0') return dir;
    return FURROW_ASSET_DIR;
}

}  // namespace furrow
