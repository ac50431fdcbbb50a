/*
 * Runs one prefs invocation: the first word picks the command, the number of words after it is
 * checked, the key is looked up among the specs, and only then is the store read or written.
 * Results go to out and complaints to err, and what the helpers return is the exit status. The
 * list command prints the store's entries without consulting the specs.
 */
#include "engine/prefs/prefs_command.hpp"

#include <cmath>
#include <optional>

#include "engine/core/quoted_text.hpp"

namespace furrow {

namespace {

constexpr std::string_view kUsage = "usage: furrow prefs list | get KEY | set KEY VALUE";

const PrefsKeySpec* findKey(std::span<const PrefsKeySpec> keys, std::string_view name) {
    for (const PrefsKeySpec& k : keys) {
        if (k.name == name) return &k;
    }
    return nullptr;
}

int unknownKey(std::span<const PrefsKeySpec> keys, std::string_view name, std::ostream& err) {
    err << "furrow prefs: unknown key " << quoteText(name) << " (keys:";
    for (const PrefsKeySpec& k : keys) err << ' ' << k.name;
    err << ")\n";
    return 2;
}

int list(FilePrefsStore& store, std::ostream& out) {
    for (const PrefsEntry& e : store.entries()) out << e.key << ' ' << formatPrefsValue(e.value) << '\n';
    return 0;
}

// The spec picks the getter and the output format, whatever type the stored value has.
int get(FilePrefsStore& store, const PrefsKeySpec& key, std::ostream& out) {
    if (key.isFloat) {
        out << formatPrefsFloat(store.getFloat(key.name)) << '\n';
    } else {
        out << store.getInt(key.name) << '\n';
    }
    return 0;
}

// The spec's type picks the parser: "1" becomes 1.0f for a float key, while "1.5" for an int key
// leaves ".5" unread and gives nothing.
std::optional<PrefsValue> parseValue(const PrefsKeySpec& key, const std::string& text) {
    if (key.isFloat) {
        const std::optional<float> f = parsePrefsFloat(text);
        // NaN has to be stopped here: nearestAllowed would hand it back unchanged and
        // samePrefsValue would call it equal to itself, so the range check in set would let it
        // through.
        if (f && std::isfinite(*f)) return *f;
    } else if (const std::optional<int> i = parsePrefsInt(text)) {
        return *i;
    }
    return std::nullopt;
}

int set(FilePrefsStore& store, const PrefsKeySpec& key, const std::string& text, std::ostream& err) {
    const std::optional<PrefsValue> value = parseValue(key, text);
    // A value is in range when clamping leaves it unchanged. With a range of 0 to 14, 20 clamps to
    // 14, which differs, so it is refused and not quietly stored as 14.
    if (!value || !samePrefsValue(nearestAllowed(key, *value), *value)) {
        err << "furrow prefs set: " << key.name << " takes ";
        if (key.range) {
            err << (key.isFloat ? "a number from " : "a whole number from ") << rangeText(key);
        } else {
            err << (key.isFloat ? "a finite decimal number" : "a whole 32-bit integer");
        }
        err << ", not " << quoteText(text) << '\n';
        return 2;
    }
    if (!store.write(key.name, *value)) {
        err << "furrow prefs set: " << key.name << " could not be saved to " << quotePath(store.path()) << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int runPrefsCommand(std::span<const std::string> args, FilePrefsStore& store, std::span<const PrefsKeySpec> keys,
                    std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage << '\n';
        return 2;
    }
    const std::string& command = args[0];
    // The empty case has returned above, so this cannot wrap below zero.
    const std::size_t operands = args.size() - 1;
    if (command == "list") {
        if (operands != 0) {
            err << "furrow prefs list takes no arguments\n";
            return 2;
        }
        return list(store, out);
    }
    if (command == "get") {
        if (operands != 1) {
            err << "furrow prefs get takes one KEY\n";
            return 2;
        }
        const PrefsKeySpec* key = findKey(keys, args[1]);
        return key ? get(store, *key, out) : unknownKey(keys, args[1], err);
    }
    if (command == "set") {
        if (operands != 2) {
            err << "furrow prefs set takes KEY VALUE\n";
            return 2;
        }
        const PrefsKeySpec* key = findKey(keys, args[1]);
        return key ? set(store, *key, args[2], err) : unknownKey(keys, args[1], err);
    }
    err << "furrow prefs: unknown command " << quoteText(command) << "; " << kUsage << '\n';
    return 2;
}

}  // namespace furrow
