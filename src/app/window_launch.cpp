/*
 * Picks the drawn scenario when a script is given, else play in real time.
 */
#include "app/window_launch.hpp"

#include "app/window_loop.hpp"

namespace furrow {

int runWithWindow(const Options& options, std::ostream& out, std::ostream& err) {
    return options.script ? runRenderedScenario(options, out, err) : runWindow(options, err);
}

}  // namespace furrow
