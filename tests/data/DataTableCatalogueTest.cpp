#include "data/DataTableCatalogue.h"

#include "actors/ActionInfoSet.h"
#include "data/ActionViewTable.h"
#include "data/ActorTables.h"
#include "data/DataServices.h"
#include "data/DataTableRegistry.h"
#include "data/FaceCutMsgTab.h"
#include "data/ItemInfoTab.h"
#include "data/ItemTables.h"
#include "data/MiniHouseTables.h"
#include "data/SkillTables.h"
#include "data/SmallIdTables.h"
#include "platform/Log.h"
#include "tests/data/DemoDataRoot.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Captures the message boxes (through the log) and the loading screen percentages.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        // The class action sets load at their step, as the client installs it.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        m_pkRoot = &DemoDataRoot::Use();
        m_kPreviousSink =
            platform::SetLogSink([this](platform::LogLevel level, std::string_view line) {
                if (level == platform::LogLevel::Error) {
                    m_kErrors.emplace_back(line);
                }
            });
    }
    void TearDown() override {
        platform::SetLogSink(m_kPreviousSink);
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
    }

    bool Load() {
        return LoadDataTables([this](int percent) { m_kProgress.push_back(percent); });
    }
    // The message boxes the loading showed.
    std::vector<std::string> Boxes() const {
        const std::string prefix = std::string(kDataTableErrorCaption) + ": ";
        std::vector<std::string> boxes;
        for (const std::string& line : m_kErrors) {
            if (line.rfind(prefix, 0) == 0) {
                boxes.push_back(line.substr(prefix.size()));
            }
        }
        return boxes;
    }

    DemoDataRoot* m_pkRoot = nullptr;
    platform::LogSink m_kPreviousSink;
    std::vector<std::string> m_kErrors;
    std::vector<int> m_kProgress;
};

TEST_F(CatalogueTest, DemoDataLoadsWholeAndReportsProgress) {
    ASSERT_TRUE(Load());
    EXPECT_EQ(m_kProgress, (std::vector<int>{40, 50, 60}));
    EXPECT_TRUE(Boxes().empty());

    // Every table of the catalogue has its instance, and every listed file its digest.
    const auto steps = GetDataTableSteps();
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(),
                            [](const DataTableStep& s) { return s.m_pcFileName != nullptr; }),
              116);
    for (std::uint32_t n = 0; n < DataFileCheckList::kEntryCount; ++n) {
        EXPECT_TRUE(DataFileCheckList::Instance().IsRegistered(n))
            << DataFileCheckList::Instance().GetName(n);
    }
    // The derived indexes and the action sets are in place.
    EXPECT_TRUE(GetItemInfoByName("DemoWeapon"));
    EXPECT_EQ(GetItemInfoByName("DemoWeapon").GetItemClass(), 5u);
    EXPECT_TRUE(FindFaceCutMsgByName("MerchantGreet"));
    EXPECT_TRUE(IsMiniRoomSkill(50));
    ASSERT_NE(ActionInfoSets::GetClassSet(27, 0), nullptr);
    EXPECT_EQ(ActionInfoSets::GetClassSet(27, 0)->GetName(), "Sentinel-F");
    EXPECT_EQ(ColorInfoTable::GetInstance()->GetRowCount(), ColorInfoTable::kColorCount);

    // Released, the tables take their derived indexes with them: a name looked up after a
    // release (a window's update in the next run of the program) finds nothing, never a
    // released row.
    ReleaseDataTables();
    EXPECT_FALSE(GetItemInfoByName("DemoWeapon"));
}

// A player tells the demo's items apart by their icons: no two of them (the class items,
// the named ones, the hair coupons) show the same cell of the item atlas, and every
// skill and action of the demo has a cell of its own too.
TEST_F(CatalogueTest, EveryDemoItemSkillAndActionHasAPictureOfItsOwn) {
    ASSERT_TRUE(Load());
    std::map<std::uint32_t, std::uint16_t> itemCells;
    std::vector<std::uint16_t> ids;
    for (std::uint16_t id = 100; id < 144; ++id) {
        ids.push_back(id);
    }
    for (std::uint16_t id = 200; id < 226; ++id) {
        ids.push_back(id);
    }
    for (const std::uint16_t id : ids) {
        const ItemViewInfo view = GetItemViewInfo(id);
        if (!view) {
            continue;
        }
        EXPECT_EQ(view.Text(38, 32), "ItemIcon01") << id;
        EXPECT_LT(view.GetIconIndex(), 64u) << id;
        const auto [at, fresh] = itemCells.emplace(view.GetIconIndex(), id);
        EXPECT_TRUE(fresh) << "items " << at->second << " and " << id << " share cell " << at->first;
    }
    EXPECT_GE(itemCells.size(), 60u);
    std::map<std::uint32_t, std::string> skillCells;
    for (const char* name : {"Slash01", "Slash02", "Slash03", "GroupStrike01", "GroupGuard01",
                             "GroupCharge01", "GroupFocus01", "Herbing", "WoodCutting", "DemoPotionHeal",
                             "DemoPotionMana", "DemoWarpCast", "DemoPotionBrew", "DemoAlchemy"}) {
        const ActiveSkillViewInfo view = FindActSkillViewInfoByName(name);
        ASSERT_TRUE(view) << name;
        EXPECT_LT(view.U32(39), 64u) << name;
        EXPECT_TRUE(skillCells.emplace(view.U32(39), name).second) << name;
    }
    std::map<std::uint32_t, std::uint16_t> actionCells;
    for (std::uint16_t id = 0; id < 256; ++id) {
        const ActionViewInfo row = GetActionViewInfo(id);
        if (!row || id == 50) { // the bow's variant shows the bow
            continue;
        }
        EXPECT_LT(row.U16(99), 24u) << id;
        EXPECT_TRUE(actionCells.emplace(row.U16(99), id).second) << id;
    }
    EXPECT_GE(actionCells.size(), 18u);
}

// Each demo item and monster has its id to itself: a second row with the same id (two
// data writers taking one number) hides one of them from every look-up.
TEST_F(CatalogueTest, EveryDemoItemAndMobIdIsTakenOnce) {
    ASSERT_TRUE(Load());
    const auto expectUnique = [](const char* pcTable, const auto* pkTab) {
        ASSERT_NE(pkTab, nullptr) << pcTable;
        std::map<std::uint16_t, std::uint32_t> seen;
        for (std::uint32_t i = 0; i < pkTab->GetRowCount(); ++i) {
            const std::uint16_t id = pkTab->GetRow(i).U16(0);
            const auto [at, fresh] = seen.emplace(id, i);
            EXPECT_TRUE(fresh) << pcTable << ": rows " << at->second << " and " << i << " share id " << id;
        }
    };
    expectUnique("ItemInfo", ItemInfoTab::GetInstance());
    expectUnique("ItemViewInfo", ItemViewInfoTab::GetInstance());
    expectUnique("MobInfo", MobInfoTab::GetInstance());
    expectUnique("MobViewInfo", MobViewInfoTab::GetInstance());
}

TEST_F(CatalogueTest, DemoDataIsDeterministicAndSmall) {
    const std::vector<DemoFile> first = BuildDemoData();
    const std::vector<DemoFile> second = BuildDemoData();
    ASSERT_EQ(first.size(), second.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].m_kPath, second[i].m_kPath);
        EXPECT_EQ(first[i].m_kBytes, second[i].m_kBytes) << first[i].m_kPath;
        total += first[i].m_kBytes.size();
    }
    // The budget grows with the screens and scenarios the data serves; two copies of the
    // system font (1.5 MB), the loading picture (1 MB) and the maps' pictures (1 MB
    // each, six with the mini-house room and the gamble house) take about 45 % of it.
    EXPECT_LT(total, 24u * 1024 * 1024);
    // Every demo table carries its class's table id and the demo row size.
    for (const DataTableStep& step : GetDataTableSteps()) {
        if (!step.m_pcFileName) {
            continue;
        }
        const auto& bytes = m_pkRoot->Bytes(std::string("ResSystem/") + step.m_pcFileName);
        ASSERT_GE(bytes.size(), zrn::kHeaderSize) << step.m_pcFileName;
        EXPECT_EQ(zrn::ReadU32(bytes.data()), step.m_uiTableId) << step.m_pcFileName;
        EXPECT_EQ(zrn::ReadU32(bytes.data() + zrn::kRowRecordSizeOffset),
                  GetDemoRowSize(step.m_pcFileName) + 2)
            << step.m_pcFileName;
    }
}

TEST_F(CatalogueTest, FirstStepFailureStopsBeforeAnyOtherTable) {
    m_pkRoot->Remove("ResSystem/ClassName.zrn");
    EXPECT_FALSE(Load());
    m_pkRoot->Restore("ResSystem/ClassName.zrn");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"ClassName.zrn InitError!!"}));
    EXPECT_EQ(CharRace::GetInstance(), nullptr);
    EXPECT_TRUE(m_kProgress.empty());
}

TEST_F(CatalogueTest, SkillTableFailureShowsNoMessageOfItsOwn) {
    m_pkRoot->Remove("ResSystem/PassiveSkillView.zrn");
    EXPECT_FALSE(Load());
    m_pkRoot->Restore("ResSystem/PassiveSkillView.zrn");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(m_kProgress.empty()); // stopped before the 40 % step
    EXPECT_NE(UpGradeInfoTab::GetInstance(), nullptr);
    EXPECT_EQ(ActionViewTable::GetInstance(), nullptr);
}

TEST_F(CatalogueTest, MissingActionSetsDoNotStopTheLoading) {
    const std::string path = "ResChar/Action/Fighter-M.dat";
    m_pkRoot->Remove(path);
    EXPECT_TRUE(Load());
    m_pkRoot->Restore(path);
    EXPECT_EQ(ActionInfoSets::GetClassSet(1, 1), nullptr);
    EXPECT_NE(ActionInfoSets::GetClassSet(1, 0), nullptr);
}

TEST_F(CatalogueTest, SlanderFilterFailureHasItsOwnText) {
    m_pkRoot->Remove("ResSystem/SlanderFilter.zrn");
    EXPECT_FALSE(Load());
    m_pkRoot->Restore("ResSystem/SlanderFilter.zrn");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"FilterSlander InitError!!"}));
    EXPECT_EQ(m_kProgress, (std::vector<int>{40, 50, 60}));
}

TEST_F(CatalogueTest, ColorTableWithOneRowTooFewFails) {
    const std::string path = "ResSystem/ColorInfo.zrn";
    ZrnWriter writer(ColorInfoTable::kTableId);
    writer.SetRowSize(GetDemoRowSize("ColorInfo.zrn"));
    for (int i = 0; i < 54; ++i) {
        writer.AddRow(
            ZrnRowBuilder(GetDemoRowSize("ColorInfo.zrn")).U8(0, static_cast<std::uint8_t>(i)));
    }
    m_pkRoot->Replace(path, writer.Build());
    EXPECT_FALSE(Load());
    m_pkRoot->Restore(path);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"ColorInfo.zrn InitError!!"}));
}

TEST_F(CatalogueTest, DiceDividendFilesShareTheirTableId) {
    const std::string path = "ResSystem/DiceDividind.zrn";
    m_pkRoot->Replace(path, m_pkRoot->Bytes("ResSystem/GBDICEDividind.zrn"));
    EXPECT_TRUE(Load());
    m_pkRoot->Restore(path);
}

TEST_F(CatalogueTest, ScriptMessageNamingNoFaceFailsTheFaceTable) {
    const std::string path = "ResSystem/ScriptMsg.zrn";
    ZrnWriter writer(ScriptMsgTab::kTableId);
    writer.SetRowSize(GetDemoRowSize("ScriptMsg.zrn"));
    ZrnRowBuilder row(GetDemoRowSize("ScriptMsg.zrn"));
    row.U16(0, 9).Text(2, 32, "NoSuchFace").U32(546, ScriptMsg::kFaceCutKind);
    writer.AddRow(row);
    m_pkRoot->Replace(path, writer.Build());
    EXPECT_FALSE(Load());
    m_pkRoot->Restore(path);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"FaceCutMsg.zrn InitError!!"}));
}

// --- Every table step, removed or damaged in turn, fails with its own text.

enum class Damage { Missing, WrongTableId, Truncated };

struct StepCase {
    const DataTableStep* m_pkStep;
    Damage m_eDamage;
};

std::vector<StepCase> AllStepCases() {
    std::vector<StepCase> cases;
    for (const DataTableStep& step : GetDataTableSteps()) {
        if (step.m_pcFileName) {
            for (Damage damage : {Damage::Missing, Damage::WrongTableId, Damage::Truncated}) {
                cases.push_back({&step, damage});
            }
        }
    }
    return cases;
}

class CatalogueStepTest : public CatalogueTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CatalogueStepTest, FailsWithTheStepsText) {
    const DataTableStep& step = *GetParam().m_pkStep;
    const std::string path = std::string("ResSystem/") + step.m_pcFileName;
    std::vector<std::uint8_t> bytes = m_pkRoot->Bytes(path);
    switch (GetParam().m_eDamage) {
    case Damage::Missing:
        m_pkRoot->Remove(path);
        break;
    case Damage::WrongTableId:
        bytes[0] ^= 0x40;
        m_pkRoot->Replace(path, bytes);
        break;
    case Damage::Truncated:
        bytes.resize(bytes.size() - 1);
        m_pkRoot->Replace(path, bytes);
        break;
    }
    const bool loaded = Load();
    m_pkRoot->Restore(path);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{step.m_pcFailureText}));
}

std::string StepCaseName(const ::testing::TestParamInfo<StepCase>& info) {
    std::string name;
    for (const char* c = info.param.m_pkStep->m_pcFileName; *c && *c != '.'; ++c) {
        name += *c;
    }
    switch (info.param.m_eDamage) {
    case Damage::Missing:
        return name + "_Missing";
    case Damage::WrongTableId:
        return name + "_WrongTableId";
    default:
        return name + "_Truncated";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTable, CatalogueStepTest, ::testing::ValuesIn(AllStepCases()),
                         StepCaseName);

TEST(CatalogueFailureTextTest, ExceptionsInWording) {
    std::map<std::string, std::string> texts;
    for (const DataTableStep& step : GetDataTableSteps()) {
        if (step.m_pcFileName) {
            texts[step.m_pcFileName] = step.m_pcFailureText;
        }
    }
    EXPECT_EQ(texts["MHEmotion.zrn"], "MHEmotion.zrn!!");
    EXPECT_EQ(texts["KQIsVote.zrn"], "KQIsVote.zrn. InitError!!");
    EXPECT_EQ(texts["KQTeam.zrn"], "KQTeam.zrn. InitError!!");
    EXPECT_EQ(texts["GuildTournamentSkillDesc.zrn"], "GuildTournamentSkillDesc.zrn InitError!!");
    EXPECT_EQ(texts["ChatColor.zrn"], "ChatColor.zrn InitError!!");
}

} // namespace
