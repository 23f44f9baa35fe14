#pragma once
// A private data root for one test: table files are written into it with the .zrn writer
// and found through the path resolver, as the program finds them.

#include "data/DataFileCheckList.h"
#include "platform/PathResolver.h"
#include "tools/zrn/ZrnWriter.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class DataTestRoot {
public:
    DataTestRoot() {
        static int counter = 0;
        m_kRoot = std::filesystem::temp_directory_path() /
                  ("data_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(m_kRoot);
        std::filesystem::create_directories(m_kRoot / "ResSystem");
        platform::PathResolver::Instance().SetDataRoot(m_kRoot.string());
        platform::PathResolver::Instance().ForgetListings();
        DataFileCheckList::Instance().Reset();
    }
    ~DataTestRoot() {
        std::error_code error;
        std::filesystem::remove_all(m_kRoot, error);
    }

    const std::filesystem::path& Root() const { return m_kRoot; }

    // Writes `bytes` under the root at the relative path ("ResSystem/X.zrn").
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        const auto path = m_kRoot / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        platform::PathResolver::Instance().ForgetListings();
    }
    void Write(const std::string& relative, const ZrnWriter& writer) const {
        WriteBytes(relative, writer.Build());
    }

private:
    std::filesystem::path m_kRoot;
};

// A table of `rows` rows of `rowSize` bytes; row i starts with the u16 id ids[i] (or i).
inline ZrnWriter MakeIdTable(std::uint32_t tableId, const std::vector<std::uint16_t>& ids,
                             std::size_t rowSize = 8) {
    ZrnWriter writer(tableId);
    writer.AddColumn("id", zrn::kColumnU16, 0, 2);
    writer.SetRowSize(static_cast<std::uint32_t>(rowSize));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ZrnRowBuilder row(rowSize);
        row.U16(0, ids[i]).U32(2, static_cast<std::uint32_t>(i));
        writer.AddRow(row);
    }
    return writer;
}
