#pragma once
// The game screen with the real NPC shop, storage and amount dialogs on the demo data (the
// other windows stand-ins), its zone connection keeping what it sends.

#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "client/ServiceHooks.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "windows/items/NpcShopLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class NpcShopWinTest : public IconTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override {
        IconTest::SetUp();
        BeforeWindows();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        // The shop messages fill the lists through the installed hooks.
        InstallGameServiceHooks();
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [this](const GameWinRequest& request) -> RkWin* {
            if (request.m_eClass == GameWinClass::ItemShopWin || request.m_eClass == GameWinClass::StorageWin ||
                request.m_eClass == GameWinClass::DivideWin || request.m_eClass == GameWinClass::MoneyWin ||
                request.m_eClass == GameWinClass::InventoryWin ||
                // The special shops.
                request.m_eClass == GameWinClass::NPCItemWin || request.m_eClass == GameWinClass::NPCSoulWin ||
                request.m_eClass == GameWinClass::NPCSkillWin || request.m_eClass == GameWinClass::MysteryVaultWin ||
                request.m_eClass == GameWinClass::ItemMallMenuWin || request.m_eClass == GameWinClass::ShopWin ||
                MakesRealWindow(request.m_eClass)) {
                return MakeGameWindow(request);
            }
            return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        ASSERT_TRUE(m_kGame.CreateWindows());
        ItemContainer::Instance().ClearAll();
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
        AccountCharData::Instance().SetMoney(0);
        NpcShopLists::FillShopItemObjects(nullptr, 0);
        NpcShopLists::ClearNpcShopLists();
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
    // What a derived test sets up before the windows are made.
    virtual void BeforeWindows() {}
    // Further window classes a derived test makes real (before SetUp makes the windows).
    virtual bool MakesRealWindow(GameWinClass eClass) const {
        (void)eClass;
        return false;
    }
    // The zone messages sent since the last look.
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};
