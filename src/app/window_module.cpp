// The window module's entry point, which `furrow` looks up by name once it has loaded it.
#include "app/window_launch.hpp"

extern "C" __attribute__((visibility("default"))) int furrowRunWithWindow(const furrow::Options& options,
                                                                          std::ostream& out, std::ostream& err) {
    return furrow::runWithWindow(options, out, err);
}
