#pragma once
// The character windows on the demo data inside a game screen: the framework with its
// three connections kept in memory, the main character, and the window set with the real
// skill book, action windows, main menu bar, walk/run button, character sheet, weapon title
// windows, mount status windows, item upgrade, random option, Karis, mix, mount upgrade,
// term extension and automatic use windows, the attendance calendar, its button and reward
// message, the stop-watch, the friend counter and desktop
// (every other window a plain stand-in).

#include "actors/ActorModelCache.h"
#include "app/NiCursor.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/NetMgr.h"
#include "client/GameWindowFactory.h"
#include "data/AccountCharData.h"
#include "data/ItemContainer.h"
#include "data/LearnedSkills.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "tests/game/GameTestSockets.h"
#include "tests/game/GameWindowTestSupport.h"
#include "tests/ui/IconTestSupport.h"
#include "ui/RkWinMgr.h"
#include "ui/RkWinText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What a text window shows ("" without one).
inline std::string TextOf(const RkWinText* pkText) {
    return pkText && pkText->GetText() ? pkText->GetText() : "";
}

// Drives the window manager through a left-button drag, frame by frame, with a cursor the
// test places: a press on one window's centre, then a move and a release on another's.
class MouseDrag {
public:
    explicit MouseDrag(RkWinMgr& kMgr) : m_kMgr(kMgr) { m_kMgr.SetCursor(&m_kCursor); }
    ~MouseDrag() { m_kMgr.SetCursor(nullptr); }
    MouseDrag(const MouseDrag&) = delete;
    MouseDrag& operator=(const MouseDrag&) = delete;

    void Press(const RkWin* pkFrom) {
        Centre(pkFrom, m_iX, m_iY);
        Frame(m_iX, m_iY, true, true, false);
    }
    void MoveAndRelease(const RkWin* pkTo) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        Centre(pkTo, x, y);
        MoveAndReleaseAt(x, y);
    }
    // The same gesture ending on a screen point.
    void MoveAndReleaseAt(std::int32_t x, std::int32_t y) {
        Frame((m_iX + x) / 2, (m_iY + y) / 2, true, false, false);
        Frame(x, y, true, false, false);
        Frame(x, y, false, false, true);
    }

private:
    class Cursor : public NiCursor {
    public:
        Cursor() : NiCursor(nullptr) {}
        void Place(std::int32_t x, std::int32_t y) {
            m_iX = x;
            m_iY = y;
        }
    };
    static void Centre(const RkWin* pkWin, std::int32_t& x, std::int32_t& y) {
        pkWin->GetScreenPos(x, y);
        x += static_cast<std::int32_t>(pkWin->GetWidth()) / 2;
        y += static_cast<std::int32_t>(pkWin->GetHeight()) / 2;
    }
    void Frame(std::int32_t x, std::int32_t y, bool bDown, bool bPressed, bool bReleased) {
        m_kCursor.Place(x, y);
        RkWin::ms_kLButtonDown.Reset(bDown);
        RkWin::ms_kLButtonPressed.Reset(bPressed);
        RkWin::ms_kLButtonReleased.Reset(bReleased);
        m_kMgr.ProcessInput(false);
        m_kMgr.ProcessRequests();
    }

    RkWinMgr& m_kMgr;
    Cursor m_kCursor;
    std::int32_t m_iX = 0;
    std::int32_t m_iY = 0;
};

class CharacterWinTest : public IconTest {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override {
        IconTest::SetUp();
        ASSERT_TRUE(TextData::Load("ResSystem/TextData.zrn"));
        ASSERT_TRUE(TextData2::Load("ResSystem/TextData2.zrn"));
        ASSERT_TRUE(TextData3::Load("ResSystem/TextData3.zrn"));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkManager = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkManager->CreateMainChar());
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        block[0] = 7;
        g_pkMainChar->InitFromCharData(block.data(), block.size());
        ClearSkillLists();
        ASSERT_NO_FATAL_FAILURE(ConnectGameTestNets(m_kLoginSent, m_kWorldSent, m_kZoneSent));
        ASSERT_TRUE(m_kGame.AttachConnections());
        GameServices& services = GetGameServices();
        services.m_kMakeWindow = [](const GameWinRequest& request) -> RkWin* {
            switch (request.m_eClass) {
            case GameWinClass::SkillWin:
            case GameWinClass::ActionWin:
            case GameWinClass::MainMenuWin:
            case GameWinClass::MoveModeWin:
            case GameWinClass::DesktopWin:
            case GameWinClass::CharInfoWin:
            case GameWinClass::WeaponTitleWin:
            case GameWinClass::WeaponTitleDeleteWin:
            case GameWinClass::RidePetWin:
            case GameWinClass::FeedMoverWin:
            case GameWinClass::ItemUpgradeWin:
            case GameWinClass::RandomOptionWin:
            case GameWinClass::MakeKarisWin:
            case GameWinClass::KQuestTimeWin:
            case GameWinClass::KQScoreWin:
            case GameWinClass::IDTimeWin:
            case GameWinClass::EventTimeWin:
            case GameWinClass::EventRankWin:
            case GameWinClass::PkKqRankingWin:
            case GameWinClass::PkRealTiemRankWin:
            case GameWinClass::ItemMixWin:
            case GameWinClass::MoverUpgradeWin:
            case GameWinClass::TermExtendWin:
            case GameWinClass::MinimonAutoItemUseWin:
            case GameWinClass::AttendIconWin:
            case GameWinClass::AttendRewardWin:
            case GameWinClass::AttendCheckWin:
            case GameWinClass::PuzzleTimeWin:
            case GameWinClass::EventFriendCountWin:
                return MakeGameWindow(request);
            default:
                return RkWin::New(0, 0, 100, 40, nullptr, GameWinClassName(request.m_eClass), 0);
            }
        };
        services.m_kIsWindowClassBuilt = IsGameWindowClassBuilt;
        services.m_kWindowChild = GameWindowChild;
        BeforeWindows();
        ASSERT_TRUE(m_kGame.CreateWindows());
        ItemContainer::Instance().ClearAll();
        Zone();
    }
    void TearDown() override {
        DestroyGameTestWindows(m_kGame, m_kMgr);
        m_kMgr.ProcessRequests();
        GetGameServices() = GameServices();
        NetMgr::Instance().Release();
        platform::SetTcpSocketFactory(nullptr);
        m_pkManager.reset();
        m_pkCache.reset();
        ItemContainer::Instance().ClearAll();
        ClearSkillLists();
        TextData::ReleaseInstance();
        TextData2::ReleaseInstance();
        TextData3::ReleaseInstance();
        IconTest::TearDown();
    }
    // What a fixture sets up before the window set is made (the effect scenes its windows
    // load, say).
    virtual void BeforeWindows() {}
    // The zone messages sent since the last look.
    std::vector<Bytes> Zone() { return GameTestNewMessages(m_kZoneSent, m_uiZoneTaken); }
    // A zone message: the opcode (department << 10 | command), then the body.
    static Bytes Message(std::uint16_t usDepartment, std::uint16_t usCommand, const Bytes& kBody) {
        const auto usOpcode = static_cast<std::uint16_t>(usDepartment << 10 | usCommand);
        Bytes kMessage{static_cast<std::uint8_t>(usOpcode), static_cast<std::uint8_t>(usOpcode >> 8)};
        kMessage.insert(kMessage.end(), kBody.begin(), kBody.end());
        return kMessage;
    }
    template <class T> T* Win(GameWinSlot eSlot) { return dynamic_cast<T*>(m_kGame.GetWin(eSlot)); }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkManager;
    GameFrameWork m_kGame;
    Bytes m_kLoginSent;
    Bytes m_kWorldSent;
    Bytes m_kZoneSent;
    std::size_t m_uiZoneTaken = 0;
};
