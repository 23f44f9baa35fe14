// The demo NPCs' dialogues: a greeting script for each walking person NPC (its menu buttons
// ask the development server for the shop, the storage, a quest page and the guild NPC's
// functions), a quest page with replies, and a face picture for each.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/TgaWriter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDemoDialogNameField = 32;
constexpr std::size_t kDemoDialogGreetingAt = 64;
constexpr std::size_t kDemoDialogGreetingBytes = 996;
constexpr std::uint32_t kDemoQuestPageDialog = 9001;
constexpr std::uint16_t kDemoFaceSide = 128;

struct DemoNpcDialogSpec {
    const char* m_pcName; // the NPC's internal name (MobInfo) and its face picture's
    std::uint8_t m_aucColour[3];
    const char* m_pcGreeting; // UTF-8; written as the game's code page
};

// Block 0 is the greeting of a click; block 1 the NPC's second greeting.
const DemoNpcDialogSpec kDemoNpcDialogs[] = {
    {"NpcGuard",
     {70, 90, 150},
     "어서 오게, [NAME].\n이 마을의 경비를 맡고 있지. 무엇이 필요한가?\n"
     "[BUTTON_NPC] = [상점] [server_ack 1]\n"
     "[BUTTON_NPC] = [창고] [server_ack 2]\n"
     "[BUTTON_NPC] = [퀘스트] [server_ack 3]\n"
     "[BUTTON_NPC] = [길드] [server_ack 4]\n"
     "[END]\n"
     "또 왔군. 늑대들은 아직 숲에 있네.\n"
     "[END]\n"},
    {"NpcPriest",
     {150, 140, 90},
     "신의 축복이 함께하길, [NAME].\n물건을 맡기거나 살 수 있다네.\n"
     "[BUTTON_NPC] = [상점] [server_ack 1]\n"
     "[BUTTON_NPC] = [창고] [server_ack 2]\n"
     "[END]\n"},
    {"NpcHunter",
     {80, 130, 70},
     "숲은 위험하다네. 늑대를 조심하게.\n"
     "[BUTTON_NPC] = [상점] [server_ack 1]\n"
     "[END]\n"},
    {"NpcSage",
     {120, 80, 140},
     "지혜를 구하러 왔는가, [NAME]?\n별들이 오늘 밤 조용하구나.\n"
     "[BUTTON_NPC] = [보석 세공] [opendlg enchant]\n"
     "[BUTTON_NPC] = [무기 칭호] [opendlg weapontitle]\n"
     "[END]\n"},
    // The smith of the upgrade scenario (mob 47, opened by the zone with 8/28): the item
    // upgrade window, and its option button asks the server (8/29 with 9) for the random
    // option window; the Karis button opens the Karis making window.
    {"NpcSmith",
     {150, 90, 60},
     "쇠는 달궈졌을 때 두드려야지, [NAME].\n장비를 더 단단하게 만들어 주겠네.\n"
     "[BUTTON_NPC] = [아이템 강화] [opendlg itemupgrade]\n"
     "[BUTTON_NPC] = [옵션 변경] [server_ack 9]\n"
     "[BUTTON_NPC] = [카리스 만들기] [opendlg make_karis]\n"
     "[BUTTON_NPC] = [아이템 조합] [opendlg itemmix]\n"
     "[BUTTON_NPC] = [탈것 강화] [opendlg moverupgrade]\n"
     "[END]\n"},
};

// A quest page: the reward question with two replies; the guard's menu under it.
constexpr const char* kDemoQuestPage = "숲의 늑대 세 마리를 잡아 주겠나?\n"
                                       "[MENU]\n"
                                       "[BUTTON] = [맡겠습니다] [1]\n"
                                       "[BUTTON] = [다음에 하죠] [2]\n";

// A face: the NPC's colour with a lighter round face and two eyes.
std::vector<std::uint8_t> DemoFacePicture(const std::uint8_t (&colour)[3]) {
    std::vector<std::uint8_t> rgba(std::size_t{kDemoFaceSide} * kDemoFaceSide * 4);
    const int c = kDemoFaceSide / 2;
    for (int y = 0; y < kDemoFaceSide; ++y) {
        for (int x = 0; x < kDemoFaceSide; ++x) {
            const int dx = x - c;
            const int dy = y - c;
            const bool face = dx * dx + dy * dy < 44 * 44;
            const bool eye = (dx + 16) * (dx + 16) + (dy + 10) * (dy + 10) < 36 ||
                             (dx - 16) * (dx - 16) + (dy + 10) * (dy + 10) < 36;
            std::uint8_t* p = &rgba[(std::size_t{static_cast<std::size_t>(y)} * kDemoFaceSide + x) * 4];
            for (int k = 0; k < 3; ++k) {
                p[k] = eye ? 30 : face ? static_cast<std::uint8_t>(std::min(255, colour[k] + 90)) : colour[k];
            }
            p[3] = 255;
        }
    }
    return WriteTga32(kDemoFaceSide, kDemoFaceSide, rgba);
}

} // namespace

void BuildDemoNpcDialogs(DemoTables& tables) {
    for (const DemoNpcDialogSpec& npc : kDemoNpcDialogs) {
        ZrnRowBuilder row = tables.NewRow("NpcDialogData.zrn");
        row.Text(0, kDemoDialogNameField, npc.m_pcName)
            .Text(kDemoDialogNameField, kDemoDialogNameField, npc.m_pcName)
            .Text(kDemoDialogGreetingAt, kDemoDialogGreetingBytes, DemoText(npc.m_pcGreeting));
        tables.Add("NpcDialogData.zrn", row);
        tables.AddFile(std::string("ResMenu/Game/NPCFaceCut/") + npc.m_pcName + ".tga", DemoFacePicture(npc.m_aucColour));
    }
    ZrnRowBuilder page = tables.NewRow("QuestDialog.zrn");
    const std::string kPage = DemoText(kDemoQuestPage);
    page.U32(0, kDemoQuestPageDialog).Text(4, kPage.size() + 1, kPage);
    tables.Add("QuestDialog.zrn", page);
}
