#pragma once
// Fixtures of the option, list and font tests: a private data root (the installed data,
// read only to the program) and an empty user data folder (where the program writes).

#include "app/OptionFiles.h"
#include "platform/PathResolver.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

class TestDataRoot {
public:
    TestDataRoot() {
        static int counter = 0;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("options_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(m_kRoot);
        std::filesystem::create_directories(m_kRoot / "ResSystem");
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
        platform::PathResolver::Instance().ForgetListings();
    }
    ~TestDataRoot() {
        std::error_code error;
        std::filesystem::remove_all(m_kRoot, error);
        platform::PathResolver::Instance().ForgetListings();
    }
    TestDataRoot(const TestDataRoot&) = delete;
    TestDataRoot& operator=(const TestDataRoot&) = delete;

    const std::filesystem::path& Root() const { return m_kRoot; }

    // Writes bytes under the root at a relative path ("ResSystem/Option.mco").
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        const auto path = m_kRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        platform::PathResolver::Instance().ForgetListings();
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        Write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // The names in a folder of the root, sorted.
    std::vector<std::string> List(const std::string& relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_kRoot / relative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path m_kRoot;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Removes every file the player's data folder holds.
inline void ClearUserDataFolder() {
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::UserDataFolder(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

// A fresh start: records as at the start of a run, no player files, a private data root.
class OptionFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearUserDataFolder();
        InitOptionRecords();
    }
    void TearDown() override { ClearUserDataFolder(); }

    static std::string UserFile(const char* name) { return GetUserOptionFilePath(name); }

    TestDataRoot m_kData;
};
