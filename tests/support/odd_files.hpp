#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace furrow::test {

// Paths where a reader expects a small regular file and finds something else: a device that
// never ends, a FIFO without a writer (opening it would block), a folder, and a file one byte
// past `limit` (sparse, so it costs no disk).
class OddFiles {
public:
    struct Odd {
        std::string path;
        std::string error;  // the refusal: the quoted path and what stands there
    };

    explicit OddFiles(std::uintmax_t limit) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("furrow-odd-" + std::string(test->test_suite_name()) + "-" + test->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        const std::filesystem::path fifo = m_dir / "fifo";
        EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::filesystem::path big = m_dir / "big";
        std::ofstream(big) << "x";
        std::filesystem::resize_file(big, limit + 1);
        auto is = [](const std::filesystem::path& p, const std::string& what) {
            std::string error = "\"";
            error += p.string();
            error += "\" is ";
            error += what;
            return error;
        };
        odd = {
            {"/dev/zero", is("/dev/zero", "a character device, not a regular file")},
            {fifo.string(), is(fifo, "a FIFO, not a regular file")},
            {m_dir.string(), is(m_dir, "a folder, not a regular file")},
            {big.string(),
             is(big, std::to_string(limit + 1) + " bytes, over the limit of " + std::to_string(limit) + " bytes")},
        };
    }
    ~OddFiles() { std::filesystem::remove_all(m_dir); }
    OddFiles(const OddFiles&) = delete;
    OddFiles& operator=(const OddFiles&) = delete;

    std::vector<Odd> odd;

private:
    std::filesystem::path m_dir;
};

}  // namespace furrow::test
