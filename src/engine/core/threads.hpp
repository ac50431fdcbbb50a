#pragma once

#include <future>
#include <utility>

namespace furrow {

// Whether this build can start threads. The browser's has none (threads there need the page to
// be cross-origin isolated, which advert frames break), so the few threaded paths take their
// single-threaded form.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// `work` on a thread of its own where there are threads; else run when its result is first
// asked for.
template <class Work>
[[nodiscard]] auto runAside(Work&& work) {
    return std::async(kHasThreads ? std::launch::async : std::launch::deferred, std::forward<Work>(work));
}

}  // namespace furrow
