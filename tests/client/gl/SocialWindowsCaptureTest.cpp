// The social windows on the game screen (the shared game, GameScreenCapture.h). The first
// picture: the community window's party-match tab with the first page of the development
// server's 25 seekers (20 rows) and, at the right, the shout window opened for a bag slot
// with a typed text and its counter (PartyMatchShout.png). The second: the expedition
// scenario (tools/devserver/scenarios/expedition.txt) makes the character the leader of
// a full expedition; the first party's window shows its five rows with their HP bars in
// the class colours and the leader's row with the state icons of every kind, the
// loot-option window its captioned rows and the loot master, and its loot-master button
// the member list with the loot master in yellow (ExpeditionWindows.png). Each picture is
// compared with its reference (written instead when SOCIAL_WINDOWS_WRITE_REFERENCE is
// "1"; a changed reference is a reviewed change). Both put back what they opened, the
// expedition and the character's states.

#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "game/Party.h"
#include "game/RaidInfo.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevScenario.h"
#include "ui/AbstateIcon.h"
#include "ui/EditWin.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"
#include "ui/SlideListWin.h"
#include "windows/quest/RoarWin.h"
#include "windows/social/CPartyMatchWin.h"
#include "windows/social/ExpeditionLootOptionWin.h"
#include "windows/social/ExpeditionLootSelectWin.h"
#include "windows/social/ExpeditionPartyWin.h"
#include "windows/social/ExpeditionWin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using devserver::DevScenario;

constexpr unsigned kSocialWinsFrameLimit = 3000;
constexpr int kSocialWinsSettleFrames = 20;
constexpr int kSocialWinsTolerance = 24;
constexpr double kSocialWinsOutlierShare = 0.02;
// The community window's party-match tab and the window message that opens a tab.
constexpr std::int32_t kPartyMatchTab = 2;
constexpr std::uint32_t kOpenCommunityTab = 40;
// The window message of a used shout item, with the item's bag slot.
constexpr std::uint32_t kUseShoutItem = 52;
constexpr std::int32_t kShoutSlot = 12;
// By then the scenario's expedition, its points and loot options and the states came.
constexpr long long kExpeditionAllMs = 3000;
constexpr std::uint32_t kEveryStateKind = 0x1F;

// The first page of the party finder's 25 seekers (14/85: page 0, registered 0, two pages,
// 25 entries of {6 carried bytes, name 20, message 128}), as the server lists them.
std::vector<std::uint8_t> SeekerPage() {
    std::vector<std::uint8_t> body = {0, 0, 0, 0, 2, 0, 25, 0};
    for (int i = 1; i <= 25; ++i) {
        std::uint8_t entry[154] = {};
        const std::string name = (i < 10 ? "Seeker0" : "Seeker") + std::to_string(i);
        std::memcpy(entry + 6, name.data(), name.size());
        const std::string message = i % 3 == 0 ? "Any party for the north gate" : "Looking for a party";
        std::memcpy(entry + 26, message.data(), message.size());
        body.insert(body.end(), entry, entry + sizeof(entry));
    }
    return body;
}

// The scenario names the demo character "Demo"; the captures' character has its own name:
// every 20-byte name field "Demo" takes it.
bool RenameDemoLeader(devserver::DevReply& message) {
    const std::string own(AccountCharData::Instance().GetCharName());
    std::uint8_t demo[20] = {'D', 'e', 'm', 'o'};
    std::uint8_t name[20] = {};
    std::memcpy(name, own.data(), std::min<std::size_t>(own.size(), sizeof(name)));
    std::vector<std::uint8_t>& body = message.payload;
    for (auto it = body.begin(); body.end() - it >= 20;) {
        it = std::search(it, body.end(), demo, demo + sizeof(demo));
        if (body.end() - it < 20) {
            break;
        }
        std::copy(name, name + sizeof(name), it);
        it += 20;
    }
    return true;
}

void CompareOrWrite(const char* pcFolder, const char* pcName, const CaptureShot& shot) {
    const std::string path = std::string(pcFolder) + "/" + pcName;
    if (CaptureWriteAsked("SOCIAL_WINDOWS_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(path, shot));
        GTEST_SKIP() << "reference written to " << path;
    }
    ExpectNearReference(path, shot, kSocialWinsTolerance, kSocialWinsOutlierShare);
}

struct PartyMatchSeen {
    int m_iSettleFrames = 0;
    std::int32_t m_iRoarX = 0;
    std::int32_t m_iRoarY = 0;
    int m_iRows = 0;
    std::string m_kFirst;
    std::string m_kCounter;
    CaptureShot m_kShot;
};

struct ExpeditionSeen {
    DevScenario m_kScript;
    int m_iSettleFrames = 0;
    std::uint32_t m_uiStatesBefore = 0;
    std::vector<RkWin*> m_kOpenBefore;
    std::int32_t m_iPartyX = 0;
    std::int32_t m_iPartyY = 0;
    int m_iLeaderIcons = 0;
    int m_iMembers = 0;
    std::string m_kLootMaster;
    CaptureShot m_kShot;
};

} // namespace

TEST_F(GameScreenCapture, ThePartyMatchListAndTheShoutWindow) {
    const char* pcFolder = std::getenv("SOCIAL_WINDOWS_REFERENCE_DIR");
    ASSERT_NE(pcFolder, nullptr) << "set SOCIAL_WINDOWS_REFERENCE_DIR to the reference folder";
    PartyMatchSeen seen;
    ASSERT_TRUE(Play(kSocialWinsFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
        auto* match = dynamic_cast<CPartyMatchWin*>(game.GetWin(GameWinSlot::CPartyMatchWin));
        auto* roar = dynamic_cast<RoarWin*>(game.GetWin(GameWinSlot::RoarWin));
        if (!match || !roar) {
            return;
        }
        if (frame == 1) {
            // The tab asks for page 0, which the next frame hands it; the shout window opens
            // for the slot and stands at the right edge, clear of the list.
            std::int32_t tab = kPartyMatchTab;
            game.OnMessage(kOpenCommunityTab, &tab, nullptr);
            std::int32_t slot = kShoutSlot;
            game.OnMessage(kUseShoutItem, &slot, nullptr);
            return;
        }
        if (frame == 2) {
            seen.m_iRoarX = roar->GetX();
            seen.m_iRoarY = roar->GetY();
            const std::vector<std::uint8_t> page = SeekerPage();
            game.OnPacket(14, 85, static_cast<std::int32_t>(page.size()), page.data());
            roar->SetPos(static_cast<std::int32_t>(RkWin::ms_uiScreenWidth) - roar->GetWidth() - 8, 90);
            roar->GetEdit()->SetText("Healer wanted for the north gate");
            return;
        }
        if (++seen.m_iSettleFrames < kSocialWinsSettleFrames) {
            return;
        }
        seen.m_iRows = match->GetList()->GetRowCount();
        const char* first = match->GetList()->GetCellText(0, 0);
        seen.m_kFirst = first ? first : "";
        const char* counter = roar->GetCountText() ? roar->GetCountText()->GetText() : nullptr;
        seen.m_kCounter = counter ? counter : "";
        seen.m_kShot = ReadBackWindow(app);
        roar->Cancel();
        roar->SetPos(seen.m_iRoarX, seen.m_iRoarY);
        game.CloseCommunityTab();
        GameScreenCapture::EndCapture();
    }));
    EXPECT_EQ(seen.m_iRows, 20) << "the first page of the 25 seekers";
    EXPECT_EQ(seen.m_kFirst, "Seeker01");
    EXPECT_EQ(seen.m_kCounter, "32/68");
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWrite(pcFolder, "PartyMatchShout.png", seen.m_kShot);
}

TEST_F(GameScreenCapture, AnExpeditionPartyWithStatesAndTheLootWindows) {
    const char* pcFolder = std::getenv("SOCIAL_WINDOWS_REFERENCE_DIR");
    const char* pcScript = std::getenv("EXPEDITION_SCENARIO");
    ASSERT_NE(pcFolder, nullptr) << "set SOCIAL_WINDOWS_REFERENCE_DIR to the reference folder";
    ASSERT_NE(pcScript, nullptr) << "set EXPEDITION_SCENARIO to the expedition scenario";
    ExpeditionSeen seen;
    std::string error;
    ASSERT_TRUE(seen.m_kScript.LoadFile(pcScript, error)) << error;
    ASSERT_TRUE(Play(kSocialWinsFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned frame) {
        auto* raid = dynamic_cast<ExpeditionWin*>(game.GetWin(GameWinSlot::ExpeditionWin));
        auto* party = dynamic_cast<ExpeditionPartyWin*>(game.GetWin(GameWinSlot::ExpeditionPartyWin, 0));
        auto* options = dynamic_cast<ExpeditionLootOptionWin*>(game.GetWin(GameWinSlot::ExpeditionLootOptionWin));
        auto* select = dynamic_cast<ExpeditionLootSelectWin*>(game.GetWin(GameWinSlot::ExpeditionLootSelectWin));
        RkWinMgr* mgr = RkWinMgr::GetInstance();
        if (!raid || !party || !options || !select || !mgr || !g_pkMainChar) {
            return;
        }
        if (frame == 1) {
            seen.m_uiStatesBefore = g_pkMainChar->GetStateCount();
            for (RkWin* open : mgr->GetOpenWindows()) {
                seen.m_kOpenBefore.push_back(open);
            }
            seen.m_kScript.Start(1, 0);
            HandScriptMessages(game, seen.m_kScript, kExpeditionAllMs, &RenameDemoLeader);
            // The first party's window with every kind of state on the leader's row, the
            // loot options from the expedition window, the member list from its button.
            mgr->Open(party);
            seen.m_iPartyX = party->GetX();
            seen.m_iPartyY = party->GetY();
            party->SetPos(430, 120);
            party->SetRowFilter(0, kEveryStateKind);
            raid->OnCommand(ExpeditionWin::CMD_LOOT_OPTIONS, 0);
            options->OnCommand(ExpeditionLootOptionWin::CMD_LOOT_MASTER, 0);
            return;
        }
        if (++seen.m_iSettleFrames < kSocialWinsSettleFrames) {
            return;
        }
        for (int column = 0; column < ExpeditionPartyWin::kStateColumns; ++column) {
            const RkWin* icon = party->GetStateIcon(0, column);
            seen.m_iLeaderIcons += icon && icon->IsShown() ? 1 : 0;
        }
        seen.m_iMembers = select->GetList() ? select->GetList()->GetRowCount() : 0;
        const char* master = options->GetRootName() ? options->GetRootName()->GetText() : nullptr;
        seen.m_kLootMaster = master ? master : "";
        seen.m_kShot = ReadBackWindow(app);
        // Back as the game stood: no expedition and no party (whose member panels the
        // expedition opened), the windows opened since closed, no filter, no states.
        if (RaidInfo* model = RaidInfo::GetInstance()) {
            model->Reset();
        }
        if (Party* own = Party::GetInstance()) {
            own->Clear();
        }
        for (RkWin* open : mgr->GetOpenWindows()) {
            if (std::find(seen.m_kOpenBefore.begin(), seen.m_kOpenBefore.end(), open) == seen.m_kOpenBefore.end()) {
                mgr->Close(open);
            }
        }
        party->SetRowFilter(0, 0);
        party->SetPos(seen.m_iPartyX, seen.m_iPartyY);
        if (seen.m_uiStatesBefore == 0) {
            g_pkMainChar->RemoveAll(true);
        }
        GameScreenCapture::EndCapture();
    }));
    EXPECT_EQ(seen.m_iLeaderIcons, 2) << "the demo buff and the demo poison on the leader's row";
    EXPECT_EQ(seen.m_iMembers, 11) << "every member of the four parties";
    EXPECT_EQ(seen.m_kLootMaster, std::string(AccountCharData::Instance().GetCharName()));
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    CompareOrWrite(pcFolder, "ExpeditionWindows.png", seen.m_kShot);
}
