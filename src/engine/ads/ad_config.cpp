/*
 * Turns the advert configuration's JSON text into an AdConfig, or into one message naming the file
 * and the field at fault. loadAdConfig() reads the file and passes its text to parseAdConfig(),
 * which checks the shape of the document and then pulls the fields through a Reader. The Reader
 * remembers the first failure while the remaining reads carry on, so the parser tests for failure
 * once, at the end, and never hands out a half-filled configuration.
 */
#include "engine/ads/ad_config.hpp"

#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_read.hpp"

namespace furrow {

namespace {

using Json = nlohmann::json;

// Far beyond any configuration.
constexpr std::size_t kMaxConfigBytes = 16u << 20;

// Reads typed fields from JSON objects and keeps the first error. `where` is the dotted path of
// the enclosing section, empty at the root, and serves just the messages.
class Reader {
public:
    explicit Reader(std::string_view fileName) : m_file(fileName) {}

    [[nodiscard]] bool failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

    // Later failures are dropped, so the order of the calls in the parser decides which problem is
    // reported.
    void fail(std::string_view field, std::string_view what) {
        if (failed()) return;
        m_error = m_file + ": field \"" + std::string(field) + "\": " + std::string(what);
    }

    // Every key must be one we know, so that a misspelt one is not silently ignored.
    void onlyKeys(const Json& object, std::string_view where, std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            bool ok = false;
            for (std::string_view k : known) ok = ok || key == k;
            if (!ok) fail(join(where, key), "unknown field");
        }
    }

    // A text is required wherever this is called: absent, of another type or empty, it is an
    // error.
    void text(const Json& object, std::string_view where, std::string_view key, std::string& out) {
        const std::string field = join(where, key);
        const auto it = object.find(key);
        if (it == object.end()) return fail(field, "missing");
        if (!it->is_string()) return fail(field, "expected a text");
        out = it->get<std::string>();
        if (out.empty()) fail(field, "must not be empty");
    }

    // An absent optional flag leaves `out` alone, so the default already in the configuration
    // stands.
    void flag(const Json& object, std::string_view where, std::string_view key, bool& out, bool required) {
        const auto it = object.find(key);
        if (it == object.end()) {
            if (required) fail(join(where, key), "missing");
            return;
        }
        if (!it->is_boolean()) return fail(join(where, key), "expected true or false");
        out = it->get<bool>();
    }

    // Absent keeps the default. Zero is refused unless `allowZero` is set: a latency of 0 passes,
    // a video length of 0 does not, and 3600 is the largest value taken by either.
    void seconds(const Json& object, std::string_view where, std::string_view key, double& out, bool allowZero) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        if (!it->is_number()) return fail(join(where, key), "expected a number of seconds");
        const double v = it->get<double>();
        if (v < 0.0 || (!allowZero && v == 0.0) || v > 3600.0)
            return fail(join(where, key),
                        allowZero ? "expected 0 to 3600 seconds" : "expected more than 0 and at most 3600 seconds");
        out = v;
    }

    // Null means absent or of the wrong type; the second case is also recorded as a failure, so
    // callers can simply skip the section. The pointer refers into `object` and lasts no longer
    // than it does.
    [[nodiscard]] const Json* section(const Json& object, std::string_view where, std::string_view key) {
        const auto it = object.find(key);
        if (it == object.end()) return nullptr;
        if (!it->is_object()) {
            fail(join(where, key), "expected an object");
            return nullptr;
        }
        return &*it;
    }

private:
    // "network.fill" and "video" give "network.fill.video"; at the root the key stands alone.
    static std::string join(std::string_view where, std::string_view key) {
        return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
    }

    std::string m_file;
    std::string m_error;
};

}  // namespace

AdConfigLoad parseAdConfig(std::string_view text, std::string_view fileName) {
    // With exceptions turned off, malformed text comes back as a discarded value, which has to be
    // tested before any other use.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return {std::nullopt, std::string(fileName) + ": not valid JSON"};
    Reader r(fileName);
    if (!root.is_object()) return {std::nullopt, std::string(fileName) + ": expected a JSON object"};

    AdConfig c;
    // Runs before the required fields are read, so a misspelt "isTset" is reported as unknown
    // rather than as a missing "isTest".
    r.onlyKeys(
        root, "",
        {"isTest", "MainAppId", "MainBannerId", "MainAdaptiveBannerId", "MainInterstitialID", "VideoAdsId", "network"});
    r.flag(root, "", "isTest", c.isTest, true);
    r.text(root, "", "MainAppId", c.mainAppId);
    r.text(root, "", "MainBannerId", c.mainBannerId);
    r.text(root, "", "MainAdaptiveBannerId", c.mainAdaptiveBannerId);
    r.text(root, "", "MainInterstitialID", c.mainInterstitialId);
    r.text(root, "", "VideoAdsId", c.videoAdsId);

    if (const Json* net = r.section(root, "", "network")) {
        r.onlyKeys(*net, "network", {"latency", "videoLength", "frequencyCapSeconds", "fill", "testIds"});
        r.seconds(*net, "network", "latency", c.network.latency, true);
        r.seconds(*net, "network", "videoLength", c.network.videoLength, false);
        r.seconds(*net, "network", "frequencyCapSeconds", c.network.frequencyCap, true);
        if (const Json* fill = r.section(*net, "network", "fill")) {
            r.onlyKeys(*fill, "network.fill", {"interstitial", "video", "banner"});
            r.flag(*fill, "network.fill", "interstitial", c.network.fillInterstitial, false);
            r.flag(*fill, "network.fill", "video", c.network.fillVideo, false);
            r.flag(*fill, "network.fill", "banner", c.network.fillBanner, false);
        }
        // The section is optional, but once present it must hold all three identifiers.
        if (const Json* ids = r.section(*net, "network", "testIds")) {
            r.onlyKeys(*ids, "network.testIds", {"appId", "bannerUnitId", "interstitialUnitId"});
            r.text(*ids, "network.testIds", "appId", c.network.testIds.appId);
            r.text(*ids, "network.testIds", "bannerUnitId", c.network.testIds.bannerUnitId);
            r.text(*ids, "network.testIds", "interstitialUnitId", c.network.testIds.interstitialUnitId);
        }
    }
    if (r.failed()) return {std::nullopt, r.error()};
    return {std::move(c), {}};
}

AdConfigLoad loadAdConfig(const std::filesystem::path& file) {
    // The size limit is 16 MiB; a failed read returns the reader's own message and nothing is
    // parsed.
    const FileRead read = readFileUpTo(file.string(), kMaxConfigBytes);
    if (read.failure != ReadFailure::None) return {std::nullopt, read.error};
    return parseAdConfig(read.text, file.string());
}

}  // namespace furrow
