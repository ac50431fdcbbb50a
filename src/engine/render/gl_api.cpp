#include "engine/render/gl_api.hpp"

namespace furrow {

bool GlApi::load(ProcLoader loader, std::string* missing) {
// `name` is a member to assign, `type` a type: neither can take parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FURROW_GL_LOAD(type, name)                     \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (name == nullptr) {                             \
        if (missing) *missing = "gl" #name;            \
        return false;                                  \
    }
    FURROW_GL_FUNCTIONS(FURROW_GL_LOAD)
    // NOLINTEND(bugprone-macro-parentheses)
#undef FURROW_GL_LOAD
    return true;
}

}  // namespace furrow
