// The whole headless process on bench/tow-drive.scn (launch, boot, menu, tow mission 0 and 60
// seconds of driving), run as a child so that loading, linking and exit all count:
//   whole      wall and CPU (user and system) time of the process, and its peak memory
//   start-up   the same process on a script that only launches: exec, dynamic linking, static
//              set-up, the game's data, the session and the boot scene, then exit
//   driving    whole minus start-up: the menus, the mission and its minute of driving
// `bench_tow_drive [RUNS]`, default 10 runs of each; best and median are printed. The store's
// writes are synced to disk, so the wall time also waits for the disk holding the temp folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace {

using furrow::bench::ChildRun;

struct Figures {
    std::vector<double> wall, cpu;
    long peakKb = 0;
};

double best(std::vector<double> v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// `runs` runs of the headless game on `script`, each from a fresh store; false if one failed.
bool measure(int runs, const std::string& script, Figures& f) {
    const std::filesystem::path prefs = std::filesystem::temp_directory_path() / "furrow-bench-tow-drive.prefs";
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove(prefs);
        const ChildRun r =
            furrow::bench::runChild(FURROW_BINARY, {"--headless", "--prefs", prefs.string(), "--script", script});
        if (r.status != 0) {
            std::printf("%s: the run failed (status %d)\n", script.c_str(), r.status);
            return false;
        }
        f.wall.push_back(r.seconds * 1000.0);
        f.cpu.push_back(r.cpuSeconds * 1000.0);
        f.peakKb = std::max(f.peakKb, r.peakKb);
    }
    return true;
}

void line(const char* what, double bestMs, double medianMs) {
    std::printf("%-30s %7.1f ms best %7.1f ms median\n", what, bestMs, medianMs);
}
void line(const char* what, const std::vector<double>& v) { line(what, best(v), median(v)); }

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path launchOnly = std::filesystem::temp_directory_path() / "furrow-bench-launch-only.scn";
    if (FILE* f = std::fopen(launchOnly.c_str(), "w")) {
        std::fputs("# launches the game and ends\n", f);
        std::fclose(f);
    }
    Figures whole, startup;
    if (!measure(runs, FURROW_BENCH_SCRIPT, whole) || !measure(runs, launchOnly.string(), startup)) return 1;
    std::printf("tow-drive, %d runs of each\n", runs);
    line("whole process, wall", whole.wall);
    line("whole process, CPU", whole.cpu);
    line("  start-up, CPU", startup.cpu);
    line("  driving, CPU", best(whole.cpu) - best(startup.cpu), median(whole.cpu) - median(startup.cpu));
    std::printf("%-30s %7.1f MB (highest of the runs)\n", "peak memory", static_cast<double>(whole.peakKb) / 1024.0);
    return 0;
}
