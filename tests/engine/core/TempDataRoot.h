#pragma once
// A private data root for one test: a fresh folder that the path resolver uses as the
// game data folder, removed afterwards.

#include "platform/PathResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class TempDataRoot : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() /
                 ("engine_core_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                  "_" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        platform::PathResolver::Instance().SetDataRoot(m_root.string());
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // The file below the root, as this system spells it.
    std::string Real(const std::string& relative) const { return (m_root / relative).string(); }

    void WriteBytes(const std::string& relative, const std::vector<unsigned char>& bytes) {
        const std::filesystem::path path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& relative, const std::string& text) {
        WriteBytes(relative, std::vector<unsigned char>(text.begin(), text.end()));
    }
    std::vector<unsigned char> ReadBytes(const std::string& relative) const {
        std::ifstream in(m_root / relative, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Deterministic bytes without short repeats, so a lost or repeated byte shows.
    static std::vector<unsigned char> Pattern(size_t size) {
        std::vector<unsigned char> bytes(size);
        for (size_t i = 0; i < size; ++i) {
            bytes[i] =
                static_cast<unsigned char>((static_cast<std::uint32_t>(i) * 2654435761u) >> 24);
        }
        return bytes;
    }

    // The index of the first byte that differs (or the shorter size), -1 when equal:
    // a short failure message for long buffers.
    static long FirstDifference(const std::vector<unsigned char>& a,
                                const std::vector<unsigned char>& b) {
        const size_t common = std::min(a.size(), b.size());
        for (size_t i = 0; i < common; ++i) {
            if (a[i] != b[i]) {
                return static_cast<long>(i);
            }
        }
        return a.size() == b.size() ? -1 : static_cast<long>(common);
    }

    std::filesystem::path m_root;
};
