#pragma once
// The party finder, one of the community tab windows: players looking for a party register
// a short message, and everyone pages through the registered players (20 a page), whispers
// to one or invites one. The server sends a page (14/85) on request (14/84), answers the
// registration (14/81) and the unregistration (14/83); the window keeps the last page's
// entries in a list of its own. Register, unregister and invite each lock their button for
// three seconds of the millisecond clock; a shown page is asked again ten seconds of game
// time after it came.

#include "app/IntervalTimer.h"
#include "data/CharName.h"
#include "game/SocialWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>
#include <memory>
#include <string>

class EditWin;
class IDirectMessenger;
class PartyMatchList;
class PartyMatchRecord;
class RkWinBut;
class RkWinText;
class SlideListWin;

class CPartyMatchWin : public RkWinFrame, public IPartyMatchView {
public:
    static constexpr const char* kLayoutFile = "Game\\PartyMatching.nif";
    enum Command : std::int32_t {
        CMD_OWN_TAB = 10,
        CMD_CLOSE = 11,
        CMD_PREVIOUS = 12,
        CMD_NEXT = 13,
        CMD_ROW_LEFT = 14,
        CMD_ROW_RIGHT = 15,
        CMD_REGISTER = 16,
        CMD_UNREGISTER = 17,
        CMD_WHISPER = 18,
        CMD_INVITE = 19,
        CMD_FRIEND_TAB = 20,
        CMD_GUILD_TAB = 21,
        CMD_WEDDING_TAB = 22,
        CMD_HOLY_PROMISE_TAB = 23,
        CMD_ACADEMY_TAB = 24,
        CMD_HELP = 25,
    };
    static constexpr std::uint8_t kRowsPerPage = 20;
    static constexpr std::uint32_t kCoolDownMs = 3000;
    static constexpr float kRefreshSeconds = 10.0f;
    static constexpr std::int32_t kMaxMessageChars = 46;
    static constexpr std::uint32_t kRegisterText = 0x818D7FA9;
    static constexpr std::uint32_t kRegisteredText = 0x8F8F799B;
    static constexpr std::uint32_t kHintText2 = 0xBBAE8B7D;
    static constexpr std::uint32_t kEmptyMessageText = 0x888F8FA9;
    static constexpr std::uint32_t kNoSelectionText = 0xCCE7EB31;

    // Registered as "FriendWin" and built; null when the layout, "Frame", "WinTitle" or
    // "TextInput01" is missing.
    static CPartyMatchWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    ~CPartyMatchWin() override;

    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The page, page count and registered flag of a received page; the register button's
    // caption and the unregister button follow the flag (the caption the handler offers
    // is not used: the window knows its own).
    void SetPageInfo(std::int32_t iPage, std::int32_t iPageCount, bool bRegistered);
    void ClearEntries();
    void PutEntry(const PartyMatchRecord& kRecord);
    void RemoveEntry(const CharName& kName);
    // The rows from the first 20 entries; the row of the remembered name selected again
    // while that name is still listed.
    void RebuildList();
    // The entry at a position of the list; null past the count.
    const PartyMatchRecord* FindEntryAt(std::int32_t iIndex) const;

    // IPartyMatchView
    std::uint16_t GetMatchPage() const override { return static_cast<std::uint16_t>(m_iPage); }
    void SetMatchPages(std::uint16_t usPage, std::uint16_t usPages, bool bRegistered, const char*) override {
        SetPageInfo(usPage, usPages, bRegistered);
    }
    void AddMatchEntry(const std::uint8_t* pucEntry, std::size_t uiSize) override;
    void FinishMatchList() override { RebuildList(); }
    void RemoveMatchEntry(const CharName& kName) override { RemoveEntry(kName); }
    void ClearMatchList() override { ClearEntries(); }

    std::int32_t GetPage() const { return m_iPage; }
    std::int32_t GetPageCount() const { return m_iPageCount; }
    bool IsRegistered() const { return m_bRegistered; }
    const PartyMatchList& GetEntries() const { return *m_pEntries; }
    const std::string& GetSelectedName() const { return m_szSelectedName; }
    SlideListWin* GetList() const { return m_pList; }
    EditWin* GetTextInput() const { return m_pTextInput; }
    RkWinBut* GetRegisterBut() const { return m_pRegisterBut; }
    RkWinBut* GetUnregisterBut() const { return m_pUnregisterBut; }
    RkWinBut* GetWhisperBut() const { return m_pWhisperBut; }
    RkWinBut* GetInviteBut() const { return m_pInviteBut; }
    RkWinText* GetRegisterCaption() const { return m_pRegisterCaption; }

private:
    void RequestPage();
    // The remembered name's entry selected: the own name disables whisper and invite, any
    // other enables whisper, and invite unless its cool-down runs.
    void FollowSelection(bool bOwnName);
    bool IsOwnName(const std::string& kName) const;
    bool SelectedEntry(CharName& kName) const;

    SlideListWin* m_pList = nullptr;
    std::int32_t m_iPage = 0;
    std::int32_t m_iPageCount = 0;
    bool m_bRegistered = false;
    std::unique_ptr<PartyMatchList> m_pEntries;
    EditWin* m_pTextInput = nullptr;
    std::string m_szSelectedName;
    RkWinText* m_pRegisterCaption = nullptr;
    RkWinBut* m_pRegisterBut = nullptr;
    RkWinBut* m_pUnregisterBut = nullptr;
    RkWinBut* m_pInviteBut = nullptr;
    RkWinBut* m_pWhisperBut = nullptr;
    IntervalTimer m_kRefreshTimer;
    std::uint32_t m_uiRegisterTime = 0;
    std::uint32_t m_uiUnregisterTime = 0;
    std::uint32_t m_uiInviteTime = 0;
};
