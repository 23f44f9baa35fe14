// The production window's recipe list built again for a trade whose kind has 1,000
// recipes, all within the player's mastery (goal: under 0.5 ms), and the skill
// information panel of a skill that ten worn items reach with an effect each, its lines
// written and the box fitted (goal: under 0.2 ms a tooltip).

#include "data/DataFileCheckList.h"
#include "data/DataTableRegistry.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/LearnedSkills.h"
#include "data/ProduceNameIndex.h"
#include "data/SkillTables.h"
#include "data/TextData.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "platform/PathResolver.h"
#include "tests/support/TestTempFolder.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/FontSlots.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinMgr.h"
#include "windows/character/SkillInfoWin.h"
#include "windows/items/ProductionWin.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kBenchTrade = 29101;  // the demo alchemy, mastery kind 1
constexpr std::uint32_t kBenchKind = 1;
// Recipe i takes id 21000 + i, so the ids run from 21000 to 21999. They fit the row's 16-bit key
// and stay clear of the trade's id, 29101, which is learned beside them.
constexpr std::uint16_t kFirstBenchRecipe = 21000;
constexpr int kBenchRecipes = 1000;
constexpr int kBenchEffects = 10;
constexpr std::uint16_t kBenchSkill = 1; // "Slash01" of the demo skills

// The demo data in a scratch folder, with tables of the bench's own written over it.
struct SkillBenchScreen {
    // Tables are process-wide, so those of an earlier benchmark are released before the data root
    // moves to this folder. The root must be set before the first Load, because tables are named
    // by relative paths such as ResSystem\Produce.zrn. kFolder is already built when this body
    // runs.
    SkillBenchScreen() {
        NiMainInit();
        NiGeometryInit();
        ReleaseDataTables();
        // The files of an earlier benchmark's scratch folder were other files.
        DataFileCheckList::Instance().Reset();
        std::string kError;
        WriteDemoDataCopy(kFolder.Path().string(), kError);
        platform::PathResolver::Instance().SetDataRoot(kFolder.Path().string());
        platform::PathResolver::Instance().ForgetListings();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        SetGameFace("verdana");
        kMgr.Init();
    }
    // Takes down in the reverse direction: the window manager goes first, while the textures,
    // layouts and fonts still exist, and the engine libraries go last, geometry before main. The
    // scratch folder outlives this body, since members are destroyed after it.
    ~SkillBenchScreen() {
        kMgr.Shutdown();
        ItemContainer::Instance().ClearAll();
        ClearSkillLists();
        ReleaseInterfaceTextures();
        RkWinFrame::ReleaseLayoutCache();
        ResetFontSlots();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        ReleaseDataTables();
        platform::PathResolver::Instance().ForgetListings();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    // Builds a whole table in memory, with fill called once for each row index from 0, and
    // replaces any file of that name in the scratch ResSystem folder. Call it before the table's
    // Load, which would otherwise read the demo copy's rows. The stream closes on return, so a
    // Load that follows finds the complete file.
    void Write(const char* pcFile, std::uint32_t uiTableId, std::size_t uiRowSize, int iRows,
               const std::function<void(ZrnRowBuilder&, int)>& fill) const {
        ZrnWriter writer(uiTableId);
        for (int i = 0; i < iRows; ++i) {
            ZrnRowBuilder row(uiRowSize);
            fill(row, i);
            writer.AddRow(row);
        }
        const std::vector<std::uint8_t> kBytes = writer.Build();
        // Binary mode matters on Windows: in text mode each byte 0x0A of the table would be
        // written as two bytes and shift everything behind it.
        std::ofstream kOut(kFolder.Path() / "ResSystem" / pcFile, std::ios::binary | std::ios::trunc);
        kOut.write(reinterpret_cast<const char*>(kBytes.data()), static_cast<std::streamsize>(kBytes.size()));
    }
    // The name of the first table that did not load; empty when all did.
    std::string LoadCommon() const {
        // The initialisers run in order and all six loads are tried, even after one fails. If
        // TextData3 and ItemInfo both failed, the loop below would report TextData3.
        const std::pair<const char*, bool> akLoaded[] = {
            {"TextData", TextData::Load("ResSystem\\TextData.zrn")},
            {"TextData2", TextData2::Load("ResSystem\\TextData2.zrn")},
            {"TextData3", TextData3::Load("ResSystem\\TextData3.zrn")},
            {"ItemInfo", ItemInfoTab::Load("ResSystem\\ItemInfo.zrn")},
            {"ItemViewInfo", ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn")},
            {"skill tables", LoadSkillTables()}};
        for (const auto& [pcName, bLoaded] : akLoaded) {
            if (!bLoaded) {
                return pcName;
            }
        }
        return {};
    }
    // Declared before the manager so that it is built first and removed last.
    TestTempFolder kFolder{"skill_bench"};
    RkWinMgr kMgr;
};

// Writes its own recipe table, loads it with the common ones, learns the trade and one recipe, and
// opens the window once. All of that lies before the loop, so the time covers RefreshSelection
// alone.
void BM_ProductionListOfAThousandRecipes(benchmark::State& state) {
    SkillBenchScreen kScreen;
    // Masteries from 0 to 124,875: every grade has recipes; the product is the demo tonic.
    kScreen.Write("Produce.zrn", ProduceInfoTable::kTableId, 440, kBenchRecipes, [](ZrnRowBuilder& row, int i) {
        // Row 8, for example, is recipe 21008 with mastery 1,000. Each row shares product,
        // material and kind, so the rows differ in id, name and mastery. The last field ends at
        // byte 438 of the 440.
        row.U16(0, static_cast<std::uint16_t>(kFirstBenchRecipe + i))
            .Text(2, 32, "Recipe_Bench" + std::to_string(i))
            .Text(98, 32, "DemoHealTonic")
            .Text(134, 32, "DemoOreLump")
            .U32(166, 2)
            .Text(170, 32, "-")
            .U32(422, kBenchKind)
            .U32(434, static_cast<std::uint32_t>(i) * 125);
    });
    if (const std::string kMissing = kScreen.LoadCommon(); !kMissing.empty()) {
        state.SkipWithError((kMissing + " did not load").c_str());
        return;
    }
    // Produce.zrn is the table written above; ProduceView.zrn is not written here and comes from
    // the demo copy.
    if (!ProduceInfoTable::Load("ResSystem\\Produce.zrn") ||
        !ProduceViewInfoTable::Load("ResSystem\\ProduceView.zrn")) {
        state.SkipWithError("the tables did not load");
        return;
    }
    // The recipe rows refer to their items by name, so the index is built once LoadCommon has
    // loaded the item table.
    BuildItemNameIndex();
    ClearSkillLists();
    AddLearnedSkill(kBenchTrade, nullptr, 0);
    // The dearest recipe needs 999 * 125 = 124,875, so 125,000 covers all of them.
    AddLearnedSkill(kFirstBenchRecipe, nullptr, 125000); // the last grade: every row shows
    ProductionWin* pkWin = ProductionWin::New(nullptr);
    if (!pkWin) {
        state.SkipWithError("no production window");
        return;
    }
    pkWin->OpenForSkill(kBenchTrade);
    for (auto _ : state) {
        pkWin->RefreshSelection();
    }
}
// Reported in microseconds: the goal of 0.5 ms reads as 500.
BENCHMARK(BM_ProductionListOfAThousandRecipes)->Unit(benchmark::kMicrosecond);

// Links ten worn items to one skill through tables: item to action, action to condition and
// effect, condition to the skill's group. The item link is written last, because its ids come from
// the loaded item table.
void BM_SkillTooltipWithTenEquipmentEffects(benchmark::State& state) {
    SkillBenchScreen kScreen;
    // Item i of the bag's first ten item rows carries action 100 + i, whose condition names
    // the skill's group and whose effect changes its SP, cooldown, damage or duration.
    kScreen.Write("ActiveSkillGroup.zrn", ActiveSkillGroupTab::kTableId, 64, 1,
                  [](ZrnRowBuilder& row, int) { row.Text(0, 32, "Slash01").U32(32, 1); });
    // Action 100 + i shares condition 100 with the others but has its own effect, 100 + i. Action
    // 103, for example, points to condition 100 and effect 103.
    kScreen.Write("ItemAction.zrn", ItemActionTab::kTableId, 64, kBenchEffects, [](ZrnRowBuilder& row, int i) {
        const auto usKey = static_cast<std::uint16_t>(100 + i);
        row.U16(0, usKey).U16(2, 100).U16(4, usKey);
    });
    kScreen.Write("ItemActionCondition.zrn", ItemActionConditionTab::kTableId, 64, 1,
                  [](ZrnRowBuilder& row, int) { row.U16(0, 100).U32(2, 7).U32(6, 1); });
    kScreen.Write("ItemActionEffect.zrn", ItemActionEffectTab::kTableId, 64, kBenchEffects,
                  [](ZrnRowBuilder& row, int i) {
                      // Ten effects over four kinds: 3 and 1 come up three times, 0 and 2 twice.
                      // The values run from 950 to 1040 in steps of 10.
                      static constexpr std::uint32_t kSubKinds[4] = {3, 1, 0, 2};
                      row.U16(0, static_cast<std::uint16_t>(100 + i))
                          .U32(2, 5)
                          .U32(6, kSubKinds[i % 4])
                          .U16(10, static_cast<std::uint16_t>(950 + 10 * i));
                  });
    kScreen.Write("ItemActionEffectDesc.zrn", ItemActionEffectDescTab::kTableId, 100, kBenchEffects,
                  [](ZrnRowBuilder& row, int i) {
                      row.U16(0, static_cast<std::uint16_t>(100 + i))
                          .Text(3, 97, "The blade chain costs less and strikes a little harder with it.");
                  });
    if (const std::string kMissing = kScreen.LoadCommon(); !kMissing.empty()) {
        state.SkipWithError((kMissing + " did not load").c_str());
        return;
    }
    const bool abLoaded[] = {ActiveSkillGroupTab::Load("ResSystem\\ActiveSkillGroup.zrn"),
                             ItemActionTab::Load("ResSystem\\ItemAction.zrn"),
                             ItemActionConditionTab::Load("ResSystem\\ItemActionCondition.zrn"),
                             ItemActionEffectTab::Load("ResSystem\\ItemActionEffect.zrn"),
                             ItemActionEffectDescTab::Load("ResSystem\\ItemActionEffectDesc.zrn")};
    // The number in the message is the place in the list above, from 0: "table 2" is
    // ItemActionCondition.
    for (std::size_t i = 0; i < std::size(abLoaded); ++i) {
        if (!abLoaded[i]) {
            state.SkipWithError(("table " + std::to_string(i) + " did not load").c_str());
            return;
        }
    }
    const ItemInfoTab* pkItems = ItemInfoTab::GetInstance();
    std::vector<std::uint16_t> kWorn;
    // Without an item table, or with fewer than ten rows in it, kWorn stays short and the size
    // check below skips the benchmark.
    for (std::uint32_t i = 0; pkItems && i < pkItems->GetRowCount() && kWorn.size() < kBenchEffects; ++i) {
        kWorn.push_back(pkItems->GetRow(i).U16(0));
    }
    kScreen.Write("ActionEffectItem.zrn", ActionEffectItemTab::kTableId, 64, static_cast<int>(kWorn.size()),
                  [&kWorn](ZrnRowBuilder& row, int i) {
                      row.U16(0, kWorn[static_cast<std::size_t>(i)]).U16(2, static_cast<std::uint16_t>(100 + i));
                  });
    if (kWorn.size() < kBenchEffects || !ActionEffectItemTab::Load("ResSystem\\ActionEffectItem.zrn")) {
        state.SkipWithError("not ten items to wear");
        return;
    }
    // Item i goes to equipment place i, 0 to 9. The container is shared by the process, so the
    // screen's destructor empties it.
    for (std::size_t i = 0; i < kWorn.size(); ++i) {
        ItemRecord kRecord;
        kRecord.SetItemId(kWorn[i]);
        ItemContainer::Instance().StoreEquipment(ItemFactory::CreateFromInfo(&kRecord), static_cast<std::uint32_t>(i));
    }
    SkillInfoWin* pkInfo = SkillInfoWin::New(GetInterfaceTexture(1), 7, 7);
    if (!pkInfo) {
        state.SkipWithError("no skill information panel");
        return;
    }
    // Checks that the panel starts with no effects, then uses the comma operator to show the skill
    // once and count again. Unless exactly ten arrive, the loop would time a smaller tooltip than
    // the benchmark's name promises.
    if (pkInfo->GetLines().GetEquipEffects().size() != 0 ||
        (pkInfo->ShowActiveSkill(kBenchSkill, true, nullptr, false),
         pkInfo->GetLines().GetEquipEffects().size() != kBenchEffects)) {
        state.SkipWithError("the ten effects do not reach the skill");
        return;
    }
    // Both calls together make one tooltip; the lines must be filled before the shown step works
    // on them.
    for (auto _ : state) {
        pkInfo->ShowActiveSkill(kBenchSkill, true, nullptr, false);
        pkInfo->OnTooltipShown();
    }
}
// The goal of 0.2 ms reads as 200 here.
BENCHMARK(BM_SkillTooltipWithTenEquipmentEffects)->Unit(benchmark::kMicrosecond);

} // namespace
