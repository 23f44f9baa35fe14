#pragma once
// The chat block list: the names whose chat the server hides from the player (up to 100),
// as one sorted column. The player removes the selected name or, after a confirmation,
// clears the list; the list changes when the server answers. The game framework keeps
// the list (GameFrameWork::SocialLists) and tells the window to redraw after every change.

#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IDirectMessenger;
class SlideBar;
class SlideListWin;

class ChatBlockListWin : public RkWinFrame, public IChatBlockListView {
public:
    static constexpr const char* kLayoutFile = "Game\\ChatBlockList.nif";
    enum Command : std::int32_t {
        CMD_REMOVE = 1,
        CMD_CLEAR = 2,
        CMD_SCROLL = 4,
        CMD_CLOSE = 7,
        CMD_ROW = 8,
        CMD_HELP = 9,
    };
    static constexpr std::uint32_t kTitleText2 = 0x353E7A97;
    static constexpr std::uint32_t kRemoveText2 = 0xD1CB1226;
    static constexpr std::uint32_t kClearText2 = 0x8CCBC5D1;
    static constexpr std::uint32_t kMarkNoteText2 = 0x0E24476C;
    static constexpr std::uint32_t kClearQuestionText2 = 0x2E100D5F;

    // Registered and built; null when the layout, the frame's texture or "WinTitle" is
    // missing.
    static ChatBlockListWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    // The rows rebuilt from the framework's list, sorted by name; `bFromTop` shows the
    // first row.
    void Refresh(bool bFromTop = false) override;
    // 42/7 for the selected row's name (the note after it left out).
    void RemoveSelected();
    // With a name listed, asks whether to clear the list.
    void ConfirmClear();

    SlideListWin* GetList() const { return m_pListWin; }
    SlideBar* GetSlideBar() const { return m_pSlideBar; }
    bool IsClearPending() const { return m_bClearPending; }

private:
    SlideBar* m_pSlideBar = nullptr;
    SlideListWin* m_pListWin = nullptr;
    std::int32_t m_iSelectedRow = -1;
    bool m_bClearPending = false;
};
