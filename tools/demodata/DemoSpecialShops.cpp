// The NPCs and goods of the special shops: a title merchant (shop kind 14) selling weapon
// title licences and enchant items priced in money, coins, guild money and points; a
// general merchant (shop kind 3) whose goods include one paid with ore lumps (an
// ItemMoney row); a soul-stone seller and a skill trainer.

#include "tools/demodata/DemoTables.h"

namespace {

constexpr std::uint32_t kDemoShopKindOffset = 170;

} // namespace

void BuildDemoSpecialShops(DemoTables& tables) {
    const struct {
        std::uint16_t m_usId;
        const char* m_pcName;
        const char* m_pcDisplay; // UTF-8
        std::uint32_t m_uiShopKind;
    } merchants[] = {
        {kDemoTitleMerchantNpc, "NpcTitleMerchant", "칭호 상인", 14},
        {kDemoGeneralMerchantNpc, "NpcGeneralMerchant", "잡화 상인", 3},
        {kDemoSoulMerchantNpc, "NpcSoulMerchant", "소울 상인", 0},
        {kDemoSkillTrainerNpc, "NpcSkillTrainer", "스킬 교관", 0},
    };
    std::uint8_t look = 0;
    for (const auto& merchant : merchants) {
        ZrnRowBuilder view = AddDemoMob(tables, merchant.m_usId, merchant.m_pcName, merchant.m_pcDisplay, 30, 10000, 1);
        // Drawn as people (their NPC view rows), each with its shop kind.
        view.U16(174, merchant.m_usId).U32(kDemoShopKindOffset, merchant.m_uiShopKind);
        tables.Add("MobViewInfo.zrn", view);
        ZrnRowBuilder person = tables.NewRow("NPCViewInfo.zrn");
        const std::uint8_t gender = look % 2;
        person.U16(0, merchant.m_usId).U32(2, 0).U8(6, gender).U8(8, 1).U8(9, look).U8(10, 0);
        ++look;
        tables.Add("NPCViewInfo.zrn", person);
    }
    // Each merchant's greeting and the button that asks the development server for its
    // shop (tools/devserver/scenarios/shops.txt answers 11 to 14).
    const struct {
        const char* m_pcName;
        const char* m_pcGreeting; // UTF-8
    } dialogs[] = {
        {"NpcTitleMerchant", "무기 칭호 허가서와 인챈트 아이템을 팝니다.\n[BUTTON_NPC] = [상점] [server_ack 11]\n[END]\n"},
        {"NpcGeneralMerchant", "필요한 물건이 있나요?\n[BUTTON_NPC] = [상점] [server_ack 12]\n[END]\n"},
        {"NpcSoulMerchant", "소울 스톤이 필요한가?\n[BUTTON_NPC] = [소울 스톤] [server_ack 13]\n[END]\n"},
        {"NpcSkillTrainer", "배우고 싶은 스킬이 있나?\n[BUTTON_NPC] = [스킬] [server_ack 14]\n[END]\n"},
    };
    for (const auto& dialog : dialogs) {
        ZrnRowBuilder row = tables.NewRow("NpcDialogData.zrn");
        row.Text(0, 32, dialog.m_pcName).Text(32, 32, dialog.m_pcName).Text(64, 996, DemoText(dialog.m_pcGreeting));
        tables.Add("NpcDialogData.zrn", row);
    }
    // Trade goods cost three ore lumps, whatever the money.
    ZrnRowBuilder money = tables.NewRow("ItemMoney.zrn");
    money.Text(0, 32, "DemoTradeGoods").Text(32, 32, "DemoOreLump").U16(64, 3);
    tables.Add("ItemMoney.zrn", money);
}
