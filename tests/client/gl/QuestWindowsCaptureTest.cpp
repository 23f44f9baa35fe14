// The quest windows on the game screen, one run through the development server's quest
// scenario (tools/devserver/scenarios/quest.txt, handed to the game framework as the zone
// connection would): the hunt's monster is placed beside the player and the pointer held
// over it shows the tracker's line for the hunt; the level-up (9/12) brings the new-quest
// notice; the old letter that lands in the bag's fourth cell is used as a right click uses
// it and opens the quest it starts; the "$NpcQuestWin" chat line opens the NPC quest
// window; the quest window (L) then lists the quests with their kinds' marks. Each screen
// is read back and compared with its reference picture (QuestTooltip.png, QuestNews.png,
// QuestStartItem.png, NpcQuest.png, QuestList.png; written instead
// when QUEST_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).
// Time runs on the frame clock and every wait counts frames.

#include "actors/Char.h"
#include "app/RkFrameMgr.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "platform/SdlInputInjection.h"
#include "tests/client/gl/CaptureRun.h"
#include "tools/devserver/DevScenario.h"
#include "ui/RkWin.h"
#include "ui/RkWinMgr.h"
#include "windows/items/InventoryWin.h"
#include "windows/quest/NpcQuestWin.h"
#include "windows/quest/QuestNewsWin.h"
#include "windows/quest/QuestStartItemWin.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using devserver::DevScenario;

constexpr unsigned kQuestWinSwitchFrame = 2;
constexpr unsigned kQuestWinStartFrame = 4;
constexpr unsigned kQuestWinFrameLimit = 3000;
constexpr std::uint16_t kQuestWinMonster = 3100;
// Half a second past the scenario's moments: the wolf has come; the level-up; the old
// letter in the bag.
constexpr long long kQuestWinMonsterMs = 2500;
constexpr long long kQuestWinLevelMs = 3500;
constexpr long long kQuestWinLetterMs = 4500;
constexpr std::int32_t kQuestWinLetterCell = 3;
constexpr float kQuestWinMonsterOffsetX = 60.0f;
constexpr float kQuestWinMonsterOffsetY = 40.0f;
constexpr int kQuestWinSettleFrames = 20;
constexpr int kQuestWinUseFrame = 5;
// The pointer away from the wolf, over the empty ground right of the player (window pixels).
constexpr int kQuestWinAwayX = 880;
constexpr int kQuestWinAwayY = 620;
constexpr int kQuestWinWaitFrames = 300;
constexpr int kQuestWinTolerance = 24;
constexpr double kQuestWinOutlierShare = 0.02;

enum QuestShot : std::size_t { kTooltipShot, kNewsShot, kStartItemShot, kNpcQuestShot, kQuestListShot, kShotCount };
constexpr std::array<const char*, kShotCount> kQuestShotFiles = {"QuestTooltip.png", "QuestNews.png",
                                                                  "QuestStartItem.png", "NpcQuest.png",
                                                                  "QuestList.png"};

struct QuestWindowsSeen {
    DevScenario m_kScript;
    std::unique_ptr<platform::SdlInputSession> m_pkInput;
    std::size_t m_uiStage = 0;
    int m_iFrames = 0;
    bool m_bStarted = false;
    std::array<bool, kShotCount> m_abShown{};
    std::int32_t m_iStartedQuest = -1;
    bool m_bTipStayed = false;
    std::array<CaptureShot, kShotCount> m_akShots;
};

// The scenario's messages due by `ms`; the monster's entry is placed beside the player and
// its blows stay out.
void QuestWinHand(GameFrameWork& game, DevScenario& script, long long ms) {
    HandScriptMessages(game, script, ms, [](devserver::DevReply& message) {
        if (message.department == 7 && message.command == 8) {
            PlaceBesidePlayer(message.payload, 5, kQuestWinMonsterOffsetX, kQuestWinMonsterOffsetY);
        }
        return message.department == 17 || message.department == 7 || message.department == 12 ||
               (message.department == 9 && message.command == 12);
    });
}

// The pointer over the middle of the monster's model.
void PointAtMonster(GameFrameWork& game, platform::SdlInputSession& input) {
    Char* monster = CaptureActorIn(kQuestWinMonster);
    NiAVObject* root = monster ? monster->GetRootNode() : nullptr;
    NiPoint3 screen;
    if (root && ProjectToScreen(game.GetCamera(), static_cast<float>(RkWin::ms_uiScreenWidth),
                                static_cast<float>(RkWin::ms_uiScreenHeight),
                                root->GetWorldBound().GetCenter(), screen)) {
        input.MovePointer(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
}

bool IsOpenAndShown(RkWin* win) {
    return win && win->IsShown() && RkWinMgr::GetInstance()->IsOpen(win);
}

TEST(QuestWindowsCaptureTest, TheTooltipTheNewsTheStartItemTheNpcQuestWindowAndTheQuestList) {
    const char* pcReferenceDir = std::getenv("QUEST_WINDOWS_REFERENCE_DIR");
    const char* pcScript = std::getenv("QUEST_SCENARIO");
    ASSERT_NE(pcReferenceDir, nullptr) << "set QUEST_WINDOWS_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScript, nullptr) << "set QUEST_SCENARIO to the quest scenario";
    QuestWindowsSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    CaptureRun run("quest_windows_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kQuestWinFrameLimit, [&seen](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, kQuestWinSwitchFrame);
            if (!game || frame < kQuestWinStartFrame || seen.m_uiStage >= kShotCount) {
                return;
            }
            if (!seen.m_bStarted) {
                seen.m_bStarted = true;
                seen.m_pkInput = CaptureFocusedInput(app);
                seen.m_kScript.Start(1, 0);
                QuestWinHand(*game, seen.m_kScript, kQuestWinMonsterMs);
                return;
            }
            // Each stage acts on its first frame, waits for its window, settles and shoots.
            RkWin* shown = nullptr;
            switch (seen.m_uiStage) {
            case kTooltipShot:
                if (!CaptureActorIn(kQuestWinMonster) || !seen.m_pkInput) {
                    return;
                }
                PointAtMonster(*game, *seen.m_pkInput);
                // The tooltip lives for the frame it is drawn in: the monster under the
                // pointer is what keeps it, and the picture shows it.
                shown = GameFrameWork::GetHovered().m_usActor == CaptureActorIn(kQuestWinMonster)->GetHandle()
                            ? GameFrameWork::GetSharedTipWin(0)
                            : nullptr;
                break;
            case kNewsShot:
                if (seen.m_iFrames == 0) {
                    if (seen.m_pkInput) {
                        seen.m_pkInput->MovePointer(kQuestWinAwayX, kQuestWinAwayY);
                    }
                    QuestWinHand(*game, seen.m_kScript, kQuestWinLevelMs);
                }
                shown = game->GetWin(GameWinSlot::QuestNewsWin);
                break;
            case kStartItemShot:
                if (seen.m_iFrames == 0) {
                    QuestWinHand(*game, seen.m_kScript, kQuestWinLetterMs);
                } else if (seen.m_iFrames == kQuestWinUseFrame) {
                    // As a right click on the bag cell uses the item, once its icon shows it.
                    if (auto* bag = dynamic_cast<InventoryWin*>(game->GetWin(GameWinSlot::InventoryWin))) {
                        bag->HandleSlotClick(kQuestWinLetterCell, true);
                    }
                }
                shown = game->GetWin(GameWinSlot::QuestStartItemWin);
                if (auto* start = dynamic_cast<QuestStartItemWin*>(shown)) {
                    seen.m_iStartedQuest = start->GetQuest();
                }
                break;
            case kNpcQuestShot:
                if (seen.m_iFrames == 0) {
                    if (auto* start = dynamic_cast<QuestStartItemWin*>(game->GetWin(GameWinSlot::QuestStartItemWin))) {
                        start->OnCommand(QuestStartItemWin::CMD_CLOSE, 0);
                    }
                    game->RunDebugCommand("NpcQuestWin");
                }
                shown = game->GetWin(GameWinSlot::NpcQuestWin);
                break;
            default:
                if (seen.m_iFrames == 0) {
                    if (auto* npc = dynamic_cast<NpcQuestWin*>(game->GetWin(GameWinSlot::NpcQuestWin))) {
                        npc->OnCommand(NpcQuestWin::CMD_CLOSE, 0);
                    }
                    game->ToggleQuestWin(); // as the quests key does
                }
                shown = game->GetWin(GameWinSlot::CQuestWin2);
                break;
            }
            ++seen.m_iFrames;
            const bool bOpen = seen.m_uiStage == kTooltipShot ? shown != nullptr : IsOpenAndShown(shown);
            if (!bOpen && seen.m_iFrames < kQuestWinWaitFrames) {
                return;
            }
            if (bOpen && seen.m_iFrames < kQuestWinSettleFrames) {
                return;
            }
            seen.m_abShown[seen.m_uiStage] = bOpen;
            if (seen.m_uiStage == kNewsShot) {
                RkWin* tip = GameFrameWork::GetSharedTipWin(0);
                seen.m_bTipStayed = tip && tip->IsShown();
            }
            seen.m_akShots[seen.m_uiStage] = ReadBackWindow(app);
            seen.m_iFrames = 0;
            if (++seen.m_uiStage == kShotCount) {
                RkFrameMgr::Instance().RequestQuit(0);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    for (std::size_t shot = 0; shot < kShotCount; ++shot) {
        EXPECT_TRUE(seen.m_abShown[shot]) << kQuestShotFiles[shot] << ": its window was not shown";
    }
    EXPECT_GT(seen.m_iStartedQuest, 0) << "the old letter shows the quest it starts";
    EXPECT_FALSE(seen.m_bTipStayed) << "the monster's tooltip went with the pointer";
    const bool bWrite = CaptureWriteAsked("QUEST_WINDOWS_WRITE_REFERENCE");
    for (std::size_t shot = 0; shot < kShotCount; ++shot) {
        const std::string path = std::string(pcReferenceDir) + "/" + kQuestShotFiles[shot];
        ASSERT_FALSE(seen.m_akShots[shot].m_kRgb.empty()) << kQuestShotFiles[shot];
        if (bWrite) {
            EXPECT_TRUE(WriteCaptureReference(path, seen.m_akShots[shot]));
        } else {
            ExpectNearReference(path, seen.m_akShots[shot], kQuestWinTolerance, kQuestWinOutlierShare);
        }
    }
    if (bWrite) {
        GTEST_SKIP() << "references written to " << pcReferenceDir;
    }
}

} // namespace
