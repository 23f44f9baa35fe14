#pragma once
// The reward button of the collection pages: locked (the count is not reached), due (it
// may be claimed: its effect frame shows) or received.

#include "ui/RkWinBut.h"

#include <cstdint>

class RkWinSpr;
struct CollectOrigin;

class CollectRwItemWin : public RkWinBut {
public:
    enum State : std::uint32_t { LOCKED = 0, DUE = 1, RECEIVED = 2 };

    CollectRwItemWin() = default;

    static CollectRwItemWin* New(const CollectOrigin& kAt, const char* pcButton, const char* pcLocked,
                                 const char* pcDue, RkWin* pkParent, std::int32_t iCommand);
    virtual bool Create(const CollectOrigin& kAt, const char* pcButton, const char* pcLocked, const char* pcDue,
                        RkWin* pkParent, std::int32_t iCommand);

    void SetRewardState(std::uint32_t uiState);
    std::uint32_t GetRewardState() const { return m_uiRewardState; }
    void HideMarks();
    void SetRewardId(std::uint32_t uiId) { m_uiRewardId = uiId; }
    std::uint32_t GetRewardId() const { return m_uiRewardId; }
    RkWinSpr* GetLockedMark() const { return m_pkLocked; }
    RkWinSpr* GetDueMark() const { return m_pkDue; }

private:
    RkWinSpr* m_pkLocked = nullptr;
    RkWinSpr* m_pkDue = nullptr;
    std::uint32_t m_uiRewardState = LOCKED;
    std::uint32_t m_uiRewardId = 0;
};
