#pragma once
// The quest-info table: the rows of the quest script file "QuestData.zrn" (a format of its
// own, not a .zrn table), indexed by quest id and by NPC id, and the quest names of the
// quest dialogue table "QuestDialog.zrn".
//
// File layout (little-endian): u16 version (must be 6), u16 row count, then the rows one
// after the other. A row is a 680-byte fixed part (QuestInfoRow) followed by text A, text B
// and text C; their lengths are the u16 fields at 660 (A), 664 (B) and 662 (C).
//
// Every length is checked against the file: a row or text that does not fit fails the
// load (error 4) and leaves nothing loaded.

#include "data/QuestInfoRow.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

class CDataReader;

class QuestInfoTable {
public:
    static constexpr std::uint16_t kVersion = 6;
    static constexpr std::size_t kHeaderSize = 4;
    // Load modes.
    static constexpr int kLoadByRow = 0;
    static constexpr int kLoadWhole = 1;
    // Error codes.
    static constexpr int kErrorNone = 0;
    static constexpr int kErrorOpen = 1; // also the state before any load
    static constexpr int kErrorHeader = 2;
    static constexpr int kErrorVersion = 3;
    static constexpr int kErrorRow = 4;

    // `dialog` is the reader of "QuestDialog.zrn" (rows: u32 dialogue id, then the text);
    // it is not owned and may be null or empty.
    explicit QuestInfoTable(const CDataReader* dialog);
    ~QuestInfoTable();
    QuestInfoTable(const QuestInfoTable&) = delete;
    QuestInfoTable& operator=(const QuestInfoTable&) = delete;

    // Frees what was loaded, then reads the file (a data path) in the given mode (the
    // client uses kLoadWhole with "QuestData.zrn"). False on failure, with the error code
    // telling why; an unknown mode answers false and changes nothing.
    bool Load(std::string_view path, int mode);
    // The same for file bytes in memory.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size, int mode);
    // Frees the rows, the file block, the header and both indexes.
    void FreeRows();

    int GetErrorCode() const { return m_iErrorCode; }
    int GetLoadMode() const { return m_iLoadMode; }
    // The header's row count; 0 without a loaded file.
    std::uint32_t GetCount() const { return m_bHasHeader ? m_usRowCount : 0; }
    // Row `index`; null past the count.
    const QuestInfoRow* GetByIndex(std::uint32_t index) const;
    // The first row indexed under the quest id; null when none.
    const QuestInfoRow* Find(std::uint16_t questId) const;
    // Appends every row indexed under the NPC (in index order; a row that names the NPC
    // twice is appended twice). False when the NPC has none.
    bool GetNpcQuestRows(std::uint16_t npcId, std::vector<const QuestInfoRow*>& rows) const;
    // The dialogue text of the quest's name (the row's u32 at offset 8); empty when the
    // quest has no row or the dialogue has no such id.
    std::string_view GetQuestName(std::uint16_t questId) const;
    // The text of the first dialogue row (in row order) with that id; empty when none
    // matches or no dialogue is loaded.
    std::string_view FindDialogText(std::uint32_t dialogId) const;

private:
    bool LoadBytes(const std::uint8_t* data, std::size_t size, int mode);
    bool ReadHeader(const std::uint8_t* data, std::size_t size);
    // Walks the rows of `body` (the bytes after the header). Whole-file mode keeps the
    // body as one block; row-by-row mode copies every row into its own allocation.
    bool ReadRows(const std::uint8_t* body, std::size_t size, int mode);
    void BuildIndexes();

    const CDataReader* m_pkDialog;
    int m_iLoadMode = kLoadWhole;
    int m_iErrorCode = kErrorOpen;
    bool m_bHasHeader = false;
    std::uint16_t m_usVersion = 0;
    std::uint16_t m_usRowCount = 0;
    // Whole-file mode: everything after the header.
    std::unique_ptr<std::uint8_t[]> m_pucBlock;
    // Row-by-row mode: one allocation per row (fixed part and texts).
    std::vector<std::unique_ptr<std::uint8_t[]>> m_kRowBlocks;
    std::vector<QuestInfoRow> m_kRows;
    std::multimap<std::uint16_t, const QuestInfoRow*> m_kQuestIndex;
    std::multimap<std::uint16_t, const QuestInfoRow*> m_kNpcIndex;
};
