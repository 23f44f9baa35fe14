// Buying from another player's store on the game screen (the shared game,
// GameScreenCapture.h): a second player comes into sight beside the player (7/6)
// and opens a store with the development server's store code (its sign, 26/3); the player
// looks at it (26/7, answered by 26/8), the store window shows the two wares, and a right
// click on the first buys it (26/13; the server's 26/14 and 12/1 are handed back as the
// zone connection would): the ware lands in the bag and the store shows what is left.
// The window is read back while it shows both wares with the first ware's price tip and
// compared with its reference picture Store.png (written instead when
// STORE_WRITE_REFERENCE is "1"; a changed reference is a reviewed change).

#include "actors/MainChar.h"
#include "data/Item.h"
#include "data/ItemContainer.h"
#include "engine/core/NiNode.h"
#include "game/GameFrameWork.h"
#include "tests/client/gl/GameScreenCapture.h"
#include "tools/devserver/DevSight.h"
#include "tools/devserver/DevStore.h"
#include "windows/items/PrivateStoreInvWin.h"
#include "windows/items/PrivateStoreWin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using devserver::DevReply;
using devserver::DevSight;
using devserver::DevStore;

constexpr unsigned kStoreFrameLimit = 3000;
constexpr int kStorePlayerConnection = 1;
constexpr int kStoreSellerConnection = 2;
constexpr std::uint16_t kStoreSellerHandle = 4321;
constexpr float kStoreEntryX = 3550.0f;
constexpr float kStoreEntryY = 3634.0f;
constexpr int kStorePlaceFrames = 5;
constexpr int kStoreSettleFrames = 20;
constexpr int kStoreTolerance = 24;
constexpr double kStoreOutlierShare = 0.02;
constexpr std::uint16_t kStoreScrollId = 112;

enum class StoreStep { Place, Seller, Browse, Shot, Buy, Done };

struct StoreSeen {
    DevStore m_kStore{[](int connection) {
                          return connection == kStoreSellerConnection
                                     ? kStoreSellerHandle
                                     : (g_pkMainChar ? g_pkMainChar->GetHandle() : std::uint16_t{0});
                      },
                      [](std::uint16_t handle) { return handle == kStoreSellerHandle ? kStoreSellerConnection : kStorePlayerConnection; },
                      [](int connection) { return std::vector<int>{3 - connection}; }};
    StoreStep m_eStep = StoreStep::Place;
    int m_iFrames = 0;
    bool m_bWindowShown = false;
    std::size_t m_uiWaresShown = 0;
    bool m_bBought = false;
    bool m_bInBag = false;
    bool m_bSlotEmptied = false;
    CaptureShot m_kShot;
};

// What the server sends to the player, handed to the game.
void StoreHandToPlayer(GameFrameWork& game, const DevStore::Sends& sends) {
    for (const auto& [connection, reply] : sends) {
        if (connection != kStorePlayerConnection) {
            continue;
        }
        std::vector<std::uint8_t> body = reply.payload;
        game.OnPacket(reply.department, reply.command, static_cast<std::int32_t>(body.size()), body.data());
    }
}

std::vector<std::uint8_t> StoreOpenRequest() {
    std::vector<std::uint8_t> body(30, 0);
    const std::string title = "Talker's wares";
    std::copy(title.begin(), title.end(), body.begin());
    body.push_back(2 << 1 | 1);
    // Bag slot, store slot, price (low, high), count: the scroll for 500, the money item for
    // 2000 copper.
    for (const auto& [bag, slot, price] : {std::tuple<int, int, int>{0, 0, 500}, {1, 1, 2000}}) {
        const std::vector<std::uint8_t> entry{static_cast<std::uint8_t>(bag), static_cast<std::uint8_t>(slot),
                                              static_cast<std::uint8_t>(price), static_cast<std::uint8_t>(price >> 8),
                                              0, 0, 0, 0, 0, 0, 0, 0};
        body.insert(body.end(), entry.begin(), entry.end());
    }
    return body;
}

PrivateStoreWin* StoreWindowOf(GameFrameWork& game) {
    return dynamic_cast<PrivateStoreWin*>(game.GetWin(GameWinSlot::PrivateStoreWin));
}

TEST_F(GameScreenCapture, AWareSeenInTheStoreWindowIsBoughtIntoTheBag) {
    const char* pcReference = std::getenv("STORE_REFERENCE");
    ASSERT_NE(pcReference, nullptr) << "set STORE_REFERENCE to the reference picture";
    StoreSeen seen;
    ASSERT_TRUE(Play(kStoreFrameLimit, [&seen](MainApp& app, GameFrameWork& game, unsigned) {
        if (seen.m_eStep == StoreStep::Done) {
            return;
        }
        std::string note;
        switch (seen.m_eStep) {
        case StoreStep::Place:
            if (seen.m_iFrames++ == 0) {
                g_pkMainChar->SetGroundPosition(kStoreEntryX, kStoreEntryY, 0);
            }
            if (seen.m_iFrames < kStorePlaceFrames) {
                return;
            }
            {
                // The seller stands beside the player and opens its store.
                std::vector<std::uint8_t> record = DevSight::PlayerRecordOf(
                    kStoreSellerHandle, "Talker", static_cast<std::uint32_t>(kStoreEntryX + 60.0f),
                    static_cast<std::uint32_t>(kStoreEntryY + 40.0f), 0, 1, true);
                game.OnPacket(7, 6, static_cast<std::int32_t>(record.size()), record.data());
            }
            seen.m_iFrames = 0;
            seen.m_eStep = StoreStep::Seller;
            return;
        case StoreStep::Seller:
            if (!CaptureActorIn(kStoreSellerHandle)) {
                return;
            }
            // Once in sight the seller opens its store (its sign reaches the player);
            // acting on it: the look request and its answer.
            StoreHandToPlayer(game, seen.m_kStore.Handle(kStoreSellerConnection, 1, StoreOpenRequest(), note));
            StoreHandToPlayer(game, seen.m_kStore.Handle(kStorePlayerConnection, 7, {kStoreSellerHandle & 0xFF, kStoreSellerHandle >> 8},
                                                     note));
            seen.m_eStep = StoreStep::Browse;
            return;
        case StoreStep::Browse: {
            PrivateStoreWin* win = StoreWindowOf(game);
            seen.m_bWindowShown = win && win->IsShown();
            if (!seen.m_bWindowShown) {
                return;
            }
            seen.m_uiWaresShown = 0;
            for (std::size_t i = 0; i < PrivateStoreWin::kSlotCount; ++i) {
                seen.m_uiWaresShown += win->GetSlot(i)->GetItem() ? 1 : 0;
            }
            win->GetSlot(0)->ShowTooltip();
            seen.m_eStep = StoreStep::Shot;
            return;
        }
        case StoreStep::Shot:
            if (++seen.m_iFrames < kStoreSettleFrames) {
                return;
            }
            seen.m_kShot = ReadBackWindow(app);
            seen.m_eStep = StoreStep::Buy;
            return;
        case StoreStep::Buy: {
            PrivateStoreWin* win = StoreWindowOf(game);
            // A right click on the scroll: one piece, no dialog. The server's answers
            // (sale, the ware into the bag, the refreshed list) come back.
            win->OnCommand(PrivateStoreWin::CMD_SLOT_RIGHT, 0);
            const std::vector<std::uint8_t> buy{kStoreSellerHandle & 0xFF, kStoreSellerHandle >> 8, 0, 1, 0};
            const DevStore::Sends sale = seen.m_kStore.Handle(kStorePlayerConnection, 13, buy, note);
            seen.m_bBought = sale.size() == 3;
            StoreHandToPlayer(game, sale);
            StoreHandToPlayer(game, seen.m_kStore.Handle(kStorePlayerConnection, 10, {kStoreSellerHandle & 0xFF, kStoreSellerHandle >> 8},
                                                     note));
            const Item* bagged = ItemContainer::Instance().GetBagItem(0);
            seen.m_bInBag = bagged && bagged->GetItemId() == kStoreScrollId;
            seen.m_bSlotEmptied = win->GetSlot(0)->GetItem() == nullptr && win->GetSlot(1)->GetItem() != nullptr;
            seen.m_eStep = StoreStep::Done;
            EndCapture();
            return;
        }
        default:
            return;
        }
    }));
    EXPECT_TRUE(seen.m_bWindowShown) << "26/8 opens the store window";
    EXPECT_EQ(seen.m_uiWaresShown, 2u);
    EXPECT_TRUE(seen.m_bBought) << "the server sold the ware";
    EXPECT_TRUE(seen.m_bInBag) << "the scroll is in the first bag cell";
    EXPECT_TRUE(seen.m_bSlotEmptied) << "the refreshed store shows what is left";
    ASSERT_FALSE(seen.m_kShot.m_kRgb.empty());
    if (CaptureWriteAsked("STORE_WRITE_REFERENCE")) {
        ASSERT_TRUE(WriteCaptureReference(pcReference, seen.m_kShot));
        GTEST_SKIP() << "reference written to " << pcReference;
    }
    ExpectNearReference(pcReference, seen.m_kShot, kStoreTolerance, kStoreOutlierShare);
}

} // namespace
