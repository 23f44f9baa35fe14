#pragma once
// The live option records and their files. The records live for the whole run; the files
// are written to the player's data folder (through a temporary file and a rename) and
// read from there, or, while the player has saved none, from the installed copy in
// "ResSystem\" (which is never written).
//
// A file is taken only when its first five header bytes equal the record's and its size
// is exactly the record's; anything else leaves the record as it was, and the file stays
// on the disk untouched until the player saves. The sound options alone fall back to
// their defaults when the file's header is foreign.

#include "app/OptionRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kSystemOptionFile = "Option.mco";
inline constexpr const char* kSoundOptionFile = "OptionSound.mco";
inline constexpr const char* kGameOptionFile = "OptionGame.mco";
inline constexpr const char* kKeyMappingFile = "KeyMapping.mco";

// The live records. At the start of the run (InitOptionRecords) each has its format tag;
// the system, sound and game records their defaults, the key-mapping record its slot
// count and empty slots.
SystemOptionRecord& GetSystemOptions();
SoundOptionRecord& GetSoundOptions();
GameOptionRecord& GetGameOptions();
KeyMappingRecord& GetKeyMappingRecord();

// Puts every live record (and the key binding table) back to its start-of-run state.
void InitOptionRecords();

enum class OptionLoadResult { Loaded, Missing, Foreign, WrongSize };

// Each reads its file over the live record (see above).
OptionLoadResult LoadSystemOptions(); // also puts the character distances back to 200 and 500
OptionLoadResult LoadSoundOptions();  // a foreign header resets the volumes to 50
OptionLoadResult LoadGameOptions();
OptionLoadResult LoadKeyMappingRecord();
// LoadSystemOptions, then LoadSoundOptions.
void LoadOptions();

// Each writes the live record; false when the file could not be written (the old file,
// if any, is kept).
bool SaveSystemOptions();
bool SaveSoundOptions();
bool SaveGameOptions();
bool SaveKeyMappingRecord();
// SaveSystemOptions, then SaveSoundOptions; true when both were written.
bool SaveOptions();

// The path of an option or list file of the player (in the user's data folder).
std::string GetUserOptionFilePath(std::string_view fileName);

// Reads the player's copy of the file, else the installed "ResSystem\" copy; false when
// neither exists or it is larger than `maxSize`.
bool ReadOptionFile(std::string_view fileName, std::vector<std::uint8_t>& bytes,
                    std::size_t maxSize);
// Writes the player's copy.
bool WriteOptionFile(std::string_view fileName, const std::uint8_t* data, std::size_t size);

// Parsing of a file's bytes into a record, as the loads do it (for tools and tests).
template <class Record>
OptionLoadResult ParseOptionRecord(const std::vector<std::uint8_t>& bytes, Record& record) {
    if (bytes.size() < OptionHeader::kSize || !record.m_kHeader.Matches(bytes.data())) {
        return OptionLoadResult::Foreign;
    }
    if (bytes.size() != Record::kSize) {
        return OptionLoadResult::WrongSize;
    }
    std::uint8_t whole[Record::kSize];
    std::copy(bytes.begin(), bytes.end(), whole);
    record.FromBytes(whole);
    return OptionLoadResult::Loaded;
}
