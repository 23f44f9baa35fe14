// A map's area file comes from the data folder: whatever the bytes, reading it must stop
// at the end of the file and at 256 areas, and every lookup must stay inside the table;
// the field scene's file read and the read from memory give the same table.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "world/AreaInfoData.h"
#include "world/FieldScene.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace area_info_target {

// Longest input: 256 areas of at most 56 bytes after the count.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static AreaInfoData areas;
    const std::vector<std::uint8_t> copy(data, data + size);
    areas.LoadFromMemory(copy.empty() ? nullptr : copy.data(), copy.size());
    if (areas.GetCount() < 0 ||
        areas.GetCount() > static_cast<std::int32_t>(AreaInfoData::kSlotCount)) {
        std::abort();
    }
    for (std::size_t slot = 0; slot < AreaInfoData::kSlotCount; ++slot) {
        if (const AreaInfoData::AE_Shape* shape = areas.GetShape(slot)) {
            const std::string name(shape->GetName().data(), AreaInfoData::kNameSize);
            const AreaInfoData::AE_Shape* found = areas.Find(name);
            (void)shape->Contains(0.0f, 0.0f);
            (void)(found && found->Contains(1.0f, -1.0f));
        }
    }

    fuzzing::WriteFile(fuzzing::PrivateDataRoot() / "Map.aid", data, size);
    AreaInfoData& scene = FieldScene::Instance().GetAreaInfo();
    fuzzing::Check(scene.Load("map.AID"));
    fuzzing::Check(scene.GetCount() == areas.GetCount());
    for (std::size_t slot = 0; slot < AreaInfoData::kSlotCount; ++slot) {
        const AreaInfoData::AE_Shape* read = scene.GetShape(slot);
        const AreaInfoData::AE_Shape* copied = areas.GetShape(slot);
        fuzzing::Check((read == nullptr) == (copied == nullptr));
        if (read) {
            fuzzing::Check(read->GetName() == copied->GetName() &&
                           read->GetKind() == copied->GetKind());
            fuzzing::Check(
                FieldScene::Instance().HasArea(std::string(read->GetName().data(), 32)) ==
                (areas.Find(std::string(read->GetName().data(), 32)) != nullptr));
        }
    }
    return 0;
}

} // namespace area_info_target
