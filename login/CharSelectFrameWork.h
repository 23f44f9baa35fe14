#pragma once
// The character select screen: a lit 3D room ("\CharSelect\selectBack.nif") in which every
// stored character of the account stands as a posing preview actor on the spot "Avatar<n>"
// of its slot number, the menu panel (create, delete, start, back) and the rename/delete
// dialog. A click on a character selects it; a second click on it, or the start button,
// asks the world manager to start the game (4/1). The world manager answers with the
// zone server's address (4/3): the zone login then runs beside this screen, which keeps
// handling the world manager's answers (the character's option blocks, shortcuts and
// prison state) until the zone login reports completion (framework message 15).
//
// The screen's messages are handled in CharSelectPackets.cpp.

#include "app/RkFrameWork.h"
#include "data/CharName.h"
#include "data/ErrorCodeText.h"
#include "engine/core/NiPointer.h"
#include "login/LoginAnswerWait.h"
#include "actors/ToonHandOver.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class Avatar;
class ChangeNameWin;
class CharSelectMenuWin;
class MsgBox;
class Net;
class NiCamera;
class NiNode;
class NiPoint3;
class NiSortAdjustNode;
class WdABVPicking;

class CharSelectFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    static constexpr int kSlots = 6;
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    static constexpr float kOutlineWidth = 0.001f;
    static constexpr const char* kMusic = "X_Rou.mp3";
    static constexpr const char* kTitleSound = "s_title.wav";
    // The current map name while no map is entered.
    static constexpr const char* kNoMapName = "-";
    // Framework messages.
    enum Message : std::int32_t {
        MSG_CONNECT_FAILED = 9,
        MSG_CLOSED = 10,
        MSG_ZONE_CONNECT_FAILED = 11,
        MSG_ZONE_DATA_MISMATCH = 12,
        MSG_ZONE_REFUSED = 13,
        MSG_START_ENDED = 14,
        MSG_ZONE_LOGIN_DONE = 15,
        MSG_DELETE_CONFIRMED = 16,
        MSG_DELETE_CANCELLED = 17,
        MSG_TO_ACCOUNT = 18,
        MSG_QUIT = 20,
        MSG_QUESTION_ANSWER = 21,
    };
    // Pose phases of the action codes.
    enum PosePhase : std::int32_t { POSE_IDLE = 10, POSE_SELECTED = 20, POSE_SELECTED_IDLE = 30 };
    // Texts (main table unless named).
    static constexpr std::uint32_t kZoneFailedText = 0x807B787E;
    static constexpr std::uint32_t kSessionLostText = 0x16526A50;
    static constexpr std::uint32_t kLostText = 0xCF16104B;
    static constexpr std::uint32_t kWaitText = 0x24304892;
    static constexpr std::uint32_t kMustRenameText2 = 0x796E65B8; // second table
    static constexpr std::uint32_t kNoFreeSlotText = 0x8190D6C7;
    static constexpr std::uint32_t kNoSelectionText = 0x6D768ADF;
    static constexpr std::uint32_t kStartRefusedText2 = 0x719584DD; // second table, code 328
    static constexpr std::uint32_t kDeleteGuildText = 0x867B86D0;   // code 199
    static constexpr std::uint32_t kDeleteRefusedText = 0x402F9560;
    static constexpr std::uint32_t kNameTakenText = 0x3095528A;
    static constexpr std::uint32_t kForcedDoneText2 = 0xD6E60B0F;  // second table
    static constexpr std::uint32_t kForcedTakenText2 = 0x0A25201D; // second table
    static constexpr std::uint32_t kForcedBadText = 0xA9BFDEC5;
    static constexpr std::uint32_t kForcedOtherText2 = 0xA7D8C2F0; // second table, one number
    static constexpr std::uint32_t kQuestionText3 = 0x1E498394;    // third table
    static constexpr std::uint32_t kCreateSound = 17;
    // The requests whose answers the screen waits for (LoginAnswerWait); a world manager
    // that leaves one unanswered is taken as lost.
    enum Wait : std::int32_t {
        WAIT_START = 1, // 4/1 until the zone address (4/3) or a refusal (4/2)
        WAIT_DELETE,    // 5/7 until 5/12 or 5/10
        WAIT_RENAME,    // 5/15 or 45/9 until 5/16 or 45/12
        WAIT_BACK,      // 3/51 until 3/52
    };

    CharSelectFrameWork();
    ~CharSelectFrameWork() override;

    bool Start(const RkFrameRecord* pkRecord) override;
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // --- the player's actions -------------------------------------------------------------
    void SelectSlot(std::uint8_t ucSlot);
    void StartGame();
    void OpenCreate();
    void OpenDelete();
    void BackToWorldSelect();
    void ReturnToLogin();
    // A click at the mouse position on the room (when no window took it).
    void PickAvatar();
    // The slot of the spot the ray hits first (collision data of the lit node's
    // subtree): the digit of the first "Avatar<n>" from the hit object up; 255 for none.
    std::uint8_t PickSlot(const NiPoint3& kOrigin, const NiPoint3& kDirection);

    // --- poses ---------------------------------------------------------------------------------
    // line x 10^7 + gender digit x 10^5 + slot x 1000 + phase; -1 for a class without a line.
    static std::int32_t PoseCode(std::uint8_t ucClassId, bool bGenderFlag, int iSlot,
                                 std::int32_t iPhase);
    // The pose line of a class id (0 for none).
    static std::int32_t PoseLine(std::uint8_t ucClassId);
    void PlayIdlePose(Avatar* pkAvatar, int iSlot);
    void PlaySelectedPose(Avatar* pkAvatar, int iSlot);
    void PlaySelectedIdlePose(Avatar* pkAvatar, int iSlot);

    // --- messages sent ------------------------------------------------------------------------
    void SendStartRequest();
    void SendDeleteRequest();
    void SendRenameRequest(const CharName& kName);
    void SendForcedRenameRequest(const CharName& kName);
    void SendQuestionAnswer(std::uint8_t ucAnswer);

    // --- messages received --------------------------------------------------------------------
    void OnSessionResult(std::span<const std::uint8_t> kPayload);
    void OnWorldSelectAnswer(std::span<const std::uint8_t> kPayload);
    void OnStartRefused(std::span<const std::uint8_t> kPayload);
    // The text a start refusal (4/2) code shows: its table (1 or 2) and id.
    static ErrorCodeTextRef StartRefusalText(std::uint16_t usCode);
    void OnZoneAddress(std::span<const std::uint8_t> kPayload);
    void OnQuestion();
    void OnNewCharGuide();
    void OnDeleteRefused(std::span<const std::uint8_t> kPayload);
    void OnCharDeleted(std::span<const std::uint8_t> kPayload);
    void OnRenamed(std::span<const std::uint8_t> kPayload);
    void OnForcedRenamed(std::span<const std::uint8_t> kPayload);
    void OnShortCuts(std::span<const std::uint8_t> kPayload);
    void OnShortCutList(std::span<const std::uint8_t> kPayload);
    void OnBarLayout(std::span<const std::uint8_t> kPayload);
    void OnWindowLayout(std::span<const std::uint8_t> kPayload);
    void OnKeyMap(std::span<const std::uint8_t> kPayload);
    void OnKeyList(std::span<const std::uint8_t> kPayload);
    void OnGameOptions(std::span<const std::uint8_t> kPayload);
    void OnOptionValues(std::span<const std::uint8_t> kPayload);
    void OnPrisonInfo(std::span<const std::uint8_t> kPayload);
    void OnPrivateStoreSlots(std::span<const std::uint8_t> kPayload);

    // A modal box of style 1 showing the text (the text is shown as it stands); null
    // without a window framework. Remembers the text (GetLastBoxText).
    static MsgBox* ShowBox(const char* pcText);
    static const std::string& GetLastBoxText();
    static void ClearLastBoxText();
    static void SetLastBoxText(const char* pcText);
    // ShowBox, whose button queues the framework message (at once without a box).
    void ShowBoxThen(const char* pcText, std::int32_t iButtonMessage);

    // --- state --------------------------------------------------------------------------------
    CharSelectMenuWin* GetMenuWin() const { return m_pkMenuWin; }
    ChangeNameWin* GetChangeNameWin() const { return m_pkChangeNameWin; }
    NiNode* GetAvatarNode(int iSlot) const;
    Avatar* GetAvatar(int iSlot) const;
    std::int32_t GetDeleteSlot() const { return m_iDeleteSlot; }
    void SetDeleteSlot(std::int32_t iSlot) { m_iDeleteSlot = iSlot; }
    bool IsStartRequested() const { return m_bStartRequested; }
    MsgBox* GetWaitBox() const { return m_spWaitBox; }
    NiSortAdjustNode* GetRoot() const;
    NiNode* GetLitNode() const { return m_spLitNode; }
    NiCamera* GetCamera() const { return m_spCamera; }
    Net* GetWorldNet() const { return m_spWorldNet; }
    const LoginAnswerWait& GetWait() const { return m_kWait; }
    // The camera file chosen for an aspect kind of the resolution table (1, 3, 4: 16:9).
    static const char* CameraFileFor(std::int32_t iAspectKind);

    static bool ms_bTitleSoundPlayed;
    static bool ms_bPosePending;
    static std::int32_t ms_iPendingPoseAction;

private:
    bool CreateWindows();
    bool CreateScene();
    void CreateAvatars();
    void ReleaseAvatars();
    void ReleaseScene();
    void DestroyWindows();
    void DestroyWaitBox();
    void PlayMusic();
    void PlayPose(Avatar* pkAvatar, int iSlot, std::int32_t iPhase);
    // The name checks of a selected character: the rename dialog opens for a character
    // that must take a new name; true when the name is fine.
    bool CheckSelectedName(std::uint8_t ucSlot);
    void CheckLostConnection();
    void OnNoAnswer();
    void UpdatePoseChain();
    void EnableMenu(bool bEnable);
    // Sends the opcode then the payload on the world-manager connection.
    void SendToWorld(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                     std::span<const std::uint8_t> kPayload);


    CharSelectMenuWin* m_pkMenuWin = nullptr;
    NiPointer<NiNode> m_aspAvatarNodes[kSlots];
    Avatar* m_apkAvatars[kSlots] = {};
    std::int32_t m_iDeleteSlot = -1;
    ToonHandOver m_kToon;
    std::unique_ptr<WdABVPicking> m_pkPicker;
    NiPointer<NiNode> m_spRoot; // an NiSortAdjustNode
    NiPointer<NiNode> m_spLitNode;
    NiPointer<NiCamera> m_spCamera;
    NiPointer<MsgBox> m_spWaitBox;
    NiPointer<Net> m_spWorldNet;
    bool m_bStartRequested = false;
    ChangeNameWin* m_pkChangeNameWin = nullptr;
    LoginAnswerWait m_kWait;
};
