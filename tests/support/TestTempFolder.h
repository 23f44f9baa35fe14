#pragma once
// A fresh folder of its own below the temporary folder, removed with everything in it when
// the object goes. Under CTest the temporary folder (TMPDIR) is private to the test
// program and must be empty again when it ends, so tests and benchmarks write their
// files only in such a folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TestTempFolder {
public:
    explicit TestTempFolder(const std::string& prefix = "test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) {
            m_kPath = pattern;
        }
    }
    ~TestTempFolder() {
        std::error_code ignored;
        if (!m_kPath.empty()) {
            std::filesystem::remove_all(m_kPath, ignored);
        }
    }
    TestTempFolder(const TestTempFolder&) = delete;
    TestTempFolder& operator=(const TestTempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& Path() const { return m_kPath; }
    std::string operator/(const std::string& name) const { return (m_kPath / name).string(); }

private:
    std::filesystem::path m_kPath;
};
