// The game's window messages: the popup menu's choices (message 15, each command's request
// in golden bytes), the window messages that act on the windows, the framework kinds that
// toggle or call windows. Every window exists as a plain window whose operations are
// recorded.

#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/AccountCharData.h"
#include "game/GameFrameWork.h"
#include "game/QuestUiTriggers.h"
#include "game/RaidInfo.h"
#include "platform/KeyboardFocus.h"
#include "platform/Log.h"
#include "tests/game/ItemTestSupport.h"
#include "ui/PopupMenu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

namespace {

using Calls = std::vector<std::string>;
using Messages = std::vector<GameTestBytes>;

GameTestBytes PopupOp(std::uint32_t department, std::uint32_t command) {
    const std::uint32_t opcode = department << 10 | command;
    return {static_cast<std::uint8_t>(opcode), static_cast<std::uint8_t>(opcode >> 8)};
}

GameTestBytes PopupJoin(GameTestBytes head, const GameTestBytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The 20-byte name field of a request.
GameTestBytes PopupNameField(const char* name) {
    GameTestBytes field(20, 0);
    std::memcpy(field.data(), name, std::strlen(name));
    return field;
}

class GameFrameWorkPopupCommandsTest : public GameItemTest {
protected:
    void SetUp() override {
        GameItemTest::SetUp();
        m_pkOther = Manager().CreatePlayer(CharTestPlayerRecord(40, "Talker"));
        ASSERT_NE(m_pkOther, nullptr);
        m_pkOther->SetPositionAndHeading(NiPoint3(30, 0, 0), NiPoint3::UNIT_X);
        AccountCharData::Instance().SetCharName("Hero");
    }
    // The soul stones and the target's marks read as the steps did.
    std::int64_t OnViewCall(const RecordedViewCall& call) override {
        const std::string name = call.m_pkWin->GetName();
        if (call.m_kCall == "UseHPStone" || call.m_kCall == "UseSPStone") {
            m_kWinCalls.push_back(name + " soul stone " + (call.m_kCall == "UseHPStone" ? "1" : "0"));
            return 0;
        }
        if (call.m_kCall == "SetSoulCount") {
            m_kWinCalls.push_back(name + " marks " + std::to_string(call.Value(0)));
            return 0;
        }
        return GameItemTest::OnViewCall(call);
    }
    // Chooses a popup entry as the menu window would report it: message 15 with {command,
    // 0, the name's buffer}.
    void Choose(std::int32_t command, const char* name) {
        std::array<char, 256> buffer{};
        if (name) {
            std::strncpy(buffer.data(), name, buffer.size() - 1);
        }
        PopupMenuChoice choice{command, 0, name ? reinterpret_cast<std::intptr_t>(buffer.data()) : 0};
        m_kGame.OnMessage(PopupMenu::MSG_CHOSEN, &choice, nullptr);
    }

    Char* m_pkOther = nullptr;
};

// The choices that go to the zone server send their requests with the actor or the name
// they carry (the world manager's requests are in the social tests).
TEST_F(GameFrameWorkPopupCommandsTest, EachZoneChoiceSendsItsRequest) {
    struct Case {
        std::int32_t m_iCommand;
        Messages m_kSent;
    };
    const Case kCases[] = {
        {1, {PopupJoin(PopupOp(19, 1), {40, 0})}},
        {8, {PopupOp(4, 176)}},
        {9, {}},
        {1034, {PopupJoin(PopupOp(49, 1), PopupNameField("Talker"))}},
        {12345, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "command " << c.m_iCommand);
        TakeSent();
        Choose(c.m_iCommand, "Talker");
        EXPECT_EQ(TakeSent(), c.m_kSent);
    }
}

// The choices that open or mark windows, follow, select or whisper.
TEST_F(GameFrameWorkPopupCommandsTest, ChoicesThatActOnTheScreen) {
    // Follow: the named actor becomes the follow target.
    Choose(6, "Talker");
    EXPECT_EQ(m_kGame.GetFollowTarget(), m_pkOther);
    // Select: the named actor becomes the main character's target.
    Choose(1020, "Talker");
    EXPECT_EQ(g_pkMainChar->GetTargetChar(), m_pkOther);
    // The holy promise invitation takes the name and opens.
    TakeWinCalls();
    Choose(1005, "Talker");
    EXPECT_EQ(TakeWinCalls(), (Calls{"HolyPromiseAddWin SetName 0 Talker"}));
    EXPECT_TRUE(m_kGame.GetWin(GameWinSlot::HolyPromiseAddWin)->IsShown());
    // The vote takes the own name and the chosen one (then asks the world manager).
    Choose(1037, "Talker");
    EXPECT_EQ(TakeWinCalls(), (Calls{"VoteWin SetVoteNames 0 Hero Talker"}));
    // Marking a member needs an expedition.
    Choose(1014, "Talker");
    EXPECT_TRUE(TakeWinCalls().empty());
}

// A choice without a name, or naming nobody known, sends nothing and touches nothing.
TEST_F(GameFrameWorkPopupCommandsTest, ChoicesWithoutANameOrAnActorDoNothing) {
    WriteTexts({{0x64868AD3, "nobody to ride with"}});
    TakeSent();
    TakeWinCalls();
    for (const std::int32_t command : {1, 6, 7, 10, 1005, 1020, 1034, 1037}) {
        SCOPED_TRACE(testing::Message() << "command " << command);
        Choose(command, nullptr);
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_TRUE(TakeWinCalls().empty());
    }
    m_kGame.OnMessage(PopupMenu::MSG_CHOSEN, nullptr, nullptr);
    Choose(1, "Stranger");
    Choose(6, "Stranger");
    EXPECT_EQ(m_kGame.GetFollowTarget(), nullptr);
    EXPECT_TRUE(TakeSent().empty());
    // Riding along with a player not found says so; one on foot gets no request.
    Choose(1036, "Stranger");
    EXPECT_EQ(LastMessage(), "3:nobody to ride with");
    Choose(1036, "Talker");
    EXPECT_TRUE(TakeSent().empty());
}

// ---- window messages ----------------------------------------------------------------------------

TEST_F(GameFrameWorkPopupCommandsTest, WindowMessagesReachTheirWindows) {
    struct Case {
        std::uint32_t m_uiId;
        std::int32_t m_iValue;
        Calls m_kCalls;
    };
    const Case kCases[] = {
        {41, 0, {"GuildWin Refresh 0"}},
        {45, 0, {}},
        {50, 0, {"GuildWarStateWin Refresh 0"}},
        {51, 0, {"GuildWarStateWin Refresh 1"}},
        {52, 77, {"RoarWin TakeValue 77"}},
        {53, 3, {"WingStoneWin Refresh 0", "WingStoneWin SetWingStoneValue 3"}},
        {55, 2, {"SkillWin OpenProductSkillSelect 0"}},
        {57, 0, {"AnnounceWin ClearLines 0"}},
        {61, 0, {"mhInfoWin Reset 0", "mhPortalListWin Reset 0"}},
        {67, 0x105, {"SkillWin OpenSkillInitWin 5"}},
        {71, 0, {"GuildAcademyWin Refresh 0"}},
        {72, 0x12345, {"ItemRepairWin SetTarget 9029"}},
        {76, 0x104, {"TargetWin marks 0", "TargetWin marks 4"}},
        {14, 0, {}}, // a framework kind's number is no window message
        {83, 0, {}},
        {0, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "id " << c.m_uiId);
        TakeWinCalls();
        std::int32_t value = c.m_iValue;
        m_kGame.OnMessage(c.m_uiId, &value, nullptr);
        EXPECT_EQ(TakeWinCalls(), c.m_kCalls);
        // The skill book, the war state, roar and wing stone windows open with their message.
        const std::map<std::uint32_t, GameWinSlot> kOpens = {{45, GameWinSlot::GuildWarStateWin},
                                                             {52, GameWinSlot::RoarWin},
                                                             {53, GameWinSlot::WingStoneWin},
                                                             {55, GameWinSlot::SkillWin}};
        if (const auto it = kOpens.find(c.m_uiId); it != kOpens.end()) {
            EXPECT_TRUE(m_kMgr.IsOpen(m_kGame.GetWin(it->second)));
        }
    }
    // The main character's target change broadcasts 76 with one byte: only that byte is
    // read (four bytes read past the sender's value).
    TakeWinCalls();
    std::uint8_t ucCount = 1;
    m_kGame.OnMessage(76, &ucCount, nullptr);
    EXPECT_EQ(TakeWinCalls(), (Calls{"TargetWin marks 0", "TargetWin marks 1"}));
    // Message 64 queues the mini-house restore; the texts of 26 and 46 are shown.
    TakeWinCalls();
    m_kGame.OnMessage(46, const_cast<char*>("war"), nullptr);
    EXPECT_EQ(TakeWinCalls(), (Calls{"GuildWarInformWin ShowInform 0 war"}));
    // Null data never reads: the ids that take a value act with 0, the texts do nothing.
    for (const std::uint32_t id : {15u, 23u, 24u, 26u, 37u, 40u, 46u, 52u, 62u, 72u, 73u, 76u}) {
        SCOPED_TRACE(testing::Message() << "id " << id << " without data");
        m_kGame.OnMessage(id, nullptr, nullptr);
    }
}

// An edit box with the keyboard focus holds back the key kinds (107 the skill window,
// 108 the action window); the plain kinds toggle regardless.
TEST_F(GameFrameWorkPopupCommandsTest, KeyKindsWaitWhileAnEditBoxHoldsTheFocus) {
    class EditBox : public platform::KeyboardTarget {
    public:
        bool OnKeyboardMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { return false; }
    } box;
    RkWin* skills = m_kGame.GetWin(GameWinSlot::SkillWin);
    ASSERT_NE(skills, nullptr);
    skills->Show(false);
    platform::SetKeyboardFocus(&box);
    m_kGame.HandleMessage(107, 0, 0);
    EXPECT_FALSE(skills->IsShown());
    m_kGame.HandleMessage(14, 0, 0);
    EXPECT_TRUE(skills->IsShown());
    platform::RemoveKeyboardFocus();
    m_kGame.HandleMessage(107, 0, 0);
    EXPECT_FALSE(skills->IsShown());
}

// The inventory lock kinds dim and restore every slot; 258 sets the click mode.
TEST_F(GameFrameWorkPopupCommandsTest, InventoryKindsReachTheInventory) {
    TakeWinCalls();
    m_kGame.HandleMessage(227, 0, 0);
    m_kGame.HandleMessage(228, 0, 0);
    EXPECT_EQ(TakeWinCalls(), (Calls{"InventoryWin DimAllSlots 0", "InventoryWin UndimAllSlots 0"}));
    m_kGame.HandleMessage(258, 0, 2);
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 2);
    m_kGame.HandleMessage(260, 0, 0);
    EXPECT_EQ(GameFrameWork::GetInventoryMode(), 0);
}

// The soul-stone keys finish their quest step and ask the status window; the map keys go
// through the minimap; 255 asks for an epic quest.
TEST_F(GameFrameWorkPopupCommandsTest, HudMapAndEpicQuestKinds) {
    QuestUiTriggers& triggers = GetQuestUiTriggers();
    triggers.SetOwner(&m_kGame);
    triggers.Arm(QuestUiTriggers::kStatusPagesKind, 0x0A0B, 3);
    TakeWinCalls();
    TakeSent();
    m_kGame.HandleMessage(103, 0, 0);
    m_kGame.HandleMessage(103, 0, 0);
    EXPECT_TRUE(TakeSent().empty()) << "the step needs both stones";
    m_kGame.HandleMessage(104, 0, 0);
    EXPECT_EQ(TakeSent(), (Messages{PopupJoin(PopupOp(17, 2), {0x0B, 0x0A, 3, 1, 0, 0, 0})}));
    m_kGame.HandleMessage(175, 0, 0);
    m_kGame.HandleMessage(176, 0, 0);
    EXPECT_EQ(TakeWinCalls(), (Calls{"StatusWin soul stone 1", "StatusWin soul stone 1", "StatusWin soul stone 0",
                                     "MiniMapWin ToggleFullMap 0", "MiniMapWin ForwardFullMapCommand 0"}));
    m_kGame.HandleMessage(255, 0, 0x0102);
    EXPECT_EQ(TakeSent(), (Messages{PopupJoin(PopupOp(17, 20), {0x02, 0x01})}));
    triggers.Reset();
    triggers.SetOwner(nullptr);
}

} // namespace
