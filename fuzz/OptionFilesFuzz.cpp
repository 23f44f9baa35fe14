// Option files, per-character records and window positions come from the player's disk,
// and option lists from the server: whatever the bytes, each reader takes them whole or
// refuses them, and never reads past them.

#include "app/FriendPartyList.h"
#include "app/KeyBinding.h"
#include "app/OptionFiles.h"
#include "app/ServerOptions.h"
#include "app/WindowPositions.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace option_files_target {

namespace {

template <class Record> void ParseAs(const std::vector<std::uint8_t>& bytes) {
    Record record;
    record.m_kHeader.SetTag(Record::kTag);
    const OptionLoadResult result = ParseOptionRecord(bytes, record);
    if (result == OptionLoadResult::Loaded && bytes.size() != Record::kSize) {
        std::abort(); // only a whole record is taken
    }
    // The same bytes with the record's own header.
    if (bytes.size() == Record::kSize) {
        std::vector<std::uint8_t> tagged = bytes;
        for (int i = 0; i < 4; ++i) {
            tagged[static_cast<std::size_t>(i)] = Record::kTag[i];
        }
        tagged[4] = 0;
        if (ParseOptionRecord(tagged, record) != OptionLoadResult::Loaded) {
            std::abort();
        }
        std::uint8_t back[Record::kSize];
        record.ToBytes(back);
        (void)back;
    }
}

} // namespace

// Longest input: records of at most a few hundred bytes; window positions.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    ParseAs<SystemOptionRecord>(bytes);
    ParseAs<SoundOptionRecord>(bytes);
    ParseAs<GameOptionRecord>(bytes);
    ParseAs<KeyMappingRecord>(bytes);

    const int index = FindFriendPartyRecord(bytes, "Hero");
    if (index >= 0) {
        FriendPartyRecord record;
        record.FromBytes(&bytes[static_cast<std::size_t>(index) * FriendPartyRecord::kSize]);
        if (record.GetName() != "Hero") {
            std::abort();
        }
    }

    ClearWindowPositions();
    ReadWindowPositions(data, size);
    const std::vector<std::uint8_t> written = WriteWindowPositions();
    ClearWindowPositions();
    if (!ReadWindowPositions(written.data(), written.size())) {
        std::abort(); // what we write we read back
    }
    ClearWindowPositions();

    GameOptionRecord game;
    const std::size_t options = ApplyServerGameOptions(data, size, game);
    const std::size_t bindings = ApplyServerKeyBindings(data, size);
    if (options > size || bindings > size) {
        std::abort();
    }
    ResetKeyBindings();
    return 0;
}

} // namespace option_files_target
