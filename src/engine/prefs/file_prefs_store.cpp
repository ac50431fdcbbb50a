#include "engine/prefs/file_prefs_store.hpp"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace furrow {

namespace {

std::string errorText(int error) { return std::strerror(error); }

// Closes on every path out of a save.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    // Closing can report a delayed write error, so its result counts.
    [[nodiscard]] bool close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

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

// Returns false and leaves errno set on a read error.
bool readAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Moves `from` to `to` unless `to` exists; errno is EEXIST when it does.
bool renameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // File systems without the flag: a hard link also refuses to replace.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

}  // namespace

FilePrefsStore::FilePrefsStore(std::string path, std::ostream& diagnostics)
    : m_path(std::move(path)), m_diagnostics(diagnostics) {
    load();
}

void FilePrefsStore::load() {
    if (m_path.empty()) {
        m_canSave = false;
        m_cannotSaveReason = "no preferences file was named";
        return;
    }
    FileDescriptor fd(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    // No file there, so nothing that a save could destroy.
    if (!fd.valid() && (errno == ENOENT || errno == ENOTDIR)) return;
    if (!fd.valid() || !readAll(fd.get(), text)) {
        const std::string why = errorText(errno);
        m_canSave = false;
        m_cannotSaveReason = "the file could not be read at start";
        m_diagnostics << "prefs: cannot read " << m_path << " (" << why
                      << "); starting from defaults, changes will not be saved\n";
        return;
    }
    PrefsParseResult parsed = parsePrefsFile(text);
    if (parsed.error.empty()) {
        for (PrefsEntry& e : parsed.entries) m_values.set(e.key, e.value);
        return;
    }
    if (moveAside()) {
        m_diagnostics << "prefs: " << m_path << " could not be parsed (" << parsed.error << "); kept as "
                      << m_setAsidePath << ", starting from defaults\n";
        return;
    }
    const std::string why = errorText(errno);
    m_canSave = false;
    m_cannotSaveReason = "the unparsable file could not be moved aside";
    m_diagnostics << "prefs: " << m_path << " could not be parsed (" << parsed.error << ") nor moved aside ("
                  << why << "); starting from defaults, changes will not be saved\n";
}

bool FilePrefsStore::moveAside() {
    constexpr int kMaxTries = 1000;
    for (int n = 1; n <= kMaxTries; ++n) {
        std::string candidate = m_path + ".corrupt-" + std::to_string(n);
        if (renameNoReplace(m_path, candidate)) {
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
        m_diagnostics << "prefs: key " << quotePrefsText(key) << " has blanks or control characters; kept in memory only\n";
        return false;
    }
    return save();
}

bool FilePrefsStore::saveFailed(const std::string& why) {
    if (!m_failing) {
        m_diagnostics << "prefs: could not save " << m_path << " (" << why << "); changes are kept in memory only\n";
    }
    m_failing = true;
    m_inSync = false;
    return false;
}

bool FilePrefsStore::save() {
    if (!m_canSave) return saveFailed(m_cannotSaveReason);

    std::vector<PrefsEntry> storable;
    for (PrefsEntry& e : m_values.entries()) {
        if (isStorablePrefsKey(e.key)) storable.push_back(std::move(e));
    }
    const std::string text = formatPrefsFile(storable);

    // A unique temporary name, so two processes saving at once never share one.
    std::string temp = m_path + ".tmp-XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid()) return saveFailed("cannot create a temporary file: " + errorText(errno));
    auto fail = [&](const char* step) {
        const std::string why = std::string(step) + ": " + errorText(errno);
        ::unlink(temp.c_str());
        return saveFailed(why);
    };
    if (!writeAll(fd.get(), text)) return fail("write");
    if (::fsync(fd.get()) != 0) return fail("fsync");
    if (!fd.close()) return fail("close");
    if (m_beforeRename) m_beforeRename(temp);
    if (::rename(temp.c_str(), m_path.c_str()) != 0) return fail("rename");

    const std::string folder = folderOf(m_path);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: the file system cannot sync a folder, and the rename is as durable as it gets.
    if (!dir.valid() || (::fsync(dir.get()) != 0 && errno != EINVAL)) {
        return saveFailed("syncing the folder: " + errorText(errno));
    }
    m_failing = false;
    m_inSync = true;
    return true;
}

std::string defaultPrefsPath(std::string_view campaign) {
    if (campaign.empty()) return {};
    for (const char c : campaign) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) return {};
    }
    char* folder = SDL_GetPrefPath("Furrow", "Furrow");
    if (folder == nullptr) return {};
    std::string path = std::string(folder) + std::string(campaign) + ".prefs";
    SDL_free(folder);
    return path;
}

}  // namespace furrow
