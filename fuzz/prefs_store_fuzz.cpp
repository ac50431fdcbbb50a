// The file store: any file at its path loads without harm; what it then holds is saved, and a
// second store on the same file reads exactly the same values.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/file_prefs_store.hpp"
#include "fuzz_check.hpp"

using furrow::fuzz::require;

namespace {

// One folder per process, emptied before every input: a store moves unreadable files aside.
const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("furrow-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : std::filesystem::directory_iterator(folder())) std::filesystem::remove_all(entry.path());
    const std::string path = (folder() / "fuzz.prefs").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::ostringstream diagnostics;
    furrow::FilePrefsStore store(path, diagnostics);
    if (!store.canSave()) return 0;
    // A write saves every value the store holds, not only this one.
    require(store.write("FuzzRoundTrip", 1), "a store in a writable folder does not save");
    const auto saved = store.entries();

    furrow::FilePrefsStore reloaded(path, diagnostics);
    require(reloaded.setAsidePath().empty(), "a saved store is not readable");
    const auto read = reloaded.entries();
    require(read.size() == saved.size(), "a reload changes the number of entries");
    for (std::size_t i = 0; i < saved.size(); ++i) {
        require(read[i].key == saved[i].key, "a reload changes a key");
        require(furrow::samePrefsValue(read[i].value, saved[i].value), "a reload changes a value");
    }
    return 0;
}
