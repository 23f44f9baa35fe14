// The mini house's pages and item window on the game screen (the shared game,
// GameScreenCapture.h): the owner's info page with a greeting and the people present
// (HousePageInfo.png), the guest book page with its empty web panel (HousePageGuestBook.png),
// the edit page with pieces in the first store, two of them standing in the room
// (HousePageEdit.png), the portal list with three portals (HousePagePortals.png), the
// settings page filled from the house (HousePageSettings.png), the pages folded into the
// minimised button (HouseMinimized.png) and the house's item window with the mushroom house
// (HouseItems.png). Each is read back once it has settled and
// compared with its reference in HOUSE_WINDOWS_REFERENCE_DIR (written instead when
// HOUSE_PAGES_WRITE_REFERENCE is "1"; a changed reference is a reviewed change). The house's
// record, the room's role, the stores and the house items are put back afterwards.

#include "data/ItemContainer.h"
#include "data/ItemFactory.h"
#include "game/GameFrameWork.h"
#include "game/MiniHouseRecord.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "ui/RkWinMgr.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr unsigned kHousePagesFrameLimit = 900;
constexpr int kHousePagesSettleFrames = 20;
constexpr int kHousePagesTolerance = 24;
constexpr double kHousePagesOutlierShare = 0.02;

struct HousePageStep {
    const char* m_pcShot;
    std::function<void(GameFrameWork&)> m_kOpen;
    GameWinSlot m_eShown;
};

struct HousePagesSeen {
    std::size_t m_uiStep = 0;
    int m_iFrames = -1;
    std::vector<bool> m_abShown;
    std::vector<CaptureShot> m_akShots;
    MiniHouseRecord m_kRecord;
    int m_iRole = 0;
    std::int32_t m_iState = 0;
};

// A furniture piece of a store: placed or not, with its object id and an end date.
NiPointer<Item> HousePagePiece(std::uint16_t usItemId, std::uint16_t usObjectId, bool bPlaced) {
    NiPointer<Item> spItem = ItemFactory::CreateById(usItemId);
    if (spItem) {
        std::uint8_t* pucBytes = spItem->GetRecord().m_aucBytes;
        pucBytes[2] = bPlaced ? 1 : 0;
        pucBytes[3] = static_cast<std::uint8_t>(usObjectId);
        pucBytes[4] = static_cast<std::uint8_t>(usObjectId >> 8);
    }
    return spItem;
}

void FurnishHouse(GameFrameWork& game, HousePagesSeen& seen) {
    seen.m_kRecord = game.GetMiniHouseRecord();
    seen.m_iRole = FieldScene::Instance().GetMiniHouse().GetRole();
    seen.m_iState = GameFrameWork::GetMiniHouseState();
    FieldScene::Instance().GetMiniHouse().SetRole(MiniHouseRoom::kRoleOwner);
    GameFrameWork::SetMiniHouseState(GameFrameWork::kMiniHouseEditing);
    MiniHouseRecord& record = game.GetMiniHouseRecord();
    record.m_kOwner = "Demo";
    record.m_kName = "Rose cottage";
    record.m_kNotice = "Welcome! Make yourself at home.";
    record.m_ucMaxVisitors = 8;
    record.m_bFlag = true;
    record.m_kPortals = {{6702, {0x1A2E, 0x6B36}}, {6701, {0, 0}}, {6703, {0x692C, 0x6B4A}}};
    ItemContainer& items = ItemContainer::Instance();
    items.StoreFurniture(3, 0, HousePagePiece(320, 0x0B, true));
    items.StoreFurniture(3, 1, HousePagePiece(321, 0x0D, true));
    items.StoreFurniture(3, 2, HousePagePiece(320, 0x20, false));
    items.StoreFurniture(3, 9, HousePagePiece(321, 0x21, false));
    items.StoreItem(12, ItemFactory::CreateById(6700), 0);
    items.StoreItem(12, ItemFactory::CreateById(210), 11);
    items.StoreItem(12, ItemFactory::CreateById(6700), 13);
}

void EmptyHouse(GameFrameWork& game, const HousePagesSeen& seen) {
    if (RkWin* items = game.GetWin(GameWinSlot::MiniHouseInventoryWin)) {
        RkWinMgr::GetInstance()->Close(items);
    }
    // The info page is the current page again, not shown, as the game started.
    game.SelectMHPanel(GameFrameWork::kMHInfoPanel);
    RkWinMgr::GetInstance()->Close(game.GetWin(GameWinSlot::MHInfoWin));
    ItemContainer::Instance().ClearMiniHouseRooms();
    ItemContainer::Instance().ClearKind12();
    game.GetMiniHouseRecord() = seen.m_kRecord;
    FieldScene::Instance().GetMiniHouse().SetRole(seen.m_iRole);
    GameFrameWork::SetMiniHouseState(seen.m_iState);
}

TEST_F(GameScreenCapture, TheHousePagesAndTheHouseItemWindow) {
    const char* pcDir = std::getenv("HOUSE_WINDOWS_REFERENCE_DIR");
    ASSERT_NE(pcDir, nullptr) << "set HOUSE_WINDOWS_REFERENCE_DIR to the reference folder";
    const auto page = [](std::int32_t iTab) {
        return [iTab](GameFrameWork& game) { game.SelectMHPanel(iTab); };
    };
    const std::vector<HousePageStep> steps = {
        {"HousePageInfo.png", page(GameFrameWork::kMHInfoPanel), GameWinSlot::MHInfoWin},
        {"HousePageGuestBook.png", page(GameFrameWork::kMHGuestBookPanel), GameWinSlot::MHGuestBookWin},
        {"HousePageEdit.png", page(GameFrameWork::kMHEditPanel), GameWinSlot::MHEditRoomWin},
        {"HousePagePortals.png", page(GameFrameWork::kMHPortalPanel), GameWinSlot::MHPortalListWin},
        {"HousePageSettings.png", page(GameFrameWork::kMHSettingsPanel), GameWinSlot::MHSettingWin},
        {"HouseMinimized.png", [](GameFrameWork& game) { game.HandleMessage(218, 0, 0); },
         GameWinSlot::MHMinimizeWin},
        {"HouseItems.png",
         [](GameFrameWork& game) {
             game.HandleMessage(219, 0, 0);
             game.RestoreMHInfoPanel(true);
             game.ShowMiniHouseInventoryWin();
         },
         GameWinSlot::MiniHouseInventoryWin},
    };
    HousePagesSeen seen;
    ASSERT_TRUE(Play(kHousePagesFrameLimit, [&](MainApp& app, GameFrameWork& game, unsigned frame) {
        if (frame == 1) {
            FurnishHouse(game, seen);
        }
        const HousePageStep& step = steps[seen.m_uiStep];
        if (seen.m_iFrames < 0) {
            step.m_kOpen(game);
            seen.m_iFrames = 0;
            return;
        }
        if (++seen.m_iFrames < kHousePagesSettleFrames) {
            return;
        }
        RkWin* win = game.GetWin(step.m_eShown);
        seen.m_abShown.push_back(win && win->IsShown());
        seen.m_akShots.push_back(ReadBackWindow(app));
        seen.m_iFrames = -1;
        if (++seen.m_uiStep == steps.size()) {
            EmptyHouse(game, seen);
            EndCapture();
        }
    }));
    ASSERT_EQ(seen.m_akShots.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].m_pcShot);
        EXPECT_TRUE(seen.m_abShown[i]);
        ASSERT_FALSE(seen.m_akShots[i].m_kRgb.empty());
        const std::string path = std::string(pcDir) + "/" + steps[i].m_pcShot;
        if (CaptureWriteAsked("HOUSE_PAGES_WRITE_REFERENCE")) {
            ASSERT_TRUE(WriteCaptureReference(path, seen.m_akShots[i]));
        } else {
            ExpectNearReference(path, seen.m_akShots[i], kHousePagesTolerance, kHousePagesOutlierShare);
        }
    }
    if (CaptureWriteAsked("HOUSE_PAGES_WRITE_REFERENCE")) {
        GTEST_SKIP() << "references written to " << pcDir;
    }
}

} // namespace
