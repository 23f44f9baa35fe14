// The travel dialogs on the demo's layouts: the gate channel window labels at most two
// channels it knows, sends the chosen map's name and closes out of range; the town portal
// checks its table's pages, shows each destination by the player's level and the current
// field, enables the slots only after its fade and sends the chosen link id.

#include "windows/system/ChatColorSpinWin.h"
#include "windows/system/ClassChangeWin.h"
#include "windows/system/GateChannelWin.h"
#include "windows/system/MapLinkGateWin.h"
#include "windows/system/PetNameEditWin.h"
#include "windows/system/WingStoneMapWin.h"
#include "windows/system/WingStoneWin.h"

#include "app/NetMgr.h"
#include "app/ResourcePaths.h"
#include "data/AccountCharData.h"
#include "data/GameInfoTables.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "data/WorldTables.h"
#include "effects/EffectMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiSystem.h"
#include "game/GameFrameWork.h"
#include "game/WingStoneBlock.h"
#include "platform/PathResolver.h"
#include "tests/data/TextTableFiles.h"
#include "tests/game/GameTestSockets.h"
#include "tests/ui/DialogTestSupport.h"
#include "tools/dds/DdsWriter.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/layout/LayoutWriter.h"
#include "tools/zrn/ZrnWriter.h"
#include "ui/EditWin.h"
#include "ui/ItemIcon.h"
#include "ui/PopupMenuItems.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinSpr.h"
#include "ui/RkWinText.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A gate record body: handle, position, range, count and the channel names.
GameTestBytes TravelGateBody(std::uint16_t usHandle, std::uint32_t x, std::uint32_t y,
                             std::uint16_t usRange, std::uint8_t ucCount,
                             const std::vector<std::string>& kNames) {
    GameTestBytes kBody(GateRecord::kSize, 0);
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            kBody[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    };
    put(0, usHandle, 2);
    put(2, x, 4);
    put(6, y, 4);
    put(10, usRange, 2);
    kBody[12] = ucCount;
    for (std::size_t i = 0; i < kNames.size() && i < GateRecord::kChannelCount; ++i) {
        std::memcpy(kBody.data() + 13 + 12 * i, kNames[i].data(),
                    std::min<std::size_t>(kNames[i].size(), 12));
    }
    return kBody;
}

// A text window's text; "" for none.
std::string TravelText(RkWinText* pkText) {
    const char* pcText = pkText ? pkText->GetText() : nullptr;
    return pcText ? pcText : "";
}

std::vector<std::uint8_t> TravelTableBytes(std::uint32_t uiTableId,
                                           const std::vector<ZrnRowBuilder>& kRows) {
    ZrnWriter kWriter(uiTableId);
    for (const ZrnRowBuilder& kRow : kRows) {
        kWriter.AddRow(kRow);
    }
    return kWriter.Build();
}

struct TravelPortalSpec {
    std::uint8_t m_ucLink;
    std::uint8_t m_ucLevel;
    std::uint8_t m_ucPage;
    const char* m_pcMap;
};

class TravelWindowsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        InitResourcePaths();
        for (const DemoWindowLayout& kLayout : DemoTravelLayouts()) {
            std::string kName = kLayout.m_pcPath;
            kName = kName.substr(kName.rfind('/') + 1);
            WriteLayout(kName.substr(0, kName.size() - 4).c_str(), kLayout.m_kDescription.c_str());
        }
        std::vector<ZrnRowBuilder> kMaps;
        for (const auto& [usId, pcName, pcDisplay] :
             {std::tuple{1, "Rou", "Rou Town"}, std::tuple{2, "Eld", "Eld City"},
              std::tuple{3, "RouN", "North"}}) {
            ZrnRowBuilder kRow(80);
            kRow.U16(0, static_cast<std::uint16_t>(usId))
                .Text(2, 12, pcName)
                .Text(14, 32, pcDisplay);
            kMaps.push_back(kRow);
        }
        m_kData.WriteBytes("ResSystem/MapInfo.zrn", TravelTableBytes(MapInfoTab::kTableId, kMaps));
        ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
        m_kData.WriteBytes("ResSystem/TextData2.zrn",
                           MakeTextTable({{GateChannelWin::kQuestionText, "go to %s?"},
                                          {MapLinkGateWin::kNeedLevelText2, "Lv %d"}})
                               .Build());
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        m_kData.WriteBytes("ResSystem/TextData3.zrn",
                           MakeTextTable({{MapLinkGateWin::kHereText3, "here"}}, 385).Build());
        TextData3::Load("ResSystem/TextData3.zrn");
        const std::vector<std::uint8_t> kPixels(32 * 24 * 4, 0x80);
        for (const char* pcFile : {"Rou.DDS", "Rou_disable.DDS", "Eld.DDS", "Eld_disable.DDS",
                                   "RouN.DDS", "RouN_disable.DDS", "NoneMap.dds"}) {
            m_kData.WriteBytes(std::string("ResMenu/TownPortal/") + pcFile,
                               WriteDds32(32, 24, kPixels));
        }
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        FieldScene::Instance().SetMapName("Rou");
        AccountCharData::Instance().SetLevel(10);
    }
    void TearDown() override {
        NetMgr::Instance().Release();
        MapInfoTab::ReleaseInstance();
        TownPortalInfoTable::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        FieldScene::Instance().SetMapName("nonMap");
        DialogTest::TearDown();
    }
    void WritePortals(const std::vector<TravelPortalSpec>& kRows) {
        std::vector<ZrnRowBuilder> kBuilt;
        for (const TravelPortalSpec& kSpec : kRows) {
            ZrnRowBuilder kRow(40);
            kRow.U8(0, kSpec.m_ucLink)
                .U8(1, kSpec.m_ucLevel)
                .U8(2, kSpec.m_ucPage)
                .Text(3, 12, kSpec.m_pcMap);
            kBuilt.push_back(kRow);
        }
        m_kData.WriteBytes("ResSystem/TownPortal.zrn",
                           TravelTableBytes(TownPortalInfoTable::kTableId, kBuilt));
        ASSERT_TRUE(TownPortalInfoTable::Load("ResSystem\\TownPortal.zrn"));
    }
    // An effect scene of one quad in the effect folder, found by the next effect manager.
    void WriteEffectScene(const std::string& kName, const char* pcQuad) {
        m_kData.WriteBytes("ResEffect/.keep", {});
        std::string kError;
        ASSERT_TRUE(WriteLayoutFile("root " + kName + "\nquad " + pcQuad + "\n",
                                    m_kData.Real("ResEffect/" + kName + ".nif"), kError))
            << kError;
        platform::PathResolver::Instance().ForgetListings();
    }
    std::vector<GameTestBytes> ZoneSent() {
        return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken);
    }

    GameTestBytes m_kLoginSent, m_kWorldSent, m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};

// ---- the gate channel window ---------------------------------------------------------------

TEST(GateRecordTest, ShortBodiesReadAsFarAsTheyGoAndTheRangeIsInclusive) {
    const GameTestBytes kBody = TravelGateBody(7, 1000, 2000, 300, 2, {"Rou", "Eld"});
    GateRecord kRecord = GateRecord::Read(kBody.data(), kBody.size());
    EXPECT_EQ(kRecord.m_usHandle, 7);
    EXPECT_EQ(kRecord.m_uiY, 2000u);
    EXPECT_EQ(kRecord.ChannelName(1), "Eld");
    EXPECT_EQ(kRecord.ChannelName(5), "");
    // Exactly at the range stays; one unit farther is out.
    EXPECT_TRUE(kRecord.IsInRange(1300.0f, 2000.0f));
    EXPECT_FALSE(kRecord.IsInRange(1301.0f, 2000.0f));
    EXPECT_TRUE(kRecord.IsInRange(1000.0f, 1700.0f));
    // A body cut inside the first name: what it holds is read, the rest is zero.
    kRecord = GateRecord::Read(kBody.data(), 15);
    EXPECT_EQ(kRecord.m_ucCount, 2);
    EXPECT_EQ(kRecord.ChannelName(0), "Ro");
    EXPECT_EQ(kRecord.ChannelName(1), "");
    kRecord = GateRecord::Read(nullptr, 40);
    EXPECT_EQ(kRecord.m_usHandle, 0);
    // A name of twelve characters fills its field without a terminator.
    const GameTestBytes kLong = TravelGateBody(1, 0, 0, 0, 1, {"TwelveChars!"});
    EXPECT_EQ(GateRecord::Read(kLong.data(), kLong.size()).ChannelName(0), "TwelveChars!");
}

TEST_F(TravelWindowsTest, GateChannelsOfferTwoKnownMapsAndSendTheChoice) {
    GameFrameWork kGame;
    GateChannelWin* pkGate = GateChannelWin::New(&kGame);
    ASSERT_NE(pkGate, nullptr);
    EXPECT_EQ(pkGate->GetRecord().m_usHandle, GateRecord::kNoGate);
    const std::string kIdle = TravelText(pkGate->GetCaption(0));
    // Count 0: the window opens with the captions it had.
    GameTestBytes kBody = TravelGateBody(3, 100, 100, 50, 0, {});
    pkGate->Open(kBody.data(), kBody.size());
    EXPECT_TRUE(m_kMgr.IsOpen(pkGate));
    EXPECT_EQ(TravelText(pkGate->GetCaption(0)), kIdle);
    // Count 5: two captions, the question names the first.
    kBody = TravelGateBody(3, 100, 100, 50, 5, {"Eld", "RouN", "Rou", "Eld", "Rou"});
    pkGate->Open(kBody.data(), kBody.size());
    EXPECT_EQ(TravelText(pkGate->GetQuestion()), "go to Eld City?");
    EXPECT_EQ(TravelText(pkGate->GetCaption(0)), "Eld City");
    EXPECT_EQ(TravelText(pkGate->GetCaption(1)), "North");
    EXPECT_EQ(TravelText(pkGate->GetCaption(2)), kIdle) << "the cancel button keeps its caption";
    pkGate->OnCommand(GateChannelWin::CMD_SECOND, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkGate));
    GameTestBytes kName(12, 0);
    std::memcpy(kName.data(), "RouN", 4);
    EXPECT_EQ(ZoneSent(), std::vector<GameTestBytes>{GameTestMessage(6, 31, kName)});
    EXPECT_EQ(pkGate->GetRecord().m_usHandle, 3) << "a choice keeps the record";
    // An unknown first name ends the labelling; choosing it sends nothing.
    kBody = TravelGateBody(4, 100, 100, 50, 2, {"Nowhere", "Eld"});
    pkGate->Open(kBody.data(), kBody.size());
    EXPECT_EQ(TravelText(pkGate->GetCaption(0)), "Eld City");
    pkGate->OnCommand(GateChannelWin::CMD_FIRST, 0);
    EXPECT_TRUE(ZoneSent().empty());
    // Cancel forgets the gate.
    pkGate->Open(kBody.data(), kBody.size());
    pkGate->OnCommand(GateChannelWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkGate));
    EXPECT_EQ(pkGate->GetRecord().m_usHandle, GateRecord::kNoGate);
    EXPECT_TRUE(ZoneSent().empty());
    m_kMgr.Destroy(pkGate);
}

// ---- the town portal ------------------------------------------------------------------------

TEST(TownPortalPagesTest, PagesFollowEachOtherWithinTheirRowCounts) {
    const struct {
        std::vector<std::uint8_t> m_kPages;
        TownPortalPagesCheck m_eResult;
        std::int32_t m_iHighest;
    } kCases[] = {
        {{0, 0, 0, 1, 1, 1}, TownPortalPagesCheck::Accepted, 1},
        {{0, 0, 0, 1, 1, 1, 1, 2}, TownPortalPagesCheck::Accepted, 2},
        {{0, 0, 0, 0}, TownPortalPagesCheck::Accepted, 0},
        {{0, 2}, TownPortalPagesCheck::PageGap, 0},
        {{0, 0, 0, 0, 1}, TownPortalPagesCheck::TooManyRows, 0},
        {{}, TownPortalPagesCheck::Accepted, 0},
    };
    for (const auto& kCase : kCases) {
        const TownPortalPages kPages = TownPortalPages::Check(kCase.m_kPages);
        EXPECT_EQ(kPages.m_eResult, kCase.m_eResult) << kCase.m_kPages.size();
        EXPECT_EQ(kPages.m_iHighestPage, kCase.m_iHighest) << kCase.m_kPages.size();
    }
}

TEST_F(TravelWindowsTest, TownPortalRefusesATableWithAPageGap) {
    WritePortals({{1, 1, 0, "Rou"}, {2, 1, 2, "Eld"}});
    std::vector<std::string> kBoxes;
    static std::vector<std::string>* s_pkBoxes = nullptr;
    s_pkBoxes = &kBoxes;
    const auto pfnPrevious = NiMessageBoxHook;
    NiMessageBoxHook = [](const char* pcText, const char* pcCaption, unsigned int) {
        s_pkBoxes->push_back(std::string(pcText) + "/" + pcCaption);
        return 0;
    };
    GameFrameWork kGame;
    EXPECT_EQ(MapLinkGateWin::New(&kGame), nullptr);
    NiMessageBoxHook = pfnPrevious;
    EXPECT_EQ(kBoxes, std::vector<std::string>{"MapLinkGateWin/error"});
}

TEST_F(TravelWindowsTest, TownPortalShowsTheDestinationsByLevelAndEnablesThemAfterTheFade) {
    WritePortals({{1, 1, 0, "Rou"}, {2, 5, 0, "Eld"}, {3, 20, 0, "RouN"}, {4, 1, 1, "Eld"}});
    GameFrameWork kGame;
    MapLinkGateWin* pkPortal = MapLinkGateWin::New(&kGame);
    ASSERT_NE(pkPortal, nullptr);
    EXPECT_EQ(pkPortal->GetHighestPage(), 1);
    m_kMgr.Open(pkPortal);
    using Picture = MapLinkGateWin::SlotPicture;
    // Rou is the current field, Eld is open to level 10, RouN needs 20.
    EXPECT_EQ(pkPortal->GetSlotPicture(0), Picture::Disabled);
    EXPECT_EQ(pkPortal->GetSlotAction(0), "");
    EXPECT_EQ(TravelText(pkPortal->GetLevelCaption(0)), "here");
    EXPECT_EQ(pkPortal->GetSlotPicture(1), Picture::Usable);
    EXPECT_EQ(pkPortal->GetSlotAction(1), "Eld");
    EXPECT_FALSE(pkPortal->GetLevelCaption(1)->IsShown());
    EXPECT_EQ(pkPortal->GetSlotPicture(2), Picture::Disabled);
    EXPECT_EQ(TravelText(pkPortal->GetLevelCaption(2)), "Lv 20");
    EXPECT_TRUE(pkPortal->GetLevelCaption(2)->IsShown());
    // Nothing takes clicks during the fade.
    pkPortal->AdvanceFade(0.5f);
    EXPECT_FALSE(pkPortal->IsReady());
    EXPECT_FALSE(pkPortal->GetSlot(1)->IsEnabled());
    EXPECT_FALSE(pkPortal->GetCloseButton()->IsEnabled());
    pkPortal->AdvanceFade(0.5f);
    EXPECT_TRUE(pkPortal->IsReady());
    EXPECT_FALSE(pkPortal->GetSlot(0)->IsEnabled());
    EXPECT_TRUE(pkPortal->GetSlot(1)->IsEnabled());
    EXPECT_FALSE(pkPortal->GetSlot(2)->IsEnabled()) << "level 10 below 20";
    EXPECT_TRUE(pkPortal->GetCloseButton()->IsEnabled());
    // The second page: one destination and two empty slots, enabled by level at once.
    pkPortal->OnCommand(MapLinkGateWin::CMD_NEXT, 0);
    EXPECT_EQ(pkPortal->GetPage(), 1);
    EXPECT_EQ(pkPortal->GetSlotPicture(1), Picture::Empty);
    EXPECT_EQ(pkPortal->GetSlotPicture(2), Picture::Empty);
    pkPortal->AdvanceFade(0.0f);
    EXPECT_TRUE(pkPortal->GetSlot(0)->IsEnabled());
    EXPECT_FALSE(pkPortal->GetSlot(1)->IsEnabled());
    // Paging wraps both ways.
    pkPortal->OnCommand(MapLinkGateWin::CMD_NEXT, 0);
    EXPECT_EQ(pkPortal->GetPage(), 0);
    pkPortal->OnCommand(MapLinkGateWin::CMD_PREVIOUS, 0);
    EXPECT_EQ(pkPortal->GetPage(), 1);
    // A choice sends the first row of that destination's link id (6/26), then closes.
    pkPortal->OnCommand(MapLinkGateWin::CMD_SLOT,
                        reinterpret_cast<std::intptr_t>(pkPortal->GetSlot(0)));
    const std::vector<GameTestBytes> kSent = ZoneSent();
    ASSERT_FALSE(kSent.empty());
    EXPECT_EQ(kSent.front(), GameTestMessage(6, 26, {2}));
    EXPECT_FALSE(m_kMgr.IsOpen(pkPortal));
    EXPECT_EQ(pkPortal->GetPage(), 0) << "closing goes back to the first page";
    m_kMgr.Destroy(pkPortal);
}

// ---- the pet name editor --------------------------------------------------------------------

TEST_F(TravelWindowsTest, PetNameNeedsFourBytesAndAnswersWithSeventyNineOrEightyOne) {
    ZrnWriter kBadNames(BadNameFilterTable::kTableId);
    kBadNames.AddRow(ZrnRowBuilder(36).Text(0, 32, "GM").U32(32, 1));
    m_kData.WriteBytes("ResSystem/BadNameFilter.zrn", kBadNames.Build());
    ResetTextFilters();
    DialogTestFrameWork kOwner;
    PetNameEditWin* pkName = PetNameEditWin::New(&kOwner);
    ASSERT_NE(pkName, nullptr);
    ASSERT_NE(pkName->GetEdit(), nullptr);
    ASSERT_NE(pkName->GetOkButton(), nullptr);
    pkName->SetPetId(0x1234);
    m_kMgr.Open(pkName);
    const std::string kWindowName = static_cast<RkWin*>(pkName)->GetName() ? static_cast<RkWin*>(pkName)->GetName() : "";
    pkName->SetTypedName("abc");
    // The typed name is not the window's own name (the window manager finds windows by it).
    EXPECT_EQ(std::string(static_cast<RkWin*>(pkName)->GetName() ? static_cast<RkWin*>(pkName)->GetName() : ""),
              kWindowName);
    pkName->Update(0.0f);
    EXPECT_FALSE(pkName->GetOkButton()->IsEnabled());
    pkName->OnCommand(PetNameEditWin::CMD_OK, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkName)) << "three bytes are refused";
    // A name the bad-name filter refuses sends nothing and leaves the window open.
    pkName->SetTypedName("theGMx");
    kOwner.TakeHeard();
    pkName->OnCommand(PetNameEditWin::CMD_OK, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkName));
    EXPECT_TRUE(kOwner.TakeHeard().empty());
    pkName->SetTypedName("abcd");
    pkName->Update(0.0f);
    EXPECT_TRUE(pkName->GetOkButton()->IsEnabled());
    // The field holds sixteen bytes, never a seventeenth.
    pkName->SetTypedName("0123456789abcdefX");
    EXPECT_EQ(std::string(pkName->GetTypedName()).size(), 16u);
    kOwner.TakeHeard();
    pkName->OnCommand(PetNameEditWin::CMD_OK, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkName));
    EXPECT_EQ(kOwner.TakeHeard(), std::vector<std::string>{"msg79"});
    EXPECT_EQ(pkName->GetPetId(), 0x1234);
    // Reopening starts empty; Cancel answers 81.
    m_kMgr.Open(pkName);
    EXPECT_EQ(std::string(pkName->GetTypedName()), "");
    pkName->OnCommand(PetNameEditWin::CMD_CANCEL, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkName));
    EXPECT_EQ(kOwner.TakeHeard(), std::vector<std::string>{"msg81"});
    m_kMgr.Destroy(pkName);
    ResetTextFilters();
    BadNameFilterTable::ReleaseInstance();
}

// ---- the class change offer -------------------------------------------------------------------

TEST(ClassChangeCostTest, TheCostSplitsIntoGemGoldSilverAndCopper) {
    const ClassChangeCost kCost = ClassChangeCost::Of(1234567890123LL);
    EXPECT_EQ(kCost.m_ullGem, 12345u);
    EXPECT_EQ(kCost.m_ullGold, 67u);
    EXPECT_EQ(kCost.m_ullSilver, 890u);
    EXPECT_EQ(kCost.m_ullCopper, 123u);
}

TEST_F(TravelWindowsTest, ClassChangeShowsTheCostAndTheNewClassEmblem) {
    GameFrameWork kGame;
    ClassChangeWin* pkChange = ClassChangeWin::New(&kGame);
    ASSERT_NE(pkChange, nullptr);
    IClassChangeView& kView = *pkChange;
    // The offer as 12/96 carries it: the class, then the cost's low and high halves.
    const std::uint64_t ullCost = 1234567890123ULL;
    kView.TakeClassChange(26, static_cast<std::uint32_t>(ullCost),
                          static_cast<std::uint32_t>(ullCost >> 32));
    EXPECT_EQ(pkChange->GetNewClass(), 26);
    EXPECT_EQ(TravelText(pkChange->GetMoneyText(0)), "123 ");
    EXPECT_EQ(TravelText(pkChange->GetMoneyText(3)), "12345 ");
    ASSERT_NE(pkChange->GetShownEmblem(1), nullptr);
    EXPECT_EQ(pkChange->GetShownEmblem(0), nullptr) << "no main character: no current emblem";
    // A class without an emblem shows none.
    pkChange->SetClasses(3);
    EXPECT_EQ(pkChange->GetShownEmblem(1), nullptr);
    // Without a charged-effect row of kind 39 the item checks are skipped: slot 144.
    std::int32_t iSlot = 0;
    EXPECT_EQ(pkChange->CheckRequest(iSlot), ClassChangeWin::kCodeDone);
    EXPECT_EQ(iSlot, ClassChangeWin::kNoSlot);
    // The scroll bar is made from the layout; without effect scenes there are no animations.
    EXPECT_NE(pkChange->GetSlideBar(), nullptr);
    EXPECT_EQ(pkChange->GetLoopEffect(), nullptr);
    m_kMgr.Destroy(pkChange);
}

TEST_F(TravelWindowsTest, ClassChangeLoopsOnThePictureAndFinishesOnTheArrowWhenConfirmed) {
    for (const char* pcName : {ClassChangeWin::kLoopEffect, ClassChangeWin::kEndEffect}) {
        ASSERT_NO_FATAL_FAILURE(WriteEffectScene(pcName, "Light 150 40 60 60"));
    }
    EffectMgr kEffects;
    kEffects.Initialize();
    GameFrameWork kGame;
    ClassChangeWin* pkChange = ClassChangeWin::New(&kGame);
    ASSERT_NE(pkChange, nullptr);
    SpriteEffect* pkLoop = pkChange->GetLoopEffect();
    SpriteEffect* pkEnd = pkChange->GetEndEffect();
    ASSERT_NE(pkLoop, nullptr);
    ASSERT_NE(pkEnd, nullptr);
    // Drawn in the window's coordinates, each scene is moved back by its sprite's place.
    RkWinSpr* pkImage = pkChange->GetImage();
    RkWinSpr* pkArrow = pkChange->GetArrow();
    ASSERT_NE(pkImage, nullptr);
    ASSERT_NE(pkArrow, nullptr);
    EXPECT_EQ(pkLoop->GetRoot()->GetParent(), pkImage) << "the loop plays from the start";
    EXPECT_EQ(pkLoop->GetRoot()->GetTranslate().x, -static_cast<float>(pkImage->GetX()));
    EXPECT_EQ(pkLoop->GetRoot()->GetTranslate().y, -static_cast<float>(pkImage->GetY()));
    EXPECT_EQ(pkEnd->GetRoot()->GetTranslate().x, -static_cast<float>(pkArrow->GetX()));
    // The loop stays when a run ends.
    pkChange->Update(1000.0f);
    EXPECT_EQ(pkLoop->GetRoot()->GetParent(), pkImage);
    // The finish waits for the confirmation, then plays on the arrow, shown.
    EXPECT_EQ(pkEnd->GetRoot()->GetParent(), nullptr);
    m_kMgr.Open(pkChange);
    pkChange->OnCommand(ClassChangeWin::CMD_CONFIRM, 0);
    EXPECT_EQ(pkEnd->GetRoot()->GetParent(), pkArrow);
    EXPECT_FALSE(pkEnd->GetRoot()->GetAppCulled());
    EXPECT_TRUE(pkEnd->IsPlaying());
    m_kMgr.Close(pkChange);
    m_kMgr.Destroy(pkChange);
}

// ---- the wing stones ---------------------------------------------------------------------------

TEST(WingStoneBlockTest, EntriesAreReadOnlyWhereTheCountAndTheRecordHoldThem) {
    std::uint8_t aucRecord[WingStoneBlock::kSize] = {};
    aucRecord[2] = 2;
    aucRecord[3] = 0x02, aucRecord[4] = 0x00;   // entry 0: map 2
    aucRecord[5] = 0x10, aucRecord[6] = 0x27;   // x 10000
    aucRecord[9] = 0x20, aucRecord[10] = 0x4E;  // y 20000
    aucRecord[13] = 0xFF, aucRecord[14] = 0xFF; // entry 1: empty
    const WingStoneBlock kBlock(aucRecord, sizeof(aucRecord));
    ASSERT_TRUE(kBlock.GetEntry(0));
    EXPECT_EQ(kBlock.GetEntry(0)->m_usMapId, 2);
    EXPECT_EQ(kBlock.GetEntry(0)->m_uiX, 10000u);
    EXPECT_EQ(kBlock.GetEntry(0)->m_uiY, 20000u);
    EXPECT_TRUE(kBlock.GetEntry(1)->IsEmpty());
    EXPECT_FALSE(kBlock.GetEntry(2)) << "past the count";
    // A count past what the record holds reads the ten entries that fit, no more.
    aucRecord[2] = 255;
    const WingStoneBlock kLong(aucRecord, sizeof(aucRecord));
    EXPECT_TRUE(kLong.GetEntry(9));
    EXPECT_FALSE(kLong.GetEntry(10));
    // A short record reads zero beyond its end.
    const WingStoneBlock kShort(aucRecord, 8);
    EXPECT_EQ(kShort.GetEntry(0)->m_uiY, 0u);
}

TEST(WingStoneMapTest, ThePreviewScaleAndMarkShareTheFullMapSpace) {
    // Bounds 0..255: two pixels a map unit.
    FullMapTransform kTransform = FullMapTransform::Of(1.0f, 0, 0, 255, 255);
    EXPECT_FLOAT_EQ(kTransform.m_fSx, 2.0f);
    EXPECT_FLOAT_EQ(kTransform.m_fSy, 2.0f);
    // Bounds 0..511: the point (0, 0) is the picture's bottom-left corner, the y term
    // counting from 512 whatever the map's height.
    kTransform = FullMapTransform::Of(1.0f, 0, 0, 511, 511);
    float x = -1.0f, y = -1.0f;
    kTransform.WorldToMap(0.0f, 0.0f, x, y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 512.0f);
    kTransform = FullMapTransform::Of(1.0f, 0, 0, 255, 255);
    kTransform.WorldToMap(0.0f, 0.0f, x, y);
    EXPECT_FLOAT_EQ(y, 1024.0f);
}

TEST_F(TravelWindowsTest, WingStoneRefusesAnEmptyEntryOnceThenFlies) {
    DialogTestFrameWork kOwner;
    WingStoneWin* pkWing = WingStoneWin::New(&kOwner);
    ASSERT_NE(pkWing, nullptr);
    // The stone's icon sits on its slot (14, 30 in the layout's frame).
    ASSERT_NE(pkWing->GetStoneIcon(), nullptr);
    EXPECT_EQ(pkWing->GetStoneIcon()->GetX(), 14);
    EXPECT_EQ(pkWing->GetStoneIcon()->GetY(), 30);
    // The pop-up list's entry 1 of an empty place.
    ASSERT_NE(GetNamedSlotMenuItem(1, " 2. Empty", WingStoneBlock::kEmptyMap), nullptr);
    pkWing->SelectSavedPosition(1);
    EXPECT_TRUE(pkWing->IsSelectionMade());
    EXPECT_TRUE(pkWing->IsSelectedEmpty());
    EXPECT_EQ(TravelText(pkWing->GetSelectionText()), " 2. Empty");
    m_kMgr.Open(pkWing);
    kOwner.TakeHeard();
    pkWing->Fly();
    EXPECT_TRUE(ZoneSent().empty());
    EXPECT_EQ(kOwner.TakeHeard(), std::vector<std::string>{"msg25"});
    EXPECT_TRUE(m_kMgr.IsOpen(pkWing));
    pkWing->Fly();
    EXPECT_EQ(ZoneSent(), std::vector<GameTestBytes>{GameTestMessage(6, 22, {1})});
    EXPECT_FALSE(m_kMgr.IsOpen(pkWing));
    // A made selection survives the next use of the item.
    pkWing->BeginSelection();
    EXPECT_EQ(pkWing->GetSelectedIndex(), 1);
    m_kMgr.Destroy(pkWing);
    ReleasePopupMenuItems();
}

TEST_F(TravelWindowsTest, WingStoneSaveIsRefusedWhereTheMapForbidsIt) {
    std::vector<ZrnRowBuilder> kMaps;
    ZrnRowBuilder kPrison(80);
    kPrison.U16(0, 4).Text(2, 12, "EldPri").Text(14, 32, "Prison").U8(58, 1);
    kMaps.push_back(kPrison);
    m_kData.WriteBytes("ResSystem/MapInfo.zrn", TravelTableBytes(MapInfoTab::kTableId, kMaps));
    ASSERT_TRUE(MapInfoTab::Load("ResSystem\\MapInfo.zrn"));
    AccountCharData::Instance().SetMapName("EldPri");
    DialogTestFrameWork kOwner;
    WingStoneWin* pkWing = WingStoneWin::New(&kOwner);
    ASSERT_NE(pkWing, nullptr);
    kOwner.TakeHeard();
    pkWing->SavePosition();
    EXPECT_TRUE(ZoneSent().empty());
    EXPECT_EQ(kOwner.TakeHeard(), std::vector<std::string>{"msg25"});
    AccountCharData::Instance().SetMapName("Rou");
    pkWing->SavePosition();
    EXPECT_EQ(ZoneSent(), std::vector<GameTestBytes>{GameTestMessage(6, 20, {0})});
    m_kMgr.Destroy(pkWing);
}

// ---- the chat colour spin ----------------------------------------------------------------------

TEST_F(TravelWindowsTest, ChatColourSpinSendsNoEarlierThanSixSecondsAndRevealsTheAnswer) {
    std::vector<ZrnRowBuilder> kColours;
    for (std::uint8_t i = 1; i <= 4; ++i) {
        ZrnRowBuilder kRow(4);
        kRow.U8(0, i).U8(1, static_cast<std::uint8_t>(40 * i)).U8(2, 100).U8(3, 200);
        kColours.push_back(kRow);
    }
    m_kData.WriteBytes("ResSystem/ChatColor.zrn",
                       TravelTableBytes(ChatColorTab::kTableId, kColours));
    ASSERT_TRUE(ChatColorTab::Load("ResSystem\\ChatColor.zrn"));
    ASSERT_NO_FATAL_FAILURE(WriteEffectScene(ChatColorSpinWin::kEffectName, "Glow 0 0 8 8"));
    EffectMgr kEffects;
    kEffects.Initialize();
    DialogTestFrameWork kOwner;
    ChatColorSpinWin* pkSpin = ChatColorSpinWin::New(&kOwner);
    ASSERT_NE(pkSpin, nullptr);
    m_kMgr.Open(pkSpin);
    // The answer to the confirmation starts the spin at the game clock's time.
    pkSpin->Setup(3, 239, 1, 0);
    pkSpin->StartSpin(100.0f);
    EXPECT_FALSE(pkSpin->IsIdle());
    // Ok while it spins does nothing; neither does closing.
    pkSpin->OnCommand(ChatColorSpinWin::CMD_OK, 0);
    pkSpin->OnCommand(ChatColorSpinWin::CMD_CLOSE, 0);
    EXPECT_TRUE(m_kMgr.IsOpen(pkSpin));
    // Nothing goes out before six seconds.
    for (float t = 100.0f; t < 105.9f; t += 1.0f / 30.0f) {
        pkSpin->Step(t);
    }
    EXPECT_FALSE(pkSpin->IsRequestSent());
    EXPECT_TRUE(ZoneSent().empty());
    EXPECT_GT(pkSpin->GetInterval(), ChatColorSpinWin::kSpinInterval) << "the flicker slows down";
    kOwner.TakeHeard();
    pkSpin->Step(106.0f);
    EXPECT_EQ(ZoneSent(), std::vector<GameTestBytes>{GameTestMessage(12, 85, {3})});
    // The flicker goes on until the answer, which shows at the next step.
    pkSpin->Step(107.0f);
    EXPECT_FALSE(pkSpin->IsFinished());
    pkSpin->SetResult(2);
    pkSpin->Step(107.1f);
    EXPECT_TRUE(pkSpin->IsIdle());
    EXPECT_TRUE(pkSpin->IsFinished());
    EXPECT_EQ(pkSpin->GetShownColour(), 2);
    EXPECT_EQ(kOwner.TakeHeard(), std::vector<std::string>{"msg25"});
    // The reveal glows on the swatch itself, where the layout's effect node stands.
    ASSERT_NE(pkSpin->GetEffect(), nullptr);
    NiNode* pkGlow = pkSpin->GetEffect()->GetRoot();
    EXPECT_EQ(pkGlow->GetParent(), pkSpin->GetSwatch());
    EXPECT_EQ(pkGlow->GetTranslate().x, 0.0f);
    EXPECT_EQ(pkGlow->GetTranslate().y, 0.0f);
    pkSpin->OnCommand(ChatColorSpinWin::CMD_CLOSE, 0);
    EXPECT_FALSE(m_kMgr.IsOpen(pkSpin));
    // Without any answer the spin gives up after thirty seconds, so it can be closed.
    m_kMgr.Open(pkSpin);
    pkSpin->StartSpin(100.0f);
    for (float t = 100.0f; t < 131.0f; t += 0.5f) {
        pkSpin->Step(t);
    }
    EXPECT_TRUE(pkSpin->IsIdle());
    ZoneSent();
    // A refusal ends it at once.
    pkSpin->StartSpin(200.0f);
    pkSpin->EndWithError();
    EXPECT_TRUE(pkSpin->IsIdle());
    m_kMgr.Destroy(pkSpin);
    ChatColorTab::ReleaseInstance();
}

} // namespace
