/*
 * Gives tests scratch space on disk: a uniquely named folder tied to an object's lifetime, and
 * free helpers that work on plain paths. Paths from file() feed the helpers, and listing() shows
 * what they left. Those paths go stale once the folder object is destroyed.
 */
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace furrow::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "furrow-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, hence the mutable string; on failure m_path stays
        // empty and the destructor removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }
    [[nodiscard]] std::string file(const std::string& name) const { return (m_path / name).string(); }
    // Names of the folder's entries, sorted.
    [[nodiscard]] std::string listing() const {
        // Directory order is unspecified, so the set sorts it; files b and a give "a b ", trailing
        // space included.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_path)) names.insert(e.path().filename().string());
        std::string joined;
        for (const std::string& n : names) joined += n + ' ';
        return joined;
    }

private:
    std::filesystem::path m_path;
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as empty text, just like an empty one.
    text << in.rdbuf();
    return text.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Leaves a socket file at `path`, as a server that has gone does; false when it cannot.
inline bool makeSocketFile(const std::string& path) {
    sockaddr_un address{};
    // Keeps one byte for the terminator, which the zeroed address supplies.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing does not unlink the path, so the socket file stays.
    if (fd >= 0) ::close(fd);
    return bound;
}

}  // namespace furrow::test
