/*
 * Holds one live copy of each option record and moves it between memory and disk. A load looks for
 * the user's own file first, then for the installed one, and parses the bytes into the live
 * record. A save turns the record into a fixed-size buffer and writes it to the user's path only.
 * The getters hand out references to the shared records, so a change is seen by every reader at
 * once but reaches the disk only through a save.
 */
#include "app/OptionFiles.h"

#include "app/KeyBinding.h"
#include "app/ResourcePaths.h"
#include "platform/AtomicFile.h"
#include "platform/PathResolver.h"
#include "platform/UserFolders.h"

namespace {

// Larger files are not option files; they are not even read.
constexpr std::size_t kMaxOptionFileSize = 4096;

struct LiveRecords {
    SystemOptionRecord m_kSystem;
    SoundOptionRecord m_kSound;
    GameOptionRecord m_kGame;
    KeyMappingRecord m_kKeyMapping;

    LiveRecords() { Reset(); }

    // The tag is set after each assignment because the fresh record replaces the header as well.
    void Reset() {
        m_kSystem = SystemOptionRecord();
        m_kSystem.m_kHeader.SetTag(SystemOptionRecord::kTag);
        m_kSound = SoundOptionRecord();
        m_kSound.m_kHeader.SetTag(SoundOptionRecord::kTag);
        m_kGame = GameOptionRecord();
        m_kGame.m_kHeader.SetTag(GameOptionRecord::kTag);
        m_kKeyMapping = KeyMappingRecord();
        m_kKeyMapping.m_kHeader.SetTag(KeyMappingRecord::kTag);
    }
};

// Built on first use, so the getters give tagged default records even before InitOptionRecords or
// a load.
LiveRecords& Live() {
    static LiveRecords records;
    return records;
}

// Missing stands for any failed read, including a file that is too large; the parser decides the
// other results.
template <class Record> OptionLoadResult LoadRecord(const char* fileName, Record& record) {
    std::vector<std::uint8_t> bytes;
    if (!ReadOptionFile(fileName, bytes, kMaxOptionFileSize)) {
        return OptionLoadResult::Missing;
    }
    return ParseOptionRecord(bytes, record);
}

// Record::kSize must match what ToBytes writes, as the whole buffer goes to the file.
template <class Record> bool SaveRecord(const char* fileName, const Record& record) {
    std::uint8_t bytes[Record::kSize];
    record.ToBytes(bytes);
    return WriteOptionFile(fileName, bytes, sizeof(bytes));
}

} // namespace

SystemOptionRecord& GetSystemOptions() {
    return Live().m_kSystem;
}

SoundOptionRecord& GetSoundOptions() {
    return Live().m_kSound;
}

GameOptionRecord& GetGameOptions() {
    return Live().m_kGame;
}

KeyMappingRecord& GetKeyMappingRecord() {
    return Live().m_kKeyMapping;
}

// The key bindings are reset together with the key mapping record, so neither keeps earlier
// settings.
void InitOptionRecords() {
    Live().Reset();
    ResetKeyBindings();
}

std::string GetUserOptionFilePath(std::string_view fileName) {
    return platform::UserDataFolder() + std::string(fileName);
}

bool ReadOptionFile(std::string_view fileName, std::vector<std::uint8_t>& bytes,
                    std::size_t maxSize) {
    const platform::FileReadResult own =
        platform::ReadWholeFile(GetUserOptionFilePath(fileName), bytes, maxSize);
    if (own == platform::FileReadResult::Read) {
        return true;
    }
    // Only an absent user file leads to the installed one. A file that exists but cannot be read,
    // or exceeds maxSize, ends the search with a failure.
    if (own != platform::FileReadResult::Missing) {
        return false;
    }
    const platform::ResolvedPath installed = platform::PathResolver::Instance().Resolve(
        std::string(GetSystemResourcePath()) + std::string(fileName));
    return installed && platform::ReadWholeFile(installed.path, bytes, maxSize) ==
                            platform::FileReadResult::Read;
}

bool WriteOptionFile(std::string_view fileName, const std::uint8_t* data, std::size_t size) {
    return platform::WriteFileAtomically(GetUserOptionFilePath(fileName), data, size);
}

OptionLoadResult LoadSystemOptions() {
    SystemOptionRecord& record = GetSystemOptions();
    const OptionLoadResult result = LoadRecord(kSystemOptionFile, record);
    if (result == OptionLoadResult::Loaded) {
        // These two are not the player's to choose.
        record.m_fCharacterNearDistance = SystemOptionRecord::kCharacterNearDistance;
        record.m_fCharacterFarDistance = SystemOptionRecord::kCharacterFarDistance;
    }
    return result;
}

OptionLoadResult LoadSoundOptions() {
    SoundOptionRecord& record = GetSoundOptions();
    const OptionLoadResult result = LoadRecord(kSoundOptionFile, record);
    // A foreign file puts the sound record back to its defaults; the other loaders only pass this
    // result on.
    if (result == OptionLoadResult::Foreign) {
        record.SetDefaults();
    }
    return result;
}

OptionLoadResult LoadGameOptions() {
    return LoadRecord(kGameOptionFile, GetGameOptions());
}

OptionLoadResult LoadKeyMappingRecord() {
    return LoadRecord(kKeyMappingFile, GetKeyMappingRecord());
}

// Both results are dropped, and the game options and key mapping are not included; they have their
// own loaders.
void LoadOptions() {
    LoadSystemOptions();
    LoadSoundOptions();
}

bool SaveSystemOptions() {
    return SaveRecord(kSystemOptionFile, GetSystemOptions());
}

bool SaveSoundOptions() {
    return SaveRecord(kSoundOptionFile, GetSoundOptions());
}

bool SaveGameOptions() {
    return SaveRecord(kGameOptionFile, GetGameOptions());
}

bool SaveKeyMappingRecord() {
    return SaveRecord(kKeyMappingFile, GetKeyMappingRecord());
}

// Both saves run before their results are combined; a direct && between the calls would skip the
// sound file whenever the system file failed.
bool SaveOptions() {
    const bool system = SaveSystemOptions();
    const bool sound = SaveSoundOptions();
    return system && sound;
}
