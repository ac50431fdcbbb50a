#include "engine/web/browser_url_opener.hpp"

#include <emscripten.h>

namespace furrow {

bool openUrlInBrowser(const std::string& url) {
    // A blocked pop-up is the browser's answer to the player, not an error of the game's.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    return true;
}

}  // namespace furrow
