// The special shops on the game screen (the shared game, GameScreenCapture.h): the game is
// handed the shop messages as the zone connection would: the title
// merchant (mob 45, shop kind 14) comes into sight (7/8) and its table of a licence and
// enchant items arrives (15/11); later the soul-stone shop's prices (15/5) and the skill
// trainer's scrolls (15/10, NPCSkill.png) and the mystery vault badge for a key 25 levels
// away (12/1, 4/212, MysteryVault.png), and the item mall's menu (MallMenu.png). Each
// window is
// read back once it has settled and compared with its reference (NPCItemTitle.png and
// NPCSoul.png in SHOPS_REFERENCE_DIR, written instead when SHOPS_WRITE_REFERENCE is "1";
// a changed reference is a reviewed change).

#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "data/AccountCharData.h"
#include "windows/items/NPCItemWin.h"
#include "windows/items/NPCSkillWin.h"
#include "windows/items/NPCSoulWin.h"
#include "windows/quest/MysteryVaultWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kShopsFrameLimit = 900;
constexpr int kShopsSettleFrames = 20;
constexpr int kShopsTolerance = 24;
constexpr double kShopsOutlierShare = 0.02;

using Body = std::vector<std::uint8_t>;

// The title merchant (handle 0x0d60, mob 45) a little north-west of the entry point.
Body ShopsMerchantInSight() {
    Body body(149, 0);
    const Body head{0x60, 0x0d, 0x01, 45, 0x00, 0xac, 0x0d, 0x00, 0x00, 0x74, 0x0e, 0x00, 0x00, 0x00, 0x02};
    std::copy(head.begin(), head.end(), body.begin());
    body[147] = 0x02;
    return body;
}

struct ShopsStep {
    const char* m_pcShot;
    std::function<void(GameFrameWork&)> m_kOpen;
    std::function<bool(GameFrameWork&)> m_kShown;
    std::function<void(GameFrameWork&)> m_kClose;
};

struct ShopsSeen {
    std::size_t m_uiStep = 0;
    int m_iFrames = -1;
    std::vector<bool> m_abShown;
    std::vector<CaptureShot> m_akShots;
};

void ShopsHand(GameFrameWork& game, std::uint32_t department, std::uint32_t command, const Body& body) {
    game.OnPacket(department, command, static_cast<std::int32_t>(body.size()), body.data());
}

TEST_F(GameScreenCapture, TheSpecialShopsAndTheVaultBadge) {
    const char* pcDir = std::getenv("SHOPS_REFERENCE_DIR");
    ASSERT_NE(pcDir, nullptr) << "set SHOPS_REFERENCE_DIR to the reference folder";
    const std::vector<ShopsStep> steps = {
        {"NPCItemTitle.png",
         [](GameFrameWork& game) {
             ShopsHand(game, 7, 8, ShopsMerchantInSight());
             // A licence (294) on tab 0; the enchant items 290-293 on tab 1.
             ShopsHand(game, 15, 11,
                       {5, 0, 0x60, 0x0d, 0, 0x26, 1, 0, 0x22, 1, 1, 0x23, 1, 2, 0x24, 1, 3, 0x25, 1});
             if (auto* shop = dynamic_cast<NPCItemWin*>(game.GetWin(GameWinSlot::NPCItemWin))) {
                 shop->OnCommand(NPCItemWin::CMD_TAB_A, NPCItemWin::TAB_ENCHANT);
             }
         },
         [](GameFrameWork& game) {
             auto* shop = dynamic_cast<NPCItemWin*>(game.GetWin(GameWinSlot::NPCItemWin));
             return shop && shop->IsShown() && shop->GetShopKind() == NPCItemWin::kTitleShopKind &&
                    shop->IsTabGroupShown(NPCItemWin::GROUP_A);
         },
         [](GameFrameWork& game) { game.CloseNPCItemWin(); }},
        {"NPCSoul.png",
         [](GameFrameWork& game) {
             ShopsHand(game, 15, 5, {0, 0, 0, 0, 10, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 150, 0, 0, 0});
         },
         [](GameFrameWork& game) {
             RkWin* soul = game.GetWin(GameWinSlot::NPCSoulWin);
             return soul && soul->IsShown();
         },
         [](GameFrameWork& game) { game.CloseNPCSoulWin(); }},
        {"NPCSkill.png",
         [](GameFrameWork& game) {
             // Four active scrolls of the first class line (one a gap), two passive ones.
             ShopsHand(game, 15, 10,
                       {6, 0, 0, 0, 0, 0x18, 1, 1, 0x19, 1, 3, 0x1b, 1, 4, 0x1a, 1, 0, 0x1d, 1, 1, 0x1e, 1});
         },
         [](GameFrameWork& game) {
             auto* skills = dynamic_cast<NPCSkillWin*>(game.GetWin(GameWinSlot::NPCSkillWin));
             return skills && skills->IsShown() && skills->GetSlot(0)->IsShown();
         },
         [](GameFrameWork& game) { game.CloseNPCSkillWin(); }},
        {"MysteryVault.png",
         [](GameFrameWork& game) {
             // The vault key (203, level 30) comes into bag cell 5; at level 5 the badge
             // counts 25.
             AccountCharData::Instance().SetLevel(5);
             ShopsHand(game, 12, 1, {5, 0x24, 5, 0x24, 203, 0, 1});
             ShopsHand(game, 4, 212, {1});
         },
         [](GameFrameWork& game) {
             auto* vault = dynamic_cast<MysteryVaultWin*>(game.GetWin(GameWinSlot::MysteryVaultWin));
             return vault && vault->IsShown() && vault->GetTarget() == 30;
         },
         [](GameFrameWork& game) { game.CloseMysteryVaultWin(); }},
        {"MallMenu.png",
         // Framework message 20 (the main menu's item-mall button) opens the mall's menu.
         [](GameFrameWork& game) { game.HandleMessage(20, 0, 0); },
         [](GameFrameWork& game) {
             RkWin* menu = game.GetWin(GameWinSlot::ItemMallMenuWin);
             return menu && menu->IsShown();
         },
         [](GameFrameWork& game) { game.HandleMessage(20, 0, 0); }},
    };
    ShopsSeen seen;
    ASSERT_TRUE(Play(kShopsFrameLimit, [&](MainApp& app, GameFrameWork& game, unsigned) {
        if (seen.m_uiStep >= steps.size()) {
            return;
        }
        const ShopsStep& step = steps[seen.m_uiStep];
        if (seen.m_iFrames < 0) {
            step.m_kOpen(game);
            seen.m_iFrames = 0;
            return;
        }
        if (++seen.m_iFrames < kShopsSettleFrames) {
            return;
        }
        seen.m_abShown.push_back(step.m_kShown(game));
        seen.m_akShots.push_back(ReadBackWindow(app));
        step.m_kClose(game);
        seen.m_iFrames = -1;
        if (++seen.m_uiStep == steps.size()) {
            EndCapture();
        }
    }));
    ASSERT_EQ(seen.m_akShots.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].m_pcShot);
        EXPECT_TRUE(seen.m_abShown[i]);
        ASSERT_FALSE(seen.m_akShots[i].m_kRgb.empty());
        const std::string path = std::string(pcDir) + "/" + steps[i].m_pcShot;
        if (CaptureWriteAsked("SHOPS_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, seen.m_akShots[i]));
        } else {
            ExpectNearReference(path, seen.m_akShots[i], kShopsTolerance, kShopsOutlierShare);
        }
    }
    if (CaptureWriteAsked("SHOPS_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}

} // namespace
