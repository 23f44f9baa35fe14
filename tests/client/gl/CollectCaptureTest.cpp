// The card collection's windows drawn by the window manager on the OpenGL device (llvmpipe)
// with the demo data: the main page with five registered cards (the latest four, the
// gauges, the due reward of all grades; CollectMain.png); the album page with the card
// choice and the reward choice over it (CollectDialogs.png); grade C's list with its
// reward and a large card beside it, the dragon with four stars and its serial line
// (CollectCard.png). Written instead of compared when COLLECT_WRITE_REFERENCE is "1" (a
// changed reference is a reviewed change).

#include "data/ActorTables.h"
#include "data/GameInfoTables.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiPNGReader.h"
#include "tests/client/gl/WindowCaptureTest.h"
#include "ui/IconWin.h"
#include "windows/quest/CollectCardChoiceWin.h"
#include "windows/quest/CollectCardListWin.h"
#include "windows/quest/CollectCardWin.h"
#include "windows/quest/CollectRwChoiceWin.h"
#include "windows/quest/CollectWin.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCollectShotTolerance = 24;
constexpr double kCollectShotOutlierShare = 0.01;

class CollectCaptureTest : public WindowCaptureTest {
protected:
    void TearDown() override {
        IconWin::ReleaseSharedTemplates();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        WindowCaptureTest::TearDown();
    }
    // Wolf, rat, bat, slime (grade C), the troll (A); the wolf and troll in the album.
    static void Fill(CollectWin& kWin) {
        const std::uint32_t cards[][3] = {{10, 3, 1000123}, {11, 1, 1000456}, {12, 2, 1004567}, {13, 2, 1012345},
                                          {3, 4, 2034567}};
        std::int32_t time = 100;
        for (const auto& c : cards) {
            kWin.SetCardState(c[0], c[1], c[2], time);
            kWin.AddRecentCard(static_cast<std::uint32_t>(time), c[0]);
            time += 100;
        }
        kWin.SetAlbumPosition(0, 10);
        kWin.SetAlbumPosition(1, 3);
    }
    void Shot(const char* pcFile) {
        ASSERT_NO_FATAL_FAILURE(CompareWithReference("COLLECT_REFERENCE_DIR", "COLLECT_WRITE_REFERENCE", pcFile, Draw(),
                                                     kCollectShotTolerance, kCollectShotOutlierShare));
    }
};

TEST_F(CollectCaptureTest, TheMainPageTheDialogsAndALargeCard) {
    ASSERT_NO_FATAL_FAILURE(StartCapture("collect", 700, 440));
    // The card pictures are PNG files.
    auto* pkConverter = new NiDevImageConverter;
    pkConverter->AddReader(new NiPNGReader);
    NiImageConverter::SetImageConverter(pkConverter);
    ASSERT_NO_FATAL_FAILURE(LoadGameTables());
    ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
    CollectWin* pkWin = PlaceTopLeft(CollectWin::New(nullptr, 0));
    ASSERT_NE(pkWin, nullptr);
    Fill(*pkWin);
    m_pkMgr->Open(pkWin);
    m_pkMgr->ProcessRequests();
    ASSERT_NO_FATAL_FAILURE(Shot("CollectMain.png"));

    pkWin->SelectTab(CollectWin::TAB_ALBUM);
    pkWin->GetListPage()->OpenCardChoice(2);
    CollectCardChoiceWin* pkCards = pkWin->GetCardChoice();
    pkCards->OnCommand(CollectCardChoiceWin::CMD_GRADE, 3);
    pkCards->ChooseSlot(1);
    pkCards->SetPos(390, 10);
    CollectRwChoiceWin* pkRewards = pkWin->GetRewardChoice();
    pkRewards->SetReward(1, true);
    pkRewards->Choose(1);
    m_pkMgr->Open(pkRewards);
    pkRewards->SetPos(390, 280);
    m_pkMgr->ProcessRequests();
    ASSERT_NO_FATAL_FAILURE(Shot("CollectDialogs.png"));

    m_pkMgr->Close(pkCards);
    m_pkMgr->Close(pkRewards);
    pkWin->SelectTab(CollectWin::TAB_FIRST_GRADE + 3);
    CollectCardWin* pkCard = CollectCardWin::New(nullptr);
    ASSERT_NE(pkCard, nullptr);
    m_pkMgr->Open(pkCard);
    pkCard->ShowCard(1, 4, 1234567, false);
    pkCard->SetPos(460, 40);
    m_pkMgr->ProcessRequests();
    ASSERT_NO_FATAL_FAILURE(Shot("CollectCard.png"));
}

} // namespace
