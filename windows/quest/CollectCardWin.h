#pragma once
// One collection card shown large: its picture, the card back of its grade, up to nine
// stars, the serial line, its name and description, and the monster's attack and monster
// type icons. The game screen keeps four of them so that up to four cards stand side by
// side; the first also plays the roll that opens a closed card (cards switching quickly
// for four seconds, then a white flash) and the flash that reveals the card the server
// gave. A click closes a card window, a drag moves it; neither while it rolls.

#include "engine/core/NiSourceTexture.h"
#include "game/QuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>

class IDirectMessenger;
class RkWinSpr;
class RkWinText;

class CollectCardWin : public RkWinFrame, public ICollectCardView {
public:
    static constexpr std::uint32_t kMaxStars = 9;
    static constexpr float kRollSeconds = 4.0f;
    static constexpr float kSwitchSeconds = 0.035f;
    // A roll whose reveal (49/7) does not come within this long after the white gives up:
    // the window is reset and closed, so that a lost answer does not keep the card windows
    // busy for good.
    static constexpr float kRevealWaitSeconds = 10.0f;

    CollectCardWin();
    ~CollectCardWin() override;

    static CollectCardWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The card becomes the shown one (while a roll runs only the rolled picture changes:
    // nothing is stored). Showing the card already shown, outside a roll or flash, does
    // nothing.
    void ShowCard(std::uint32_t uiCardId, std::uint32_t uiStars, std::uint32_t uiSerial, bool bUnidentified);
    // The drawn card emptied: no stars, serial, title, backs or type icons.
    void ClearCard();
    // ClearCard, the roll and flash stopped, the overlay clear, movable again.
    void Reset() override;
    // The roll of a closed card: cards switch at most every 0.035 s for 4 s, then the
    // window turns white; it cannot be dragged or clicked meanwhile.
    void StartRoll();
    void StartCardRoll() override { StartRoll(); }
    // The reveal of an opened card: the window turns white at once (it fades as the flash
    // runs) and cannot be dragged meanwhile; a roll still running ends.
    void StartFlash();
    // Shown, with that card id and serial.
    bool IsShowingCard(std::uint32_t uiCardId, std::uint32_t uiSerial) const override;
    // A hidden window forgets its roll (flash); the flag (a flash still fading counts).
    bool IsRolling();
    bool IsFlashing();
    // Either of the two: no other card may be opened or registered meanwhile.
    bool IsBusy() override { return IsRolling() || IsFlashing(); }
    // The card of the view shown; the opened card of the view revealed (shown, then the
    // flash).
    void ShowCardView(const GameCardView& kCard) override {
        ShowCard(kCard.m_uiCardId, kCard.m_uiStars, kCard.m_uiSerial, kCard.m_bUnidentified);
    }
    void OpenCardView(const GameCardView& kCard) override {
        ShowCardView(kCard);
        StartFlash();
    }

    void OnOpen() override;
    // The roll step, then the flash step, on the frame's time step.
    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    // A roll step of dt seconds at the time now (the frame's update calls it).
    void StepRoll(float fNow, float fDt);
    void StepFlash(float fDt);
    void SetRandomSeed(std::uint32_t uiSeed) { m_kRandom.seed(uiSeed); }
    // Called when the roll's white has covered the window (after the framework's own end
    // of the roll).
    void SetRollFinished(std::function<void()> kDone) { m_kRollFinished = std::move(kDone); }

    std::uint32_t GetCardId() const { return m_uiCardId; }
    std::uint32_t GetSerial() const { return m_uiSerial; }
    std::uint32_t GetStars() const { return m_uiStars; }
    // The stars drawn (at most nine); 0 while cleared.
    std::uint32_t GetShownStars() const { return m_uiShownStars; }
    bool IsUnidentifiedShown() const { return m_bUnidentifiedShown; }
    float GetOverlayAlpha() const { return m_fOverlayAlpha; }
    std::uint32_t GetRollCard() const { return m_uiRollCard; }
    // The card whose picture the window shows (the rolled one while rolling).
    std::uint32_t GetPictureCard() const { return m_uiPictureCard; }
    std::uint32_t GetPictureLoads() const { return m_uiPictureLoads; }
    RkWinText* GetTitleText() const { return m_pkTitle; }
    RkWinText* GetSerialText() const { return m_pkSerial; }
    RkWinText* GetDescText() const { return m_pkDesc; }
    RkWinSpr* GetCardBack(std::uint32_t g) const { return g < 4 ? m_apkBacks[g] : nullptr; }
    RkWinSpr* GetAttackIcon(std::uint32_t i) const { return i < 5 ? m_apkAttack[i] : nullptr; }
    RkWinSpr* GetMonsterIcon(std::uint32_t i) const { return i < 6 ? m_apkMonster[i] : nullptr; }

private:
    std::uint32_t NextRollCard(std::uint32_t uiCurrent);
    // The large picture of the card, read once per card id.
    NiSourceTexture* Picture(std::uint32_t uiCardId, const std::string& kPath);
    void SetOverlay(float fAlpha);

    NiSourceTexturePtr m_spPicture;
    RkWinText* m_pkSerial = nullptr;
    RkWinText* m_pkTitle = nullptr;
    RkWinText* m_pkDesc = nullptr;
    RkWinSpr* m_pkUnidentified = nullptr;
    std::array<RkWinSpr*, 4> m_apkBacks{};
    std::array<RkWinSpr*, kMaxStars> m_apkStars{};
    std::array<RkWinSpr*, 5> m_apkAttack{};
    std::array<RkWinSpr*, 6> m_apkMonster{};
    RkWinSpr* m_pkOverlay = nullptr;
    std::int32_t m_iPressX = 0;
    std::int32_t m_iPressY = 0;
    bool m_bPressed = false;
    std::uint32_t m_uiCardId = 0;
    std::uint32_t m_uiSerial = 0;
    std::uint32_t m_uiStars = 0;
    std::uint32_t m_uiShownStars = 0;
    bool m_bUnidentifiedShown = false;
    bool m_bRolling = false;
    bool m_bFlashing = false;
    float m_fRollTime = 0.0f;
    float m_fLastSwitch = 0.0f;
    float m_fLastUpdate = -1.0f;
    // Seconds the white has waited for the reveal; negative while it does not wait.
    float m_fWhiteWait = -1.0f;
    float m_fOverlayAlpha = 0.0f;
    std::uint32_t m_uiRollCard = 0;
    std::uint32_t m_uiPictureCard = 0;
    std::uint32_t m_uiPictureLoads = 0;
    std::minstd_rand m_kRandom;
    std::map<std::uint32_t, NiSourceTexturePtr> m_kPictures;
    std::function<void()> m_kRollFinished;
};
