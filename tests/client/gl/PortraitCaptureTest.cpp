// The main character's 64-pixel portrait on the OpenGL device: once the game screen shows
// the character, its portrait is drawn into a render target through the body's portrait
// camera over the class line's background (asking again answers the same texture), shown
// by a window in the screen's corner and read back. The corner is compared with its
// reference picture (written instead when PORTRAIT_WRITE_REFERENCE is "1"; a changed
// reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "app/RkFrameMgr.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kPortraitSwitchFrame = 2;
constexpr unsigned kPortraitFrameLimit = 3000;
constexpr int kPortraitSettleFrames = 5;
constexpr std::int32_t kPortraitCorner = 8;
constexpr std::uint32_t kPortraitSide = 64;
constexpr int kPortraitTolerance = 24;
constexpr double kPortraitOutlierShare = 0.02;

struct PortraitSeen {
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    bool m_bCached = false;
    bool m_bDrawn = false;
    RkWinSpr* m_pkWin = nullptr;
    CaptureShot m_kShot;
};

// The square of the shot at (x, y).
CaptureShot CropShot(const CaptureShot& shot, std::uint32_t x, std::uint32_t y, std::uint32_t side) {
    CaptureShot part;
    if (x + side > shot.m_uiWidth || y + side > shot.m_uiHeight) {
        return part;
    }
    part.m_uiWidth = part.m_uiHeight = side;
    for (std::uint32_t row = y; row < y + side; ++row) {
        const auto begin = shot.m_kRgb.begin() + (static_cast<std::ptrdiff_t>(row) * shot.m_uiWidth + x) * 3;
        part.m_kRgb.insert(part.m_kRgb.end(), begin, begin + static_cast<std::ptrdiff_t>(side) * 3);
    }
    return part;
}

TEST(PortraitCaptureTest, TheMainCharactersPortraitIsDrawnIntoItsTarget) {
    const char* pcReference = std::getenv("PORTRAIT_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set PORTRAIT_REFERENCE to the reference picture";
    PortraitSeen seen;
    CaptureRun run("portrait_capture");
    ASSERT_TRUE(run.IsReady()) << run.GetError();

    const ProcessEntryResult result =
        run.Run({"client"}, kPortraitFrameLimit, [&seen](MainApp& app, unsigned frame) {
            RkFrameMgr& manager = RkFrameMgr::Instance();
            auto* game = static_cast<GameFrameWork*>(manager.GetFrameWork(&GameFrameWork::ms_RTTI));
            if (frame == kPortraitSwitchFrame && !manager.GetRunningList().IsEmpty()) {
                RkFrameCommand command;
                command.iCommand = RKFC_REPLACE;
                command.kRecord.pkId = manager.GetRunningList().GetHead();
                command.kRecord.pkSecondId = &GameFrameWork::ms_RTTI;
                manager.PostCommand(command);
            }
            CharacterManager* chars = CharacterManager::GetInstance();
            if (!game || !game->IsRunning() || !g_pkMainChar || !g_pkMainChar->GetRootNode() || !chars ||
                chars->GetPendingLoadCount() != 0 || !seen.m_kShot.m_kRgb.empty()) {
                return;
            }
            if (seen.m_iStage == 0) {
                if (++seen.m_iSettleFrames < kPortraitSettleFrames) {
                    return;
                }
                NiTexture* portrait = GetCharPortraitTexture(*g_pkMainChar);
                seen.m_bDrawn = portrait && portrait != GetNoPortraitTexture();
                seen.m_bCached = GetCharPortraitTexture(*g_pkMainChar) == portrait;
                // A window of one white texel made 64 pixels square shows the portrait.
                NiSourceTexturePtr spWhite = CreateSolidColorTexture(255, 255, 255, 255);
                seen.m_pkWin = RkWinSpr::NewFromTextureRect(kPortraitCorner, kPortraitCorner, spWhite, false, 0, 0,
                                                            1, 1, nullptr, "PortraitShown", 0);
                if (!seen.m_pkWin || !seen.m_bDrawn) {
                    manager.RequestQuit(0);
                    return;
                }
                seen.m_pkWin->SetSprWidth(kPortraitSide);
                seen.m_pkWin->SetSprHeight(kPortraitSide);
                seen.m_pkWin->SetSprTexture(portrait);
                RkWinMgr::GetInstance()->Open(seen.m_pkWin);
                RkWinMgr::GetInstance()->BringToFront(seen.m_pkWin);
                ++seen.m_iStage;
                return;
            }
            seen.m_kShot = ReadBackWindow(app);
            RkWinMgr::GetInstance()->Destroy(seen.m_pkWin);
            manager.RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bDrawn) << "a portrait was drawn";
    EXPECT_TRUE(seen.m_bCached) << "asking again answers the drawn portrait";
    const CaptureShot corner = CropShot(seen.m_kShot, kPortraitCorner, kPortraitCorner, kPortraitSide);
    ASSERT_FALSE(corner.m_kRgb.empty());
    if (CaptureWriteAsked("PORTRAIT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, corner));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, corner, kPortraitTolerance, kPortraitOutlierShare);
}

} // namespace
