#pragma once
// The chat-colour item's window: after the player confirms, a swatch flickers through the
// chat colours, slowing down; six seconds after the confirmation the item use goes out
// (12/85 with the bag slot) and the colour the server chose (12/86, 0x3600) is revealed
// with an effect, a sound and a system message. A refusal (13825-13831), or 30 seconds
// without an answer, ends the spin too, so that the window can always be closed.

#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <memory>

class IDirectMessenger;
class MsgBox;
class RkWinSpr;
class RkWinText;
class SpriteEffect;

class ChatColorSpinWin : public RkWinFrame, public IChatColorSpinView {
public:
    enum Command : std::int32_t { CMD_OK = 0, CMD_CLOSE = 1 };
    static constexpr const char* kLayoutFile = "Game\\ChatColorSpin.nif";
    static constexpr const char* kEffectName = "ChatColorSpinEffect";
    static constexpr const char* kRevealSound = "MoverUpgrade_Start";
    static constexpr std::uint32_t kAnswerMessage = 27;
    static constexpr float kFirstInterval = 0.3f;
    static constexpr float kSpinInterval = 0.1f;
    static constexpr float kSlowFrom = 1.5f;
    static constexpr float kSlowestInterval = 2.0f;
    static constexpr float kSlowRate = 0.01f;
    static constexpr float kRequestAfter = 6.0f;
    static constexpr float kGiveUpAfter = 30.0f;
    static constexpr std::uint32_t kConfirmText3 = 0x9FE2D7BB;
    static constexpr std::uint32_t kNoItemText3 = 0x06955D6E;

    ~ChatColorSpinWin() override;
    static ChatColorSpinWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // IChatColorSpinView.
    void Setup(std::int32_t iSlot, std::uint16_t usItemId, std::uint32_t uiMode,
               std::uint32_t uiColour) override;
    void TakeColour(std::uint8_t ucColour) override { SetResult(ucColour); }
    void EndWithError() override;

    void SetResult(std::uint8_t ucColour);
    // Not finished: a spin starts at the time (seconds of the game clock).
    void SetFinished(bool bFinished, float fNow);
    void RequestSpin();
    void StartSpin(float fNow);
    // One spin step at the time (seconds of the game clock).
    void Step(float fNow);
    void RequestClose();

    bool IsIdle() const { return m_bIdle; }
    bool IsFinished() const { return m_bFinished; }
    bool IsRequestSent() const { return m_bRequestSent; }
    float GetInterval() const { return m_fInterval; }
    std::int32_t GetShownColour() const { return m_iShownColour; }
    RkWinSpr* GetSwatch() const { return m_pkSwatch; }
    RkWinText* GetTitle() const { return m_pkTitle; }
    SpriteEffect* GetEffect() const { return m_upEffect.get(); }

private:
    void ShowColour(std::uint8_t ucId);
    void ShowSystemText(const char* pcText);

    float m_fInterval = kFirstInterval;
    float m_fStart = 0.0f;
    float m_fLastChange = 0.0f;
    bool m_bIdle = true;
    bool m_bFinished = true;
    bool m_bResult = false;
    bool m_bRequestSent = false;
    std::int32_t m_iSlot = -1;
    std::uint16_t m_usItemId = 0;
    std::uint32_t m_uiMode = 1;
    std::uint32_t m_uiColour = 0;
    std::uint8_t m_ucResult = 0;
    std::int32_t m_iShownColour = -1;
    RkWinSpr* m_pkSwatch = nullptr;
    RkWinText* m_pkTitle = nullptr;
    std::unique_ptr<SpriteEffect> m_upEffect;
    NiPointer<MsgBox> m_spBox;
};
