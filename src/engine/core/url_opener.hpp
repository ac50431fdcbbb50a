#pragma once

#include <string>

namespace furrow {

// Hands an address to the desktop's opener, as one argument and without a shell.
bool spawnUrlOpener(const std::string& url);

}  // namespace furrow
