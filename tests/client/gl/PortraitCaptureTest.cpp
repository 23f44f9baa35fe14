// The main character's portraits on the OpenGL device: once the game screen shows the
// character, its 64-pixel portrait is drawn into a render target through the body's
// portrait camera over the class line's background (asking again answers the same
// texture) and shown by a plain window below the status window; the status window shows
// the 128-pixel icon through its masked window (the layout's own quad drawn by the mask
// shader). One read-back gives both squares, each compared with its reference picture
// (Portrait64.png and PortraitStatus.png, written instead when PORTRAIT_WRITE_REFERENCE is
// "1"; a changed reference is a reviewed change).

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "actors/PortraitCache.h"
#include "app/RkFrameMgr.h"
#include "engine/core/NiSceneHelpers.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/CaptureRun.h"
#include "windows/character/StatusWin.h"
#include "ui/MaskedWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinSpr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr unsigned kPortraitSwitchFrame = 2;
constexpr unsigned kPortraitFrameLimit = 3000;
constexpr int kPortraitSettleFrames = 5;
// The plain window's corner: below the status window.
constexpr std::int32_t kPortraitLeft = 8;
constexpr std::int32_t kPortraitTop = 120;
constexpr std::uint32_t kPortraitSide = 64;
constexpr int kPortraitTolerance = 24;
constexpr double kPortraitOutlierShare = 0.02;

struct PortraitSeen {
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    bool m_bCached = false;
    bool m_bDrawn = false;
    RkWinSpr* m_pkWin = nullptr;
    // The status window's portrait on the screen (64 square in the demo layout).
    RECT m_kStatusRect{};
    bool m_bStatusShown = false;
    CaptureShot m_kShot;
};

// Where the status window shows the main character's portrait; false without it.
bool StatusPortraitRect(RECT& rect) {
    RkWinMgr* windows = RkWinMgr::GetInstance();
    auto* status = windows ? dynamic_cast<StatusWin*>(windows->FindWindowByName("StatusWin")) : nullptr;
    MaskedWin* portrait = status && status->IsShownWithParents() ? status->GetPortrait() : nullptr;
    if (!portrait) {
        return false;
    }
    portrait->GetScreenRect(rect);
    return true;
}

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
                seen.m_pkWin = RkWinSpr::NewFromTextureRect(kPortraitLeft, kPortraitTop, spWhite, false, 0, 0, 1,
                                                            1, nullptr, "PortraitShown", 0);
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
            seen.m_bStatusShown = StatusPortraitRect(seen.m_kStatusRect);
            seen.m_kShot = ReadBackWindow(app);
            RkWinMgr::GetInstance()->Destroy(seen.m_pkWin);
            manager.RequestQuit(0);
        });
    ASSERT_TRUE(result.m_bInitialized);
    EXPECT_TRUE(seen.m_bDrawn) << "a portrait was drawn";
    EXPECT_TRUE(seen.m_bCached) << "asking again answers the drawn portrait";
    const CaptureShot shown = CropShot(seen.m_kShot, kPortraitLeft, kPortraitTop, kPortraitSide);
    ASSERT_FALSE(shown.m_kRgb.empty());
    ASSERT_TRUE(seen.m_bStatusShown) << "the status window shows a portrait";
    const RECT& rect = seen.m_kStatusRect;
    ASSERT_EQ(rect.right - rect.left + 1, static_cast<std::int32_t>(kPortraitSide));
    ASSERT_EQ(rect.bottom - rect.top + 1, static_cast<std::int32_t>(kPortraitSide));
    const CaptureShot status = CropShot(seen.m_kShot, static_cast<std::uint32_t>(rect.left),
                                        static_cast<std::uint32_t>(rect.top), kPortraitSide);
    ASSERT_FALSE(status.m_kRgb.empty());
    const std::string statusReference =
        std::filesystem::path(pcReference).replace_filename("PortraitStatus.png").string();
    if (CaptureWriteAsked("PORTRAIT_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, shown));
        ASSERT_TRUE(WriteCaptureReference(statusReference, status));
        GTEST_SKIP() << "references written beside " << pcReference;
    }
    ExpectNearReference(pcReference, shown, kPortraitTolerance, kPortraitOutlierShare);
    ExpectNearReference(statusReference, status, kPortraitTolerance, kPortraitOutlierShare);
}

} // namespace
