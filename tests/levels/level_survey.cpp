/*
 * Measures missions in two ways and reports them as a markdown table. routeFacts works from the
 * layout alone: route length, gates and water close by. playMission runs a whole game session with
 * the demo driver, steps it at 60 frames a second and times the countdown in game time until a
 * panel shows how it ended. markdownTable writes the results and readTable reads such rows back,
 * so a change to the columns has to be made in both.
 */
#include "level_survey.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/game.hpp"
#include "scenes/assets.hpp"
#include "state/keys.hpp"

namespace furrow::levels {

namespace {

struct Point {
    float x = 0;
    float z = 0;
};

float pointToPool(Point p, const WaterPool& w) {
    // The pool is a rectangle centred on (x, z), and clamping at 0 makes the distance 0 inside it.
    // For a pool 10 m wide centred on x = 0, a point at x = 8 level with it is 8 - 5 = 3 m away.
    const float dx = std::max(std::abs(p.x - w.x) - w.width / 2, 0.0f);
    const float dz = std::max(std::abs(p.z - w.z) - w.depth / 2, 0.0f);
    return std::hypot(dx, dz);
}

// The nearest a route comes to some water, sampled every half metre.
template <class Distance>
float routeTo(const std::vector<Point>& route, Distance distanceFrom) {
    // A route of fewer than two points has no stretch to sample and returns this huge value, so no
    // water counts as near.
    float best = std::numeric_limits<float>::max();
    for (std::size_t k = 1; k < route.size(); ++k) {
        const Point a = route[k - 1], b = route[k];
        // Rounded down, so samples can lie a little over half a metre apart: 3.2 m gives 6 steps
        // of 0.53 m. The minimum of 1 keeps the division below valid when two points coincide.
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.z - a.z) / 0.5f));
        // Runs up to and including `steps`, so both ends of the stretch are sampled.
        for (int s = 0; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            best = std::min(best, distanceFrom(Point{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t}));
        }
    }
    return best;
}

float length(const std::vector<Point>& path) {
    float sum = 0;
    for (std::size_t k = 1; k < path.size(); ++k)
        sum += std::hypot(path[k].x - path[k - 1].x, path[k].z - path[k - 1].z);
    return sum;
}

std::vector<Point> routeOf(const LevelLayout& l) {
    std::vector<Point> route{{l.start.x, l.start.z}};
    for (const GroundPose& p : l.checkpoints) route.push_back({p.x, p.z});
    route.push_back({l.endAt.x, l.endAt.z});
    if (l.end == LevelEnd::Loading) {
        // The pad stands 7 m on from the last gate, along its heading.
        const float yaw = l.endAt.yaw * kDegToRad;
        // Headings turn from +z towards +x, hence sine for x and cosine for z: at 90 degrees the
        // pad lies 7 m further along x.
        route.push_back({l.endAt.x + 7 * std::sin(yaw), l.endAt.z + 7 * std::cos(yaw)});
    }
    return route;
}

bool shown(World& world, std::string_view name) { return world.handle(world.find(name)).valid(); }

// The countdown of the mission controller in play is running.
bool countdownRunning(Engine& engine) {
    World& world = engine.world();
    for (ObjectId id : world.objectsWithBehaviours()) {
        // Controllers on inactive objects are passed over; the first active one found decides the
        // answer.
        if (!world.activeInHierarchy(id)) continue;
        for (const auto& b : world.behaviours(id))
            if (b->className() == "GamePlay" || b->className() == "GamePlay1")
                return engine.sequences().running(*b, "TimerCo") > 0;
    }
    // With no active controller the answer is the same as for a stopped countdown, so a caller
    // must have seen it running before reading false as a stop.
    return false;
}

std::string percent(double share) {
    char s[16];
    std::snprintf(s, sizeof s, "%d%%", static_cast<int>(std::lround(share * 100)));
    return s;
}

}  // namespace

RouteFacts routeFacts(const LevelLayout& l) {
    RouteFacts facts;
    std::vector<Point> route = routeOf(l);
    facts.length = length(route);
    // The tow from the hitch to the finish is added by itself, as `route` does not hold the finish
    // yet. It joins the route below, after the length is taken, for the water search.
    if (l.finish && l.hitch) facts.length += std::hypot(l.finish->x - l.hitch->x, l.finish->z - l.hitch->z);
    // The end counts as an element of the chain too: four checkpoints make five gates.
    facts.gates = static_cast<int>(l.checkpoints.size()) + 1;
    if (l.finish && l.hitch) route.push_back({l.finish->x, l.finish->z});
    for (const WaterPool& w : l.water)
        if (routeTo(route, [&w](Point p) { return pointToPool(p, w); }) <= kWaterNear) ++facts.waterNear;
    for (const Stream& s : l.streams) {
        // Distance to the middle of the stream less half its width is the distance to the bank,
        // negative in the water. A 4 m wide stream whose path passes 9 m away is 7 m off and
        // counts as near.
        const auto toWater = [&s](Point p) { return distanceToPath(s.path, p.x, p.z) - s.width / 2; };
        if (routeTo(route, toWater) <= kWaterNear) ++facts.waterNear;
    }
    return facts;
}

CampaignLayout campaignLayout(const std::string& campaign) {
    LevelLoadResult r = loadCampaignLayout(assetDirectory() + "/levels/" + campaign + ".json", campaign == "cargo");
    // A layout that fails to load becomes an empty campaign, for which playCampaign returns no
    // runs.
    return r.campaign ? std::move(*r.campaign) : CampaignLayout{};
}

MissionRun playMission(const std::string& campaign, int level) {
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("furrow-levels-" + campaign + "-" + std::to_string(level) + ".prefs");
    // A store left by an interrupted run would otherwise bring its progress along. Campaign and
    // level are in the file name, so different missions can run side by side.
    std::filesystem::remove(prefs);
    Options options;
    options.headless = true;
    options.campaign = campaign;
    options.prefsPath = prefs.string();
    std::ostringstream diagnostics;
    MissionRun run;
    run.level = level;
    const std::optional<SceneSetup> setup = loadSceneSetup(options, diagnostics);
    if (!setup || level >= static_cast<int>(setup->levels.levels.size())) {
        run.failure = setup ? "no such mission" : diagnostics.str();
        return run;
    }
    const LevelLayout& layout = setup->levels.levels[static_cast<std::size_t>(level)];
    run.limit = layout.time;
    run.route = routeFacts(layout);
    run.name = layout.name;
    {
        // The session lives in its own block so that it is gone before its store file is removed
        // at the end.
        GameSession session(options, *setup, diagnostics);
        session.engine().setLogToStdout(false);
        session.engine().setDrawn(false);
        // The mission is the highest open one, which the demo driver picks from the level map.
        session.prefs().setInt(keys::MissionCheck, level);
        std::string ignored;
        session.driver().setDemo(true);
        (void)session.driver().setAutopilot(true, ignored);
        session.launch();
        Engine& engine = session.engine();
        World& world = engine.world();
        std::optional<double> started;
        std::optional<double> stopped;
        // Time enough to find the mission from the menu, run out its countdown and show a panel.
        const int maxFrames = (run.limit + 40) * 60;
        // A countdown of 60 s allows 100 s, or 6000 frames, menu included.
        for (int f = 0; f < maxFrames; ++f) {
            session.frame(1.0 / 60);
            if (engine.currentScene() != "NewGame") continue;
            const double now = engine.scheduler().gameTime();
            const bool running = countdownRunning(engine);
            // Both times are taken once, at the first frame that shows the change, so a countdown
            // started again later does not move them.
            if (running && !started) started = now;
            if (started && !running && !stopped) stopped = now;
            // Looked at after the times are updated, so a countdown that stops in the same frame
            // as the panel appears still counts as stopped.
            if (shown(world, "LevelCompletePanel")) {
                if (started && stopped)
                    run.seconds = *stopped - *started;
                else
                    run.failure = "won without a countdown";
                break;
            }
            if (shown(world, "GameOverPanel") || shown(world, "LevelFailPanel")) {
                const std::string reason = UiText(world.handle(world.find("FailReason"))).text();
                run.failure = reason.empty() ? "failed" : reason;
                break;
            }
        }
        // Reached with neither set when the frames ran out before any panel came up.
        if (!run.seconds && run.failure.empty()) run.failure = "no panel in time";
    }
    std::filesystem::remove(prefs);
    return run;
}

std::vector<MissionRun> playCampaign(const std::string& campaign) {
    std::vector<MissionRun> runs;
    const std::size_t count = campaignLayout(campaign).levels.size();
    for (std::size_t i = 0; i < count; ++i) runs.push_back(playMission(campaign, static_cast<int>(i)));
    return runs;
}

std::string markdownTable(const std::string& campaign, const std::vector<MissionRun>& runs) {
    std::ostringstream out;
    out << "## " << (campaign == "cargo" ? "Cargo" : "Tow") << "\n\n"
        << "| mission | countdown (s) | autopilot (s) | share left | at 1.5x | route (m) | gates | water near route | "
           "place |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
    for (const MissionRun& r : runs) {
        char seconds[32];
        if (r.seconds)
            std::snprintf(seconds, sizeof seconds, "%.1f", *r.seconds);
        else
            std::snprintf(seconds, sizeof seconds, "lost: %s", r.failure.c_str());
        // 50 s used of 60 gives 1 - 75/60, or -25%, at this pace, which the table prints as
        // \"lost\". A mission the driver itself lost has 0 for both shares and shows 0% in both
        // columns.
        const double human = r.shareLeftAt(1.5);
        out << "| " << r.level + 1 << " | " << r.limit << " | " << seconds << " | " << percent(r.shareLeft()) << " | "
            << (human >= 0 ? percent(human) : std::string("lost")) << " | " << std::lround(r.route.length) << " | "
            << r.route.gates << " | " << r.route.waterNear << " | " << r.name << " |\n";
    }
    return out.str();
}

std::vector<TableRow> readTable(const std::string& markdown, const std::string& campaign) {
    const std::string heading = std::string("## ") + (campaign == "cargo" ? "Cargo" : "Tow");
    std::vector<TableRow> rows;
    std::istringstream in(markdown);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        // Any second-level heading opens or closes the section, so reading stops at the next one
        // whatever its title.
        if (line.rfind("## ", 0) == 0) inside = line == heading;
        if (!inside || line.rfind("| ", 0) != 0) continue;
        TableRow row;
        double share = 0;
        // Four fields must be read for a row to count. The column titles fail at the first number
        // and a lost mission at \"lost:\", so both are left out; the later columns are ignored.
        if (std::sscanf(line.c_str(), "| %d | %d | %lf | %lf%%", &row.mission, &row.limit, &row.seconds, &share) == 4) {
            row.shareLeft = static_cast<int>(share);
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace furrow::levels
