#pragma once
// Writer of the quest script file "QuestData.zrn" (layout in data/QuestInfoTable.h): the
// header, then each row's 680-byte fixed part with its three text lengths filled in,
// followed by texts A, B and C.

#include "tools/zrn/ZrnWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QuestDataWriter {
public:
    static constexpr std::uint16_t kVersion = 6;

    explicit QuestDataWriter(std::uint16_t version = kVersion) : m_usVersion(version) {}

    // Adds a row. `fixed` holds the fixed-part fields (cut or zero-padded to 680 bytes);
    // the three text lengths are written from the texts. False for a text longer than a
    // 16-bit length can say.
    bool AddRow(const ZrnRowBuilder& fixed, std::string_view textA = {},
                std::string_view textB = {}, std::string_view textC = {});
    // Writes `count` in the header instead of the number of rows added.
    void SetHeaderRowCount(std::uint16_t count) {
        m_usHeaderCount = count;
        m_bHeaderCountSet = true;
    }
    std::size_t GetRowCount() const { return m_kRows.size(); }

    std::vector<std::uint8_t> Build() const;
    bool WriteFile(const std::string& path) const;

private:
    std::uint16_t m_usVersion;
    std::uint16_t m_usHeaderCount = 0;
    bool m_bHeaderCountSet = false;
    std::vector<std::vector<std::uint8_t>> m_kRows;
};
