// The hair shop started directly on the demo data (its room, the graded hair, face and
// colour rows and the coupon items), with a preview actor and without a window framework
// or a connection: which coupon a change needs, which coupon pays for it, the answers to
// the coupon list and to the looks change, reset, leaving, and the character list that
// ends the visit.

#include "login/CHairShopFrameWork.h"
#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/Avatar.h"
#include "actors/CharacterManager.h"
#include "app/NetMgr.h"
#include "app/RkFrameMgr.h"
#include "data/AccountCharData.h"
#include "data/CMD5Checksum.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/DataTableRegistry.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiNode.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "login/HairShopMessages.h"
#include "login/LoginInfo.h"
#include "login/LoginWorldNetFrameWork.h"
#include "tests/app/DevServerProcess.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/login/LoginToonTestSupport.h"
#include "tests/login/PreviewFacingTestSupport.h"
#include "tests/support/TestDataRoot.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using HairShopFrameCoupons = HairShop::CouponList;

// The demo data's looks: hair styles, faces and colours 3, 4, 5 of grades 1, 4, 5, the
// colours from 6 of grade 1, everything below 3 of grade 0. Coupon item 220 + k is the
// coupon of kind k.
constexpr std::uint16_t kHairShopTestCoupon = 220;

HairShopFrameCoupons HairShopTestCoupons(const std::array<std::uint16_t, 6>& counts) {
    HairShopFrameCoupons kCoupons;
    for (std::size_t k = 0; k < kCoupons.size(); ++k) {
        kCoupons[k] = {static_cast<std::uint16_t>(kHairShopTestCoupon + k), counts[k]};
    }
    return kCoupons;
}

class CHairShopFrameWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        DemoDataRoot::Use();
        // The class action sets load at their step, as the client installs it.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        ASSERT_TRUE(LoadDataTables([](int) {}));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        LoginInfo::Instance() = LoginInfo();
        // Class 1, gender bit 1, hair 0, colour 0, face 0.
        const std::uint8_t aucShape[4] = {1 << 2 | 0x80, 0, 0, 0};
        ASSERT_TRUE(AccountCharData::Instance().SetShape(aucShape, sizeof(aucShape)));
        ASSERT_TRUE(m_kFrame.Start(nullptr));
    }
    void TearDown() override {
        m_kFrame.Stop();
        while (RkFrameMgr::Instance().GetQueuedCommandCount() > 0) {
            RkFrameMgr::Instance().ProcessCommands();
        }
        LoginInfo::Instance() = LoginInfo();
        m_pkChars.reset();
        m_pkCache.reset();
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        NiGeometryShutdown();
        NiAnimationShutdown();
        NiMainShutdown();
    }

    std::int32_t Deliver(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                         const std::vector<std::uint8_t>& kBody) {
        return m_kFrame.OnPacket(uiDepartment, uiCommand, static_cast<std::int32_t>(kBody.size()),
                                 kBody.data());
    }
    void GiveCoupons(const HairShopFrameCoupons& kCoupons, std::uint16_t usResult = 4736) {
        const auto kBody = HairShop::MakeCouponList({usResult, kCoupons});
        ASSERT_EQ(Deliver(4, 125, {kBody.begin(), kBody.end()}),
                  static_cast<std::int32_t>(kBody.size()));
    }
    std::uint8_t Kind() {
        bool bChanged = false;
        const std::uint8_t ucKind = m_kFrame.GetCouponKind(bChanged);
        EXPECT_EQ(bChanged, ucKind != CHairShopFrameWork::kNoChangeKind);
        return ucKind;
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    CHairShopFrameWork m_kFrame;
};

TEST_F(CHairShopFrameWorkTest, StartingShowsTheOwnedLooksOnAPreviewInTheRoom) {
    ASSERT_NE(m_kFrame.GetCamera(), nullptr);
    ASSERT_NE(m_kFrame.GetAnchor(), nullptr);
    ASSERT_NE(m_kFrame.GetPreviewActor(), nullptr);
    EXPECT_EQ(m_kFrame.GetPreviewActor()->GetRootNode()->GetParent(), m_kFrame.GetAnchor());
    EXPECT_FLOAT_EQ(m_kFrame.GetAnchor()->GetScale(), 1.5f);
    ExpectPreviewFacesTheCamera(m_kFrame.GetPreviewActor()->GetRootNode(), m_kFrame.GetAnchor(),
                                m_kFrame.GetCamera());
    EXPECT_TRUE(m_kFrame.IsRunning());
    const std::array<std::uint8_t, 4> kOwned = {1 << 2 | 0x80, 0, 0, 0};
    EXPECT_EQ(m_kFrame.GetPreviewLooks(), kOwned);
    EXPECT_EQ(m_kFrame.GetOwnedLooks(), kOwned);
    for (const HairShop::Coupon& kCoupon : m_kFrame.GetCoupons()) {
        EXPECT_EQ(kCoupon, HairShop::Coupon{}) << "every entry starts as {0xFFFF, 0}";
    }
    EXPECT_EQ(Kind(), CHairShopFrameWork::kNoChangeKind);
    m_kFrame.ConfirmPurchase();
    EXPECT_EQ(m_kFrame.GetLastBoxText(), CHairShopFrameWork::kNothingChangedText);
}

// The largest need of the changed parts (grade - 1, 0 for grade 0); a gender change needs
// kind 5 whatever else changed.
TEST_F(CHairShopFrameWorkTest, TheRoomTakesTheOutlineOverUntilItStops) {
    m_kFrame.Stop(); // started again below, with the probe's settings
    LoginToonProbe kToon;
    ASSERT_TRUE(m_kFrame.Start(nullptr));
    kToon.ExpectTaken(m_kFrame.GetCamera(), 0.00045f);
    m_kFrame.Stop();
    kToon.ExpectGivenBack();
    // A second stop (the fixture's) leaves the game's settings alone.
    m_kFrame.Stop();
    kToon.ExpectGivenBack();
}

TEST_F(CHairShopFrameWorkTest, TheCouponKindIsTheLargestNeedOfTheChangedParts) {
    struct Case {
        const char* m_pcName;
        std::function<void(CHairShopFrameWork&)> m_kChange;
        std::uint8_t m_ucKind;
    };
    const Case kCases[] = {
        {"grade-1 hair", [](CHairShopFrameWork& f) { f.SetHair(5); }, 0},
        {"grade-0 colour", [](CHairShopFrameWork& f) { f.SetHairColor(2); }, 0},
        {"grade-4 hair", [](CHairShopFrameWork& f) { f.SetHair(6); }, 3},
        {"grade-4 colour", [](CHairShopFrameWork& f) { f.SetHairColor(4); }, 3},
        {"grade-5 face and grade-4 colour",
         [](CHairShopFrameWork& f) {
             f.SetFace(5);
             f.SetHairColor(4);
         },
         4},
        {"a face without a row changes nothing", [](CHairShopFrameWork& f) { f.SetFace(200); },
         CHairShopFrameWork::kNoChangeKind},
        {"gender", [](CHairShopFrameWork& f) { f.SetGender(0); }, 5},
        {"gender and back", [](CHairShopFrameWork& f) {
             f.SetGender(0);
             f.SetGender(1);
         }, CHairShopFrameWork::kNoChangeKind},
    };
    for (const Case& kCase : kCases) {
        kCase.m_kChange(m_kFrame);
        EXPECT_EQ(Kind(), kCase.m_ucKind) << kCase.m_pcName;
        m_kFrame.RevertPreview();
        EXPECT_EQ(Kind(), CHairShopFrameWork::kNoChangeKind) << kCase.m_pcName << ": reset";
    }
}

// A change of kind k is paid by the first entry from k up to 4 (gender kept) or by entry 5
// (gender changed) with a count; an entry with a count but item 0xFFFF ends the search.
TEST_F(CHairShopFrameWorkTest, APurchaseAsksForTheFirstCouponThatCanPay) {
    struct Case {
        const char* m_pcName;
        std::uint8_t m_ucHair;
        std::array<std::uint16_t, 6> m_aCounts;
        std::uint16_t m_usEndItemAt3;
        std::uint32_t m_uiText;
    };
    const std::uint16_t kKeep = 0;
    const Case kCases[] = {
        {"kind 3 pays for a grade-4 hair", 6, {0, 0, 0, 1, 0, 0}, kKeep,
         CHairShopFrameWork::kConfirmPurchaseText},
        {"kind 4 pays for it too", 6, {0, 0, 0, 0, 1, 0}, kKeep,
         CHairShopFrameWork::kConfirmPurchaseText},
        {"a lower kind does not", 6, {5, 5, 5, 0, 0, 0}, kKeep, CHairShopFrameWork::kNoCouponText},
        {"the gender coupon does not pay for looks", 6, {0, 0, 0, 0, 0, 3}, kKeep,
         CHairShopFrameWork::kNoCouponText},
        {"no coupons", 5, {0, 0, 0, 0, 0, 0}, kKeep, CHairShopFrameWork::kNoCouponText},
        {"an empty item with a count ends the search", 6, {0, 0, 0, 2, 1, 0}, 0xFFFF,
         CHairShopFrameWork::kNoCouponText},
    };
    for (const Case& kCase : kCases) {
        HairShopFrameCoupons kCoupons = HairShopTestCoupons(kCase.m_aCounts);
        if (kCase.m_usEndItemAt3 != kKeep) {
            kCoupons[3].m_usItemId = kCase.m_usEndItemAt3;
        }
        GiveCoupons(kCoupons);
        m_kFrame.SetHair(kCase.m_ucHair);
        m_kFrame.ConfirmPurchase();
        EXPECT_EQ(m_kFrame.GetLastBoxText(), kCase.m_uiText) << kCase.m_pcName;
        m_kFrame.RevertPreview();
    }
    GiveCoupons(HairShopTestCoupons({0, 0, 0, 0, 0, 1}));
    m_kFrame.SetGender(0);
    m_kFrame.ConfirmPurchase();
    EXPECT_EQ(m_kFrame.GetLastBoxText(), CHairShopFrameWork::kConfirmPurchaseText)
        << "a gender change is paid by kind 5";
}

TEST_F(CHairShopFrameWorkTest, TheCouponListIsTakenOnlyWithTheSuccessResult) {
    const HairShopFrameCoupons kCoupons = HairShopTestCoupons({1, 2, 3, 4, 5, 6});
    GiveCoupons(kCoupons, 4737);
    EXPECT_EQ(m_kFrame.GetCoupons(), HairShopFrameCoupons{});
    GiveCoupons(kCoupons);
    EXPECT_EQ(m_kFrame.GetCoupons(), kCoupons);
    EXPECT_EQ(Deliver(4, 125, std::vector<std::uint8_t>(25, 0)), 0) << "a short list";
    EXPECT_EQ(m_kFrame.GetCoupons(), kCoupons);
}

// Only the success result lowers the coupon of the change's kind and makes the preview
// the owned looks; every refusal shows its text and keeps both.
TEST_F(CHairShopFrameWorkTest, ThePurchaseResultDecidesWhatTheCharacterOwns) {
    struct Case {
        std::uint16_t m_usResult;
        std::uint32_t m_uiText;
    };
    const Case kRefusals[] = {{4737, CHairShopFrameWork::kRefusedText},
                              {4738, CHairShopFrameWork::kRefusedText},
                              {4739, CHairShopFrameWork::kNoCouponText},
                              {4740, CHairShopFrameWork::kFailedText},
                              {4742, CHairShopFrameWork::kUnavailableText},
                              {4741, CHairShopFrameWork::kUnavailableText}}; // no box: last kept
    GiveCoupons(HairShopTestCoupons({0, 0, 0, 2, 0, 0}));
    m_kFrame.SetHair(6);
    for (const Case& kCase : kRefusals) {
        EXPECT_EQ(Deliver(4, 121, {static_cast<std::uint8_t>(kCase.m_usResult & 0xFF),
                                   static_cast<std::uint8_t>(kCase.m_usResult >> 8)}),
                  2);
        EXPECT_EQ(m_kFrame.GetLastBoxText(), kCase.m_uiText) << kCase.m_usResult;
        EXPECT_EQ(m_kFrame.GetCoupons()[3].m_usCount, 2) << kCase.m_usResult;
        EXPECT_EQ(m_kFrame.GetOwnedLooks()[1], 0) << kCase.m_usResult;
    }
    EXPECT_EQ(Deliver(4, 121, {0x80}), 0) << "a short result";
    EXPECT_EQ(Deliver(4, 121, {0x80, 0x12}), 2);
    EXPECT_EQ(m_kFrame.GetLastBoxText(), CHairShopFrameWork::kPurchasedText);
    EXPECT_EQ(m_kFrame.GetCoupons()[3].m_usCount, 1);
    EXPECT_EQ(m_kFrame.GetOwnedLooks(), m_kFrame.GetPreviewLooks());
    m_kFrame.RevertPreview();
    EXPECT_EQ(m_kFrame.GetPreviewLooks()[1], 6) << "reset keeps what was bought";
    EXPECT_EQ(Kind(), CHairShopFrameWork::kNoChangeKind);
}

// Leaving is asked once; the character list that answers stores the session and the
// slots and switches to character select.
TEST_F(CHairShopFrameWorkTest, LeavingEndsWithTheCharacterList) {
    m_kFrame.Leave();
    m_kFrame.Leave();
    EXPECT_TRUE(m_kFrame.IsLeaveSent());
    std::vector<std::uint8_t> kList = {0x34, 0x12, 1};
    kList.resize(3 + 130, 0);
    kList[3] = 7; // character number
    EXPECT_EQ(Deliver(3, 20, std::vector<std::uint8_t>(kList.begin(), kList.end() - 1)), 0)
        << "shorter than its count";
    const std::uint32_t uiQueued = RkFrameMgr::Instance().GetQueuedCommandCount();
    EXPECT_EQ(Deliver(3, 20, kList), static_cast<std::int32_t>(kList.size()));
    EXPECT_EQ(LoginInfo::Instance().m_usWorldSession, 0x1234);
    EXPECT_EQ(AccountCharData::Instance().GetCharSlotCount(), 1);
    EXPECT_EQ(RkFrameMgr::Instance().GetQueuedCommandCount(), uiQueued + 1) << "the switch";
    EXPECT_EQ(Deliver(3, 23, {0x83, 0x06}), 2);
    EXPECT_TRUE(LoginInfo::Instance().m_bSessionResult);
    EXPECT_EQ(Deliver(3, 99, {0, 0}), 0);
    EXPECT_EQ(Deliver(4, 99, {0, 0}), 0);
}

// The same shop on the world manager's connection, after the world-manager login against
// the development server: the coupon list it asks for at start, a purchase and its
// result, and leaving with the character list that answers it.
class CHairShopServerTest : public CHairShopFrameWorkTest {
protected:
    void SetUp() override {
        CHairShopFrameWorkTest::SetUp();
        m_kFrame.Stop(); // started again below, on the connection
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
        ASSERT_TRUE(NetMgr::Instance().Initialize());
        Mgr().Register(new LoginWorldNetFrameWork);
        Mgr().Init();
        m_kAccounts.WriteText("accounts.txt", "account tester " + ComputeMD5Hex("pw", 2) +
                                                  "\nworld 3 Lodestar 6\n"
                                                  "char tester 0 Alpha 12 Rou\n");
        AccountCharData::Instance().SetAccountName("tester");
        std::array<std::uint8_t, 64> aucKey{};
        for (std::size_t i = 0; i < aucKey.size(); ++i) {
            aucKey[i] = static_cast<std::uint8_t>(3 * 31 + i);
        }
        AccountCharData::Instance().SetLoginBlock(aucKey.data(), aucKey.size());
        ASSERT_TRUE(m_kServer.Start({"--role", "world", "--accounts",
                                     m_kAccounts.Real("accounts.txt"), "--keepalive-ms", "0",
                                     "--max-seconds", "120"}))
            << m_kServer.GetError();
        Net* pkWorld = NetMgr::Instance().GetWorld();
        pkWorld->SetAddress("127.0.0.1");
        pkWorld->SetPort(m_kServer.Port());
        ASSERT_TRUE(Mgr().Start(&LoginWorldNetFrameWork::ms_RTTI, nullptr));
        ASSERT_TRUE(Pump([] { return AccountCharData::Instance().GetCharSlotCount() == 1; },
                         false));
        ASSERT_TRUE(m_kFrame.Start(nullptr));
    }
    void TearDown() override {
        Mgr().Shutdown();
        m_kServer.Stop();
        CHairShopFrameWorkTest::TearDown();
        NetMgr::Instance().Release();
        AccountCharData::Instance().SetCharSlots(nullptr, 0, 0);
    }
    static RkFrameMgr& Mgr() { return RkFrameMgr::Instance(); }
    // Runs frames (the manager's, and the shop's once it runs) until the condition holds
    // (bounded by kTestEventWait).
    bool Pump(const std::function<bool()>& kDone, bool bShop = true) {
        const auto kEnd = std::chrono::steady_clock::now() + kTestEventWait;
        while (std::chrono::steady_clock::now() < kEnd) {
            m_fTime += 0.02f;
            if (bShop) {
                m_kFrame.Update(m_fTime);
            } else {
                Mgr().Update(m_fTime);
            }
            if (kDone()) {
                return true;
            }
            m_kServer.Drain(5);
        }
        return false;
    }

    TestDataRoot m_kAccounts{"hair_shop_accounts"};
    DevServerProcess m_kServer;
    float m_fTime = 1.0f;
};

TEST_F(CHairShopServerTest, CouponsPurchaseAndLeavingGoThroughTheWorldManager) {
    ASSERT_EQ(m_kFrame.GetConnection(), NetMgr::Instance().GetWorld());
    // The server's coupons: kinds 0 to 5 hold 2, 0, 1, 0, 1, 1 of the items 220 to 225.
    ASSERT_TRUE(Pump([&] { return m_kFrame.GetCoupons()[0].m_usCount == 2; }));
    EXPECT_EQ(m_kFrame.GetCoupons(), HairShopTestCoupons({2, 0, 1, 0, 1, 1}));
    EXPECT_FALSE(m_kServer.WaitFor("recv 1 4 124 3 ").empty());

    // A grade-4 hair needs kind 3 or 4: the kind-4 coupon is asked for, then bought.
    m_kFrame.SetHair(6);
    m_kFrame.ConfirmPurchase();
    EXPECT_EQ(m_kFrame.GetLastBoxText(), CHairShopFrameWork::kConfirmPurchaseText);
    m_kFrame.QueueMessage(CHairShopFrameWork::MSG_PURCHASE_CONFIRMED, 0, 0);
    ASSERT_TRUE(Pump([&] { return m_kFrame.GetLastBoxText() == CHairShopFrameWork::kPurchasedText; }));
    EXPECT_FALSE(m_kServer.WaitFor("recv 1 4 120 6 84060000").empty());
    EXPECT_EQ(m_kFrame.GetOwnedLooks()[1], 6);

    const std::uint32_t uiQueued = Mgr().GetQueuedCommandCount();
    m_kFrame.Leave();
    m_kFrame.Leave();
    ASSERT_TRUE(Pump([&] { return Mgr().GetQueuedCommandCount() > uiQueued; }));
    EXPECT_FALSE(m_kServer.WaitFor("world 1 world left session 2").empty());
    EXPECT_EQ(LoginInfo::Instance().m_usWorldSession, 2);
    EXPECT_EQ(AccountCharData::Instance().GetCharSlotByIndex(0)->GetName(), "Alpha");
    EXPECT_FALSE(m_kServer.WaitFor("world 1 session start").empty());
}

} // namespace

