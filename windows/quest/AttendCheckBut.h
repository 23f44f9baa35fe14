#pragma once
// One day cell of the attendance calendar: a stamp (blank, attended, missed, gift still to
// come) with the date as month "/" day over it. The last cell of each week also carries
// the gift button, lit (with its effect) while the week's gift can be claimed and shown
// disabled once it was received. The cell's windows belong to the calendar window.

#include "engine/core/NiColor.h"

#include <cstdint>
#include <memory>

class NiSourceTexture;
class RkWin;
class RkWinBut;
class RkWinSpr;
class RkWinText;
class SpriteEffect;

class AttendCheckBut {
public:
    enum State : std::int32_t {
        STATE_NONE = 0,
        STATE_ATTENDED = 1,
        STATE_MISSED = 2,
        STATE_GIFT_TO_COME = 3,
        STATE_GIFT_RECEIVED = 4,
        STATE_GIFT_CLAIMABLE = 5,
    };
    // The stamp's frames.
    enum StampFrame : std::uint32_t {
        FRAME_BASE = 0,
        FRAME_SUCCESS = 1,
        FRAME_FAIL = 2,
        FRAME_GIFT_DISABLED = 3,
    };
    static constexpr const char* kLayoutFile = "Game\\AttendStamp.nif";
    static constexpr const char* kGiftEffect = "AttendReward";

    AttendCheckBut();
    virtual ~AttendCheckBut();
    AttendCheckBut(const AttendCheckBut&) = delete;
    AttendCheckBut& operator=(const AttendCheckBut&) = delete;

    // A gift cell at (x, y) of the parent: the stamp, the date and the gift button firing
    // the command with the data. False (the cell left empty) without the stamp layout.
    virtual bool CreateGift(std::int32_t x, std::int32_t y, std::int32_t iCommandId, std::intptr_t data,
                            RkWin* pkParent, NiSourceTexture* pkTheme);
    // A plain cell.
    virtual bool Create(std::int32_t x, std::int32_t y, RkWin* pkParent, NiSourceTexture* pkTheme);

    // Nothing on a cell without a stamp.
    void SetState(std::int32_t iState);
    void SetDateColor(const NiColorA& kColour);
    // The date shown; ClearDate shows none.
    void SetDate(std::int32_t iMonth, std::int32_t iDay);
    void ClearDate();

    std::int32_t GetState() const { return m_iState; }
    bool HasStamp() const { return m_pkStamp != nullptr; }
    bool HasGiftButton() const { return m_pkGift != nullptr; }
    RkWinSpr* GetStamp() const { return m_pkStamp; }
    RkWinBut* GetGiftButton() const { return m_pkGift; }
    bool IsGiftEffectShown() const;
    const char* GetMonthText() const;
    const char* GetDayText() const;
    const NiColorA& GetDateColour() const { return m_kDateColour; }

private:
    bool Build(std::int32_t x, std::int32_t y, RkWin* pkParent, NiSourceTexture* pkTheme, bool bGift,
               std::int32_t iCommandId, std::intptr_t data);
    void ShowGiftEffect(bool bShow);

    RkWinSpr* m_pkStamp = nullptr;
    RkWinBut* m_pkGift = nullptr;
    RkWinText* m_pkMonth = nullptr;
    RkWinText* m_pkSlash = nullptr;
    RkWinText* m_pkDay = nullptr;
    std::int32_t m_iState = STATE_NONE;
    std::unique_ptr<SpriteEffect> m_upGiftEffect;
    NiColorA m_kDateColour{1.0f, 1.0f, 1.0f, 1.0f};
};
