#pragma once
// The character creation screen: a lit 3D room with a turning preview of the new
// character in the default equipment of its class line, and six windows around it (class
// choice with the name box, class description, looks arrows, stat chart, turn buttons,
// create and back buttons). The screen owns the choice (the four looks bytes), checks the
// name, sends the creation request on the world-manager connection and handles the
// answer. The character select screen starts it with a plain switch when the account has
// a free slot; it goes back there when the character is made or the player leaves.

#include "app/RkFrameWork.h"
#include "data/CharName.h"
#include "engine/core/NiPointer.h"
#include "login/CharCreateMessages.h"
#include "login/LoginAnswerWait.h"
#include "actors/ToonHandOver.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Avatar;
class CharCreateClassWin;
class CharCreateDescritWin;
class CharCreateInfoWin;
class CharCreateOkCancelWin;
class CharCreateStatWin;
class CharCreateViewCtrlWin;
class Net;
class NiCamera;
class NiNode;
class RkWin;
class UIUtil;

class CharCreateFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    // Framework messages.
    enum Message : std::int32_t {
        MSG_TO_ACCOUNT = 9,
        MSG_REFOCUS_NAME = 10,
        MSG_QUIT = 11,
    };
    // Actions of the preview.
    static constexpr std::int32_t kIdleAction = 102010;
    static constexpr std::int32_t kGreetingAction = 102020;
    static constexpr std::int32_t kTurnAction = 102030;
    // Radians per second of the turn.
    static constexpr float kTurnSpeed = 2.0f;
    static constexpr std::uint8_t kInitialShapeByte = 0x85; // class 1, gender bit set
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    static constexpr std::uint32_t kLostConnectionText = 0xCF16104B;
    static constexpr std::uint32_t kSessionResultText = 0x16526A50;
    static constexpr const char* kSentinelLevelName = "ChrLevel_CanCreateSen";
    // The wait from the creation request (5/1) to its answer (5/6 or 5/4); a world
    // manager that leaves it unanswered is taken as lost.
    static constexpr std::int32_t WAIT_CREATE = 1;

    CharCreateFrameWork();
    ~CharCreateFrameWork() override;

    bool Start(const RkFrameRecord* pkRecord) override;
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand, std::int32_t iLength,
                          const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // --- what the windows call ------------------------------------------------------------
    // The class bits of the looks, the current class, then the description and stat
    // windows follow it.
    void SetClass(std::uint8_t ucClass);
    // The preview takes the looks again (and the default equipment of the class line).
    void RebuildPreview();
    // After a gender change: first hair style and face of the new lists, colour 0.
    void ResetLooks();
    void ApplyFace();
    void ApplyHair();
    void ApplyHairColor();
    // The create button: checks the name and sends the request (a refused name shows its
    // box). False when nothing was sent.
    bool SubmitCreate();
    void BackToCharSelect();
    void PlayTurnPose();
    void PlayIdle();
    // Set by the turn buttons: 1 turns right (clockwise seen from above), 0 left.
    std::uint8_t m_ucTurnDirection = 0;
    std::uint8_t m_ucTurning = 0;

    // --- state read by the windows and tests ----------------------------------------------
    CharCreate::ShapeBytes& GetShape() { return m_kShape; }
    const CharCreate::ShapeBytes& GetShape() const { return m_kShape; }
    std::uint8_t GetCurrentClass() const { return m_ucCurrentClass; }
    std::int32_t GetSlot() const { return m_iSlot; }
    const CharName& GetNameField() const { return m_kName; }
    Avatar* GetAvatar() const { return m_pkAvatar; }
    NiNode* GetAnchor() const { return m_spAnchor; }
    NiNode* GetRoot() const { return m_spRoot; }
    NiCamera* GetCamera() const { return m_spCamera; }
    bool IsWaitingForGreetingEnd() const { return m_bWaitingForGreetingEnd; }
    CharCreateClassWin* GetClassWin() const { return m_pkClassWin; }
    CharCreateDescritWin* GetDescritWin() const { return m_pkDescritWin; }
    CharCreateInfoWin* GetInfoWin() const { return m_pkInfoWin; }
    CharCreateStatWin* GetStatWin() const { return m_pkStatWin; }
    CharCreateViewCtrlWin* GetViewCtrlWin() const { return m_pkViewCtrlWin; }
    CharCreateOkCancelWin* GetOkCancelWin() const { return m_pkOkCancelWin; }
    // The text id of the last box the screen showed (0 before the first).
    std::uint32_t GetLastBoxText() const { return m_uiLastBoxText; }
    const LoginAnswerWait& GetWait() const { return m_kWait; }
    // The name the request takes when the screen has no class window (runs without the
    // window framework).
    void SetNameText(std::string_view name) { m_kNameText.assign(name); }

    // The camera file of the creation room for an aspect kind of the resolution table:
    // kinds 1, 3 and 4 are wide.
    static const char* GetCameraFile(std::int32_t iAspectKind);
    // The creation windows' layout files: a missing one goes to the engine's error
    // callback with the text given (none: no report).
    static bool LoadWindowLayout(const char* pcPath, const char* pcFailText,
                                 NiPointer<NiNode>& spLayout);
    // The builder over a layout for a parent, positions counted from the origin node's
    // corner (the layout's own origin without one).
    static void StartBuilder(UIUtil& kBuilder, NiNode* pkLayout, RkWin* pkParent,
                             const char* pcOrigin);

private:
    bool CreateScene();
    bool CreatePreview();
    bool CreateWindows();
    bool TakeConnection();
    void CloseWindows();
    void StopPreview();
    void ReleaseScene();
    void ApplyPreview();
    void DetachModel();
    void AttachModel();
    void PutDefaultEquipment();
    void SendCreateRequest();
    void OnCharCreated(std::span<const std::uint8_t, CharCreate::kSlotRecordSize> kRecord);
    void OnCreateFailed(std::uint16_t usCode);
    void ShowBox(std::uint32_t uiText, std::int32_t iButtonMessage);
    void CheckLostConnection();
    void OnNoAnswer();
    void CheckGreetingEnd();
    void Rotate(float fAngle);
    void PlayMusic();
    std::string GetNameText() const;


    bool m_bWaitingForGreetingEnd = false;
    std::int32_t m_iAwaitedAction = kGreetingAction;
    CharCreateInfoWin* m_pkInfoWin = nullptr;
    CharCreateViewCtrlWin* m_pkViewCtrlWin = nullptr;
    CharCreateDescritWin* m_pkDescritWin = nullptr;
    CharCreateStatWin* m_pkStatWin = nullptr;
    CharCreateOkCancelWin* m_pkOkCancelWin = nullptr;
    CharCreateClassWin* m_pkClassWin = nullptr;
    RkWin* m_pkTooltipWin = nullptr;
    NiPointer<NiNode> m_spRoot;
    NiPointer<NiNode> m_spLitNode;
    NiPointer<NiCamera> m_spCamera;
    NiPointer<NiNode> m_spAnchor;
    Avatar* m_pkAvatar = nullptr;
    CharCreate::ShapeBytes m_kShape{kInitialShapeByte, 0, 0, 0};
    std::int32_t m_iSlot = -1;
    CharName m_kName{};
    ToonHandOver m_kToon;
    NiPointer<Net> m_spNet;
    std::uint8_t m_ucEquipmentKey = 1;
    std::uint8_t m_ucCurrentClass = 1;
    std::uint32_t m_uiLastBoxText = 0;
    std::string m_kNameText;
    LoginAnswerWait m_kWait;
};
