// Table files come from the data folder, which a player can change: whatever the bytes,
// a load must either refuse them or hand out rows that lie inside the buffer.

#include "data/CDataReader.h"
#include "data/ZrnFormat.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace data_reader_target {

// Longest input: a table of a few hundred rows.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static CDataReader reused;
    CDataReader fresh;
    for (CDataReader* reader : {&fresh, &reused}) {
        if (!reader->LoadFromMemory(data, size, "")) {
            if (reader->GetRowCount() != 0 || reader->GetRow(0)) {
                std::abort(); // a refused file must leave nothing behind
            }
            continue;
        }
        const std::uint8_t* begin = reader->GetBuffer();
        const std::uint8_t* end = begin + reader->GetFileSize();
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < reader->GetRowCount(); ++i) {
            const DataRow row = reader->GetRow(i);
            if (!row || row.Data() < begin + zrn::kHeaderSize || row.Data() + row.Size() > end) {
                std::abort(); // a row outside the file
            }
            // Touch every byte of the row, and read fields past its end.
            for (std::uint32_t b = 0; b < row.Size(); ++b) {
                sum += row.Data()[b];
            }
            sum +=
                row.U32(row.Size() - 1) + row.Text(0).size() + row.Text(row.Size() + 5, 8).size();
        }
        if (reader->GetRow(reader->GetRowCount()) || reader->GetDigest().size() != 32) {
            std::abort();
        }
        (void)sum;
    }
    return 0;
}

} // namespace data_reader_target
