#pragma once
// The "C Quest Win2" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class IDirectMessenger;

class CQuestWin2 : public RkWinFrame {
public:
    static CQuestWin2* New(IDirectMessenger* pkOwner) {
        (void)pkOwner;
        return nullptr;
    }
    // The list follows the level once it is built.
    void UpdateForLevel(std::uint8_t ucLevel) { m_ucLevel = ucLevel; }
    std::uint8_t GetLevel() const { return m_ucLevel; }

    // The quest the window shows (0 for none; it follows the list once the list is built).
    std::uint32_t GetCurrentQuestId() const { return m_uiCurrentQuest; }
    void SetCurrentQuestId(std::uint32_t uiQuest) { m_uiCurrentQuest = uiQuest; }
    // The quests whose accept button blinks (the tutorial's highlight). Adding 0 or a
    // quest already listed changes nothing; removing is false for 0 and for one not listed.
    void AddAcceptBlink(std::uint32_t uiQuest) {
        if (uiQuest != 0 && !IsAcceptBlinking(uiQuest)) {
            m_kAcceptBlinks.push_back(uiQuest);
        }
    }
    bool RemoveAcceptBlink(std::uint32_t uiQuest) {
        const auto it = std::find(m_kAcceptBlinks.begin(), m_kAcceptBlinks.end(), uiQuest);
        if (uiQuest == 0 || it == m_kAcceptBlinks.end()) {
            return false;
        }
        m_kAcceptBlinks.erase(it);
        return true;
    }
    bool IsAcceptBlinking(std::uint32_t uiQuest) const {
        return std::find(m_kAcceptBlinks.begin(), m_kAcceptBlinks.end(), uiQuest) !=
               m_kAcceptBlinks.end();
    }

private:
    std::uint8_t m_ucLevel = 0;
    std::uint32_t m_uiCurrentQuest = 0;
    std::vector<std::uint32_t> m_kAcceptBlinks;
};
