// What a shout's send checks before it goes: refused while a timed announcement holds its
// thirty-second mark (and sent again once it has passed), refused in its cool-down, a colour
// tag (also one with blanks in it) before the length, 68 characters with a double-byte one
// counting once, the empty text and the unchanged hint; and the refusals' fallback texts.
// Then the window in a game screen on the demo data: opened by window message 52 for the
// shout item's bag slot (dimmed while open), the item's count, the counter, the bytes of
// 8/75, the cool-down that outlives a reopening, the word filter and the colour markup.

#include "windows/quest/RoarWin.h"

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "app/GameFrameClock.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "data/TextFilterTable.h"
#include "game/GameFrameWork.h"
#include "game/GameLookups.h"
#include "game/GameServices.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "tests/windows/character/AnnounceTestSupport.h"
#include "ui/EditWin.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinText.h"
#include "windows/character/AnnounceWin.h"
#include "windows/items/InvWin.h"
#include "windows/items/InventoryWin.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <string>

namespace {

using Check = RoarWin::SendCheck;

using RoarWinTest = AnnounceDemoTest;

TEST_F(RoarWinTest, AShoutIsRefusedWhileATimedAnnouncementHoldsItsMark) {
    AnnounceWin* pkWin = AnnounceWin::New(nullptr, -1);
    ASSERT_NE(pkWin, nullptr);
    m_kMgr.Open(pkWin);
    pkWin->ShowAnnouncement("plain", GameColor{1, 2, 3, 255}, false, 0.0f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::Send) << "an untimed line holds no mark";
    pkWin->MarkNextTimed();
    pkWin->ShowAnnouncement("server notice", GameColor{1, 2, 3, 255}, false, 0.0f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::GlobalNotice);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", true), Check::GlobalNotice) << "before the cool-down";
    EXPECT_EQ(RoarWin::CheckSend("", "hint", false), Check::GlobalNotice) << "before the text";
    pkWin->Update(100.0f + 29.9f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::GlobalNotice);
    pkWin->Update(100.0f + 30.1f);
    EXPECT_EQ(RoarWin::CheckSend("hello", "hint", false), Check::Send) << "the mark has passed";
}

TEST_F(RoarWinTest, TheTextIsCheckedForMarkupLengthAndInput) {
    // "\xb0\xa1" is one double-byte character (a Hangul syllable).
    const std::string k68(68, 'a');
    std::string kDouble68;
    for (int i = 0; i < 68; ++i) {
        kDouble68 += "\xb0\xa1";
    }
    const struct {
        const char* m_pcName;
        std::string m_kText;
        bool m_bCoolingDown;
        Check m_eCheck;
    } kCases[] = {
        {"a plain line", "hello", false, Check::Send},
        {"in the cool-down", "hello", true, Check::CoolTime},
        {"68 characters", k68, false, Check::Send},
        {"69 characters", k68 + "a", false, Check::StringOver},
        {"68 double-byte characters", kDouble68, false, Check::Send},
        {"69 with one double-byte", kDouble68 + "\xb0\xa1", false, Check::StringOver},
        {"empty", "", false, Check::NotInput},
        {"the hint unchanged", "Type here", false, Check::NotInput},
        {"a colour tag", "{color,#FF0000,red}", false, Check::ColourMarkup},
        {"a colour tag with blanks", "hi { co lor , #FF0000,red}", false, Check::ColourMarkup},
        {"a colour tag past the length", k68 + "{color,#FF0000,x}", false, Check::ColourMarkup},
        {"a brace without a tag", "{colour} me", false, Check::Send},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        EXPECT_EQ(RoarWin::CheckSend(c.m_kText.c_str(), "Type here", c.m_bCoolingDown), c.m_eCheck);
    }
    EXPECT_EQ(RoarWin::CountChars("a\xb0\xa1z"), 3u);
    EXPECT_EQ(RoarWin::CountChars(nullptr), 0u);
}

TEST_F(RoarWinTest, EachRefusalHasItsTextAndTheOthersNone) {
    TextData::ReleaseInstance();
    EXPECT_STREQ(RoarWin::RefusalText(Check::GlobalNotice), "Error - Global Notice");
    EXPECT_STREQ(RoarWin::RefusalText(Check::CoolTime), "Error - CollTime");
    EXPECT_STREQ(RoarWin::RefusalText(Check::StringOver), "Error - String Over");
    EXPECT_STREQ(RoarWin::RefusalText(Check::NotInput), "Error - Not Input");
    EXPECT_EQ(RoarWin::RefusalText(Check::Send), nullptr);
    EXPECT_EQ(RoarWin::RefusalText(Check::ColourMarkup), nullptr);
}

// ---- the window ---------------------------------------------------------------------------

std::string RoarTextOf(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

class RoarWindowTest : public IconTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        // The word filter is read once a process: an earlier test may have read it from
        // another data folder.
        ResetTextFilters();
        m_fSavedAppTime = g_fAppTime;
        g_fAppTime = 50.0f;
        AnnounceWin::ClearTimedAnnouncement();
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        InstallGameServiceHooks();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::RoarWin || request.m_eClass == GameWinClass::InventoryWin) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        ItemContainer::Instance().ClearAll();
        m_pkRoar = dynamic_cast<RoarWin*>(m_kGame.GetWin(GameWinSlot::RoarWin));
        m_pkBag = dynamic_cast<InventoryWin*>(m_kGame.GetWin(GameWinSlot::InventoryWin));
        ASSERT_NE(m_pkRoar, nullptr);
        ASSERT_NE(m_pkBag, nullptr);
        Zone();
    }
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        RemoveServiceHooks();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        ItemContainer::Instance().ClearAll();
        AnnounceWin::ClearTimedAnnouncement();
        g_fAppTime = m_fSavedAppTime;
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        IconTest::TearDown();
    }
    // The server's 12/1: the item (id, count) lands in the bag slot.
    void PlaceInBag(std::uint8_t ucSlot, std::uint16_t usId, std::uint8_t ucCount) {
        const Bytes body{ucSlot, 0x24, ucSlot, 0x24, static_cast<std::uint8_t>(usId), static_cast<std::uint8_t>(usId >> 8),
                         ucCount};
        m_kGame.OnPacket(12, 1, static_cast<std::int32_t>(body.size()), body.data());
    }
    // The item use's window message 52 with the bag slot.
    void OpenFor(std::int32_t iSlot) {
        m_kGame.OnMessage(52, &iSlot, nullptr);
        m_kMgr.ProcessRequests();
    }
    bool Dimmed(std::int32_t iSlot) { return m_pkBag->GetBagIcon(iSlot) && m_pkBag->GetBagIcon(iSlot)->IsSlotDimmed(); }
    void Type(const char* pcText) {
        m_pkRoar->GetEdit()->SetText(pcText);
        m_pkRoar->Update(g_fAppTime);
    }
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    static Bytes Shout(std::uint8_t ucSlot, const std::string& kText) {
        Bytes kBody{ucSlot, static_cast<std::uint8_t>(kText.size() + 1)};
        kBody.insert(kBody.end(), kText.begin(), kText.end());
        kBody.push_back(0);
        return GameTestMessage(8, 75, kBody);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    RoarWin* m_pkRoar = nullptr;
    InventoryWin* m_pkBag = nullptr;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
    float m_fSavedAppTime = 0.0f;
};

TEST_F(RoarWindowTest, TheShoutItemOpensTheWindowAndASendGoesOnceInItsCoolDown) {
    PlaceInBag(12, RoarWin::kShoutItemId, 3);
    OpenFor(12);
    ASSERT_TRUE(m_kMgr.IsOpen(m_pkRoar));
    EXPECT_EQ(m_pkRoar->GetItemValue(), 12);
    EXPECT_TRUE(Dimmed(12)) << "the item's slot is dimmed while the window is open";
    ASSERT_NE(m_pkRoar->GetItemIcon(), nullptr);
    EXPECT_NE(m_pkRoar->GetItemIcon()->GetItem(), nullptr) << "the held item with its count";
    EXPECT_EQ(RoarTextOf(m_pkRoar->GetItemIcon()->GetCountText()), "3");
    EXPECT_STREQ(m_pkRoar->GetEdit()->GetText(), RoarWin::HintText());

    // The hint unchanged is no input.
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RoarWin::RefusalText(RoarWin::SendCheck::NotInput));
    EXPECT_TRUE(Zone().empty());
    // A line break goes as a blank; the counter counts a double-byte character once.
    Type("hello\r\nworld \xb0\xa1");
    EXPECT_EQ(m_pkRoar->GetCharCount(), 14) << "the line break counts as its two bytes";
    EXPECT_EQ(RoarTextOf(m_pkRoar->GetCountText()), "14/68");
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Shout(12, "hello world \xb0\xa1")}));
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRoar));
    EXPECT_FALSE(Dimmed(12));
    EXPECT_TRUE(m_pkRoar->IsCoolingDown());

    // The cool-down outlives closing: reopened, a second shout within 5 s is refused.
    OpenFor(12);
    Type("again");
    g_fAppTime += 4.9f;
    m_pkRoar->Update(g_fAppTime);
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RoarWin::RefusalText(RoarWin::SendCheck::CoolTime));
    EXPECT_TRUE(Zone().empty());
    g_fAppTime += 0.2f;
    m_pkRoar->Update(g_fAppTime);
    EXPECT_FALSE(m_pkRoar->IsCoolingDown());
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Shout(12, "again")}));
}

TEST_F(RoarWindowTest, AFilteredWordReplacesTheTextAndColourMarkupClosesUnsent) {
    PlaceInBag(5, RoarWin::kShoutItemId, 1);
    OpenFor(5);
    // The filter's word: the box gets the filtered text and nothing goes; a second press
    // sends the filtered text.
    Type("you BADWORD");
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_TRUE(Zone().empty());
    EXPECT_STREQ(m_pkRoar->GetEdit()->GetText(), "you ***");
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_EQ(Zone(), (std::vector<Bytes>{Shout(5, "you ***")}));
    m_kMgr.ProcessRequests();
    // Colour markup, even with blanks: the window closes unsent and the slot is undimmed.
    g_fAppTime += 6.0f;
    m_pkRoar->Update(g_fAppTime);
    OpenFor(5);
    EXPECT_TRUE(Dimmed(5));
    Type("look { color , #FF0000,red}");
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    m_kMgr.ProcessRequests();
    EXPECT_TRUE(Zone().empty());
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRoar));
    EXPECT_FALSE(Dimmed(5));
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), TextData3::GetText(RoarWin::kMarkupText3));
    // Cancel undims as well; without the item the icon shows the shout item with "0".
    OpenFor(5);
    ItemContainer::Instance().ClearAll();
    m_pkRoar->Update(g_fAppTime);
    EXPECT_EQ(RoarTextOf(m_pkRoar->GetItemIcon()->GetCountText()), "0");
    m_pkRoar->OnCommand(RoarWin::CMD_CANCEL, 0);
    m_kMgr.ProcessRequests();
    EXPECT_FALSE(m_kMgr.IsOpen(m_pkRoar));
    // 69 characters are refused.
    OpenFor(5);
    Type(std::string(69, 'x').c_str());
    m_pkRoar->OnCommand(RoarWin::CMD_SEND, 0);
    EXPECT_EQ(m_kGame.GetLastSystemMessage(), RoarWin::RefusalText(RoarWin::SendCheck::StringOver));
    EXPECT_TRUE(Zone().empty());
}

} // namespace
