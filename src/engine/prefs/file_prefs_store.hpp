#pragma once

#include <cstddef>
#include <functional>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/memory_prefs_store.hpp"
#include "engine/prefs/prefs_format.hpp"
#include "engine/prefs/prefs_keys.hpp"
#include "platform/prefs_store.hpp"

namespace furrow {

// A store kept in one small text file, read once at construction and rewritten whole, durably,
// on every change. Problems go to `diagnostics` as one line each and never throw: a failed write
// keeps the value in memory, and a file that cannot be parsed is moved aside, not overwritten.
// A symbolic link at the path is written through and kept; anything else that is not a regular
// file is neither read nor written.
class FilePrefsStore final : public PrefsStore {
public:
    // A larger file is not read; it is moved aside like one that cannot be parsed.
    static constexpr std::size_t kSizeLimit = std::size_t{1} << 20;

    // Runs after the temporary file is written and synced and before it replaces the store.
    using BeforeRenameHook = std::function<void(const std::string& tempPath)>;
    // Runs after each save that reached the file: where the folder is kept elsewhere too (the
    // browser's storage), the change is handed on from here.
    using SavedHook = std::function<void()>;

    // A value of `keys` outside its range is read as the nearest one in it, and a float that is
    // not finite as the default; either is said once, when the file is read.
    explicit FilePrefsStore(std::string path, std::ostream& diagnostics = std::cerr,
                            std::span<const PrefsKeySpec> keys = {});

    int getInt(std::string_view key) const override { return m_values.getInt(key); }
    void setInt(std::string_view key, int value) override { (void)write(key, value); }
    float getFloat(std::string_view key) const override { return m_values.getFloat(key); }
    void setFloat(std::string_view key, float value) override { (void)write(key, value); }

    // Sets the value and saves; false when the file does not hold it (the value is kept anyway).
    [[nodiscard]] bool write(std::string_view key, PrefsValue value);
    // Every entry, in key order.
    [[nodiscard]] std::vector<PrefsEntry> entries() const { return m_values.entries(); }

    [[nodiscard]] const std::string& path() const { return m_path; }
    // Where a file that could not be parsed was moved at load; empty when none was.
    [[nodiscard]] const std::string& setAsidePath() const { return m_setAsidePath; }
    // False when the file could neither be read nor moved aside (writing would destroy it), or
    // the path is not a regular file.
    [[nodiscard]] bool canSave() const { return m_canSave; }

    void setBeforeRenameHook(BeforeRenameHook hook) { m_beforeRename = std::move(hook); }
    void setSavedHook(SavedHook hook) { m_saved = std::move(hook); }

private:
    void load(std::span<const PrefsKeySpec> keys);
    void keep(PrefsEntry entry, std::span<const PrefsKeySpec> keys);
    void setAside(const std::string& what);
    void cannotSave(std::string reason, const std::string& message);
    [[nodiscard]] bool save();
    [[nodiscard]] bool saveFailed(const std::string& why);
    [[nodiscard]] bool moveAside(const std::string& file);

    std::string m_path;
    std::ostream& m_diagnostics;
    MemoryPrefsStore m_values;
    BeforeRenameHook m_beforeRename;
    SavedHook m_saved;
    std::string m_setAsidePath;
    std::string m_cannotSaveReason;
    bool m_canSave = true;
    bool m_inSync = true;
    // Only the first failure of a run is reported, so a slider dragged over a read-only
    // folder does not flood the terminal.
    bool m_failing = false;
};

// "<campaign>.prefs" in the user's data folder for the game; empty when the folder cannot be made
// or the campaign name is not plain letters and digits.
[[nodiscard]] std::string defaultPrefsPath(std::string_view campaign);

}  // namespace furrow
