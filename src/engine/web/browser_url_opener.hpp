#pragma once

#include <string>

namespace furrow {

// Opens an address in a new tab of the browser the game runs in.
bool openUrlInBrowser(const std::string& url);

}  // namespace furrow
