// The demo's quests: the guard of "Rou" (NPC 20) gives a wolf hunt to players of levels 1
// to 60 and takes the report, so the guard shows the "quest to take" marker above his
// head; an errand to the guard waits for level 2; a letter (the class-3 demo item, 103)
// starts a quest of its own; two dialogue pages ask for an interface step (open the bag)
// and for the ten fast days of the timed scenario, a third shows the hunt's rewards. The four marker models float as small upright discs: gold to take a quest,
// grey for an outgrown one, blue while one is under way, green when one is done.

#include "data/QuestInfoRow.h"
#include "engine/core/NiMatrix3.h"
#include "tools/demodata/DemoTables.h"
#include "tools/zrn/QuestDataWriter.h"

#include <iterator>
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
constexpr std::uint16_t kDemoErrandId = 3;
constexpr std::uint32_t kDemoErrandName = 104;
constexpr std::uint32_t kDemoErrandText = 105;
constexpr std::uint8_t kDemoErrandLevel = 2;
constexpr std::uint16_t kDemoLetterId = 4;
constexpr std::uint32_t kDemoLetterName = 106;
constexpr std::uint32_t kDemoLetterText = 107;
constexpr std::uint16_t kDemoLetterItem = 103;
// The dialogue pages the quest scenario opens (17/1 command 2).
constexpr std::uint32_t kDemoBagStepDialog = 110;
constexpr std::uint32_t kDemoFastDaysDialog = 111;
// The guard's page that shows the wolf hunt's rewards, one of them to choose.
constexpr std::uint32_t kDemoRewardDialog = 112;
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
        {kDemoErrandName, "경비병의 심부름"},
        {kDemoErrandText, "2 레벨이 되면 경비병에게 보고하세요."},
        {kDemoLetterName, "낡은 편지"},
        {kDemoLetterText, "편지를 경비병에게 전하세요."},
        {kDemoBagStepDialog, "가방을 여세요.\n[SCENARIO] [1]\n[NEXT]"},
        {kDemoFastDaysDialog, "하늘을 보세요.\n[SCENARIO] [15]\n[NEXT]"},
        {kDemoRewardDialog, "보상을 고르세요.\n[SHOW_REWARD]\n[NEXT]"},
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
    // Its rewards: money, experience and the sword always, then the armour or the shield
    // to choose from (entries {slot kind, type, -, -, u32 value}).
    const std::uint32_t rewards[][3] = {{QuestInfoRow::kRewardFixed, 1, 2500}, {QuestInfoRow::kRewardFixed, 0, 300},
                                        {QuestInfoRow::kRewardFixed, 2, 105}, {QuestInfoRow::kRewardSelectable, 2, 106},
                                        {QuestInfoRow::kRewardSelectable, 2, 107}};
    for (std::size_t i = 0; i < std::size(rewards); ++i) {
        const std::size_t at = QuestInfoRow::kRewardOffset + i * QuestInfoRow::kRewardSize;
        quest.U8(at, static_cast<std::uint8_t>(rewards[i][0]))
            .U8(at + 1, static_cast<std::uint8_t>(rewards[i][1]))
            .U32(at + 4, rewards[i][2]);
    }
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
    // The errand: reach level 2, then report to the guard (his portrait shows on the finish
    // notice, the first objective's NPC).
    ZrnRowBuilder errand(QuestInfoRow::kFixedSize);
    errand.U16(0x04, kDemoErrandId)
        .U32(0x08, kDemoErrandName)
        .U32(0x0c, kDemoErrandText)
        .U8(0x18, 1)
        .U8(0x1a, 1)
        .U8(0x1b, 1)
        .U8(0x1c, 60)
        .U8(0x1d, 1)
        .U16(0x1e, kDemoQuestNpc)
        .U8(0x59, 1) // the level objective
        .U8(0x5a, kDemoErrandLevel)
        .U8(0x5c, 1)
        .U16(0x5e, kDemoQuestNpc)
        .U8(0x60, QuestInfoRow::kGoalReport);
    // The letter: started by its item, taken to the guard.
    ZrnRowBuilder letter(QuestInfoRow::kFixedSize);
    letter.U16(0x04, kDemoLetterId)
        .U32(0x08, kDemoLetterName)
        .U32(0x0c, kDemoLetterText)
        .U8(0x18, 1)
        .U8(0x1a, 1)
        .U8(0x1b, 1)
        .U8(0x1c, 60)
        .U8(0x20, 1) // started by the item
        .U16(0x22, kDemoLetterItem)
        .U16(0x24, 1)
        .U8(0x5c, 1)
        .U16(0x5e, kDemoQuestNpc)
        .U8(0x60, QuestInfoRow::kGoalReport);
    QuestDataWriter writer;
    writer.AddRow(quest);
    writer.AddRow(trial);
    writer.AddRow(errand);
    writer.AddRow(letter);
    AddDemoMapQuests(tables, writer);
    tables.AddFile("ResSystem/QuestData.zrn", writer.Build());

    for (const DemoMarker& marker : kDemoMarkers) {
        tables.AddFile(std::string("ResSystem/") + marker.m_pcFile, DemoMarkerModel(marker));
    }
}
