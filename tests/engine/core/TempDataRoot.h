#pragma once
// A private data root for one test: a fresh folder that the path resolver uses as the
// game data folder, removed afterwards.

#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class TempDataRoot : public ::testing::Test, public TestDataRoot {
protected:
    TempDataRoot() : TestDataRoot("engine_core"), m_root(Root()) {}

    std::vector<std::string> Entries() const { return List(); }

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

    const std::filesystem::path m_root;
};
