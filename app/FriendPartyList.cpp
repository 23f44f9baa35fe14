/*
 * Keeps one character's window settings in memory and stores them in a list file of fixed-size
 * records, found by character name. LoadFriendPartyList fills the shared record from the file or
 * with defaults; SaveFriendPartyList reads the file again and replaces or appends that record.
 * Load before saving, because the name inside the shared record decides which entry is written. A
 * file that cannot be read or fails the size check counts as unusable, and the next save starts it
 * afresh.
 */
#include "app/FriendPartyList.h"

#include "app/LittleEndian.h"
#include "app/OptionFiles.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstring>

using namespace LittleEndian;

namespace {

constexpr std::size_t kMaxListFileSize = FriendPartyRecord::kSize * FriendPartyRecord::kMaxRecords;

// A name of the full 64 bytes has no closing zero, so the length is bounded by the field.
std::string_view NameField(const char* field) {
    return {field, strnlen(field, FriendPartyRecord::kNameSize)};
}

// A name as the records compare it: its first 64 bytes, up to a zero.
std::string_view ComparedName(std::string_view name) {
    name = name.substr(0, std::min(name.size(), FriendPartyRecord::kNameSize));
    return name.substr(0, std::min(name.size(), name.find('\0')));
}

// Takes 12 bytes: two floats, then two 16-bit sizes. ReadBuff must keep the same order.
void WriteBuff(std::uint8_t* p, const FriendPartyRecord::BuffWindow& window) {
    WriteF32(p, window.m_fX);
    WriteF32(p + 4, window.m_fY);
    WriteU16(p + 8, window.m_usWidth);
    WriteU16(p + 10, window.m_usHeight);
}

FriendPartyRecord::BuffWindow ReadBuff(const std::uint8_t* p) {
    return {ReadF32(p), ReadF32(p + 4), ReadU16(p + 8), ReadU16(p + 10)};
}

bool WriteList(const std::vector<std::uint8_t>& bytes) {
    return platform::WriteFileAtomically(GetUserOptionFilePath(kFriendPartyListFile), bytes.data(),
                                         bytes.size());
}

std::vector<std::uint8_t> RecordBytes(const FriendPartyRecord& record) {
    std::uint8_t bytes[FriendPartyRecord::kSize];
    record.ToBytes(bytes);
    return {bytes, bytes + sizeof(bytes)};
}

// The player's list file (never the installed data); false when it is missing, cannot be
// read or is larger than 100 records (which makes it invalid anyway).
bool ReadList(std::vector<std::uint8_t>& bytes) {
    return platform::ReadWholeFile(GetUserOptionFilePath(kFriendPartyListFile), bytes,
                                   kMaxListFileSize) == platform::FileReadResult::Read;
}

} // namespace

void FriendPartyRecord::SetDefaults(std::string_view characterName) {
    std::memset(m_acName, 0, sizeof(m_acName));
    const std::string_view name = ComparedName(characterName);
    // At most 63 bytes go into the cleared field, so a zero always closes it.
    std::memcpy(m_acName, name.data(), std::min(name.size(), kNameSize - 1));
    m_ucFriendWindow = 1;
    m_kFirstBuff = {0.126f, 0.125f, 200, 20};
    m_kSecondBuff = {0.126f, 0.1536f, 200, 20};
    m_fFullMapScale = 0.5f;
    m_aucReserved[0] = 0xFE;
    m_aucReserved[1] = 0xFF;
    m_aucReserved[2] = 0xFF;
    m_aucReserved[3] = 0xFF;
    m_kThirdBuff = {0.126f, 0.1816f, 200, 20};
    m_ucTargetWindow = 0;
}

std::string_view FriendPartyRecord::GetName() const {
    return NameField(m_acName);
}

// The byte offsets are the file format and must match FromBytes. A window takes 12 bytes, so the
// first runs from 65 to 76 and the second starts at 77; the last byte written is 109.
void FriendPartyRecord::ToBytes(std::uint8_t (&bytes)[kSize]) const {
    std::memcpy(bytes, m_acName, kNameSize);
    bytes[64] = m_ucFriendWindow;
    WriteBuff(bytes + 65, m_kFirstBuff);
    WriteBuff(bytes + 77, m_kSecondBuff);
    WriteF32(bytes + 89, m_fFullMapScale);
    std::memcpy(bytes + 93, m_aucReserved, sizeof(m_aucReserved));
    WriteBuff(bytes + 97, m_kThirdBuff);
    bytes[109] = m_ucTargetWindow;
}

// The caller must supply a whole record, since no length is checked here.
void FriendPartyRecord::FromBytes(const std::uint8_t* bytes) {
    std::memcpy(m_acName, bytes, kNameSize);
    m_ucFriendWindow = bytes[64];
    m_kFirstBuff = ReadBuff(bytes + 65);
    m_kSecondBuff = ReadBuff(bytes + 77);
    m_fFullMapScale = ReadF32(bytes + 89);
    std::memcpy(m_aucReserved, bytes + 93, sizeof(m_aucReserved));
    m_kThirdBuff = ReadBuff(bytes + 97);
    m_ucTargetWindow = bytes[109];
}

FriendPartyRecord& GetFriendPartyRecord() {
    static FriendPartyRecord record = [] {
        FriendPartyRecord initial;
        initial.SetDefaults("");
        return initial;
    }();
    return record;
}

// An empty file passes, because 0 is a multiple of the record size: it loads as defaults, and a
// save appends its first record.
bool IsValidFriendPartyList(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() % FriendPartyRecord::kSize == 0 && bytes.size() <= kMaxListFileSize;
}

int FindFriendPartyRecord(const std::vector<std::uint8_t>& bytes, std::string_view characterName) {
    if (!IsValidFriendPartyList(bytes)) {
        return -1;
    }
    const std::string_view wanted = ComparedName(characterName);
    const std::size_t count = bytes.size() / FriendPartyRecord::kSize;
    for (std::size_t i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(&bytes[i * FriendPartyRecord::kSize]);
        if (NameField(name) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// True means the file was usable, even if it holds no record for this character; the shared record
// is filled in either case.
bool LoadFriendPartyList(std::string_view characterName) {
    FriendPartyRecord& record = GetFriendPartyRecord();
    std::vector<std::uint8_t> bytes;
    if (!ReadList(bytes) || !IsValidFriendPartyList(bytes)) {
        record.SetDefaults(characterName);
        return false;
    }
    const int index = FindFriendPartyRecord(bytes, characterName);
    if (index < 0) {
        record.SetDefaults(characterName);
    } else {
        record.FromBytes(&bytes[static_cast<std::size_t>(index) * FriendPartyRecord::kSize]);
    }
    return true;
}

bool WriteFriendPartyListFile() {
    return WriteList(RecordBytes(GetFriendPartyRecord()));
}

// An unusable list is replaced by this record alone, and the result is false even when that write
// succeeds.
bool SaveFriendPartyList() {
    const FriendPartyRecord& record = GetFriendPartyRecord();
    std::vector<std::uint8_t> bytes;
    if (!ReadList(bytes) || !IsValidFriendPartyList(bytes)) {
        WriteFriendPartyListFile();
        return false;
    }
    const std::vector<std::uint8_t> own = RecordBytes(record);
    const int index = FindFriendPartyRecord(bytes, record.GetName());
    if (index >= 0) {
        // Record 2, for example, starts at byte 220; the other records keep their bytes and
        // places.
        std::copy(own.begin(), own.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(index) *
                                      static_cast<std::ptrdiff_t>(FriendPartyRecord::kSize));
        return WriteList(bytes);
    }
    // A new character goes at the end while the file holds fewer than 100 records.
    if (bytes.size() / FriendPartyRecord::kSize < FriendPartyRecord::kMaxRecords) {
        bytes.insert(bytes.end(), own.begin(), own.end());
        return WriteList(bytes);
    }
    // A full file starts over with this character alone.
    return WriteFriendPartyListFile();
}
