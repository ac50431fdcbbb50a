#pragma once

#include <ostream>

#include "app/options.hpp"

namespace furrow {

// `furrow` without --headless: the game in a window, or with --script the scenario drawn frame
// by frame. Linked into the program, or loaded with the window module where the build has one.
[[nodiscard]] int runWithWindow(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace furrow
