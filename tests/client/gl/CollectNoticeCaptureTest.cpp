// The card collection's notices and another player's collection on the game screen (the
// shared game, GameScreenCapture.h): the server's answers to a collection request (49/5:
// five cards, 49/6: two album positions) open the view window (shown below the banner),
// and the first copy of the dragon card, which carries a title, shows a notice banner at
// the top of the screen (CollectNoticeAndView.png). Compared with its reference picture
// (written instead when COLLECT_NOTICE_WRITE_REFERENCE is "1"; a changed reference is a
// reviewed change).

#include "game/GameFrameWork.h"
#include "game/QuestWinViews.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "windows/quest/CollectPopupWin.h"
#include "windows/quest/CollectWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr unsigned kCollectNoticeFrameLimit = 600;
constexpr int kCollectNoticeSettleFrames = 20;
constexpr int kCollectNoticeTolerance = 24;
constexpr double kCollectNoticeOutlierShare = 0.02;
// The view window's top in the picture: below the banner.
constexpr std::int32_t kCollectNoticeViewY = 230;
// The dragon: grade S, with a title.
constexpr std::uint16_t kCollectNoticeDragon = 1;

std::vector<std::uint8_t> CollectNoticeBytes(const char* pcHex) {
    std::vector<std::uint8_t> bytes;
    for (const char* p = pcHex; p[0] && p[1]; p += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(std::string(p, 2), nullptr, 16)));
    }
    return bytes;
}

// The cards scenario's answers to 49/1: the dragon, the troll, the bear, the wolf and a
// card of grade C; the dragon at album position 1 and the wolf at 2.
constexpr const char* kCollectViewCards =
    "0000000000000000000000000000000000000000c02b000000000500f8f1426941420f00010006f9f1426942420f00020003"
    "faf1426943420f000a0009fbf1426944420f000e0002fcf1426945420f000f0001";
constexpr const char* kCollectViewSlots = "0000000000000000000000000000000000000000c02b0000000002000000010001000a00";

struct CollectNoticeSeen {
    bool m_bStarted = false;
    int m_iSettleFrames = 0;
    std::int32_t m_iViewX = 0;
    std::int32_t m_iViewY = 0;
    bool m_bViewOpen = false;
    bool m_bOwnOpen = false;
    bool m_bIsView = false;
    bool m_bPopupOpen = false;
    std::string m_kPopupText;
    CaptureShot m_kShot;
};

TEST_F(GameScreenCapture, TheCollectionNoticeAndAnotherPlayersCollection) {
    const char* pcReference = std::getenv("COLLECT_NOTICE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set COLLECT_NOTICE_REFERENCE to the reference picture";
    CollectNoticeSeen seen;
    ASSERT_TRUE(Play(kCollectNoticeFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        auto* own = dynamic_cast<CollectWin*>(game.GetWin(GameWinSlot::CollectWin, 0));
        auto* view = dynamic_cast<CollectWin*>(game.GetWin(GameWinSlot::CollectWin, 1));
        RkWinMgr* mgr = RkWinMgr::GetInstance();
        if (!own || !view || !mgr) {
            return;
        }
        if (!seen.m_bStarted) {
            seen.m_bStarted = true;
            for (const auto& [command, hex] : {std::pair{5u, kCollectViewCards}, std::pair{6u, kCollectViewSlots}}) {
                const std::vector<std::uint8_t> body = CollectNoticeBytes(hex);
                game.OnPacket(49, command, static_cast<std::int32_t>(body.size()), body.data());
            }
            own->ShowCollectNotices(kCollectNoticeDragon);
            // Below the banner, so that both read; put back afterwards.
            seen.m_iViewX = view->GetX();
            seen.m_iViewY = view->GetY();
            view->SetPos(view->GetX(), kCollectNoticeViewY);
            return;
        }
        if (++seen.m_iSettleFrames < kCollectNoticeSettleFrames) {
            return;
        }
        seen.m_bViewOpen = mgr->IsOpen(view) && view->IsShown();
        seen.m_bOwnOpen = mgr->IsOpen(own) && own->IsShown();
        seen.m_bIsView = view->IsView();
        if (CollectPopupWin* popup = own->GetPopup(0)) {
            seen.m_bPopupOpen = mgr->IsOpen(popup) && popup->IsShown();
            const char* text = popup->GetText() ? popup->GetText()->GetText() : nullptr;
            seen.m_kPopupText = text ? text : "";
        }
        seen.m_kShot = ReadBackWindow(app);
        game.ShowCollectWin2(false);
        view->SetPos(seen.m_iViewX, seen.m_iViewY);
        for (std::uint32_t i = 0; i < CollectWin::kNoticePopups; ++i) {
            if (CollectPopupWin* popup = own->GetPopup(i); popup && mgr->IsOpen(popup)) {
                mgr->Close(popup);
            }
        }
        EndCapture();
    }));
    EXPECT_TRUE(seen.m_bViewOpen) << "the answers open the view window";
    EXPECT_FALSE(seen.m_bOwnOpen) << "the own collection stays closed";
    EXPECT_TRUE(seen.m_bIsView);
    EXPECT_TRUE(seen.m_bPopupOpen) << "the dragon's title gives a notice";
    EXPECT_FALSE(seen.m_kPopupText.empty());
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("COLLECT_NOTICE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kCollectNoticeTolerance, kCollectNoticeOutlierShare);
}

} // namespace
