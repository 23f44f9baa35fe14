/*
 * Turns one table file into a buffer, an array of row views into that buffer and a digest. A load
 * by path asks the installed file source, then the set of files read ahead, then the disk, and the
 * first that holds the file decides the result. All routes meet in Parse, which expects the bytes
 * in the buffer and their length in m_uiFileSize, and releases the buffer when the layout is
 * unsound. PrepareFile reads, unscrambles and digests without a reader, so that a later load has
 * only the rows to find and the digest to register.
 */
#include "data/CDataReader.h"

#include "data/CMD5Checksum.h"
#include "data/DataFileCheckList.h"
#include "data/DataSettings.h"
#include "data/PreparedTableFiles.h"
#include "data/ZrnFormat.h"
#include "platform/PathResolver.h"
#include "platform/SystemFile.h"
#include "platform/UniqueFile.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <new>

namespace {

// Both pointers are shared by every reader and are not owned here, so the prepared set must
// outlive its installation.
CDataReader::FileSource g_pfnDataReaderFileSource = nullptr;
PreparedTableFiles* g_pkDataReaderPreparedFiles = nullptr;

// The file of a data path opened for reading; null when it cannot be.
platform::UniqueFile OpenDataFile(std::string_view path) {
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    if (!resolved) {
        return platform::UniqueFile();
    }
    return platform::UniqueFile(std::fopen(resolved.path.c_str(), "rb"));
}

// The size a table file may have: not empty, and 32-bit sizes as the header keeps them.
std::optional<std::uint32_t> TableFileSize(std::FILE* file) {
    const std::optional<std::uint64_t> fileSize = platform::PlainFileSize(file);
    if (!fileSize || *fileSize == 0 || *fileSize > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(*fileSize);
}

} // namespace

CDataReader::FileSource CDataReader::SetFileSource(FileSource source) {
    const FileSource previous = g_pfnDataReaderFileSource;
    g_pfnDataReaderFileSource = source;
    return previous;
}

PreparedTableFiles* CDataReader::SetPreparedFiles(PreparedTableFiles* files) {
    PreparedTableFiles* const previous = g_pkDataReaderPreparedFiles;
    g_pkDataReaderPreparedFiles = files;
    return previous;
}

// Checks only what reading and digesting need and leaves the layout to Parse: a file shorter than
// the header still comes back with a digest and is refused when a reader loads it.
std::unique_ptr<PreparedTableFile> CDataReader::PrepareFile(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength) {
        return nullptr;
    }
    const platform::UniqueFile file = OpenDataFile(path);
    if (!file) {
        return nullptr;
    }
    const std::optional<std::uint32_t> size = TableFileSize(file.get());
    if (!size) {
        return nullptr;
    }
    auto prepared = std::make_unique<PreparedTableFile>();
    // The non-throwing new turns a failed allocation into a null result, and a short read ends the
    // same way, so partial bytes are not handed out.
    prepared->m_pucBytes.reset(new (std::nothrow) std::uint8_t[*size]);
    if (!prepared->m_pucBytes ||
        std::fread(prepared->m_pucBytes.get(), 1, *size, file.get()) != *size) {
        return nullptr;
    }
    prepared->m_uiSize = *size;
    std::uint8_t* bytes = prepared->m_pucBytes.get();
    // As Parse does: a file too short for the header is refused there before any change.
    if (*size >= zrn::kHeaderSize && zrn::ReadU32(bytes + zrn::kScrambleFlagOffset) != 0) {
        zrn::UnscrambleBody(bytes + zrn::kBodyOffset, *size - zrn::kBodyOffset,
                            DataSettings::ZrnBodyKey());
    }
    // Taken after unscrambling, as in Parse, so a file registers the same digest whether or not it
    // was read ahead.
    const std::string digest = ComputeMD5Hex(bytes, *size);
    std::memcpy(prepared->m_acDigest, digest.data(), sizeof(prepared->m_acDigest));
    return prepared;
}

CDataReader::CDataReader() {
    std::memset(m_acDigest, 0, sizeof(m_acDigest));
}

CDataReader::~CDataReader() = default;

// With a capacity of 1000, a file of 600 bytes reuses the buffer and one of 1500 replaces it. The
// old buffer is freed before the new one is requested, so a failed allocation leaves the reader
// empty.
bool CDataReader::ReserveBuffer(std::uint32_t size) {
    if (m_pucBuffer && m_uiBufferCapacity >= size) {
        return true;
    }
    ReleaseBuffer();
    if (size == 0) {
        return false;
    }
    m_pucBuffer.reset(new (std::nothrow) std::uint8_t[size]);
    if (!m_pucBuffer) {
        return false;
    }
    m_uiBufferCapacity = size;
    return true;
}

// Rows handed out earlier point into the freed memory and must not be used afterwards. The row
// array keeps its stale views, but the zero count and the cleared flag stop GetRow from returning
// them. File size and digest keep their last values.
void CDataReader::ReleaseBuffer() {
    m_pucBuffer.reset();
    m_uiBufferCapacity = 0;
    m_pucRowArea = nullptr;
    m_uiRowCount = 0;
    m_bParsed = false;
}

void CDataReader::FreeData() {
    ReleaseBuffer();
}

bool CDataReader::Load(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength) {
        return false;
    }
    if (g_pfnDataReaderFileSource) {
        // Once the source holds the path its bytes settle the load: if they are refused, the disk
        // is not tried.
        if (const std::vector<std::uint8_t>* bytes = g_pfnDataReaderFileSource(path)) {
            return LoadFromMemory(bytes->data(), bytes->size(), path);
        }
    }
    if (g_pkDataReaderPreparedFiles) {
        if (std::unique_ptr<PreparedTableFile> prepared = g_pkDataReaderPreparedFiles->Take(path)) {
            return LoadPrepared(*prepared, path);
        }
    }
    platform::UniqueFile file = OpenDataFile(path);
    if (!file) {
        return false;
    }
    // Failing to get a size still leaves the previous table loaded; the failures after this one
    // release it.
    const std::optional<std::uint64_t> fileSize = platform::PlainFileSize(file.get());
    if (!fileSize) {
        return false;
    }
    // The header keeps sizes in 32 bits: a larger file cannot be a table.
    if (*fileSize == 0 || *fileSize > std::numeric_limits<std::uint32_t>::max()) {
        ReleaseBuffer();
        return false;
    }
    const auto size = static_cast<std::uint32_t>(*fileSize);
    // The buffer can be larger than the file, so the length is kept apart from the capacity. Parse
    // bounds its reads by this length, because bytes past it may belong to an earlier file.
    m_uiFileSize = size;
    m_bParsed = false;
    if (!ReserveBuffer(size) || std::fread(m_pucBuffer.get(), 1, size, file.get()) != size) {
        ReleaseBuffer();
        return false;
    }
    file.reset();
    return Parse(path);
}

bool CDataReader::LoadFromMemory(const void* data, std::size_t size, std::string_view path) {
    if (path.size() > kMaxPathLength) {
        return false;
    }
    if (size == 0 || size > std::numeric_limits<std::uint32_t>::max() || !data) {
        ReleaseBuffer();
        return false;
    }
    m_uiFileSize = static_cast<std::uint32_t>(size);
    m_bParsed = false;
    if (!ReserveBuffer(m_uiFileSize)) {
        return false;
    }
    std::memcpy(m_pucBuffer.get(), data, size);
    return Parse(path);
}

// Moves the bytes out of `file`, which cannot be loaded a second time. Passing the digest on is
// what spares Parse the unscrambling and the MD5 pass.
bool CDataReader::LoadPrepared(PreparedTableFile& file, std::string_view path) {
    ReleaseBuffer();
    m_pucBuffer = std::move(file.m_pucBytes);
    m_uiBufferCapacity = file.m_uiSize;
    m_uiFileSize = file.m_uiSize;
    return Parse(path, file.m_acDigest);
}

bool CDataReader::Parse(std::string_view path, const char* preparedDigest) {
    std::uint8_t* bytes = m_pucBuffer.get();
    const std::uint64_t size = m_uiFileSize;
    if (size < zrn::kHeaderSize) {
        ReleaseBuffer();
        return false;
    }
    // Nothing here clears the flag in the header, so prepared bytes may still carry it; testing
    // preparedDigest first keeps an already unscrambled body from being run through again.
    if (!preparedDigest && zrn::ReadU32(bytes + zrn::kScrambleFlagOffset) != 0) {
        zrn::UnscrambleBody(bytes + zrn::kBodyOffset, size - zrn::kBodyOffset,
                            DataSettings::ZrnBodyKey());
    }

    // Held in 64 bits so that a column count near the 32-bit limit cannot wrap the product below
    // and pass the size check with a small row area.
    const std::uint64_t rowCount = zrn::ReadU32(bytes + zrn::kRowCountOffset);
    const std::uint64_t columnCount = zrn::ReadU32(bytes + zrn::kColumnCountOffset);
    const std::uint64_t rowArea = zrn::kHeaderSize + zrn::kColumnDescriptorSize * columnCount;
    // Every row record takes at least its length prefix.
    if (rowArea > size || rowCount > (size - rowArea) / zrn::kRowLengthSize) {
        ReleaseBuffer();
        return false;
    }
    // The check above ties the row count to the file size, which also bounds this allocation. The
    // array only grows: after a table of 200 rows, one of 50 reuses the 200 slots.
    if (m_uiRowSlotCapacity < rowCount) {
        m_pkRows.reset(new (std::nothrow) DataRow[rowCount]);
        m_uiRowSlotCapacity = m_pkRows ? static_cast<std::uint32_t>(rowCount) : 0;
        if (!m_pkRows) {
            ReleaseBuffer();
            return false;
        }
    }
    std::uint64_t position = rowArea;
    // `position` never passes `size`, so the subtractions cannot wrap. A record's length counts
    // its own prefix: with a 2-byte prefix, length 12 gives a row of 10 bytes and moves on by 12,
    // while length 2 gives an empty row.
    for (std::uint64_t row = 0; row < rowCount; ++row) {
        if (size - position < zrn::kRowLengthSize) {
            ReleaseBuffer();
            return false;
        }
        const std::uint32_t length = zrn::ReadU16(bytes + position);
        if (length < zrn::kRowLengthSize || length > size - position) {
            ReleaseBuffer();
            return false;
        }
        m_pkRows[row] = DataRow(bytes + position + zrn::kRowLengthSize,
                                length - static_cast<std::uint32_t>(zrn::kRowLengthSize));
        position += length;
    }
    m_pucRowArea = bytes + rowArea;
    m_uiRowCount = static_cast<std::uint32_t>(rowCount);
    m_bParsed = true;

    if (preparedDigest) {
        std::memcpy(m_acDigest, preparedDigest, sizeof(m_acDigest));
    } else {
        const std::string digest = ComputeMD5Hex(bytes, m_uiFileSize);
        std::memcpy(m_acDigest, digest.data(), sizeof(m_acDigest));
    }
    if (path.empty()) {
        return true;
    }
    // The table is already marked as parsed here, so when the check list refuses the digest the
    // load returns false but the rows stay readable.
    return DataFileCheckList::Instance().Register(path, GetDigest());
}

bool CDataReader::LoadAndCheck(std::string_view path, std::uint32_t tableId,
                               std::uint32_t rowSize) {
    if (!Load(path)) {
        return false;
    }
    // Added in 64 bits: in 32 bits a rowSize of 0xFFFFFFFF would wrap to 1 and could match a wrong
    // record size.
    return GetTableId() == tableId && static_cast<std::uint64_t>(GetRowRecordSize()) ==
                                          static_cast<std::uint64_t>(rowSize) + 2;
}

DataRow CDataReader::GetRow(std::uint32_t index) const {
    if (!HasHeader() || index >= m_uiRowCount) {
        return {};
    }
    return m_pkRows[index];
}

std::uint32_t CDataReader::GetTableId() const {
    return HasHeader() ? zrn::ReadU32(m_pucBuffer.get() + zrn::kTableIdOffset) : 0;
}

std::uint32_t CDataReader::GetRowRecordSize() const {
    return HasHeader() ? zrn::ReadU32(m_pucBuffer.get() + zrn::kRowRecordSizeOffset) : 0;
}
