#pragma once
// The class change offer (12/96 from the server: the new class and the cost): the current
// and the new class by name and emblem, the cost in gem, gold, silver and copper, an
// explanation and a caution. Confirming asks once more; on the box's first button the
// client checks that the player holds the class change item (the item the charged-effect
// row of kind 39 names), may use it and wears nothing, then sends 12/94 with the item's bag
// slot. The server's success (12/95, 13952) sends the player straight to character select.
// A looping animation plays on the class picture while the offer is shown; confirming
// plays the finishing animation on the arrow between the two classes.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <map>
#include <memory>

class IDirectMessenger;
class MsgBox;
class RkWinSpr;
class RkWinText;
class SlideBar;
class SpriteEffect;

// The cost's four money parts.
struct ClassChangeCost {
    std::uint64_t m_ullGem = 0;
    std::uint64_t m_ullGold = 0;
    std::uint64_t m_ullSilver = 0;
    std::uint64_t m_ullCopper = 0;
    static ClassChangeCost Of(std::int64_t llAmount);
};

class ClassChangeWin : public RkWinFrame, public IClassChangeView {
public:
    enum Command : std::int32_t { CMD_CONFIRM = 0, CMD_CANCEL = 1, CMD_HELP = 3 };
    static constexpr const char* kLayoutFile = "Game\\ClassChangeWin.nif";
    // The effect scenes of the class picture's loop and of the arrow's finish.
    static constexpr const char* kLoopEffect = "ClassChangeWin_loop";
    static constexpr const char* kEndEffect = "ClassChangeWin_end";
    static constexpr std::uint32_t kAnswerMessage = 27;
    static constexpr std::uint16_t kCodeDone = 13952;
    static constexpr std::uint16_t kCodeNotUsable = 13954;
    static constexpr std::uint16_t kCodeNoItem = 13956;
    static constexpr std::uint16_t kCodeWearing = 13957;
    static constexpr std::uint32_t kChangeItemKind = 39;
    static constexpr std::int32_t kNoSlot = 144;
    static constexpr std::uint32_t kConfirmText3 = 0xEF1FF512;

    ~ClassChangeWin() override;
    static ClassChangeWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnClose() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void Update(float fTime) override;

    // The names and emblems of the main character's class and the new one (class 27 shows
    // the emblem of 26; a class without an emblem shows none).
    void SetClasses(std::uint8_t ucNewClass);
    void SetCost(std::int64_t llAmount);
    void Confirm();
    // The local check's code and the item's bag slot (144 when none was looked for).
    std::uint16_t CheckRequest(std::int32_t& iSlot) const;
    static void LeaveToCharSelect();

    // IClassChangeView: the server's result and offer (the cost as its two 32-bit halves).
    void OnResult(std::uint16_t usCode) override;
    void TakeClassChange(std::uint8_t ucKind, std::uint32_t uiLow, std::uint32_t uiHigh) override;

    std::uint8_t GetNewClass() const { return m_ucNewClass; }
    RkWinText* GetMoneyText(int i) const { return m_apMoney[i & 3]; }
    // The emblem shown for the current (0) or the new (1) class; null when none.
    RkWinSpr* GetShownEmblem(int iSide) const;
    RkWinText* GetClassName(int iSide) const { return iSide ? m_pkNewName : m_pkCurrentName; }
    SlideBar* GetSlideBar() const { return m_pkSlideBar; }
    SpriteEffect* GetLoopEffect() const { return m_upLoop.get(); }
    SpriteEffect* GetEndEffect() const { return m_upEnd.get(); }
    RkWinSpr* GetImage() const { return m_pkImage; }
    RkWinSpr* GetArrow() const { return m_pkArrow; }

private:
    RkWinText* m_pkCurrentName = nullptr;
    RkWinText* m_pkNewName = nullptr;
    RkWinText* m_apMoney[4] = {}; // copper, silver, gold, gem
    RkWinSpr* m_pkImage = nullptr;
    RkWinSpr* m_pkArrow = nullptr;
    SlideBar* m_pkSlideBar = nullptr;
    std::unique_ptr<SpriteEffect> m_upLoop;
    std::unique_ptr<SpriteEffect> m_upEnd;
    NiPointer<MsgBox> m_spBox;
    std::map<std::uint8_t, RkWinSpr*> m_akEmblems[2];
    std::uint8_t m_ucNewClass = 0;
};
