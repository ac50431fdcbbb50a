#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "engine/prefs/prefs_folder.hpp"

namespace furrow {

// $XDG_DATA_HOME, or else $HOME/.local/share, then Furrow/Furrow/, each folder made private to
// the user: where SDL puts it on Linux, so that either build finds the same saved progress.
std::string userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string path;
    if (data != nullptr && *data != '\0') {
        path = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') return {};
        path = std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/share";
    }
    if (!path.ends_with('/')) path += '/';
    path += "Furrow/Furrow/";
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    }
    return path;
}

}  // namespace furrow
