#pragma once
// The demo data tree the build wrote once (or built by this program when missing), by path.

#include "tests/support/DemoDataCopy.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline const std::map<std::string, std::vector<std::uint8_t>>& DemoFilesByPath() {
    static const std::map<std::string, std::vector<std::uint8_t>> files = [] {
        std::map<std::string, std::vector<std::uint8_t>> byPath;
        for (const DemoFile& file : DemoDataFiles()) {
            byPath[file.m_kPath] = file.m_kBytes;
        }
        return byPath;
    }();
    return files;
}
