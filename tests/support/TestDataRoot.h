#pragma once
// A private data root for one test: a fresh folder that the path resolver uses as the game
// data folder while the object lives, removed afterwards. Files are written as the data
// writers would leave them and found through the resolver, as the program finds them.

#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TestDataRoot {
public:
    explicit TestDataRoot(const std::string& prefix = "data_root")
        : m_kFolder(prefix), m_kRoot(m_kFolder.Path()) {
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
        platform::PathResolver::Instance().ForgetListings();
    }
    ~TestDataRoot() { platform::PathResolver::Instance().ForgetListings(); }
    TestDataRoot(const TestDataRoot&) = delete;
    TestDataRoot& operator=(const TestDataRoot&) = delete;

    const std::filesystem::path& Root() const { return m_kRoot; }
    // The file below the root, as this system spells it.
    std::string Real(const std::string& relative) const { return (m_kRoot / relative).string(); }

    // Writes bytes under the root at a relative path ("ResSystem/Option.mco").
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        const auto path = m_kRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        platform::PathResolver::Instance().ForgetListings();
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        WriteBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::vector<std::uint8_t> ReadBytes(const std::string& relative) const {
        std::ifstream in(m_kRoot / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The names in a folder of the root, sorted.
    std::vector<std::string> List(const std::string& relative = std::string()) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_kRoot / relative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TestTempFolder m_kFolder; // removed after the resolver forgot its listings
    std::filesystem::path m_kRoot;
};
