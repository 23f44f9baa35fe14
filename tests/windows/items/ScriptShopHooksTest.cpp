// The tutorial's reach into the real NPC item shop and inventory through the installed
// script hooks: a shop entry on a later page blinks its button on that page after the tab
// and page commands, the locks spare only it; the inventory answers the item queries and
// the drag state the skill query.

#include "windows/items/ItemShopWin.h"

#include "data/ItemInfoTab.h"
#include "data/SkillTables.h"
#include "script/ScriptServices.h"
#include "script/Tutorial.h"
#include "tests/windows/items/NpcShopWinTestSupport.h"
#include "ui/DropContents.h"
#include "windows/items/ItemShopInvWin.h"
#include "windows/items/NPCSkillWin.h"
#include "windows/items/NPCSoulWin.h"

#include <string>

namespace {

constexpr std::uint16_t kTutorialWeapon = 105;
constexpr std::uint16_t kTutorialScroll = 112;

class ScriptShopHooksTest : public NpcShopWinTest {
protected:
    void SetUp() override {
        NpcShopWinTest::SetUp();
        InstallScriptServiceHooks();
        // The test's game screen is not the running framework the hook looks up.
        GetScriptServices().m_kFindWindow = [this](ScriptWindow window) -> RkWin* {
            switch (window) {
            case ScriptWindow::ItemShop:
                return m_kGame.GetWin(GameWinSlot::ItemShopWin);
            case ScriptWindow::Inventory:
                return m_kGame.GetWin(GameWinSlot::InventoryWin);
            case ScriptWindow::SoulShop:
                return m_kGame.GetWin(GameWinSlot::NPCSoulWin);
            case ScriptWindow::SkillShop:
                return m_kGame.GetWin(GameWinSlot::NPCSkillWin);
            default:
                return nullptr;
            }
        };
        BuildItemNameIndex();
        Tutorial::GetInstance()->Reset();
        m_pkShop = dynamic_cast<ItemShopWin*>(m_kGame.GetWin(GameWinSlot::ItemShopWin));
        ASSERT_NE(m_pkShop, nullptr);
    }
    void TearDown() override {
        Tutorial::GetInstance()->Reset();
        RkWinMgr::ms_pkDrag = nullptr;
        NpcShopWinTest::TearDown();
    }
    // The shop table (15/9) of {place, item id} entries.
    void OpenTutorialShop(const std::vector<std::pair<std::uint8_t, std::uint16_t>>& entries) {
        Bytes body{static_cast<std::uint8_t>(entries.size()), static_cast<std::uint8_t>(entries.size() >> 8), 0xFF,
                   0xFF};
        for (const auto& [place, id] : entries) {
            body.insert(body.end(), {place, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)});
        }
        m_kGame.On_NC_MENU_SHOPOPENTABLE_CMD(static_cast<std::int32_t>(body.size()), body.data());
        m_kMgr.ProcessRequests();
        Zone();
    }
    static std::string NameOf(std::uint16_t id) { return std::string(GetItemInfo(id).GetIndexName()); }

    ItemShopWin* m_pkShop = nullptr;
};

// Entry 43 of the weapon list is on page 1 (42 a page) at button 1: the blink hangs on that
// button once the shop has shown the weapon tab (command 2) and page 1 (command 12).
TEST_F(ScriptShopHooksTest, AShopEntryOnALaterPageBlinksItsButtonThere) {
    OpenTutorialShop({{0, kTutorialWeapon}, {43, kTutorialWeapon}});
    const auto& list = GetScriptServices().m_kShopList;
    ASSERT_TRUE(list);
    EXPECT_EQ(list(ScriptWindow::ItemShop, 0).size(), 44u);
    EXPECT_TRUE(list(ScriptWindow::ItemShop, 3).empty());
    EXPECT_TRUE(list(ScriptWindow::SkillShop, 5).empty());
    m_pkShop->OnCommand(ItemShopWin::CMD_TAB_ARMOR, 0);

    Tutorial& tutorial = *Tutorial::GetInstance();
    const std::string weapon = NameOf(kTutorialWeapon);
    int id = -1;
    ASSERT_TRUE(tutorial.BlinkItemShopEntry(weapon.c_str(), 0, 1, id));
    ASSERT_NE(tutorial.GetBlink(id), nullptr);
    EXPECT_EQ(tutorial.GetBlink(id)->GetParentWin(), m_pkShop->GetSlot(1));
    EXPECT_EQ(m_pkShop->GetTab(), ItemShopWin::TAB_WEAPON);
    EXPECT_EQ(m_pkShop->GetPage(), 1);

    ASSERT_TRUE(Tutorial::LockItemShopEntries(weapon.c_str(), 0, 1));
    for (std::size_t i = 0; i < ItemShopWin::kSlotCount; ++i) {
        EXPECT_EQ(m_pkShop->GetSlot(i)->IsEnabled(), i == 1) << i;
    }
    EXPECT_FALSE(tutorial.BlinkItemShopEntry("NoSuchItem", 0, 1, id));
}

TEST_F(ScriptShopHooksTest, TheItemAndSkillQueriesAnswerBothWays) {
    const std::string scroll = NameOf(kTutorialScroll);
    EXPECT_FALSE(Tutorial::HasItem(scroll.c_str()));
    PlaceInBag(3, kTutorialScroll, 2);
    EXPECT_TRUE(Tutorial::HasItem(scroll.c_str()));
    EXPECT_FALSE(Tutorial::IsEquipped(scroll.c_str())) << "in the bag, not worn";
    EXPECT_FALSE(Tutorial::HasItem("NoSuchItem"));

    const ActiveSkillInfo slash = ActSkillInfoTab::GetInstance()->FindByName("Slash01");
    ASSERT_TRUE(slash);
    EXPECT_FALSE(Tutorial::IsSkillSelected("Slash01")) << "nothing dragged";
    DropContents contents;
    contents.m_iKind = DropContents::KIND_SKILL;
    contents.m_usSkillId = slash.GetId();
    RkWinDrop drag{nullptr, &contents};
    RkWinMgr::ms_pkDrag = &drag;
    EXPECT_TRUE(Tutorial::IsSkillSelected("Slash01"));
    EXPECT_FALSE(Tutorial::IsSkillSelected("Slash02"));
    EXPECT_FALSE(Tutorial::IsSkillSelected("NoSuchSkill"));
    contents.m_iKind = DropContents::KIND_ITEM;
    EXPECT_FALSE(Tutorial::IsSkillSelected("Slash01")) << "an item is dragged";
    RkWinMgr::ms_pkDrag = nullptr;
}

// The soul-stone shop's two buttons and the skill shop's entry buttons are the tutorial's
// elements: a blink hangs on the button, an index past them finds none.
TEST_F(ScriptShopHooksTest, TheStoneShopButtonsAndTheSkillShopEntriesAreFound) {
    auto* stones = dynamic_cast<NPCSoulWin*>(m_kGame.GetWin(GameWinSlot::NPCSoulWin));
    auto* skills = dynamic_cast<NPCSkillWin*>(m_kGame.GetWin(GameWinSlot::NPCSkillWin));
    ASSERT_NE(stones, nullptr);
    ASSERT_NE(skills, nullptr);
    Tutorial& tutorial = *Tutorial::GetInstance();
    int id = -1;
    ASSERT_TRUE(tutorial.BlinkStoneShopSlot(1, id));
    ASSERT_NE(tutorial.GetBlink(id), nullptr);
    EXPECT_EQ(tutorial.GetBlink(id)->GetParentWin(), stones->GetButton(NPCSoulWin::KIND_SP));
    EXPECT_FALSE(tutorial.BlinkStoneShopSlot(2, id));
    const auto& find = GetScriptServices().m_kFindElement;
    EXPECT_EQ(find(TutorialElement::StoneShopSlot, 0, nullptr), stones->GetButton(NPCSoulWin::KIND_HP));
    EXPECT_EQ(find(TutorialElement::SkillShopEntry, 35, nullptr), skills->GetSlot(35));
    EXPECT_EQ(find(TutorialElement::SkillShopEntry, 36, nullptr), nullptr);
    EXPECT_EQ(find(TutorialElement::SkillShopEntry, -1, nullptr), nullptr);
}

} // namespace
