#pragma once
// A data root holding the demo data tree, for tests that load the start-up tables. The
// tree is written once per process (from the build's copy, tests/support/DemoDataCopy.h);
// a test may remove or replace one file and put the demo bytes back afterwards.

#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "platform/PathResolver.h"
#include "tests/support/DemoDataCopy.h"
#include "tests/support/TestTempFolder.h"
#include "tools/demodata/DemoData.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

class DemoDataRoot {
public:
    // The process's demo tree (written on first use) as the data root, with an empty
    // check list.
    static DemoDataRoot& Use() {
        static DemoDataRoot root;
        platform::PathResolver::Instance().SetDataRoot(root.m_kRoot.string());
        platform::PathResolver::Instance().ForgetListings();
        DataFileCheckList::Instance().Reset();
        return root;
    }

    const std::filesystem::path& Root() const { return m_kRoot; }
    // The demo bytes of a file ("ResSystem/ItemInfo.zrn").
    const std::vector<std::uint8_t>& Bytes(const std::string& path) const {
        return *m_kFiles.at(path);
    }

    void Remove(const std::string& path) {
        std::filesystem::remove(m_kRoot / path);
        platform::PathResolver::Instance().ForgetListings();
    }
    void Replace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(m_kRoot / path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        platform::PathResolver::Instance().ForgetListings();
    }
    void Restore(const std::string& path) { Replace(path, Bytes(path)); }

private:
    DemoDataRoot() : m_kFolder("demo_data"), m_kRoot(m_kFolder.Path()) {
        for (const DemoFile& file : DemoDataFiles()) {
            const auto path = m_kRoot / file.m_kPath;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.m_kBytes.data()),
                      static_cast<std::streamsize>(file.m_kBytes.size()));
            m_kFiles[file.m_kPath] = &file.m_kBytes;
        }
    }

    TestTempFolder m_kFolder; // removed at the end of the test program
    std::filesystem::path m_kRoot;
    std::map<std::string, const std::vector<std::uint8_t>*> m_kFiles;
};
