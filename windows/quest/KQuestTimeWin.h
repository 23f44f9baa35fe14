#pragma once
// The "K Quest Time" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing. It keeps its life icons and its count.

#include "game/KingdomQuestWinViews.h"
#include "ui/RkWinFrame.h"

#include <string>

class IDirectMessenger;

class KQuestTimeWin : public RkWinFrame, public IKingdomQuestTimeView {
public:
    static constexpr int kLifeIcons = 5;

    static KQuestTimeWin* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // Icon i is shown while i < lives.
    void SetLives(int iLives) override { m_iLives = iLives; }
    bool IsLifeShown(int iIcon) const { return iIcon >= 0 && iIcon < kLifeIcons && iIcon < m_iLives; }
    void SetRemaining(int iCount, bool bShown, const char* pcHint) override {
        m_iRemaining = iCount;
        m_bCountShown = bShown;
        m_kHint = pcHint ? pcHint : "";
    }
    int GetLives() const { return m_iLives; }
    int GetRemaining() const { return m_iRemaining; }
    bool IsCountShown() const { return m_bCountShown; }
    const std::string& GetHint() const { return m_kHint; }

private:
    int m_iLives = 0;
    int m_iRemaining = 0;
    bool m_bCountShown = false;
    std::string m_kHint;
};
