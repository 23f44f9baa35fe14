// The map windows on the game screen (the shared game, GameScreenCapture.h): the minimap
// takes the entered map (its picture around the player, the arrow at its centre) and its full-map button opens the full map with the current field's
// picture and the player's arrow, then the map list is opened over it. The window is read
// back and compared with its reference picture (written instead when
// MAP_WINDOWS_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "ui/RkWinMgr.h"
#include "ui/SlideListWin.h"
#include "windows/system/FullMapWin.h"
#include "windows/system/MiniMapWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr unsigned kMapFrameLimit = 600;
constexpr int kMapSettleFrames = 20;
constexpr int kMapTolerance = 24;
constexpr double kMapOutlierShare = 0.02;

struct MapSeen {
    int m_iStage = 0;
    int m_iSettleFrames = 0;
    bool m_bFullMapOpen = false;
    int m_iListed = 0;
    std::string m_kTitle;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, MiniMapAndFullMapShowTheField) {
    const char* pcReference = std::getenv("MAP_WINDOWS_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set MAP_WINDOWS_REFERENCE to the reference picture";
    MapSeen seen;
    ASSERT_TRUE(Play(kMapFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* miniMap = dynamic_cast<MiniMapWin*>(game.GetWin(GameWinSlot::MiniMapWin));
        if (!miniMap || !miniMap->GetFullMapWin()) {
            return;
        }
        FullMapWin* fullMap = miniMap->GetFullMapWin();
        if (seen.m_iStage == 0) {
            miniMap->EnterMap();
            miniMap->OnCommand(MiniMapWin::CMD_FULL_MAP, 0);
            fullMap->OnCommand(FullMapWin::CMD_MAP_LIST, 0);
            ++seen.m_iStage;
            return;
        }
        if (++seen.m_iSettleFrames < kMapSettleFrames) {
            return;
        }
        seen.m_bFullMapOpen = RkWinMgr::GetInstance()->IsOpen(fullMap);
        seen.m_iListed = fullMap->GetMapList()->GetRowCount();
        seen.m_kTitle = fullMap->GetTitle();
        seen.m_kShot = ReadBackWindow(app);
        EndCapture();
    }));
    EXPECT_TRUE(seen.m_bFullMapOpen);
    EXPECT_EQ(seen.m_iListed, 4) << "the demo's four maps";
    EXPECT_FALSE(seen.m_kTitle.empty()) << "the current field's name";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("MAP_WINDOWS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kMapTolerance, kMapOutlierShare);
}

} // namespace
