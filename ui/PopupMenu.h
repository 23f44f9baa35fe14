#pragma once
// The entries of popup menus: buttons stacked in a popup menu window (PopupMenuWin).
// Choosing an entry posts its command (id and data) to the menu, which hands it to its
// owner framework as a framework message; the entry then tells its listeners with
// message 15 {tag, state, owner value} and every popup closes. A check entry toggles
// and keeps the menu open; a sub-menu entry opens its menu in place of its own.

#include "ui/RkWinBut.h"

#include <cstdint>
#include <memory>

class PopupMenuWin;
class ColumnBut;
class RkWinText;

// The data of message 15.
struct PopupMenuChoice {
    std::int32_t m_iTag = 0;
    std::int32_t m_iState = 0;
    std::intptr_t m_pOwnerValue = 0;
};
// The data of message 16: check entries with the tag take the state.
struct PopupMenuCheckState {
    std::int32_t m_iTag = 0;
    std::int32_t m_iState = 0;
};

class PopupMenu : public RkWinBut {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t MSG_CHOSEN = 15;
    static constexpr std::uint32_t MSG_SET_CHECK = 16;
    // Place of an entry's content inside it.
    static constexpr std::int32_t kInset = 5;

    PopupMenu() = default;
    ~PopupMenu() override;

    // The command, the user message (when a user value is set), message 15, then every
    // popup closes.
    void FireCommand() override;

    virtual void GetItemSize(std::int32_t& iWidth, std::int32_t& iHeight) const;
    virtual void SetItemSize(std::int32_t iWidth, std::int32_t iHeight);

    // Frees the previous block.
    void SetUserData(std::uint32_t uiValue, std::unique_ptr<std::uint8_t[]> spBlock);
    std::uint32_t GetUserValue() const { return m_uiUserValue; }
    const std::uint8_t* GetUserBlock() const { return m_spUserBlock.get(); }
    void SetTag(std::int32_t iTag) { m_iTag = iTag; }
    std::int32_t GetTag() const { return m_iTag; }
    void SetOwnerValue(std::intptr_t pValue) { m_pOwnerValue = pValue; }
    std::intptr_t GetOwnerValue() const { return m_pOwnerValue; }

protected:
    // The command event to the menu (step 1 of every entry's choice).
    void PostCommandToMenu();
    // Message `uiId` to the target and up the window's ancestors.
    void SendUp(std::uint32_t uiId, void* pvData);

    std::uint32_t m_uiUserValue = 0;
    std::unique_ptr<std::uint8_t[]> m_spUserBlock;
    std::int32_t m_iTag = 0;
    std::intptr_t m_pOwnerValue = 0;
};

NiSmartPointer(PopupMenu);

// An entry with a label.
class PopupMenuText : public PopupMenu {
    NiDeclareRTTI;

public:
    // The label measured in font 0 (font 1 when bold); null when a window cannot be made.
    static PopupMenuText* New(const char* pcText, std::int32_t iCommandId, NiNode* pkParent,
                              const char* pcName, std::int32_t iId, bool bBold = false);

    virtual bool CreateItem(std::int32_t iWidth, std::int32_t iHeight, const char* pcText,
                            NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                            std::int32_t iId, bool bBold);
    // The label's colour follows the state: white, (0, 255, 204) pressed, (54, 255, 0)
    // under the mouse.
    void OnStateChanged(std::uint32_t uiState) override;

    RkWinText* GetLabel() const { return m_spLabel; }

protected:
    NiPointer<RkWinText> m_spLabel;
};

NiSmartPointer(PopupMenuText);

// An entry with a check box before its label.
class PopupMenuTextCheck : public PopupMenu {
    NiDeclareRTTI;

public:
    // The check box's command.
    static constexpr std::int32_t kCheckCommand = 100;

    // The check pictures come from "Game\Option_Graphic.nif"; null when the font, the
    // layout or a window cannot be made.
    static PopupMenuTextCheck* New(const char* pcText, std::int32_t iCommandId,
                                   NiNode* pkParent, const char* pcName, std::int32_t iId);

    virtual bool CreateItem(std::int32_t iWidth, std::int32_t iHeight, const char* pcText,
                            NiNode* pkParent, std::int32_t iCommandId, const char* pcName,
                            std::int32_t iId, bool bBold);
    // The check box's command: the entry's command, the check flips, message 15 with the
    // new state; the menu stays open.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The entry itself: as a click on the check box.
    void FireCommand() override;
    void OnMessage(std::uint32_t uiId, void* pvData, IDirectMessenger* pkFrom) override;

    bool IsChecked() const;
    void SetChecked(bool bChecked);

protected:
    void Toggle();

    NiPointer<ColumnBut> m_spCheck;
    NiPointer<RkWinText> m_spLabel;
};

NiSmartPointer(PopupMenuTextCheck);

// A text entry that opens another menu beside its own, in its place.
class PopupMenuSubMenu : public PopupMenuText {
    NiDeclareRTTI;

public:
    static PopupMenuSubMenu* New(const char* pcText, std::int32_t iCommandId, NiNode* pkParent,
                                 const char* pcName, std::int32_t iId);
    ~PopupMenuSubMenu() override;

    void FireCommand() override;
    // Held with a reference; the previous one is released.
    void SetSubMenu(PopupMenuWin* pkMenu);
    PopupMenuWin* GetSubMenu() const;

private:
    NiPointer<PopupMenuWin> m_spSubMenu;
};

NiSmartPointer(PopupMenuSubMenu);
