// The game tables come from the data folder, which a player can change: whatever a table
// file holds, the start-up loader of that file either refuses it or leaves a table whose
// row readers (indexes by id and name, title levels, mix texts, named constants, filters,
// class masks, item rights, skill chains, charged effects, face cuts, production names)
// answer every lookup from inside the rows.
//
// Input: one byte choosing the file (the start-up loading's table files in their order,
// then the skill tables and the chat filters), then the file's bytes. The file replaces
// the demo data's one, the client's own loader reads it (with the index steps that follow
// it at start-up) and every lookup runs with keys taken from the file's rows. Before an
// input replaces another file, the demo file the previous input replaced is put back and
// loaded again, so every input runs over the demo tables and its own file.
//
// The table files are kept in memory and handed to the loaders through the table
// reader's file source: the same loads run as from the data folder, without a file
// written and read back per input.

#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "data/CDataReader.h"
#include "data/CharacterTitleTable.h"
#include "data/ChargedEffectTable.h"
#include "data/DataFileCheckList.h"
#include "data/DataTableCatalogue.h"
#include "data/FaceCutMsgTab.h"
#include "data/ItemAuthority.h"
#include "data/ItemInfoTab.h"
#include "data/ItemMixDataTab.h"
#include "data/ItemViewDummyIndex.h"
#include "data/MiniHouseTable.h"
#include "data/ProduceNameIndex.h"
#include "data/RowScanTables.h"
#include "data/SingleDataTable.h"
#include "data/SkillEmpower.h"
#include "data/SkillTables.h"
#include "data/SmallIdTables.h"
#include "data/TextFilterTable.h"
#include "data/UseClassType.h"
#include "data/WeaponTitleTable.h"
#include "fuzz/DataTableFiles.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDemoData.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace data_tables_target {

namespace {

using fuzzing::Check;
using fuzzing::TableFile;

struct DataTablesFuzzState {
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_kDemoBytes; // by file name
    // What the loaders read for each file below "ResSystem\": the demo file, or the input
    // that replaced it.
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> m_kFileBytes;
    std::vector<TableFile> m_kFiles;
    // The file an input replaced, which the demo data must get back (none at first).
    std::size_t m_uiReplaced = static_cast<std::size_t>(-1);
};

const std::vector<std::uint8_t>* DataTablesFileSource(std::string_view path);

DataTablesFuzzState& State() {
    static DataTablesFuzzState state = [] {
        DataTablesFuzzState made;
        bool loaded = false;
        std::vector<DemoFile> files = fuzzing::UseDemoData(true, loaded);
        Check(loaded);
        for (DemoFile& file : files) {
            if (file.m_kPath.starts_with("ResSystem/")) {
                made.m_kDemoBytes[file.m_kPath.substr(10)] = std::move(file.m_kBytes);
            }
        }
        made.m_kFileBytes = made.m_kDemoBytes;
        made.m_kFiles = fuzzing::MakeTableFiles();
        CDataReader::SetFileSource(DataTablesFileSource);
        return made;
    }();
    return state;
}

// The table files in memory; other paths are read from the demo tree on disk.
const std::vector<std::uint8_t>* DataTablesFileSource(std::string_view path) {
    const std::string_view folder(kSystemResourceFolder);
    if (!path.starts_with(folder)) {
        return nullptr;
    }
    const auto& bytes = State().m_kFileBytes;
    const auto found = bytes.find(path.substr(folder.size()));
    return found == bytes.end() ? nullptr : &found->second;
}

bool LoadFile(const TableFile& file) {
    // Every load registers its digest; the list takes 49, as in one start-up.
    DataFileCheckList::Instance().Reset();
    const std::string path = std::string(kSystemResourceFolder) + file.m_kName;
    // As at start-up, the first step that fails ends the loading.
    for (const auto load : file.m_kLoaders) {
        if (!load(path)) {
            return false;
        }
    }
    return true;
}

// Lookup keys from the file's own rows: texts at the offsets where the tables keep their
// names, ids and words, so that lookups find rows as often as they miss.
struct Keys {
    std::vector<std::string> m_kTexts{""};
    std::vector<std::uint32_t> m_kNumbers{0, 1, 0xFFFF};
};

template <class Key> void KeepEachKeyOnce(std::vector<Key>& keys) {
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

Keys KeysOf(const std::uint8_t* data, std::size_t size) {
    Keys keys;
    // One reader for every input: its buffer is kept and reused.
    static CDataReader reader;
    if (!reader.LoadFromMemory(data, size, "")) {
        return keys;
    }
    for (std::uint32_t i = 0; i < reader.GetRowCount() && i < 4; ++i) {
        const DataRow row = reader.GetRow(i);
        for (const std::size_t offset : {0, 1, 2, 5, 32}) {
            keys.m_kTexts.emplace_back(row.Text(offset, 32));
        }
        keys.m_kNumbers.push_back(row.U16(0));
        keys.m_kNumbers.push_back(row.U32(0));
        keys.m_kNumbers.push_back(row.U8(0));
    }
    // Each key once: the lookups cost more than anything else an input does.
    KeepEachKeyOnce(keys.m_kTexts);
    KeepEachKeyOnce(keys.m_kNumbers);
    return keys;
}

std::size_t TouchTableRow(const DataRow& row) {
    std::size_t sum = 0;
    for (std::uint32_t i = 0; i < row.Size(); i += 7) {
        sum += row.Data()[i];
    }
    return sum;
}

void ExerciseTexts(const std::string& text, std::size_t& sum) {
    sum += CharClass::FindClassIdByName(text);
    sum += TouchTableRow(FindMapInfoRow(text));
    sum += TouchTableRow(GetItemInfoByName(text));
    if (const auto* rows = ItemViewDummyIndex::Instance().Find(text)) {
        for (const ItemViewDummy& row : *rows) {
            sum += row.GetFlag() + TouchTableRow(row);
        }
    }
    sum += TouchTableRow(FindActionViewByName(text));
    if (const ProduceNameRecord* record = FindProduceName(text)) {
        sum += record->m_aucKinds[7];
    }
    sum += TouchTableRow(FindMiniHouseInfoByName(text));
    sum += TouchTableRow(FindChargedEffectByName(text));
    if (const char* mix = ItemMixDataTab::Instance().Find(text)) {
        sum += std::strlen(mix);
    }
    sum += TouchTableRow(FindFaceCutMsgByName(text));
    if (SingleDataTable::Contains(text)) {
        sum += SingleDataTable::GetValue(text);
    }
    sum += TouchTableRow(FindActSkillViewInfoByName(text));
    sum += IsBadName(text.c_str()) ? 1 : 0;
    TextFilterTable::FilterEmotion(text.c_str());
    const char* filtered = FilterSlanderText(text.c_str());
    Check(filtered != nullptr);
    sum += std::strlen(filtered);
}

void ExerciseNumbers(std::uint32_t number, std::size_t& sum) {
    const auto id = static_cast<std::uint16_t>(number);
    sum += TouchTableRow(FindPupMainRow(number));
    const ItemInfo item = GetItemInfo(id);
    sum += TouchTableRow(item) + TouchTableRow(GetItemViewInfo(id));
    if (item) {
        sum += IsHandItemClass(item) + IsWeaponStance10(item) + IsWeaponStance20(item) +
               IsWeaponStance30(item) + IsWeaponStance40(item) + IsWeaponStance50(item) +
               IsWeaponStance60(item) + IsWeaponStance70(item) + IsWeaponStance80(item) +
               IsWeaponStance90(item);
    }
    const WeaponTitleTable& titles = WeaponTitleTable::Instance();
    const int top = titles.GetTopLevel(id);
    Check(top >= -1 && top < WeaponTitleTable::kLevelCount);
    int level = 0;
    sum += TouchTableRow(titles.FindLevelRow(id, number, level));
    Check(level >= -1 && level < WeaponTitleTable::kLevelCount);
    for (int n = 0; n <= WeaponTitleTable::kLevelCount + 1; ++n) {
        sum += TouchTableRow(titles.GetRowByNumber(id, n));
    }
    for (int title = -1; title <= 4; ++title) {
        const std::string_view name = CharacterTitleTable::Instance().GetTitleName(number, title);
        Check(name.size() <= CharacterTitleTable::kNameSize);
        sum += name.size();
    }
    sum += TouchTableRow(FindChargedEffect(id));
    const NpcViewInfo npcView = FindNpcViewInfo(id);
    sum += TouchTableRow(npcView) + npcView.GetKind() + npcView.GetFlags();
    for (int i = 0; npcView && i < NpcViewInfo::kItemNameCount; ++i) {
        sum += TouchTableRow(GetItemInfoByName(npcView.GetItemName(i)));
    }
    // A mob title: prefix, mob name and title, each a bounded field, and two blanks.
    const std::string mobTitle = FormatMobDisplayName(id, static_cast<std::uint8_t>(number));
    Check(mobTitle.size() <= MobInfo::kNameSize + 16 + 16 + 2);
    sum += mobTitle.size();
    std::uint32_t value = 0;
    sum += HasChargedEffect(number) + GetChargedEffectValue(number, &value) + value;
    const std::uint64_t mask = GetUseClassMask(number);
    char line[64];
    ClassMaskToText(mask, line, sizeof(line));
    Check(std::memchr(line, 0, sizeof(line)) != nullptr);
    ClassMaskNamesText(mask, line, sizeof(line));
    Check(std::memchr(line, 0, sizeof(line)) != nullptr);
    sum += GetClassNameText(static_cast<std::uint8_t>(number)).size();
    const ItemAuthority& authority = ItemAuthority::Instance();
    int reason = -1;
    sum += authority.CanMove(number, (number & 1) != 0, static_cast<int>(number % 18),
                             static_cast<int>(number / 18 % 18), &reason);
    sum += authority.GetAuthorityValue(number) + authority.IsEntryEmpty(number) +
           TouchTableRow(authority.GetEffectiveEntry(number, false));
    sum += TouchTableRow(GetActiveSkillInfo(id)) + IsMiniRoomSkill(id) +
           TouchTableRow(FindItemAction(id));
    int next = 0;
    sum += GetSkillChain(id, &next) + static_cast<std::size_t>(next);
    sum += SumSkillEmpower(id)[3] + GetEmpoweredCooldown(id) + GetEmpoweredValue160(id);
    if (const AttendRewardTab* rewards = AttendRewardTab::GetInstance()) {
        sum += TouchTableRow(rewards->GetRowById(id));
    }
}

} // namespace

// Longest input: a table of a few hundred rows.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::InitializeWithFixtures(argc, argv, 65536, [] { State(); });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    DataTablesFuzzState& state = State();
    if (size == 0) {
        return 0;
    }
    const std::size_t chosen = data[0] % state.m_kFiles.size();
    // The file of the previous input goes back to the demo one, unless this input
    // replaces it anyway (libFuzzer tries several mutations of one input in a row).
    if (state.m_uiReplaced < state.m_kFiles.size() && state.m_uiReplaced != chosen) {
        const TableFile& previous = state.m_kFiles[state.m_uiReplaced];
        const auto demo = state.m_kDemoBytes.find(previous.m_kName);
        if (demo != state.m_kDemoBytes.end()) {
            state.m_kFileBytes[previous.m_kName] = demo->second;
        } else {
            state.m_kFileBytes.erase(previous.m_kName); // the demo data has no such file
        }
        Check(LoadFile(previous));
    }
    const TableFile& file = state.m_kFiles[chosen];
    state.m_kFileBytes[file.m_kName].assign(data + 1, data + size);
    state.m_uiReplaced = chosen;
    LoadFile(file);

    const Keys keys = KeysOf(data + 1, size - 1);
    std::size_t sum = 0;
    for (const std::string& text : keys.m_kTexts) {
        ExerciseTexts(text, sum);
    }
    for (const std::uint32_t number : keys.m_kNumbers) {
        ExerciseNumbers(number, sum);
    }
    volatile std::size_t kept = sum;
    (void)kept;
    return 0;
}

} // namespace data_tables_target
