#pragma once
// The rename and delete dialog of the character select screen ("Game\MessageWin.nif"):
// one name box, two message lines and three buttons. In the rename modes (2: the name
// holds a "-", 3: the server demands a new name) the player types a new name for the
// selected character, which is checked by the name rules before 5/15 or 45/9 is sent; in
// the delete mode (1) the player confirms the deletion by typing the character's name
// (letter case of A-Z ignored).

#include "ui/RkWinFrame.h"

#include <cstdint>

class CharSelectFrameWork;
class EditWin;
class RkWinBut;
class RkWinText;

class ChangeNameWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    enum Mode : std::int32_t { MODE_NONE = 0, MODE_DELETE = 1, MODE_RENAME = 2, MODE_FORCED_RENAME = 3 };
    static constexpr std::int32_t CMD_RENAME_OK = 0;
    static constexpr std::int32_t CMD_CANCEL = 1;
    static constexpr std::int32_t CMD_DELETE_OK = 2;
    static constexpr std::int32_t kMaxNameLength = 16;
    static constexpr std::size_t kMinNameLength = 4;
    // Texts (main table unless named).
    static constexpr std::uint32_t kRenamePrompt = 0xE2E29DB9;
    static constexpr std::uint32_t kDeletePrompt2 = 0xE1B0CB2D;    // second table
    static constexpr std::uint32_t kNameTooShort = 0xFAC40730;
    static constexpr std::uint32_t kNameNotAllowed = 0x329D7E83;
    static constexpr std::uint32_t kNameUnchanged2 = 0xA44706DC;   // second table
    static constexpr std::uint32_t kWrongDeleteName2 = 0x3CB8C4C9; // second table

    ChangeNameWin() = default;
    ~ChangeNameWin() override;

    // Registered, Create, OnCreate; null without interface texture 4 or the layout.
    // Closed.
    static ChangeNameWin* New(CharSelectFrameWork* pkOwner);
    virtual bool Create(CharSelectFrameWork* pkOwner);

    void OnOpen() override;
    void OnClose() override;
    void OnEditNotify(std::int32_t, std::intptr_t) override {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    void SetMode(std::int32_t iKind, bool bShow);
    std::int32_t GetMode() const { return m_iMode; }
    // The text into the name box, which takes the focus.
    void SetNameText(const char* pcText);
    const char* GetNameText() const;
    // The slot number of the account's character with that name (A-Z in any case); 255
    // for none, a null text, or a record with an empty name met first.
    static std::uint8_t FindSlotByName(const char* pcText);
    // Line 0 shows the text; the dialog opens as the modal window centred on the mouse.
    void ShowAtCursor(const char* pcText);

    void OnRenameOk();
    void OnCancel();
    void OnDeleteOk();

    EditWin* GetNameBox() const { return m_pkNameBox; }
    RkWinBut* GetDeleteOkBut() const { return m_pkDeleteOkBut; }
    RkWinBut* GetRenameOkBut() const { return m_pkRenameOkBut; }
    RkWinText* GetLine(int i) const { return i >= 0 && i < 2 ? m_aspLines[i] : nullptr; }

private:
    void HideOkButtons();

    EditWin* m_pkNameBox = nullptr;
    RkWinBut* m_pkDeleteOkBut = nullptr;
    RkWinBut* m_pkRenameOkBut = nullptr;
    NiPointer<RkWinText> m_aspLines[2];
    std::int32_t m_iMode = MODE_NONE;
};
