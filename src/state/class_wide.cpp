#include "state/class_wide.hpp"

namespace furrow {

void resetClassWideValues() {}

}  // namespace furrow
