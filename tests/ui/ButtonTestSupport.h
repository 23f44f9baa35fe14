#pragma once
// Shared set-up of the button tests: a parent window that records the events it receives,
// buttons of one to four 10 x 10 frames, and a helper that runs one input frame of the
// window manager with a given mouse state.

#include "tests/ui/SpriteTestSupport.h"
#include "ui/RkWinBut.h"

#include <tuple>
#include <vector>

// A window that records every window event delivered to it as {kind, a, b}.
class EventWin : public RkWin {
public:
    using Event = std::tuple<std::int32_t, std::int32_t, std::intptr_t>;
    void OnEvent(std::int32_t iKind, std::int32_t a, std::intptr_t b) override {
        m_kEvents.emplace_back(iKind, a, b);
    }
    // The events of one kind received so far; all received events are forgotten.
    std::vector<Event> TakeEvents(std::int32_t iKind) {
        std::vector<Event> kTaken;
        for (const Event& kEvent : m_kEvents) {
            if (std::get<0>(kEvent) == iKind) {
                kTaken.push_back(kEvent);
            }
        }
        m_kEvents.clear();
        return kTaken;
    }
    std::vector<Event> m_kEvents;
};

// The mouse of one frame.
struct MouseFrame {
    std::int32_t x, y;
    bool bDown = false;
    bool bPressed = false;
    bool bReleased = false;
};

class ButtonTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        m_spTexture = MakeRgbaTexture(64, 16);
        m_pkParent = new EventWin;
        ASSERT_TRUE(m_kMgr.Register(m_pkParent));
        m_pkParent->Create(0, 0, 200, 200, nullptr, "parent", 0);
        m_kMgr.Open(m_pkParent);
    }

    // Sprite data of `count` frames, each 10 x 10.
    RkSprDataPtr Frames(std::uint32_t uiCount) {
        std::vector<RkSprRect> kRects;
        for (std::uint32_t i = 0; i < uiCount; ++i) {
            kRects.push_back({static_cast<std::int32_t>(i * 10), 10, 0, 10});
        }
        return CreateSprDataFromTextureGrid(m_spTexture, false, kRects.data(), uiCount);
    }

    // One frame of the manager's input step with the given mouse; the left-button states
    // keep whatever the windows left of them for the test to look at.
    void RunFrame(const MouseFrame& kFrame) {
        RkWin::ms_iMouseX = kFrame.x;
        RkWin::ms_iMouseY = kFrame.y;
        RkWin::ms_kLButtonDown.Reset(kFrame.bDown);
        RkWin::ms_kLButtonPressed.Reset(kFrame.bPressed);
        RkWin::ms_kLButtonReleased.Reset(kFrame.bReleased);
        m_kMgr.ProcessInput(true);
    }
    void RunRightFrame(const MouseFrame& kFrame) {
        RkWin::ms_iMouseX = kFrame.x;
        RkWin::ms_iMouseY = kFrame.y;
        RkWin::ms_kLButtonDown.Reset(false);
        RkWin::ms_kLButtonPressed.Reset(false);
        RkWin::ms_kLButtonReleased.Reset(false);
        RkWin::ms_kRButtonDown.Reset(kFrame.bDown);
        RkWin::ms_kRButtonPressed.Reset(kFrame.bPressed);
        RkWin::ms_kRButtonReleased.Reset(kFrame.bReleased);
        m_kMgr.ProcessInput(true);
    }

    // The events delivered to the parent on the manager's request pass, without the
    // child mouse events (kind 7) that every window posts.
    std::vector<EventWin::Event> Deliver() {
        m_pkParent->m_kEvents.clear();
        m_kMgr.ProcessRequests();
        std::vector<EventWin::Event> kEvents;
        for (const EventWin::Event& kEvent : m_pkParent->m_kEvents) {
            if (std::get<0>(kEvent) != RkWin::EVENT_CHILD_MOUSE) {
                kEvents.push_back(kEvent);
            }
        }
        return kEvents;
    }

    NiSourceTexturePtr m_spTexture;
    EventWin* m_pkParent = nullptr;
};

// Mouse positions: over the button at (10, 10) (10 x 10), and over the parent beside it.
inline constexpr std::int32_t kIn = 15;
inline constexpr std::int32_t kOut = 100;
