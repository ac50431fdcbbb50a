/*
 * Starts another program to open an address and returns without waiting for it to finish, so true
 * means only that it was launched. A detached thread waits for the exit status.
 */
#include "engine/core/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <iostream>
#include <system_error>
#include <thread>

#include "engine/core/quoted_text.hpp"

extern char** environ;

namespace furrow {

bool spawnUrlOpener(const std::string& url) { return spawnOpener("xdg-open", url); }

bool spawnOpener(const std::string& program, const std::string& url) {
    // The argument array needs writable char pointers, hence the copies; posix_spawnp is done with
    // them when it returns.
    std::string name = program;
    std::string arg = url;
    char* argv[] = {name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::cerr << "furrow: could not start " << program << " to open " << quoteText(url) << '\n';
        return false;
    }
    // Its exit is collected away from the main thread, so no zombie is left and no frame waits.
    try {
        // The pid is captured by value because this function may return first.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        std::cerr << "furrow: " << program << " started, but its exit cannot be collected\n";
    }
    return true;
}

}  // namespace furrow
