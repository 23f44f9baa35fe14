// The demo's quest: the guard of "Rou" (NPC 20) gives a wolf hunt to players of levels 1
// to 60 and takes the report, so the guard shows the "quest to take" marker above his
// head. The four marker models float as small upright discs: gold to take a quest,
// grey for an outgrown one, blue while one is under way, green when one is done.

#include "data/QuestInfoRow.h"
#include "engine/core/NiMatrix3.h"
#include "tools/demodata/DemoTables.h"
#include "tools/zrn/QuestDataWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kDemoQuestId = 1;
constexpr std::uint32_t kDemoQuestName = 100;
constexpr std::uint16_t kDemoQuestNpc = 20;
constexpr std::uint16_t kDemoQuestWolf = 2;
constexpr std::uint32_t kDemoQuestText = 101;
constexpr std::uint16_t kDemoTrialId = 2;
constexpr std::uint32_t kDemoTrialName = 102;
constexpr std::uint32_t kDemoTrialText = 103;
// The markers' width in world units.
constexpr float kDemoMarkerSize = 14.0f;

struct DemoMarker {
    const char* m_pcFile;
    std::uint8_t m_aucColour[3];
};

const DemoMarker kDemoMarkers[] = {
    {"GetQuest.nif", {255, 205, 40}},
    {"GetQuestLowLevel.nif", {150, 150, 150}},
    {"IngQuest.nif", {90, 150, 255}},
    {"FinQuest.nif", {80, 230, 90}},
};

std::vector<std::uint8_t> DemoMarkerModel(const DemoMarker& marker) {
    const std::uint8_t colour[4] = {marker.m_aucColour[0], marker.m_aucColour[1], marker.m_aucColour[2], 255};
    NiNodePtr root = BuildDemoDisc("QuestMark", "Plane01", colour, colour, kDemoMarkerSize);
    // The disc stands upright a little over the head, seen from every side of the usual
    // camera.
    NiAVObject* disc = root->GetObjectByName("Plane01");
    NiMatrix3 upright;
    upright.MakeXRotation(kDemoQuarterTurn);
    disc->SetRotate(upright);
    disc->SetTranslate(NiPoint3(0.0f, 0.0f, kDemoMarkerSize));
    root->Update(0.0f);
    return SaveDemoModel(root, marker.m_pcFile);
}

} // namespace

void BuildDemoQuests(DemoTables& tables) {
    const std::pair<std::uint32_t, const char*> dialogs[] = {
        {kDemoQuestName, "늑대 사냥"},
        {kDemoQuestText, "마을 밖의 늑대 세 마리를 잡고 경비병에게 돌아오세요."},
        {kDemoTrialName, "고대의 시련"},
        {kDemoTrialText, "늑대 다섯 마리를 잡아 실력을 증명하세요."},
    };
    for (const auto& [id, text] : dialogs) {
        ZrnRowBuilder dialog = tables.NewRow("QuestDialog.zrn");
        dialog.U32(0, id).Text(4, 64, DemoText(text));
        tables.Add("QuestDialog.zrn", dialog);
    }

    ZrnRowBuilder quest(QuestInfoRow::kFixedSize);
    quest.U16(0x04, kDemoQuestId)
        .U32(0x08, kDemoQuestName)
        .U8(0x1a, 1) // levels 1 to 60
        .U8(0x1b, 1)
        .U8(0x1c, 60)
        .U8(0x1d, 1) // given by the guard
        .U16(0x1e, kDemoQuestNpc)
        .U8(0x5c, 1) // three wolves
        .U16(0x5e, kDemoQuestWolf)
        .U8(0x60, QuestInfoRow::kGoalKill)
        .U8(0x61, 3)
        .U8(0x64, 1) // then back to the guard
        .U16(0x66, kDemoQuestNpc)
        .U8(0x68, QuestInfoRow::kGoalReport)
        .U32(0x0c, kDemoQuestText)
        .U8(0x18, 1); // offered in the quest window
    // An epic trial taken in the quest window itself, without an NPC: five wolves.
    ZrnRowBuilder trial(QuestInfoRow::kFixedSize);
    trial.U16(0x04, kDemoTrialId)
        .U32(0x08, kDemoTrialName)
        .U32(0x0c, kDemoTrialText)
        .U8(0x11, 6)
        .U8(0x18, 1)
        .U8(0x19, 1)
        .U8(0x1a, 1)
        .U8(0x1b, 2)
        .U8(0x1c, 60)
        .U8(0x5c, 1)
        .U16(0x5e, kDemoQuestWolf)
        .U8(0x60, QuestInfoRow::kGoalKill)
        .U8(0x61, 5)
        .U8(0x58, 1); // finished in the window too
    QuestDataWriter writer;
    writer.AddRow(quest);
    writer.AddRow(trial);
    tables.AddFile("ResSystem/QuestData.zrn", writer.Build());

    for (const DemoMarker& marker : kDemoMarkers) {
        tables.AddFile(std::string("ResSystem/") + marker.m_pcFile, DemoMarkerModel(marker));
    }
}
