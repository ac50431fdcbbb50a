#include "engine/core/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <iostream>

extern char** environ;

namespace furrow {

bool spawnUrlOpener(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        std::cerr << "furrow: could not start xdg-open to open " << url << '\n';
        return false;
    }
    // The opener forks its browser and returns; reap it so no zombie is left.
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace furrow
