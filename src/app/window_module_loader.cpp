#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/window_launch.hpp"

namespace furrow {

namespace {

// Beside the binary in a build tree; where an install puts it (lib/furrow beside bin/) otherwise.
std::string modulePath() {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return {};
    const std::filesystem::path built = dir / FURROW_WINDOW_MODULE_FILE;
    if (std::filesystem::exists(built, ec)) return built.string();
    return (dir / FURROW_INSTALLED_MODULE_DIR / FURROW_WINDOW_MODULE_FILE).lexically_normal().string();
}

}  // namespace

// The window, GL and sound libraries come with the module, loaded here only when a window is
// wanted; a headless run never pays for them.
int runWithWindow(const Options& options, std::ostream& out, std::ostream& err) {
    const std::string path = modulePath();
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(const Options&, std::ostream&, std::ostream&);
    const auto entry = module != nullptr ? reinterpret_cast<Entry>(dlsym(module, "furrowRunWithWindow")) : nullptr;
    if (entry == nullptr) {
        const char* why = dlerror();
        err << "furrow: cannot load the window module (" << (why != nullptr ? why : path + " not found")
            << "). Run with --headless to play without a window.\n";
        return options.script ? 2 : 1;
    }
    // The module stays loaded until the program ends.
    return entry(options, out, err);
}

}  // namespace furrow
