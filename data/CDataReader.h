#pragma once
// Reader of the .zrn data tables (layout in data/ZrnFormat.h). A load reads the whole
// file into one buffer, unscrambles its body when the header says so, finds every row,
// computes the file's MD5 digest and records it in the data-file check list. Rows are
// handed out as views into the buffer and are never copied.
//
// Every count and length of the file is checked before use: a file whose header, column
// descriptors or row records do not fit inside it is refused (the load fails and the
// reader holds nothing), never read out of bounds.

#include "data/DataRow.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class PreparedTableFiles;
struct PreparedTableFile;

class CDataReader {
public:
    // Longest path a load accepts (the check list's working copy holds no more).
    static constexpr std::size_t kMaxPathLength = 127;

    // Where loads by path may find a file's bytes before the data folder: the source
    // gives the whole file, or null when it does not hold that path. Tests and fuzzing
    // keep tables in memory this way and run the same loaders without writing files.
    using FileSource = const std::vector<std::uint8_t>* (*)(std::string_view path);
    // Installs the source every later load asks first; null restores the data folder
    // alone. Returns the source it replaces.
    static FileSource SetFileSource(FileSource source);
    // Files read ahead (PreparedTableFiles): a load by path that finds its file there
    // (after the file source) takes those bytes instead of reading the file. Null: none.
    // Returns the set it replaces. Set and used on one thread.
    static PreparedTableFiles* SetPreparedFiles(PreparedTableFiles* files);
    // Reads the file of `path` whole as Load does, unscrambles its body and digests it;
    // null when Load would not get its bytes (no such file, unreadable, empty, too large)
    // or the path is not one Load takes. Touches nothing shared but the path resolver:
    // any thread may call it.
    static std::unique_ptr<PreparedTableFile> PrepareFile(std::string_view path);

    CDataReader();
    virtual ~CDataReader();
    CDataReader(const CDataReader&) = delete;
    CDataReader& operator=(const CDataReader&) = delete;

    // Reads and parses the file (a data path, "ResSystem\ItemInfo.zrn" style, taken from
    // the file source when it holds it, else resolved through the path resolver). True
    // when it was read whole, its layout is sound and the check list accepted it. When
    // the file cannot be opened (or the path is too long) the reader is left as it was.
    bool Load(std::string_view path);
    // The same for file bytes already in memory (tests, fuzzing, packed data): the bytes
    // are copied into the reader's buffer. `path` names the file for the check list; an
    // empty path registers nothing.
    bool LoadFromMemory(const void* data, std::size_t size, std::string_view path);
    // Load, then true only when the header's table id is `tableId` and its row record
    // size minus 2 is `rowSize`. On a mismatch the data stays loaded.
    bool LoadAndCheck(std::string_view path, std::uint32_t tableId, std::uint32_t rowSize);

    // Row number `index`; an empty row when nothing is loaded or index >= row count.
    DataRow GetRow(std::uint32_t index) const;
    // Row count of the header; 0 when nothing is loaded.
    std::uint32_t GetRowCount() const { return m_pucBuffer ? m_uiRowCount : 0; }
    // Releases the file buffer; the row array stays for reuse.
    void FreeData();

    // True while a file is loaded (its header can be read).
    bool HasHeader() const { return m_pucBuffer != nullptr && m_bParsed; }
    // Header fields of the loaded file; 0 when nothing is loaded.
    std::uint32_t GetTableId() const;
    std::uint32_t GetRowRecordSize() const;

    std::uint32_t GetFileSize() const { return m_uiFileSize; }
    std::uint32_t GetBufferCapacity() const { return m_uiBufferCapacity; }
    std::uint32_t GetRowSlotCapacity() const { return m_uiRowSlotCapacity; }
    const std::uint8_t* GetBuffer() const { return m_pucBuffer.get(); }
    // The MD5 digest of the file last loaded: 32 lower-case hex digits (zero bytes before
    // the first load).
    std::string_view GetDigest() const { return {m_acDigest, sizeof(m_acDigest)}; }

private:
    // Makes the buffer hold at least `size` bytes (reused when large enough).
    bool ReserveBuffer(std::uint32_t size);
    void ReleaseBuffer();
    // Unscrambles, finds the rows, digests and registers the bytes now in the buffer.
    // With `preparedDigest` the bytes are already unscrambled and that is their digest.
    bool Parse(std::string_view path, const char* preparedDigest = nullptr);
    // Takes a prepared file's bytes as the buffer and parses them.
    bool LoadPrepared(PreparedTableFile& file, std::string_view path);

    std::uint32_t m_uiFileSize = 0;
    std::uint32_t m_uiBufferCapacity = 0;
    std::uint32_t m_uiRowSlotCapacity = 0;
    char m_acDigest[32];
    std::unique_ptr<std::uint8_t[]> m_pucBuffer;
    const std::uint8_t* m_pucRowArea = nullptr;
    std::unique_ptr<DataRow[]> m_pkRows;
    std::uint32_t m_uiRowCount = 0;
    bool m_bParsed = false;
};
