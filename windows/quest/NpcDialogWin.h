#pragma once
// The one window through which NPCs talk: the NPC's face picture in the screen's
// bottom-right corner and a speech bubble whose arrow aims at it. It shows an NPC's
// greeting menu, a plain text, a text with given buttons, or a quest dialogue page; it
// closes by itself after a scripted delay, on its close button or when the server says
// so (every close sends 8/11). The window is closed, not destroyed, between dialogues.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"
#include "windows/quest/SpeechBubbleDlgWin.h"

#include "app/IntervalTimer.h"

#include <cstdint>
#include <string>
#include <vector>

class IDirectMessenger;
class RkWinSpr;

class NpcDialogWin : public RkWinFrame, public INpcDialogView {
public:
    static constexpr const char* kFaceLayoutFile = "Game\\NPCFace.nif";
    static constexpr std::uint32_t kFaceTexture = 4;
    static constexpr std::uint32_t kNoNpc = 0xFFFF;
    // The town portal NPCs' view kind.
    static constexpr std::uint32_t kTownPortalViewKind = 23;
    static constexpr float kBlinkSeconds = 1.0f;
    // The play-guide entry shown when a dialogue ends.
    static constexpr std::int32_t kPlayGuideAfterDialog = 1;

    static NpcDialogWin* New(IDirectMessenger* pkOwner, const char* pcName, std::int32_t iKind);
    bool Create(IDirectMessenger* pkOwner, const char* pcName);

    // The openers fill the bubble and place it; the caller opens the window. The NPC and
    // quest openers do nothing (false) for an NPC without a dialogue row.
    bool OpenNpcMenu(std::uint16_t usNpcId, std::int32_t iEventBlock);
    void OpenForNpc(std::int32_t iNpcId, const char* pcText, bool bCloseButton) override;
    void OpenWithFace(const char* pcFace, const char* pcText, bool bCloseButton) override;
    void OpenWithButtons(const char* pcFace, const char* pcText,
                         const std::vector<SpeechBubbleDlgWin::MenuButton>& kButtons);
    bool OpenQuestDialog(std::uint32_t uiNpcId, std::uint32_t uiDialogId, std::int32_t iQuestId,
                         std::uint8_t ucValue, bool bMenu) override;
    void OpenQuestDialogNoFace(std::uint32_t uiDialogId, std::int32_t iQuestId, std::uint8_t ucValue) override;
    // Sends 8/11, hides the face, closes the window and the quest list.
    void CloseDialog() override;
    // The dialogue script's first DELAY arms the automatic close; none clears it.
    void ArmAutoClose(std::uint32_t uiDialogId);
    // The deadline counts from the game clock (the window's own last frame may lie long
    // past when it was closed).
    void ArmAutoCloseIn(float fSeconds);
    void CloseAfter(float fSeconds) override { ArmAutoCloseIn(fSeconds); }
    // The dialogue actions' face cut: the NPC's menu at the event block.
    void LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) override;
    // The NPC's second greeting block; the first close ends it.
    void ShowFaceCut(std::uint16_t usNpcId) override;
    // A button for the next text opened with a face (the pet naming answers).
    void AddPendingButton(const char* pcAction, const char* pcCaption) override;
    // Shows the face picture "game\NPCFaceCut\<name>.png" (or ".tga") of the menu
    // resources; hidden when the name is empty, names a path, or no picture loads.
    void SetFacePicture(const char* pcName);

    void Update(float fTime) override;
    void OnClose() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    SpeechBubbleDlgWin* GetBubble() const { return m_pkBubble; }
    RkWinSpr* GetFace() const { return m_pkFace; }
    bool IsFaceShown() const;
    bool IsKeepOpen() const { return m_bKeepOpen; }
    void SetKeepOpen(bool bKeepOpen) { m_bKeepOpen = bKeepOpen; }
    bool IsAutoCloseArmed() const { return m_bAutoClose; }
    float GetAutoCloseDeadline() const { return m_fAutoCloseAt; }
    std::int32_t GetNpcId() const { return m_iNpcId; }
    const std::string& GetFaceName() const { return m_kFaceName; }
    // The face picture name is a plain file name (no folder, drive or parent step).
    static bool IsPlainFaceName(const std::string& kName);

private:
    // Per opener: the state every dialogue starts from.
    void BeginDialog(std::int32_t iNpcId);
    // The bubble at the menu placement, centred on H x 570 / 768.
    void PlaceAsMenu(std::int32_t iShift);
    void Finish();
    bool IsOpenOnScreen() const;

    SpeechBubbleDlgWin* m_pkBubble = nullptr;
    RkWinSpr* m_pkFace = nullptr;
    std::string m_kFaceName;
    std::vector<SpeechBubbleDlgWin::MenuButton> m_kPendingButtons;
    std::int32_t m_iNpcId = -1;
    bool m_bKeepOpen = false;
    bool m_bAutoClose = false;
    float m_fAutoCloseAt = 0.0f;
    float m_fNow = 0.0f;
    IntervalTimer m_kBlink;
    bool m_bBlinkOn = false;
};
