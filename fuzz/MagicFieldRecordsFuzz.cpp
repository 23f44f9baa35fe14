// The magic-field list message: a count byte and that many 16-byte records. Whatever the
// bytes, the records read stay inside the message, read back as written, and each field
// made can be removed again by its handle.

#include "effects/EffectMgr.h"
#include "effects/MagicField.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <cstring>

namespace magic_field_records_target {

// Longest input: a full list of 255 records.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 1 + 255 * MagicFieldRecord::kSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static EffectMgr effects;
    if (size == 0) {
        return 0;
    }
    const std::size_t count = data[0];
    std::size_t offset = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const auto record = MagicFieldRecord::Read(data + offset, size - offset);
        if (!record) {
            fuzzing::Check(size - offset < MagicFieldRecord::kSize);
            break;
        }
        std::uint8_t written[MagicFieldRecord::kSize];
        record->Write(written);
        fuzzing::Check(std::memcmp(written, data + offset, MagicFieldRecord::kSize) == 0);
        offset += MagicFieldRecord::kSize;
        CreateMagicField(*record, NiPoint3(0.0f, 1.0f, 0.0f), false);
        RemoveMagicField(record->m_usHandle);
    }
    ClearMagicFields();
    return 0;
}

} // namespace magic_field_records_target
