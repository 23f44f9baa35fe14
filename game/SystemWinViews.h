#pragma once
// What the game tells the system windows (the minimap with its full and world maps, the
// options, the key bindings, the reports and the game master's windows) and asks of them.
// A window whose class is not built yet has no view (game/GameWinView.h).

#include "data/CharName.h"
#include "game/GameWinView.h"

#include <cstddef>
#include <cstdint>

class RkWin;

// MiniMapWin.
class IMiniMapView : public virtual IGameWinView {
public:
    // The party's and the expedition's marks, by the member's name.
    virtual void AddPartyMark(const CharName& kName) = 0;
    virtual void RemovePartyMark(const CharName& kName) = 0;
    virtual void RemoveAllPartyMarks() = 0;
    virtual void AddRaidMark(const CharName& kName) = 0;
    virtual void RemoveRaidMark(const CharName& kName) = 0;
    virtual void RemoveAllRaidMarks() = 0;
    // The scenario's map marks (`uiCount` entries of 15 bytes in `uiSize` bytes); the
    // kingdom quest's marks redrawn from the game's state.
    virtual void TakeMapMarks(const std::uint8_t* pucEntries, std::size_t uiCount, std::size_t uiSize) = 0;
    virtual void RefreshQuestMarks() = 0;
    // The navigator's route switched off; the entered map taken (its view record, picture
    // and name); the full map and the world map opened when closed, else closed.
    virtual void StopRoute() = 0;
    virtual void EnterMap() = 0;
    virtual void ToggleFullMap() = 0;
    virtual void ForwardFullMapCommand() = 0;
    // The world-link reply for the world map the minimap keeps: closed when shown (the
    // closing code), or the reply's code and byte.
    virtual void CloseWorldMap() = 0;
    virtual void OnWorldLinkResult(std::uint16_t usCode, std::uint8_t ucDetail) = 0;
};

// KeyRemappingWin: the server's default bindings (a 16-bit count, then the entries) go into
// its edits; false when the list does not fit.
class IKeyRemappingView : public virtual IGameWinView {
public:
    virtual bool TakeServerDefaults(const std::uint8_t* pucData, std::size_t uiSize) = 0;
    // The bindings taken at the entry into the game: from the server's key list (true) or
    // from its key map block.
    virtual void EnterGame(bool bKeyListReceived) = 0;
};

// OptionBaseWin: a page window joins its pages (a window that is no option page is left
// out).
class IOptionBaseView : public virtual IGameWinView {
public:
    virtual void AddPageWin(RkWin* pkPage) = 0;
};

// OptionGraphicWin: the current graphic settings read again; the chosen screen size shown.
class IOptionGraphicView : public virtual IGameWinView {
public:
    virtual void TakeLiveRecord() = 0;
    virtual void SetResolutionText(std::uint32_t uiWidth, std::uint32_t uiHeight) = 0;
};

// GMPrisonWin: the name of the character to be sent to prison.
class IGMPrisonView : public virtual IGameWinView {
public:
    virtual void SetTargetName(const char* pcName) = 0;
};

// OptionSystemWin: the game options came from the server.
class IOptionSystemView : public virtual IGameWinView {
public:
    virtual void ServerDefaultsArrived() = 0;
};

// ReportWin: a new report accepted under its number; refused (reset); withdrawn; the
// registered mode (the state and the 128-byte report text, after its number); the writing
// mode.
class IReportView : public virtual IGameWinView {
public:
    virtual void ShowReportNumber(std::uint32_t uiNumber) = 0;
    virtual void ShowReportWithdrawn(std::uint32_t uiNumber) = 0;
    virtual void ResetReport() = 0;
    virtual void ShowReportRegistered(std::uint8_t ucState, const std::uint8_t* pucText, std::size_t uiSize) = 0;
    virtual void ShowReportWriting() = 0;
};

// ServerMenuWin: the server's menu (the answers held, the message body); its kind byte
// (the revive menu compares it); the menu cancelled (its cancel value sent, closed).
class IServerMenuView : public virtual IGameWinView {
public:
    virtual void FillServerMenu(std::int32_t iAnswers, const std::uint8_t* pucBody, std::size_t uiSize) = 0;
    virtual std::uint8_t GetKind() const = 0;
    virtual void AnswerCancel() = 0;
};

// ReviveMenuWin: its own rank, which a server menu's kind byte must reach for the menu
// to stay when the main character dies.
class IReviveRankView : public virtual IGameWinView {
public:
    virtual std::uint8_t GetMenuPriority() const = 0;
};

// WingStoneWin: the teleport menu's choice of saved entry k (0-4).
class IWingStoneSelectView : public virtual IGameWinView {
public:
    virtual void SelectSavedPosition(std::int32_t k) = 0;
};

// ChatColorSpinWin: the chat colour the server set; a refusal (13825-13831) that ends the
// spin; the item use that opens it (bag slot, item id, the charged effect's value and the
// item's fourth value).
class IChatColorSpinView : public virtual IGameWinView {
public:
    virtual void TakeColour(std::uint8_t ucColour) = 0;
    virtual void EndWithError() = 0;
    virtual void Setup(std::int32_t iSlot, std::uint16_t usItemId, std::uint32_t uiMode, std::uint32_t uiColour) = 0;
};
