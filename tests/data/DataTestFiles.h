#pragma once
// A private data root for one test: table files are written into it with the .zrn writer
// and found through the path resolver, as the program finds them.

#include "data/DataFileCheckList.h"
#include "tests/support/TestDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <filesystem>
#include <string>
#include <vector>

// Table files live below ResSystem; each test starts with an empty check list.
class DataTestRoot : public TestDataRoot {
public:
    DataTestRoot() : TestDataRoot("data_test") {
        std::filesystem::create_directories(Root() / "ResSystem");
        DataFileCheckList::Instance().Reset();
    }

    void Write(const std::string& relative, const ZrnWriter& writer) const {
        WriteBytes(relative, writer.Build());
    }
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
