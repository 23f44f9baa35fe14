#pragma once
// The demo data tree, built once for the test program, by path.

#include "tools/demodata/DemoData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline const std::map<std::string, std::vector<std::uint8_t>>& DemoFilesByPath() {
    static const std::map<std::string, std::vector<std::uint8_t>> files = [] {
        std::map<std::string, std::vector<std::uint8_t>> byPath;
        for (DemoFile& file : BuildDemoData()) {
            byPath[file.m_kPath] = std::move(file.m_kBytes);
        }
        return byPath;
    }();
    return files;
}
