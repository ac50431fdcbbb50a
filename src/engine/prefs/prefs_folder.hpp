#pragma once

#include <string>

namespace furrow {

// The user's data folder for the game, made if it is missing, with a trailing '/'; empty when
// there is none. One of two sources builds it: SDL's, or the Linux rules SDL follows there, for
// a build whose game binary loads no SDL.
[[nodiscard]] std::string userDataFolder();

}  // namespace furrow
