#include "engine/prefs/file_prefs_store.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/bounded_read.hpp"
#include "engine/core/file_descriptor.hpp"
#include "engine/core/quoted_text.hpp"
#include "engine/prefs/prefs_folder.hpp"

namespace furrow {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempInfix = ".tmp-";
// mkostemp's "XXXXXX".
constexpr std::size_t kTempSuffixLength = 6;
// A temporary file this old is left from a write that was killed before its rename.
constexpr auto kStaleAfter = std::chrono::minutes(1);
constexpr int kMaxLinks = 40;

std::string errorText(int error) { return std::strerror(error); }

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Where the file behind `path` is: the symbolic links at its end followed, up to one that points
// at nothing yet. Empty, with `error` set, when they cannot be followed.
std::string followLinks(const std::string& path, std::string& error) {
    fs::path at(path);
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at.string();
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) {
            error = "following the link " + quotePath(at.string()) + ": " + ec.message();
            return {};
        }
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    error = "following the link " + quotePath(path) + ": " + errorText(ELOOP);
    return {};
}

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// "<store>.tmp-XXXXXX", as save() names its temporary files, and nothing else.
bool isOwnTemporary(std::string_view name, std::string_view store) {
    if (name.size() != store.size() + kTempInfix.size() + kTempSuffixLength) return false;
    if (!name.starts_with(store) || name.substr(store.size(), kTempInfix.size()) != kTempInfix) return false;
    const std::string_view suffix = name.substr(store.size() + kTempInfix.size());
    return std::all_of(suffix.begin(), suffix.end(), isAsciiAlnum);
}

// A fresh one may be another process's save in progress, so only old ones go.
void removeStaleTemporaries(const std::string& store) {
    const std::string name = fs::path(store).filename().string();
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(store), ec), end; !ec && it != end; it.increment(ec)) {
        if (!isOwnTemporary(it->path().filename().string(), name)) continue;
        std::error_code ignored;
        if (it->symlink_status(ignored).type() != fs::file_type::regular) continue;
        const auto written = it->last_write_time(ignored);
        if (!ignored && now - written > kStaleAfter) fs::remove(it->path(), ignored);
    }
}

// Moves `from` to `to` unless `to` exists; errno is EEXIST when it does.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    // The page's file system has neither the flag nor hard links, and nothing but the page
    // writes to it, so nothing can come between the look and the rename.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link also refuses to replace.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
#endif
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::string path, std::ostream& diagnostics, std::span<const PrefsKeySpec> keys)
    : m_path(std::move(path)), m_diagnostics(diagnostics) {
    load(keys);
}

void FilePrefsStore::load(std::span<const PrefsKeySpec> keys) {
    if (m_path.empty()) {
        m_canSave = false;
        m_cannotSaveReason = "no preferences file was named";
        return;
    }
    FileRead read = readFileUpTo(m_path, kSizeLimit);
    switch (read.failure) {
        case ReadFailure::None:
            break;
        // No file there, so nothing that a save could destroy.
        case ReadFailure::Missing:
            return;
        case ReadFailure::TooLarge:
            setAside(read.error);
            return;
        case ReadFailure::NotRegularFile:
            cannotSave("the path is not a regular file", read.error);
            return;
        case ReadFailure::Unreadable:
            cannotSave("the file could not be read at start", read.error);
            return;
    }
    PrefsParseResult parsed = parsePrefsFile(read.text);
    if (!parsed.error.empty()) {
        setAside(quotePath(m_path) + " could not be parsed (" + parsed.error + ")");
        return;
    }
    for (PrefsEntry& e : parsed.entries) keep(std::move(e), keys);
}

void FilePrefsStore::keep(PrefsEntry entry, std::span<const PrefsKeySpec> keys) {
    auto readAs = [&](const std::string& why, const PrefsValue& value) {
        m_diagnostics << "prefs: " << quoteText(entry.key) << " in " << quotePath(m_path) << " holds "
                      << formatPrefsValue(entry.value) << ", " << why << "; read as " << formatPrefsValue(value)
                      << '\n';
        entry.value = value;
    };
    if (const float* f = std::get_if<float>(&entry.value); f && !std::isfinite(*f)) {
        readAs("not a finite number", 0.0f);
    }
    for (const PrefsKeySpec& key : keys) {
        if (key.name != entry.key) continue;
        const PrefsValue allowed = nearestAllowed(key, entry.value);
        if (!samePrefsValue(allowed, entry.value)) readAs("outside " + rangeText(key), allowed);
    }
    m_values.set(entry.key, entry.value);
}

void FilePrefsStore::cannotSave(std::string reason, const std::string& message) {
    m_canSave = false;
    m_cannotSaveReason = std::move(reason);
    m_diagnostics << "prefs: " << message << "; starting from defaults, changes will not be saved\n";
}

void FilePrefsStore::setAside(const std::string& what) {
    std::string error;
    // Behind a link the file itself goes aside, so that the link stays where it is.
    const std::string file = followLinks(m_path, error);
    if (!file.empty() && moveAside(file)) {
        m_diagnostics << "prefs: " << what << "; kept as " << quotePath(m_setAsidePath) << ", starting from defaults\n";
        return;
    }
    if (!file.empty()) error = errorText(errno);
    cannotSave("the file could not be moved aside", what + "; it could not be moved aside (" + error + ")");
}

bool FilePrefsStore::moveAside(const std::string& file) {
    constexpr int kMaxTries = 1000;
    for (int n = 1; n <= kMaxTries; ++n) {
        std::string candidate = file + ".corrupt-" + std::to_string(n);
        if (renameNoReplace(file, candidate)) {
            m_setAsidePath = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

bool FilePrefsStore::write(std::string_view key, PrefsValue value) {
    const std::optional<PrefsValue> old = m_values.find(key);
    const bool storable = isStorablePrefsKey(key);
    if (old && samePrefsValue(*old, value) && m_inSync) return storable;
    m_values.set(key, value);
    if (!storable) {
        m_diagnostics << "prefs: key " << quoteText(key) << " has blanks or control characters; kept in memory only\n";
        return false;
    }
    return save();
}

bool FilePrefsStore::saveFailed(const std::string& why) {
    if (!m_failing) {
        m_diagnostics << "prefs: could not save " << quotePath(m_path) << " (" << why
                      << "); changes are kept in memory only\n";
    }
    m_failing = true;
    m_inSync = false;
    return false;
}

bool FilePrefsStore::save() {
    if (!m_canSave) return saveFailed(m_cannotSaveReason);

    std::string error;
    const std::string target = followLinks(m_path, error);
    if (target.empty()) return saveFailed(error);
    // Something may have taken the file's place since it was read.
    if (const std::string why = notRegularFileError(target); !why.empty()) return saveFailed(why);
    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0600;

    std::vector<PrefsEntry> storable;
    for (PrefsEntry& e : m_values.entries()) {
        if (isStorablePrefsKey(e.key)) storable.push_back(std::move(e));
    }
    const std::string text = formatPrefsFile(storable);

    // A unique temporary name beside the file, so two processes saving at once never share one
    // and the rename never crosses file systems.
    std::string temp = target + std::string(kTempInfix) + std::string(kTempSuffixLength, 'X');
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) return saveFailed("cannot create a temporary file: " + errorText(errno));
    auto fail = [&](const char* step) {
        const std::string why = std::string(step) + ": " + errorText(errno);
        ::unlink(temp.c_str());
        return saveFailed(why);
    };
    if (::fchmod(fd.get(), mode) != 0) return fail("chmod");
    if (!writeAll(fd.get(), text)) return fail("write");
    if (::fsync(fd.get()) != 0) return fail("fsync");
    if (!fd.close()) return fail("close");
    if (m_beforeRename) m_beforeRename(temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename");
    removeStaleTemporaries(target);

    const std::string folder = folderOf(target);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: the file system cannot sync a folder, and the rename is as durable as it gets.
    if (!dir.valid() || (::fsync(dir.get()) != 0 && errno != EINVAL)) {
        return saveFailed("syncing the folder: " + errorText(errno));
    }
    m_failing = false;
    m_inSync = true;
    if (m_saved) m_saved();
    return true;
}

std::string defaultPrefsPath(std::string_view campaign) {
    if (campaign.empty()) return {};
    for (const char c : campaign) {
        if (!isAsciiAlnum(c)) return {};
    }
    const std::string folder = userDataFolder();
    if (folder.empty()) return {};
    return folder + std::string(campaign) + ".prefs";
}

}  // namespace furrow
