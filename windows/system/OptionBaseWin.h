#pragma once
// The option window's frame ("Game\Option_common.nif"): title, two subtitles, the Ok
// (defaults), Creat (confirm) and Quit (cancel) buttons, and one of the three option pages
// inside it at a time. It routes its buttons to the page it shows; after Ok or Creat both
// buttons stay locked until two seconds have passed since the lock timer's last restart.

#include "app/IntervalTimer.h"
#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class IDirectMessenger;
class OptionPageWin;
class RkWinBut;
class RkWinText;

class OptionBaseWin : public RkWinFrame, public IOptionBaseView {
public:
    static constexpr const char* kLayoutFile = "Game\\Option_common.nif";
    enum Page : std::int32_t { PAGE_NONE = -1, PAGE_SYSTEM = 0, PAGE_GRAPHIC = 1, PAGE_SOUND = 2 };
    enum Command : std::int32_t {
        CMD_SYSTEM_PAGE = 11,
        CMD_GRAPHIC_PAGE = 12,
        CMD_SOUND_PAGE = 13,
        CMD_DEFAULTS = 14,
        CMD_CONFIRM = 15,
        CMD_CANCEL = 16,
        CMD_HELP = 17,
    };
    static constexpr float kButtonLockSeconds = 2.0f;
    static constexpr std::uint32_t kTitleText = 0xE2F70740;
    static constexpr std::uint32_t kOkText = 0x47A08085;
    static constexpr std::uint32_t kCreatText = 0x9FF9F4E6;
    static constexpr std::uint32_t kQuitText = 0x9BE7FBE5;
    static constexpr std::uint32_t kNoteText2 = 0xE4332521;
    // The subtitles of each page (the sound page has no second one).
    static constexpr std::uint32_t kSubtitles[3][2] = {
        {0xD9EFF842, 0xF5F7FCE9}, {0xDD594F31, 0x2E3A4C30}, {0x9EF6F6EB, 0}};

    static OptionBaseWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWinFrame::Create;

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;
    void ProcessInput(bool& bTook) override;
    // The page shown hears of it (the sound page puts the confirmed volumes back) and
    // leaves the frame.
    void OnClose() override;

    // The page learns its frame; it is the frame's child only while it is shown in it.
    void AddPage(OptionPageWin* pkPage);
    // A window of an option page class joins the pages; any other is left out.
    void AddPageWin(RkWin* pkPage) override;
    OptionPageWin* GetPage(std::int32_t iPage) const;
    // The frame closes, the other pages hide, the page takes the live record and shows,
    // and the frame opens again on it. Nothing for a page the frame does not hold.
    void ShowPage(std::int32_t iPage);
    // Takes the page out of the frame and hides it (nothing when it has no frame).
    void HidePage(std::int32_t iPage);
    // The system page hides and the key remapping window opens.
    void ShowKeyRemapping();
    // Cancel: the graphic and system pages put their copies back, then the frame closes.
    void CancelPages();
    void SetPage(std::int32_t iPage);
    std::int32_t GetPageIndex() const { return m_iPage; }
    // The graphic page asks for the display to be changed (its resolution, window mode
    // or multisampling): the game framework applies it on its next update.
    void RequestDisplayChange();

    RkWinBut* GetOkButton() const { return m_pkOkBut; }
    RkWinBut* GetCreatButton() const { return m_pkCreatBut; }
    RkWinText* GetSubtitle(int i) const { return i == 0 ? m_pkSubtitle1 : m_pkSubtitle2; }

private:
    void LockButtons();

    RkWinText* m_pkSubtitle1 = nullptr;
    RkWinText* m_pkSubtitle2 = nullptr;
    std::int32_t m_iPage = PAGE_NONE;
    IntervalTimer m_kButtonTimer;
    RkWinBut* m_pkCreatBut = nullptr;
    RkWinBut* m_pkOkBut = nullptr;
    std::array<OptionPageWin*, 3> m_apkPages = {};
};
