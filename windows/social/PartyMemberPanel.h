#pragma once
// One party member's panel at the left edge of the game screen: the name (grey while the
// member is offline), the leader mark, the job icon, the HP gauge over the SP or LP gauge,
// and two rows of up to 15 abnormal-state icons chosen by five option bits. The full panel
// (PartyWin) adds a portrait and the level; the compact one (MiniPartyWin) has neither.
// The panels only mirror the party model's records; a left click targets the member, a
// right click opens the game's name menu for it.

#include "game/Party.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class AbstateIcon;
class Char;
class GameFrameWork;
class MaskedWin;
class MobIconWin;
class PopupMenuWin;
class RkWinAbbreviateText;
class RkWinBar;
class RkWinBut;
class RkWinSpr;
class RkWinText;
struct HudLayout;

class PartyMemberPanel : public RkWinFrame, public IPartyView {
public:
    static constexpr int kStateSlots = 15;
    // Option bits: kinds 1, 2, 3 and 0 fill the buff row, kind 4 the debuff row.
    static constexpr std::uint32_t kBuffBits = 0x0F;
    static constexpr std::uint32_t kDebuffBit = 0x10;
    static constexpr std::uint32_t kAllBits = 0x1F;
    // The option menu's check entries 1015-1019 stand for bits 0-4.
    static constexpr std::int32_t kFirstOptionEntry = 1015;
    static constexpr std::int32_t kOptionEntries = 5;
    static constexpr std::int32_t CMD_BUFF_EXTEND = 0;
    static constexpr std::int32_t CMD_DEBUFF_EXTEND = 1;
    // The game's name menu (the mouse's place) for the name the message points at.
    static constexpr std::int32_t kNameMenuMessage = 127;
    // Job classes that have LP where the others have SP.
    static constexpr std::uint8_t kFirstLPClass = 26;
    static constexpr std::uint8_t kLastLPClass = 27;

    ~PartyMemberPanel() override;

    // Shows the record (null: the panel is emptied and hidden). The record must outlive
    // the next SetMember; the party model keeps its records in place.
    void SetMember(const Party::Member* pkMember);
    const Party::Member* GetMember() const { return m_pMember; }
    // The option bits; the menu's check marks and the two extend buttons follow.
    void SetOptions(std::uint32_t uiFlags);
    std::uint32_t GetOptions() const { return m_uiShowFlags; }
    // The name shown ("" without a member).
    const char* GetMemberName() const;
    // The option menu opens at the panel in the next update.
    void RequestOptionsMenu() { m_bMenuPending = true; }
    bool IsOptionsMenuPending() const { return m_bMenuPending; }

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;
    void Update(float fTime) override;
    void OnDestroy() override;

    // The game speaks to the whole set of member panels through any one of them
    // (PartyWinSet): redraw from the party, swap the large and mini style, mark a member.
    void RefreshParty() override;
    void ToggleStyle() override;
    void MarkMember(const char* pcName) override;

    RkWinAbbreviateText* GetNameText() const { return m_pNameText; }
    // Whether the name is drawn in the offline grey.
    bool IsNameGrey() const { return m_bNameGrey; }
    RkWinText* GetLevelText() const { return m_pLevelText; }
    RkWinSpr* GetLeaderMark() const { return m_pLeaderMark; }
    RkWinBar* GetHPBar() const { return m_pHPBar; }
    RkWinBar* GetSPBar() const { return m_pSPBar; }
    RkWinBar* GetLPBar() const { return m_pLPBar; }
    RkWinBar* GetHPStart() const { return m_pHPStart; }
    RkWinBar* GetHPEnd() const { return m_pHPEnd; }
    RkWinSpr* GetLPGround() const { return m_pLPGround; }
    RkWinSpr* GetSPGround() const { return m_pSPGround; }
    RkWinBut* GetBuffExtendBut() const { return m_pBuffExtendBut; }
    RkWinBut* GetDebuffExtendBut() const { return m_pDebuffExtendBut; }
    MobIconWin* GetJobIcon() const { return m_pJobIcon; }
    PopupMenuWin* GetOptionMenu() const { return m_pOptionMenu; }
    AbstateIcon* GetBuffIcon(int i) const;
    AbstateIcon* GetDebuffIcon(int i) const;
    // The face sprite shown now: 0 portrait, 1 monster, 2 logged off, 3 other map,
    // 4 mini house; -1 for none (the compact panel).
    int GetShownFace() const;

protected:
    // Builds the panel from its layout; `bFull` adds the portrait and the level.
    bool CreatePanel(const char* pcFile, const char* pcFrameNode, const char* pcSecondPanel, bool bFull,
                     IDirectMessenger* pkOwner);

private:
    bool CreateStateRows(HudLayout& kLayout);
    void CreateOptionMenu();
    void ShowGauge(RkWinBar* pkBar, RkWinBar* pkStart, RkWinBar* pkEnd, std::int32_t iValue, std::int32_t iMax);
    void HideGauge(RkWinBar* pkBar, RkWinBar* pkStart, RkWinBar* pkEnd);
    void SetJobIcon(std::uint8_t ucClass);
    void ClearStates();
    void FillStates(const Char& kChar);
    void ShowFace(int iFace);
    void UpdateFace(Char* pkChar);
    GameFrameWork* Game() const;

    std::uint32_t m_uiShowFlags = kAllBits;
    bool m_bMenuPending = false;
    bool m_bFull = false;
    bool m_bNameGrey = false;
    RkWinSpr* m_pLeaderMark = nullptr;
    RkWinText* m_pLevelText = nullptr;
    RkWinAbbreviateText* m_pNameText = nullptr;
    RkWinBar* m_pHPBar = nullptr;
    RkWinBar* m_pSPBar = nullptr;
    RkWinBar* m_pHPStart = nullptr;
    RkWinBar* m_pHPEnd = nullptr;
    RkWinBar* m_pSPStart = nullptr;
    RkWinBar* m_pSPEnd = nullptr;
    RkWinBar* m_pLPBar = nullptr;
    RkWinBar* m_pLPStart = nullptr;
    RkWinBar* m_pLPEnd = nullptr;
    RkWinSpr* m_pLPGround = nullptr;
    RkWinSpr* m_pSPGround = nullptr;
    MaskedWin* m_pPortrait = nullptr;
    RkWinSpr* m_pMonPortrait = nullptr;
    RkWinSpr* m_pLogOffFace = nullptr;
    RkWinSpr* m_pOtherMapFace = nullptr;
    RkWinSpr* m_pMiniHouseFace = nullptr;
    const Party::Member* m_pMember = nullptr;
    NiPointer<PopupMenuWin> m_spOptionMenu;
    PopupMenuWin* m_pOptionMenu = nullptr;
    std::array<AbstateIcon*, kStateSlots> m_apBuffIcon{};
    std::array<AbstateIcon*, kStateSlots> m_apDebuffIcon{};
    std::array<RkWinSpr*, kStateSlots> m_apBuffBox{};
    std::array<RkWinSpr*, kStateSlots> m_apDebuffBox{};
    RkWinBut* m_pBuffExtendBut = nullptr;
    RkWinBut* m_pDebuffExtendBut = nullptr;
    MobIconWin* m_pJobIcon = nullptr;
};
