// The way into a mini house on the game screen: the main menu's house button (framework
// message 156) opens the house menu (HouseMenu.png); its entrance opens the entrance form
// with a title typed and the lock pressed (HouseEntrance.png); a locked house's visit
// answer (35/15, not direct) opens the password prompt (HousePassword.png). Each window
// is read back once it has settled and compared with its reference in
// HOUSE_WINDOWS_REFERENCE_DIR (written instead when HOUSE_WINDOWS_WRITE_REFERENCE is "1";
// a changed reference is a reviewed change).

#include "app/RkFrameMgr.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/EditWin.h"
#include "windows/minihouse/MiniHouseMenuWin.h"
#include "windows/minihouse/mhInputPassWordWin.h"
#include "windows/minihouse/mhJoinWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kHouseWinStartFrame = 4;
constexpr unsigned kHouseWinFrameLimit = 900;
// The opening frame counts as 0, so the read-back happens on the 20th callback after it. A step
// opened at frame 4 is read at frame 24 and the next opens at frame 25.
constexpr int kHouseWinSettleFrames = 20;
constexpr int kHouseWinTolerance = 24;
constexpr double kHouseWinOutlierShare = 0.02;

struct HouseWinStep {
    const char* m_pcShot;
    std::function<void(GameFrameWork&)> m_kOpen;
    GameWinSlot m_eShown;
    // Runs after the read-back, so a window doesn't stay open into the next step's picture.
    std::function<void(GameFrameWork&)> m_kClose;
};

struct HouseWinSeen {
    std::size_t m_uiStep = 0;
    // -1 means the current step's window has not been opened yet; from 0 up it counts the
    // callbacks since opening.
    int m_iFrames = -1;
    std::vector<bool> m_abShown;
    std::vector<CaptureShot> m_akShots;
};

TEST(HouseWindowsCaptureTest, TheMenuTheEntranceFormAndThePasswordPrompt) {
    const char* pcDir = std::getenv("HOUSE_WINDOWS_REFERENCE_DIR");
    // Stops here when the variable is unset, since building a std::string from a null pointer
    // further down would be undefined.
    ASSERT_NE(pcDir, nullptr) << "set HOUSE_WINDOWS_REFERENCE_DIR to the reference folder";
    const std::vector<HouseWinStep> steps = {
        {"HouseMenu.png", [](GameFrameWork& game) { game.HandleMessage(156, 0, 0); }, GameWinSlot::MiniHouseMenuWin,
         [](GameFrameWork& game) { game.HandleMessage(156, 0, 0); }},
        {"HouseEntrance.png",
         [](GameFrameWork& game) {
             game.HandleMessage(186, 0, 0);
             // If the slot is empty or holds another type, the form is left unfilled and the step
             // still runs; an empty slot is then recorded as not shown.
             if (auto* form = dynamic_cast<mhJoinWin*>(game.GetWin(GameWinSlot::MHJoinWin))) {
                 form->GetForm().SetTitle("Rose cottage");
                 form->GetForm().SetVisitors("6");
                 form->OnCommand(mhJoinWin::CMD_LOCK, 0);
                 form->GetForm().GetPasswordBox()->SetText("rose");
             }
         },
         GameWinSlot::MHJoinWin, [](GameFrameWork& game) { game.ResetMHJoinWin(); }},
        {"HousePassword.png",
         [](GameFrameWork& game) {
             const std::vector<std::uint8_t> locked{0x81, 0x11, 0, 0, 0};
             game.OnPacket(35, 15, static_cast<std::int32_t>(locked.size()), locked.data());
         },
         GameWinSlot::MHInputPassWordWin, [](GameFrameWork& game) { game.CloseMHInputPassWordWin(); }},
    };
    HouseWinSeen seen;
    CaptureRun run("house_windows_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();
    run.SetFrameClock(1.0 / 30.0);

    const ProcessEntryResult result =
        run.Run({"client"}, kHouseWinFrameLimit, [&](MainApp& app, unsigned frame) {
            GameFrameWork* game = CaptureGameOnFrame(frame, 2);
            // The last check matters once the third step is done: a callback arriving after the
            // quit request would otherwise read steps[3], past the end.
            if (!game || frame < kHouseWinStartFrame || seen.m_uiStep >= steps.size()) {
                return;
            }
            const HouseWinStep& step = steps[seen.m_uiStep];
            // Opening and counting never share a callback, so the window gets frames of its own
            // before it is read.
            if (seen.m_iFrames < 0) {
                step.m_kOpen(*game);
                seen.m_iFrames = 0;
                return;
            }
            if (++seen.m_iFrames < kHouseWinSettleFrames) {
                return;
            }
            RkWin* win = game->GetWin(step.m_eShown);
            // Recorded instead of asserted, so a window that fails to show doesn't keep the later
            // steps from running; the loop after the run reports it by picture name.
            seen.m_abShown.push_back(win && win->IsShown());
            seen.m_akShots.push_back(ReadBackWindow(app));
            step.m_kClose(*game);
            seen.m_iFrames = -1;
            if (++seen.m_uiStep == steps.size()) {
                RkFrameMgr::Instance().RequestQuit(0);
            }
        });
    ASSERT_TRUE(result.m_bInitialized);
    // Fewer shots than steps means the run ended early, for example at the frame limit. Both
    // vectors grow together, so this check also covers the indexing of m_abShown below.
    ASSERT_EQ(seen.m_akShots.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].m_pcShot);
        EXPECT_TRUE(seen.m_abShown[i]);
        // Comes before the write branch, so an empty read-back can't replace a reference.
        ASSERT_FALSE(seen.m_akShots[i].m_kRgb.empty());
        const std::string path = std::string(pcDir) + "/" + steps[i].m_pcShot;
        if (CaptureWriteAsked("HOUSE_WINDOWS_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, seen.m_akShots[i]));
        } else {
            ExpectNearReference(path, seen.m_akShots[i], kHouseWinTolerance, kHouseWinOutlierShare);
        }
    }
    // Asked again after the loop because GTEST_SKIP returns at once; inside the loop it would
    // leave the second and third references unwritten.
    if (CaptureWriteAsked("HOUSE_WINDOWS_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}

} // namespace
