#pragma once

#include <string>

namespace furrow {

// Hands an address to the desktop's opener, as one argument and without a shell, and returns
// once it has started: a slow opener never holds up the frame. False when it could not start.
bool spawnUrlOpener(const std::string& url);

// The same with another opener program, looked up on PATH.
bool spawnOpener(const std::string& program, const std::string& url);

}  // namespace furrow
