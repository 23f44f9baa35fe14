#pragma once
// The game screen with the real collection windows (both collection windows and the four
// card windows) on the demo data's collection tables (22 cards: 2 S, 3 A, 4 B, 13 C; the
// rewards 1 and 2 of all grades (3 and 7 cards), 3 and 4 of grade C (5 and 13), 5 of
// grade S (2) and 6 of grade A (1)); the other windows stand-ins.

#include "data/ActorTables.h"
#include "data/GameInfoTables.h"
#include "game/SightServices.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "tools/demodata/DemoTables.h"
#include "windows/quest/CollectCardWin.h"
#include "windows/quest/CollectMainWin.h"
#include "windows/quest/CollectWin.h"

class CollectWinTest : public NpcShopWinTest {
protected:
    // Demo card ids by name (their table rows).
    static constexpr std::uint32_t kDragon = 1;
    static constexpr std::uint32_t kTroll = 3;
    static constexpr std::uint32_t kBear = 6;
    static constexpr std::uint32_t kWolf = 10;
    static constexpr std::uint32_t kRat = 11;
    static constexpr std::uint32_t kBat = 12;
    static constexpr std::uint32_t kSlime = 13;
    static constexpr std::uint32_t kMoth = 22; // the 13th card of grade C

    bool MakesRealWindow(GameWinClass eClass) const override {
        return eClass == GameWinClass::CollectWin || eClass == GameWinClass::CollectCardWin;
    }
    // The card pictures are PNG files.
    void BeforeWindows() override { UseImageConverterWithPng(); }
    void SetUp() override {
        NpcShopWinTest::SetUp();
        ASSERT_TRUE(CollectCardTab::Load("ResSystem\\CollectCard.zrn"));
        ASSERT_TRUE(CollectCardViewTab::Load("ResSystem\\CollectCardView.zrn"));
        ASSERT_TRUE(CollectCardGroupDescTab::Load("ResSystem\\CollectCardGroupDesc.zrn"));
        ASSERT_TRUE(CollectCardRewardTab::Load("ResSystem\\CollectCardReward.zrn"));
        ASSERT_TRUE(CollectCardTitleTab::Load("ResSystem\\CollectCardTitle.zrn"));
        ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        m_pkOwn = dynamic_cast<CollectWin*>(m_kGame.GetWin(GameWinSlot::CollectWin, 0));
        m_pkView = dynamic_cast<CollectWin*>(m_kGame.GetWin(GameWinSlot::CollectWin, 1));
        ASSERT_NE(m_pkOwn, nullptr) << "the window set makes the real collection window";
        ASSERT_NE(m_pkView, nullptr);
        // What the client's hooks do with the login lists, on this test's game screen.
        SightServices& sight = GetSightServices();
        sight.m_kCollectList = [this](const std::uint8_t* p, std::size_t n) { m_pkOwn->TakeLoginCards(p, n); };
        sight.m_kCollectValues = [this](const std::uint8_t* p, std::size_t n) { m_pkOwn->TakeLoginAlbum(p, n); };
        sight.m_kCollectFlags = [this](const std::uint8_t* p, std::size_t n) { m_pkOwn->TakeLoginRewards(p, n); };
        // Made before the tables were loaded here: their rows now.
        for (CollectWin* pkWin : {m_pkOwn, m_pkView}) {
            pkWin->ResetData();
            pkWin->GetMainPage()->InitGauges();
        }
        for (std::size_t i = 0; i < 4; ++i) {
            m_apkCards[i] = dynamic_cast<CollectCardWin*>(m_kGame.GetWin(GameWinSlot::CollectCardWin, i));
            ASSERT_NE(m_apkCards[i], nullptr);
        }
        Zone();
    }
    // The server's message to the game screen.
    void Send(std::uint32_t uiDepartment, std::uint32_t uiCommand, const Bytes& kBody) {
        m_kGame.OnPacket(uiDepartment, uiCommand, static_cast<std::int32_t>(kBody.size()), kBody.data());
    }
    static void PutU16(Bytes& kOut, std::uint32_t v) {
        kOut.push_back(static_cast<std::uint8_t>(v));
        kOut.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void PutU32(Bytes& kOut, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            kOut.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    }
    // 4/228's entry: time, serial, card, stars.
    static void PutCard(Bytes& kOut, std::uint32_t uiTime, std::uint32_t uiSerial, std::uint32_t uiCard,
                        std::uint8_t ucStars) {
        PutU32(kOut, uiTime);
        PutU32(kOut, uiSerial);
        PutU16(kOut, uiCard);
        kOut.push_back(ucStars);
    }
    // The login list of registered cards {card, stars, time} (serials card * 1000).
    void LoginCards(std::initializer_list<std::array<std::uint32_t, 3>> kCards) {
        Bytes kBody(4, 0);
        PutU16(kBody, static_cast<std::uint32_t>(kCards.size()));
        for (const auto& c : kCards) {
            PutCard(kBody, c[2], c[0] * 1000, c[0], static_cast<std::uint8_t>(c[1]));
        }
        Send(4, 228, kBody);
    }
    // 49/11: the card registered with its stars and serial.
    void Registered(std::uint32_t uiCard, std::uint8_t ucStars, std::uint32_t uiSerial) {
        Bytes kBody{0};
        PutU16(kBody, uiCard);
        kBody.push_back(ucStars);
        PutU32(kBody, uiSerial);
        PutU16(kBody, 11152);
        Send(49, 11, kBody);
    }
    void Open(RkWin* pkWin) {
        m_kMgr.Open(pkWin);
        m_kMgr.ProcessRequests();
    }

    CollectWin* m_pkOwn = nullptr;
    CollectWin* m_pkView = nullptr;
    std::array<CollectCardWin*, 4> m_apkCards{};
};
