#include "state/class_wide.hpp"

#include <vector>

namespace furrow {

namespace {

// Built on first use: registrars in other files run before main, in no set order.
std::vector<ClassWideReset>& resets() {
    static std::vector<ClassWideReset> list;
    return list;
}

}  // namespace

ClassWideRegistrar::ClassWideRegistrar(ClassWideReset reset) { resets().push_back(reset); }

void resetClassWideValues() {
    for (ClassWideReset reset : resets()) reset();
}

}  // namespace furrow
