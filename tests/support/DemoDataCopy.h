#pragma once
// A fresh copy of the demo data tree for each test that starts the program or a screen on
// it (and may damage a file first). The tree is deterministic, and building it costs far
// more than writing it: it is built once per test program and written as often as asked.

#include "tools/demodata/DemoData.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

inline const std::vector<DemoFile>& DemoDataFiles() {
    static const std::vector<DemoFile> files = BuildDemoData();
    return files;
}

// Writes the tree below `root`; false with `error` naming the file that failed.
inline bool WriteDemoDataCopy(const std::string& root, std::string& error) {
    for (const DemoFile& file : DemoDataFiles()) {
        const std::filesystem::path path = std::filesystem::path(root) / file.m_kPath;
        std::error_code code;
        std::filesystem::create_directories(path.parent_path(), code);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.m_kBytes.data()),
                  static_cast<std::streamsize>(file.m_kBytes.size()));
        out.close();
        if (code || !out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}
