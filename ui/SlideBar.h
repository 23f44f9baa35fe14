#pragma once
// The scroll bar: a track sprite, two step buttons and a slider sprite built from named
// nodes of a layout scene. It holds an integer range and position, places the slider
// along the track in proportion to the position, and tells its parent window of every
// change the player makes with a command event (kind 5, sent at once) carrying the
// command id and data; the parent then reads the position. It scrolls nothing itself.
//
// The layouts name the parts "SlideBar", "SlideBar_UpBtn" and "SlideBar_DnBtn" (the
// buttons' frames are those names + "Nor", "Click" and "Over"), with the slider made from
// "SlideBar_SlideBtnMiddle"; any names may be passed.

#include "ui/RkWin.h"

#include <cstdint>

class RkSprData;
class RkWinSpr;

class SlideBar : public RkWin {
public:
    enum Orientation : std::int32_t { HORIZONTAL = 0, VERTICAL = 1 };
    // Command ids of the step buttons.
    static constexpr std::int32_t kUpCommand = 0;
    static constexpr std::int32_t kDownCommand = 1;

    SlideBar() = default;

    // Registered, created, OnCreate; null (nothing left registered) when there is no
    // manager or a part cannot be made.
    static SlideBar* New(NiNode* pkScene, const char* pcTrack, const char* pcUp,
                         const char* pcDown, RkSprData* pkSlider, std::int32_t iCommandData,
                         NiNode* pkParent);
    // The bar (no size of its own) under the parent, the track, the two buttons (both
    // with the track node's picture) and the disabled slider; position 0. False when a
    // node is missing.
    bool Create(NiNode* pkScene, const char* pcTrack, const char* pcUp, const char* pcDown,
                RkSprData* pkSlider, std::int32_t iCommandData, NiNode* pkParent);
    using RkWin::Create;

    // Clamps into 0 .. range - 1 (0 for a range of 0 or 1) and places the slider; sends
    // nothing.
    void SetPos(std::int32_t iPos);
    using RkWin::SetPos;
    // The range; the position is pulled back inside it without an event.
    void SetRange(std::int32_t iRange);
    // One step and the event, even when the position could not move.
    void StepUp();
    void StepDown();
    // The command event to the parent window.
    void Notify();
    // The position under the mouse when it is over the track, and the event.
    void TrackMouse();

    // The step buttons' commands.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The left button held over the track drags the slider.
    void OnChildMouse(std::int32_t a, std::intptr_t b) override;

    std::int32_t GetScrollPos() const { return m_iPos; }
    std::int32_t GetRange() const { return m_iRange; }
    // Whether the slider stands at the end of its range (always, for a range of 0 or 1).
    bool IsAtLastPosition() const { return m_iPos >= m_iRange - 1; }
    std::int32_t GetOrientation() const { return m_iOrientation; }
    // Any value other than HORIZONTAL and VERTICAL places the slider at (0, 0).
    void SetOrientation(std::int32_t iOrientation) { m_iOrientation = iOrientation; }
    std::int32_t GetCommandId() const { return m_iCommandId; }
    void SetCommandId(std::int32_t iId) { m_iCommandId = iId; }
    std::int32_t GetCommandData() const { return m_iCommandData; }
    RkWinSpr* GetTrack() const { return m_pkTrack; }
    RkWinSpr* GetSlider() const { return m_pkSlider; }

private:
    RkWinSpr* m_pkTrack = nullptr;
    RkWinSpr* m_pkSlider = nullptr;
    std::int32_t m_iRange = 0;
    std::int32_t m_iPos = 0;
    std::int32_t m_iOrientation = HORIZONTAL;
    std::int32_t m_iCommandData = -1;
    std::int32_t m_iCommandId = -1;
};

NiSmartPointer(SlideBar);

// Layouts name a numbered bar's step buttons with the number after the state
// ("SlideBar_DnBtnNor01"); the bar looks for it before the state ("SlideBar_DnBtn01Nor").
// Renames the six nodes of the bar numbered `pcNumber` that the layout holds.
void RenameNumberedSlideBarNodes(NiNode* pkLayout, const char* pcNumber);
