#pragma once
// The expedition window: twenty member cells (four parties of five), the details of a
// picked member, the buttons that form and leave an expedition and invite a character,
// and the leader's two menus of loot options. It reads the expedition model every frame
// and sends its requests through the game (44/1, 44/20, 44/8, 44/39). The leader moves a
// member by two clicks: the member, then the place it goes to.

#include "engine/core/NiPointer.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class EntryIconWin;
class GameFrameWork;
class IDirectMessenger;
class PopupMenuWin;
class RkWinAbbreviateText;
class RkWinBut;
class RkWinSpr;
class RkWinText;

class ExpeditionWin : public RkWinFrame, public IExpeditionView {
public:
    static constexpr const char* kLayoutFile = "Game\\RaidWin.nif";
    static constexpr int kIcons = 20;
    static constexpr std::int32_t CMD_CLOSE = 1;
    static constexpr std::int32_t CMD_LOOT_OPTIONS = 2;
    static constexpr std::int32_t CMD_FORM = 3;
    static constexpr std::int32_t CMD_LEAVE = 4;
    static constexpr std::int32_t CMD_INVITE = 5;
    static constexpr std::int32_t CMD_CLOSE_TOO = 6;
    static constexpr std::int32_t CMD_FIRST_PARTY = 7;
    static constexpr std::int32_t CMD_ICON = 16;
    static constexpr std::int32_t CMD_ICON_RIGHT = 17;
    static constexpr std::int32_t CMD_HELP = 18;
    static constexpr std::int32_t CMD_GAIN_MENU = 19;
    static constexpr std::int32_t CMD_GRADE_MENU = 20;
    // The party number of no attached party window.
    static constexpr std::int32_t kNoParty = 4;
    // The game's name menu for the expedition member the message points at.
    static constexpr std::int32_t kMemberMenuMessage = 128;
    // TextData2: refusals of forming (an expedition exists) and of inviting (not a leader).
    static constexpr std::uint32_t kAlreadyFormedText2 = 0x314410EF;
    static constexpr std::uint32_t kNotLeaderText2 = 0x042A0111;

    static ExpeditionWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The shown loot options (0-3 show their text; any value is kept).
    void ShowGainMethod(std::uint32_t uiValue) override;
    void ShowItemGrade(std::uint32_t uiValue) override;
    // A pending pick is dropped: the first cell released, the info panel hidden.
    void CancelPick() override;
    // The party windows' set marks the member on the expedition's panels as well.
    void MarkMember(const char*) override {}

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void Update(float fTime) override;
    void OnDestroy() override;

    EntryIconWin* GetIcon(int iNumber) const;
    std::int32_t GetFirstPick() const { return m_iFirstPick; }
    bool IsPicking() const { return m_bPicking; }
    std::uint32_t GetGainMethod() const { return m_uiGainMethod; }
    std::uint32_t GetItemGrade() const { return m_uiItemGrade; }
    RkWinBut* GetCreateBut() const { return m_pCreateBut; }
    RkWinBut* GetLeaveBut() const { return m_pLeaveBut; }
    RkWinBut* GetInviteBut() const { return m_pInviteBut; }
    RkWinText* GetGainMethodText() const { return m_pGainMethodText; }
    RkWinText* GetItemGradeText() const { return m_pItemGradeText; }
    PopupMenuWin* GetGainMenu() const { return m_spGainMethodMenu; }
    RkWinSpr* GetInfoPanel() const { return m_pInfoPanel; }
    // A party window opened from the party buttons follows the mouse until it is clicked.
    bool IsPartyWinAttached() const { return m_bPartyWinAttached; }
    std::int32_t GetAttachedParty() const { return m_iAttachedParty; }
    // The click on the attached party window: it stays where it is, and a pick ends.
    void EndPartyWinAttachment();

private:
    void Pick(std::int32_t iNumber);
    void FillInfoPanel(std::int32_t iNumber);
    void ToggleMenu(PopupMenuWin* pkMenu, RkWinBut* pkButton);
    void UpdateIcons();
    GameFrameWork* Game() const;

    bool m_bPartyWinAttached = false;
    std::int32_t m_iFirstPick = 0;
    std::int32_t m_iSecondPick = 0;
    std::int32_t m_iAttachedParty = kNoParty;
    std::array<EntryIconWin*, kIcons + 1> m_apEntryIcons{};
    bool m_bPicking = false;
    RkWinSpr* m_pInfoPanel = nullptr;
    RkWinAbbreviateText* m_pInfoName = nullptr;
    RkWinText* m_pInfoLevel = nullptr;
    RkWinSpr* m_pInfoRoleMark = nullptr;
    RkWinSpr* m_pInfoLootMark = nullptr;
    RkWinSpr* m_pInfoClassIcon = nullptr;
    RkWinBut* m_pCreateBut = nullptr;
    RkWinBut* m_pLeaveBut = nullptr;
    RkWinBut* m_pInviteBut = nullptr;
    RkWinSpr* m_pCreateTip = nullptr;
    RkWinBut* m_pGainMethodBut = nullptr;
    RkWinBut* m_pItemGradeBut = nullptr;
    RkWinText* m_pGainMethodText = nullptr;
    RkWinText* m_pItemGradeText = nullptr;
    std::uint32_t m_uiGainMethod = 0;
    std::uint32_t m_uiItemGrade = 0;
    NiPointer<PopupMenuWin> m_spGainMethodMenu;
    NiPointer<PopupMenuWin> m_spItemGradeMenu;
};
