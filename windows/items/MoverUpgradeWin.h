#pragma once
// The "Mover Upgrade" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing, and the class holds what the game tells it.

#include "game/ItemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;

class MoverUpgradeWin : public RkWinFrame, public IMoverUpgradeView {
public:
    static MoverUpgradeWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }

    // The upgraded mover's grade and its two flags, shown once the window is built.
    struct Result {
        std::uint8_t m_ucGrade = 0;
        bool m_bFirst = false;
        bool m_bSecond = false;
    };

    // Back to its start: no result yet.
    void Reset() override {
        m_kResult = {};
        m_bHasResult = false;
    }
    void OnResult(std::uint8_t ucGrade, bool bFirst, bool bSecond) override {
        m_kResult = {ucGrade, bFirst, bSecond};
        m_bHasResult = true;
    }
    bool HasResult() const { return m_bHasResult; }
    const Result& GetResult() const { return m_kResult; }

private:
    Result m_kResult;
    bool m_bHasResult = false;
};
