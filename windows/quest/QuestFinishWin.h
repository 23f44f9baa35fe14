#pragma once
// The quest finish notice: a small window at the right edge of the screen, shown while
// quests wait to be handed in (status 8). One button stands for each ready quest (ten at
// most) and the portrait of the newest one's NPC flashes in; a click on the portrait opens
// the quest window at that quest on its progress tab and moves on to the next ready one.
// The game screen opens it at entry and asks it to look again after the quest messages.

#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GameFrameWork;
class IDirectMessenger;
class MaskedWin;
class NiTexture;
class RkWinBut;
class RkWinSpr;
class SpriteEffect;

class QuestFinishWin : public RkWinFrame, public IQuestFinishView {
public:
    static constexpr const char* kLayoutFile = "Game\\QuestFinishWin.nif";
    static constexpr const char* kEffectFile = "Game\\QuestFinishEffect.nif";
    static constexpr std::int32_t CMD_QUEST = 0;
    static constexpr std::int32_t CMD_OPEN_NEXT = 10;
    static constexpr std::size_t kButtonCount = 10;
    static constexpr float kPlaceX = 1.0f;
    static constexpr float kPlaceY = 0.6f;
    // The class whose face an NPC view kind shows (0-3 the four class lines' first
    // classes); kind 4 is the player's own (kOwnFace), other kinds 64.
    static constexpr std::int32_t kOwnFace = -1;
    static std::int32_t FaceClassOfKind(std::uint32_t uiKind);

    QuestFinishWin();
    ~QuestFinishWin() override;

    static QuestFinishWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Ready quests not announced yet join the pending list (newest last) and the portrait
    // of the last one's NPC shows; quests no longer ready leave it. Nothing while the
    // tutorial runs.
    void UpdateFinishableQuests() override;
    // The newest pending quest leaves the list and the quest window opens at it; the next
    // one's portrait shows.
    void OpenNextQuest();
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    const std::vector<std::uint16_t>& GetPending() const { return m_kPending; }
    std::int32_t GetLastOpened() const { return m_iLastOpened; }
    RkWinBut* GetQuestButton(std::size_t i) const { return i < kButtonCount ? m_apkQuests[i] : nullptr; }
    RkWinBut* GetFaceButton() const { return m_pkFace; }
    RkWinSpr* GetFaceBack() const { return m_pkFaceBack; }
    MaskedWin* GetMaskedFace() const { return m_pkMasked; }
    RkWinBut* GetFacePanel() const { return m_pkFacePanel; }
    // The NPC whose portrait shows last (0xFFFF none).
    std::uint16_t GetPortraitNpc() const { return m_usPortraitNpc; }
    void SetGame(GameFrameWork* pkGame) { m_pkGame = pkGame; }

private:
    GameFrameWork* Game() const;
    void ShowPortrait(std::uint16_t usNpc);
    void ShowPlain(NiTexture* pkTexture);
    void ShowMasked(NiTexture* pkTexture);

    RkWinBut* m_pkFace = nullptr;
    std::int32_t m_iLastOpened = -1;
    std::vector<std::uint16_t> m_kPending;
    std::vector<std::uint16_t> m_kSeen;
    RkWinSpr* m_pkFaceBack = nullptr;
    MaskedWin* m_pkMasked = nullptr;
    RkWinBut* m_pkFacePanel = nullptr;
    std::unique_ptr<SpriteEffect> m_upEffect;
    RkWinSpr* m_pkPlane = nullptr;
    std::array<RkWinBut*, kButtonCount> m_apkQuests{};
    std::uint16_t m_usPortraitNpc = 0xFFFF;
    GameFrameWork* m_pkGame = nullptr;
};
