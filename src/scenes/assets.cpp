#include "scenes/assets.hpp"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace furrow {

std::string assetDirectory() {
    if (const char* dir = std::getenv("FURROW_ASSETS"); dir != nullptr && *dir != '\0') return dir;
    // Installed, the game runs from any folder: its data sits at a fixed place from the binary.
    std::error_code ec;
    const std::filesystem::path binary = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = binary.parent_path() / FURROW_INSTALLED_ASSETS;
        if (std::filesystem::is_directory(installed, ec)) return installed.lexically_normal().string();
    }
    return FURROW_ASSET_DIR;
}

}  // namespace furrow
