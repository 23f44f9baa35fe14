// Action files come from the data folder ("ResChar\Action\<set>.dat"): whatever a class
// set's file holds, loading it either gives no set or one whose records all lie inside
// what was read, and the actors' lookups (by index name, by action code, by action name
// ignoring case) stay inside them.
//
// Input: the file's bytes. They become the male fighters' set, which the set loader of
// the start-up reads from the private data folder.

#include "actors/ActionInfoSet.h"
#include "data/ItemInfoTab.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace action_sets_target {

namespace {

using fuzzing::Check;

const std::filesystem::path& ActionFile() {
    static const std::filesystem::path file =
        fuzzing::PrivateDataRoot() / "ResChar" / "Action" /
        (std::string(ActionInfoSets::kClassSets[0].m_pcName) + ".dat");
    return file;
}

} // namespace

// Longest input: a set of about 180 records of 352 bytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzzing::WriteFile(ActionFile(), data, size);
    const std::unique_ptr<ActionInfoSet> set(
        ActionInfoSet::Load(ActionInfoSets::kClassSets[0].m_pcName));
    if (!set) {
        Check(size < 4 ||
              size - 4 < ActionInfoRecord::kSize * (data[0] | data[1] << 8 | data[2] << 16 |
                                                    static_cast<std::size_t>(data[3]) << 24));
        return 0;
    }
    Check(4 + ActionInfoRecord::kSize * std::size_t{set->GetRecordCount()} <= size);
    Check(set->GetRecord(set->GetRecordCount()) == nullptr);
    Check(set->Find("") == nullptr);
    for (std::uint32_t i = 0; i < set->GetRecordCount() && i < 16; ++i) {
        const ActionInfoRecord record(set->GetRecord(i));
        Check(record.GetIndexName().size() <= 33 && record.GetActionName().size() <= 33);
        const std::uint8_t* found = set->Find(record.GetIndexName());
        Check(record.GetIndexName().empty()
                  ? found == nullptr
                  : ActionInfoRecord(found).GetIndexName() == record.GetIndexName());
        Check(set->FindByCode(record.GetActionCode()) != nullptr);
        Check(set->HasAction(record.GetActionName()));
        // Without weapon matching the first record of a name is found; with it, a record
        // for no weapon takes only masks -1 and 0.
        Check(set->FindByActionName(record.GetActionName(), ItemInfo(), false) != nullptr);
        const std::uint8_t* bare = set->FindByActionName(record.GetActionName(), ItemInfo(), true);
        Check(!bare || ActionInfoRecord(bare).GetWeaponMask() == -1 ||
              ActionInfoRecord(bare).GetWeaponMask() == 0);
        const std::int32_t link = GetLinkPointIndex(record.GetIndexName());
        Check(link >= 0 && link <= 16);
        volatile std::uint32_t kept = static_cast<std::uint32_t>(record.GetId()) +
                                      static_cast<std::uint32_t>(record.GetWeaponMask());
        (void)kept;
    }
    return 0;
}

} // namespace action_sets_target
