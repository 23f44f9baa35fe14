#pragma once
// Fixtures of the option, list and font tests: a private data root (the installed data,
// read only to the program) and an empty user data folder (where the program writes).

#include "app/OptionFiles.h"
#include "tests/support/TestDataRoot.h"
#include "platform/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The option, list and font files live below ResSystem.
class OptionDataRoot : public TestDataRoot {
public:
    OptionDataRoot() : TestDataRoot("options_test") {
        std::filesystem::create_directories(Root() / "ResSystem");
    }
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

    OptionDataRoot m_kData;
};
