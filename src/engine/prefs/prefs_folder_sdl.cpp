/*
 * Asks SDL for the folder and turns a null answer into an empty string.
 */
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/prefs/prefs_folder.hpp"

namespace furrow {

std::string userDataFolder() {
    char* folder = SDL_GetPrefPath("Furrow", "Furrow");
    if (folder == nullptr) return {};
    std::string path(folder);
    // The caller owns SDL's string, so it is freed once copied.
    SDL_free(folder);
    return path;
}

}  // namespace furrow
