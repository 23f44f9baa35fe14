/*
 * Reads a door table and stamps door masks into the target's bitmap. Load and LoadFromMemory both
 * empty the table and pass their bytes to LoadBytes, which checks the file as a whole and then
 * asks RecordFits about single records. SetDoorBlock looks a door up by name, runs RecordFits
 * again against the present target and writes the closed or open mask bit by bit. Without a target
 * nothing is written, though a table can still be loaded.
 */
#include "world/InstantBlock.h"

#include "world/BlockPathFinder.h"

#include "app/LittleEndian.h"
#include "engine/core/NiStringHelpers.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/PathResolver.h"

#include <cstring>
#include <string>

namespace {

// A door file holds at most its records and their masks: 256 × (56 + 2 × the masks of
// the largest grid).
constexpr std::size_t kMaxDoorFileSize = 64 * 1024 * 1024;

// The length is bounded because a 32-character name fills the field and leaves no NUL. The view
// points into the record and must not outlive it.
std::string_view DoorName(const DoorBlockRecord& record) {
    return std::string_view(record.m_acName.data(),
                            strnlen(record.m_acName.data(), DoorBlockRecord::kNameSize));
}

// Returns false so that a caller can log and fail in one statement. The text is printed with an
// explicit length because a string_view need not end in NUL.
bool RefuseDoors(std::string_view source, const char* fault) {
    platform::Log(platform::LogLevel::Warning, "door file %.*s refused: %s",
                  static_cast<int>(source.size()), source.data(), fault);
    return false;
}

bool RefuseDoor(std::string_view source, const DoorBlockRecord& record, const char* fault) {
    const std::string_view name = DoorName(record);
    platform::Log(platform::LogLevel::Warning, "door %.*s of %.*s refused: %s",
                  static_cast<int>(name.size()), name.data(), static_cast<int>(source.size()),
                  source.data(), fault);
    return false;
}

} // namespace

void InstantBlock::Clear() {
    m_kRecords.clear();
    m_kMasks.clear();
    m_kMasks.shrink_to_fit();
}

bool InstantBlock::Load(std::string_view path) {
    Clear();
    const platform::ResolvedPath resolved = platform::PathResolver::Instance().Resolve(path);
    std::vector<std::uint8_t> bytes;
    if (!resolved) {
        return false;
    }
    const platform::FileReadResult result =
        platform::ReadWholeFile(resolved.path, bytes, kMaxDoorFileSize);
    if (result != platform::FileReadResult::Read) {
        // An oversized file is logged, while other read failures return false silently, as an
        // unresolved path does.
        return result == platform::FileReadResult::TooLarge ? RefuseDoors(path, "too large")
                                                            : false;
    }
    return LoadBytes(bytes.data(), bytes.size(), path);
}

bool InstantBlock::LoadFromMemory(const std::uint8_t* data, std::size_t size) {
    Clear();
    return LoadBytes(data, size, "in memory");
}

bool InstantBlock::LoadBytes(const std::uint8_t* data, std::size_t size, std::string_view source) {
    // A null pointer is read as zero bytes and so ends in the refusal for a missing record count.
    LittleEndian::Reader reader(data, data ? size : 0);
    std::uint32_t count = 0;
    if (!reader.U32(count)) {
        return RefuseDoors(source, "no record count");
    }
    // Tested before the vector is sized, so a damaged count cannot cause a huge allocation.
    if (static_cast<std::int32_t>(count) < 0 || count > kMaxRecords) {
        return RefuseDoors(source, "more than 256 records");
    }
    // Records are collected locally: m_kRecords stays empty if a later check refuses the file.
    std::vector<DoorBlockRecord> records(count);
    std::uint64_t blobSize = 0;
    for (DoorBlockRecord& record : records) {
        const std::uint8_t* bytes = reader.Bytes(kRecordSize);
        if (!bytes) {
            return RefuseDoors(source, "shorter than its records");
        }
        std::memcpy(record.m_acName.data(), bytes, DoorBlockRecord::kNameSize);
        std::int32_t* fields[] = {&record.m_iX0, &record.m_iY0,        &record.m_iX1,
                                  &record.m_iY1, &record.m_iMaskBytes, &record.m_iMaskOffset};
        // The array follows the file's field order. The six values start at byte 32 and the last
        // ends at byte 56, the record size.
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            *fields[i] = LittleEndian::ReadI32(bytes + DoorBlockRecord::kNameSize + 4 * i);
        }
        if (record.m_iMaskBytes < 0) {
            return RefuseDoors(source, "a negative mask size");
        }
        // Summed in 64 bits, since 256 records with large mask sizes would overflow 32. Masks of 8
        // and 16 bytes need 2 × 8 + 2 × 16 = 48 bytes of blob.
        blobSize += 2 * static_cast<std::uint64_t>(record.m_iMaskBytes);
    }
    if (reader.GetRemaining() != blobSize) {
        return RefuseDoors(source, reader.GetRemaining() < blobSize ? "shorter than its masks"
                                                                    : "longer than its masks");
    }
    // The blob must be in place before the loop below, because RecordFits checks mask offsets
    // against its size.
    m_kMasks.assign(data + reader.GetPosition(), data + size);
    for (const DoorBlockRecord& record : records) {
        if (RecordFits(record, source)) {
            m_kRecords.push_back(record);
        }
    }
    // The load succeeds even if some or all records were refused one by one.
    return true;
}

bool InstantBlock::RecordFits(const DoorBlockRecord& record, std::string_view source) const {
    // Widened to 64 bits because the corners come straight from the file and their difference may
    // not fit 32. Both ends count: x0 = 8 and x1 = 23 give 16 columns.
    const std::int64_t width = static_cast<std::int64_t>(record.m_iX1) - record.m_iX0 + 1;
    if (width < 8 || width % 8 != 0) {
        return RefuseDoor(source, record, "its columns are not a multiple of 8");
    }
    if (record.m_iX0 < 0 || record.m_iY0 < 0 || record.m_iY1 < record.m_iY0) {
        return RefuseDoor(source, record, "its rectangle is not inside the grid");
    }
    if (record.m_iMaskOffset < 0 || static_cast<std::uint64_t>(record.m_iMaskOffset) +
                                            2 * static_cast<std::uint64_t>(record.m_iMaskBytes) >
                                        m_kMasks.size()) {
        return RefuseDoor(source, record, "its masks lie outside the blob");
    }
    if (m_pkTarget) {
        // The mask may run past the rectangle's own rows, so its last row is checked too. With 16
        // columns, y0 = 10 and 20 mask bytes, the last byte falls in row 10 + 19 / 2 = 19.
        const std::int64_t lastRow =
            record.m_iY0 + (record.m_iMaskBytes > 0 ? (record.m_iMaskBytes - 1) / (width / 8) : 0);
        if (record.m_iX1 >= static_cast<std::int64_t>(m_pkTarget->GetWidth()) ||
            record.m_iY1 >= static_cast<std::int64_t>(m_pkTarget->GetHeight()) ||
            lastRow >= static_cast<std::int64_t>(m_pkTarget->GetHeight())) {
            return RefuseDoor(source, record, "its cells leave the block map");
        }
    }
    return true;
}

void InstantBlock::SetDoorBlock(const char* name, bool closed) {
    const DoorBlockRecord* record = nullptr;
    for (const DoorBlockRecord& candidate : m_kRecords) {
        if (!name || StringCompareNoCase(DoorName(candidate), std::string_view(name)) == 0) {
            record = &candidate;
            break;
        }
    }
    if (!record) {
        return;
    }
    if ((static_cast<std::int64_t>(record->m_iY1) - record->m_iY0 + 1) % 8 != 0) {
        platform::ShowMessageBox("Error Door Block Data", "Error");
        return;
    }
    // Checked again because the target may have been set or changed after loading, when the cell
    // limits were tested against another map or none. A refusal here goes to the log, without a
    // message box.
    if (!m_pkTarget || !RecordFits(*record, "the door table")) {
        return;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(record->m_iX1 - record->m_iX0 + 1);
    const std::uint32_t bytesPerRow = width / 8;
    const std::uint32_t mapBytesPerRow = m_pkTarget->GetBytesPerRow();
    std::vector<std::uint8_t>& bitmap = m_pkTarget->GetBitmap();
    // With offset 48 and 16 mask bytes, the closed mask starts at 48 and the open one at 64.
    const std::uint8_t* mask =
        m_kMasks.data() + record->m_iMaskOffset + (closed ? 0 : record->m_iMaskBytes);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(record->m_iMaskBytes); ++j) {
        // With 16 columns from x0 = 8, byte 3 lies in row y0 + 3 / 2 = y0 + 1 and starts at column
        // 8 + 24 mod 16 = 16.
        const std::uint32_t row = static_cast<std::uint32_t>(record->m_iY0) + j / bytesPerRow;
        const std::uint32_t column = static_cast<std::uint32_t>(record->m_iX0) + (8 * j) % width;
        for (std::uint32_t k = 0; k < 8; ++k) {
            const std::uint32_t x = column + k;
            const bool set = (mask[j] >> k & 1) != 0;
            // The map byte is worked out per bit because x0 need not be a multiple of 8: from
            // column 12, four bits land in map byte 1 and four in byte 2.
            std::uint8_t& cell = bitmap[static_cast<std::size_t>(row) * mapBytesPerRow + x / 8];
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << (x % 8));
            if (set) {
                cell = static_cast<std::uint8_t>(cell | bit);
            } else if (!closed) {
                cell = static_cast<std::uint8_t>(cell & ~bit);
            }
        }
    }
}
