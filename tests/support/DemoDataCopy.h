#pragma once
// A fresh copy of the demo data tree for each test or benchmark that starts the program or
// a screen on it (and may damage a file first). The tree is deterministic, and building it
// costs far more than writing it: the build writes it once into its own folder
// (client_demo_tree in cmake/ClientBuild.cmake, named by CLIENT_DEMO_TREE), each test
// program reads it from there once, and writes copies as often as asked. A program started
// where the build's tree is missing or unfinished builds the tree itself.

#include "tools/demodata/DemoData.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// Every file below `root` in path order, as BuildDemoData gives them; empty when the
// tree is not there or not complete (its completion mark "<root>.complete" is written
// after the last file).
inline std::vector<DemoFile> ReadDemoDataTree(const std::filesystem::path& root) {
    std::vector<DemoFile> files;
    std::error_code code;
    if (!std::filesystem::exists(root.string() + ".complete", code)) {
        return files;
    }
    for (std::filesystem::recursive_directory_iterator it(root, code), end; !code && it != end;
         it.increment(code)) {
        if (!it->is_regular_file(code)) {
            continue;
        }
        // Read whole at the size the folder lists: the tree is large, and a character at a
        // time through stream iterators cost the test programs seconds at their start.
        const std::uintmax_t size = it->file_size(code);
        std::ifstream in(it->path(), std::ios::binary);
        if (code || !in) {
            return {};
        }
        DemoFile file;
        file.m_kPath = it->path().lexically_relative(root).generic_string();
        file.m_kBytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(file.m_kBytes.data()), static_cast<std::streamsize>(size));
        if (static_cast<std::uintmax_t>(in.gcount()) != size || in.peek() != std::ifstream::traits_type::eof()) {
            return {};
        }
        files.push_back(std::move(file));
    }
    if (code) {
        return {};
    }
    std::sort(files.begin(), files.end(),
              [](const DemoFile& a, const DemoFile& b) { return a.m_kPath < b.m_kPath; });
    return files;
}

// The demo data tree of this build, read once per process.
inline const std::vector<DemoFile>& DemoDataFiles() {
    static const std::vector<DemoFile> files = [] {
        const char* tree = std::getenv("CLIENT_DEMO_TREE");
        std::vector<DemoFile> read = tree && *tree ? ReadDemoDataTree(tree) : std::vector<DemoFile>();
        return read.empty() ? BuildDemoData() : read;
    }();
    return files;
}

// The files of the build's finished tree (CLIENT_DEMO_TREE) relative to it, in path
// order, listed once per process; empty when there is no finished tree.
inline const std::vector<std::string>& DemoDataTreeFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> listed;
        const char* tree = std::getenv("CLIENT_DEMO_TREE");
        std::error_code code;
        if (!tree || !*tree || !std::filesystem::exists(std::string(tree) + ".complete", code)) {
            return listed;
        }
        const std::filesystem::path root(tree);
        for (std::filesystem::recursive_directory_iterator it(root, code), end; !code && it != end;
             it.increment(code)) {
            if (it->is_regular_file(code)) {
                listed.push_back(it->path().lexically_relative(root).generic_string());
            }
        }
        if (code) {
            listed.clear();
        }
        std::sort(listed.begin(), listed.end());
        return listed;
    }();
    return files;
}

// Writes the tree below `root`; false with `error` naming the file that failed. The
// build's tree is copied file to file by the system (its bytes never pass through the
// test program, whose reads and writes are slow under the sanitizers); without it the
// tree is built in memory and written out.
inline bool WriteDemoDataCopy(const std::string& root, std::string& error) {
    const std::vector<std::string>& treeFiles = DemoDataTreeFiles();
    if (!treeFiles.empty()) {
        const std::filesystem::path tree(std::getenv("CLIENT_DEMO_TREE"));
        for (const std::string& file : treeFiles) {
            const std::filesystem::path path = std::filesystem::path(root) / file;
            std::error_code code;
            std::filesystem::create_directories(path.parent_path(), code);
            if (!code) {
                std::filesystem::copy_file(tree / file, path,
                                           std::filesystem::copy_options::overwrite_existing, code);
            }
            if (code) {
                error = "cannot write " + path.string() + ": " + code.message();
                return false;
            }
        }
        return true;
    }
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
