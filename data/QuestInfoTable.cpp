/*
 * Loads the quest rows from a file or from memory, writes each kept row's own size and text places
 * into it, and answers lookups by position, quest id and NPC id. Load and LoadFromMemory drop the
 * old rows, then share LoadBytes: header check, row walk, index build, in that order, since the
 * indexes point at the finished row objects. Lookups hand out the same pointers, which end with
 * the rows. Quest names are not kept here: a row gives a dialogue id, and the text comes from the
 * dialogue reader.
 */
#include "data/QuestInfoTable.h"

#include "data/CDataReader.h"
#include "platform/PathResolver.h"
#include "platform/UniqueFile.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::vector<std::uint8_t>& bytes) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return false;
    }
    platform::UniqueFile file(std::fopen(resolved.path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t got;
    // A short chunk does not end the loop, only a read of zero bytes does; ferror then tells a
    // read error from the end of the file.
    while ((got = std::fread(chunk, 1, sizeof(chunk), file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return !std::ferror(file.get());
}

} // namespace

QuestInfoTable::QuestInfoTable(const CDataReader* dialog) : m_pkDialog(dialog) {}

QuestInfoTable::~QuestInfoTable() {
    FreeRows();
}

bool QuestInfoTable::Load(std::string_view path, int mode) {
    if (mode != kLoadByRow && mode != kLoadWhole) {
        return false;
    }
    FreeRows();
    m_iLoadMode = mode;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        // A file that opens but fails while being read gets this code too; an empty file passes
        // here and fails the header check instead.
        m_iErrorCode = kErrorOpen;
        return false;
    }
    return LoadBytes(bytes.data(), bytes.size(), mode);
}

bool QuestInfoTable::LoadFromMemory(const std::uint8_t* data, std::size_t size, int mode) {
    if (mode != kLoadByRow && mode != kLoadWhole) {
        return false;
    }
    FreeRows();
    m_iLoadMode = mode;
    // A null pointer or a zero size becomes a null, empty pair, which ReadHeader turns down with
    // kErrorHeader. The caller may release its buffer afterwards, because ReadRows copies the
    // bytes in both modes.
    return LoadBytes(size ? data : nullptr, data ? size : 0, mode);
}

bool QuestInfoTable::LoadBytes(const std::uint8_t* data, std::size_t size, int mode) {
    if (!ReadHeader(data, size)) {
        return false;
    }
    // Set before the walk, so that every false from ReadRows, a failed allocation included, is
    // reported as kErrorRow.
    m_iErrorCode = kErrorRow;
    if (!ReadRows(data + kHeaderSize, size - kHeaderSize, mode)) {
        FreeRows();
        return false;
    }
    m_iErrorCode = kErrorNone;
    BuildIndexes();
    return true;
}

bool QuestInfoTable::ReadHeader(const std::uint8_t* data, std::size_t size) {
    if (size < kHeaderSize) {
        m_iErrorCode = kErrorHeader;
        return false;
    }
    const std::uint16_t version = GetU16(data);
    if (version != kVersion) {
        m_iErrorCode = kErrorVersion;
        return false;
    }
    m_usVersion = version;
    m_usRowCount = GetU16(data + 2);
    m_bHasHeader = true;
    return true;
}

bool QuestInfoTable::ReadRows(const std::uint8_t* body, std::size_t size, int mode) {
    std::uint8_t* block = nullptr;
    // With no bytes after the header the block stays null; an announced row then fails the
    // fixed-size check before the block is used.
    if (mode == kLoadWhole && size > 0) {
        m_pucBlock.reset(new (std::nothrow) std::uint8_t[size]);
        if (!m_pucBlock) {
            return false;
        }
        std::memcpy(m_pucBlock.get(), body, size);
        block = m_pucBlock.get();
    }
    m_kRows.reserve(m_usRowCount);
    std::size_t offset = 0;
    for (std::uint32_t i = 0; i < m_usRowCount; ++i) {
        // Cannot wrap below zero: offset grows by total only after total was found to fit in what
        // was left.
        const std::size_t left = size - offset;
        if (left < QuestInfoRow::kFixedSize) {
            return false;
        }
        const std::uint8_t* source = body + offset;
        const std::size_t lengthA = GetU16(source + QuestInfoRow::kTextALengthOffset);
        const std::size_t lengthB = GetU16(source + QuestInfoRow::kTextBLengthOffset);
        const std::size_t lengthC = GetU16(source + QuestInfoRow::kTextCLengthOffset);
        // Lengths of 10, 0 and 5 give 680 + 15 = 695: text A starts at 680, B and C both at 690,
        // and the next row 695 bytes further on.
        const std::size_t total = QuestInfoRow::kFixedSize + lengthA + lengthB + lengthC;
        if (left < total) {
            return false;
        }
        std::uint8_t* row;
        if (mode == kLoadWhole) {
            row = block + offset;
        } else {
            std::unique_ptr<std::uint8_t[]> copy(new (std::nothrow) std::uint8_t[total]);
            if (!copy) {
                return false;
            }
            std::memcpy(copy.get(), source, total);
            row = copy.get();
            // Growth of the vector moves the owning pointers, not the bytes they own, so the row
            // pointer stays valid.
            m_kRowBlocks.push_back(std::move(copy));
        }
        // Both modes put text A right after the fixed part, then B, then C.
        const std::size_t offsetA = QuestInfoRow::kFixedSize;
        const std::size_t offsetB = offsetA + lengthA;
        const std::size_t offsetC = offsetB + lengthB;
        // These writes go to the kept copy, not to the source. The first four bytes of the row
        // become its total size, and the three place fields get the text starts, counted from the
        // start of the row.
        PutU32(row, static_cast<std::uint32_t>(total));
        PutU32(row + QuestInfoRow::kTextAPlaceOffset, static_cast<std::uint32_t>(offsetA));
        PutU32(row + QuestInfoRow::kTextBPlaceOffset, static_cast<std::uint32_t>(offsetB));
        PutU32(row + QuestInfoRow::kTextCPlaceOffset, static_cast<std::uint32_t>(offsetC));
        const char* text = reinterpret_cast<const char*>(row);
        m_kRows.emplace_back(row, std::string_view(text + offsetA, lengthA),
                             std::string_view(text + offsetB, lengthB),
                             std::string_view(text + offsetC, lengthC));
        offset += total;
    }
    return true;
}

void QuestInfoTable::BuildIndexes() {
    m_kQuestIndex.clear();
    m_kNpcIndex.clear();
    for (const QuestInfoRow& row : m_kRows) {
        m_kQuestIndex.emplace(row.GetQuestId(), &row);
        // A row whose start NPC switch is off is filed under 0xFFFF. The loop below adds one entry
        // per used report or visit goal, so a row that starts at NPC 7 and reports to NPC 7 sits
        // under 7 twice.
        m_kNpcIndex.emplace(row.GetStartNpcSwitch() ? row.GetStartNpc() : 0xFFFF, &row);
        for (std::size_t j = 0; j < QuestInfoRow::kGoalCount; ++j) {
            const std::uint8_t kind = row.GetGoalKind(j);
            if (row.GetGoalUsed(j) &&
                (kind == QuestInfoRow::kGoalReport || kind == QuestInfoRow::kGoalVisit)) {
                m_kNpcIndex.emplace(row.GetGoalTarget(j), &row);
            }
        }
    }
}

void QuestInfoTable::FreeRows() {
    // Both indexes point into the rows: they go with them.
    m_kQuestIndex.clear();
    m_kNpcIndex.clear();
    m_kRows.clear();
    m_kRowBlocks.clear();
    m_pucBlock.reset();
    m_bHasHeader = false;
    m_usVersion = 0;
    m_usRowCount = 0;
}

const QuestInfoRow* QuestInfoTable::GetByIndex(std::uint32_t index) const {
    return index < m_kRows.size() ? &m_kRows[index] : nullptr;
}

const QuestInfoRow* QuestInfoTable::Find(std::uint16_t questId) const {
    const auto it = m_kQuestIndex.find(questId);
    return it != m_kQuestIndex.end() ? it->second : nullptr;
}

bool QuestInfoTable::GetNpcQuestRows(std::uint16_t npcId,
                                     std::vector<const QuestInfoRow*>& rows) const {
    rows.reserve(rows.size() + 50);
    const auto range = m_kNpcIndex.equal_range(npcId);
    for (auto it = range.first; it != range.second; ++it) {
        rows.push_back(it->second);
    }
    return range.first != range.second;
}

std::string_view QuestInfoTable::GetQuestName(std::uint16_t questId) const {
    const QuestInfoRow* row = Find(questId);
    return row ? FindDialogText(row->GetNameDialogId()) : std::string_view();
}

std::string_view QuestInfoTable::FindDialogText(std::uint32_t dialogId) const {
    if (!m_pkDialog) {
        return {};
    }
    const std::uint32_t count = m_pkDialog->GetRowCount();
    // There is no index by dialogue id, so each call scans from row 0; rows too short to hold an
    // id are passed over.
    for (std::uint32_t i = 0; i < count; ++i) {
        const DataRow row = m_pkDialog->GetRow(i);
        if (row.Has(0, 4) && row.U32(0) == dialogId) {
            return row.Text(4);
        }
    }
    return {};
}
