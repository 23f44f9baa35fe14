#pragma once
// Buttons: sprite windows that follow the mouse and answer a click by posting a command
// event to their parent window. The sprite frames give the looks of the states: 0 normal,
// 1 pressed, 2 mouse over, 3 disabled; a button with fewer frames shows frame 0 for the
// ones it lacks.
//
// A button acts on a left press or release only when it is over it (or holds the capture)
// and then consumes it, so no other window sees that press; the held state is left alone,
// so the window under the button still sees the mouse button held.

#include "ui/RkWinSpr.h"

#include <cstdint>

class RkWinBut : public RkWinSpr {
    NiDeclareRTTI;

public:
    // Visual states.
    enum State : std::uint32_t {
        STATE_NORMAL = 0,
        STATE_PRESSED = 1,
        STATE_OVER = 2,
        STATE_DISABLED = 3,
    };
    // When the command fires.
    enum FireMode : std::uint32_t {
        FIRE_ON_PRESS = 0,   // as the button goes down over it
        FIRE_ON_RELEASE = 1, // the press captures; fires on the release over the button
    };
    // Any other fire mode: the press captures and nothing fires.

    // The interface sound of a click.
    static constexpr std::uint32_t kClickSound = 4;

    RkWinBut() = default;

    // Factories in the manner of RkWin::New: registered, created, OnCreate; null (nothing
    // registered) when there is no manager or the creation fails.
    static RkWinBut* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                         std::int32_t iCommandId, const char* pcName, std::int32_t iId);
    // A button without sprite data: an invisible clickable area.
    static RkWinBut* NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                              NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                              std::int32_t iId);

    // Disabling shows the disabled state; enabling again leaves the look to the next
    // input step.
    void Enable(bool bEnable) override;
    void ProcessInput(bool& bTook) override;
    void OnMouseLeave() override { SetState(STATE_NORMAL); }

    virtual void SetCommandId(std::int32_t iId) { m_iCommandId = iId; }
    virtual void SetCommandData(std::intptr_t data) { m_pCommandData = data; }
    virtual std::int32_t GetCommandId() const { return m_iCommandId; }
    // Posts the command (event kind 5) to the parent window; nothing without a registered
    // parent window.
    virtual void FireCommand();
    // A toggled button shows the pressed state whatever the mouse does.
    virtual void SetToggle(bool bToggled) { m_bToggled = bToggled; }
    // The base sized creation, state 0, no frames.
    virtual bool CreateSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                             NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                             std::int32_t iId);
    // One frame per texture rectangle, then CreateBut without name and id 0.
    virtual bool CreateFromTextureGrid(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                       bool bBuildMask, const RkSprRect* pkRects,
                                       std::uint32_t uiCount, NiNode* pkParent,
                                       std::int32_t iCommandId);
    // The sprite creation, state 0, the data's frame count kept.
    virtual bool CreateBut(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                           std::int32_t iCommandId, const char* pcName, std::int32_t iId);
    virtual void SetState(std::uint32_t uiState);
    // Called by SetState before the state changes.
    virtual void OnStateChanged(std::uint32_t uiState) { (void)uiState; }

    std::intptr_t GetCommandData() const { return m_pCommandData; }
    std::uint32_t GetFireMode() const { return m_uiFireMode; }
    void SetFireMode(std::uint32_t uiMode) { m_uiFireMode = uiMode; }
    std::uint32_t GetState() const { return m_uiState; }
    bool IsPressed() const { return m_bPressed; }
    std::uint32_t GetFrameCount() const { return m_uiFrameCount; }
    bool GetClickSound() const { return m_bClickSound; }
    void SetClickSound(bool bPlay) { m_bClickSound = bPlay; }
    bool IsToggled() const { return m_bToggled; }

protected:
    // Registers a new button of type T, runs the creation and OnCreate; on failure the
    // button leaves the manager again and null is returned.
    // The frame that shows a visual state given the frames the button has.
    std::uint32_t FrameOfState(std::uint32_t uiState) const;
    static void PlayClickSound();
    // One button's press and release in this frame: a press over the button captures the
    // mouse (or fires at once in press mode); a release ends the capture and fires in
    // release mode when over the button. Handled states are marked for consuming.
    template <class Fire> void StepClick(Bool& kPressed, Bool& kReleased, bool bTook, Fire&& fire) {
        if (kPressed.IsSet() && bTook) {
            if (m_uiFireMode != FIRE_ON_PRESS) {
                ms_pkCaptureWin = this;
                m_bPressed = true;
            } else {
                fire();
                m_bPressed = false;
            }
            kPressed.m_bMarker = true;
        } else if (kReleased.IsSet()) {
            m_bPressed = false;
            if (ms_pkCaptureWin == this) {
                ms_pkCaptureWin = nullptr;
                kReleased.m_bMarker = true;
            }
            if (bTook) {
                if (m_uiFireMode == FIRE_ON_RELEASE) {
                    fire();
                }
                kReleased.m_bMarker = true;
            }
        }
    }

    std::int32_t m_iCommandId = 0;
    std::intptr_t m_pCommandData = 0;
    std::uint32_t m_uiFireMode = FIRE_ON_RELEASE;
    std::uint32_t m_uiState = STATE_NORMAL;
    bool m_bPressed = false;
    std::uint32_t m_uiFrameCount = 0;
    bool m_bClickSound = true;
    bool m_bToggled = false;
};

NiSmartPointer(RkWinBut);

// A button with a second command that the right mouse button fires (no click sound for
// it). Both buttons share the pressed flag.
class RkWinLRBut : public RkWinBut {
public:
    RkWinLRBut() = default;

    static RkWinLRBut* NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                NiNode* pkParent, std::int32_t iCommandId,
                                std::int32_t iRightCommandId);

    void ProcessInput(bool& bTook) override;

    virtual void SetRightCommandId(std::int32_t iId) { m_iRightCommandId = iId; }
    virtual void SetRightCommandData(std::intptr_t data) { m_pRightCommandData = data; }
    // Posts the right command (event kind 5) to a registered parent window.
    virtual void FireRightCommand();
    using RkWinBut::CreateBut;
    using RkWinBut::CreateFromTextureGrid;
    using RkWinBut::CreateSized;
    // The button's creations without name and with id 0, then the right command id.
    virtual bool CreateSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                             NiNode* pkParent, std::int32_t iCommandId,
                             std::int32_t iRightCommandId);
    virtual bool CreateFromTextureGrid(std::int32_t x, std::int32_t y, NiSourceTexture* pkTexture,
                                       bool bBuildMask, const RkSprRect* pkRects,
                                       std::uint32_t uiCount, NiNode* pkParent,
                                       std::int32_t iCommandId, std::int32_t iRightCommandId);
    virtual bool CreateBut(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                           std::int32_t iCommandId, std::int32_t iRightCommandId);

    std::int32_t GetRightCommandId() const { return m_iRightCommandId; }
    std::intptr_t GetRightCommandData() const { return m_pRightCommandData; }

protected:
    std::int32_t m_iRightCommandId = 0;
    std::intptr_t m_pRightCommandData = 0;
};

NiSmartPointer(RkWinLRBut);

// A button that closes its parent window (event kind 1) instead of posting a command.
class RkWinCloseBut : public RkWinBut {
public:
    RkWinCloseBut() = default;

    static RkWinCloseBut* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent);

    // Asks the manager to close a registered parent window on its next request pass.
    void FireCommand() override;
};

NiSmartPointer(RkWinCloseBut);

// A button of a bar of small buttons: instead of a pressed frame it can move by a press
// offset, and it can tell its owner that the pointer was dragged off it while pressed.
// It plays no click and has no toggled look; its pressed flag ends only with a release.
class RkWinButExt : public RkWinBut {
public:
    RkWinButExt() = default;

    static RkWinButExt* New(std::int32_t x, std::int32_t y, RkSprData* pkData, NiNode* pkParent,
                            std::int32_t iCommandId, const char* pcName, std::int32_t iId);

    void ProcessInput(bool& bTook) override;
    // 0: frame 0 at the rest position; 1: the over frame (frame 0 without it) at the
    // pressed position; 2: with an over frame, that frame at the pressed position, else
    // frame 0 at the rest position; 3: the disabled frame or frame 0. Positions change
    // only with move-on-press. No enable test.
    void SetState(std::uint32_t uiState) override;

    void SetRestPos(std::int32_t x, std::int32_t y) {
        m_iRestX = x;
        m_iRestY = y;
    }
    void SetPressOffset(std::int32_t dx, std::int32_t dy) {
        m_iPressDX = dx;
        m_iPressDY = dy;
    }
    void SetMoveOnPress(bool bMove) { m_bMoveOnPress = bMove; }
    void SetDragOutDetect(bool bDetect) { m_bDragOutDetect = bDetect; }
    bool IsDraggedOut() const { return m_bDraggedOut; }

    // Kept for the owning window; the button does not read them.
    bool m_bOwnerFlag = false;
    std::int32_t m_iOwnerValue1 = 0;
    std::int32_t m_iOwnerValue2 = 0;
    std::int32_t m_iOwnerX = 0;
    std::int32_t m_iOwnerY = 0;

protected:
    void MoveToPressed();

    bool m_bDragOutDetect = false;
    bool m_bDraggedOut = false;
    std::int32_t m_iRestX = 0;
    std::int32_t m_iRestY = 0;
    std::int32_t m_iPressDX = 0;
    std::int32_t m_iPressDY = 0;
    bool m_bMoveOnPress = false;
};

NiSmartPointer(RkWinButExt);
