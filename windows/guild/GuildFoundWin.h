#pragma once
// The guild founding dialog ("Game\GuildCreate.nif"): the guild's name, its password and
// one of two options. The name is checked here; the request goes up the messenger chain
// (message 44) to the guild task, which sends it once until the answer (29/6) and then
// closes the dialog through the guild NPC's menu that holds it.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstdint>

class ColumnBut;
class EditWin;
class IDirectMessenger;

class GuildFoundWin : public RkWinFrame {
public:
    enum Command : std::int32_t {
        CMD_SUBMIT = 10,
        CMD_CANCEL = 11,
        CMD_FIRST_OPTION = 12,
        CMD_SECOND_OPTION = 13,
        CMD_HELP = 14,
    };
    static constexpr std::int32_t kMaxNameLength = 16;
    static constexpr std::int32_t kMaxPasswordLength = 8;
    // The request body: name (0, 16 bytes), password (16, 12 bytes), option (28).
    static constexpr std::size_t kNameSize = 16;
    static constexpr std::size_t kPasswordAt = 16;
    static constexpr std::size_t kPasswordSize = 12;
    static constexpr std::size_t kOptionAt = 28;
    static constexpr std::size_t kBodySize = 29;
    using Body = std::array<std::uint8_t, kBodySize>;
    static constexpr std::uint32_t kTitleText = 0x8DD4E1DB;    // TextData
    static constexpr std::uint32_t kOkText = 0x4F5F499F;       // TextData
    static constexpr std::uint32_t kCancelText = 0x88A297E1;   // TextData
    static constexpr std::uint32_t kBadNameText = 0x329D7E83;  // TextData
    static constexpr std::uint32_t kNoteText = 0x2C676292;     // TextData, several lines

    ~GuildFoundWin() override;

    // Registered and built; null without the layout or one of its text nodes.
    static GuildFoundWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Both fields emptied, the name field focused.
    void OnOpen() override;
    // Escape closes the dialog.
    void Update(float fTime) override;
    void OnClose() override {}
    // Enter in the name field moves on to the password; Enter in the password submits;
    // Tab goes from one field to the other.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // A name the filter refuses, an empty one or one with a blank at either end shows a
    // box; a password of no or more than 8 characters sends nothing; otherwise the
    // request (44) goes to the parent target. True when it went.
    bool Submit();
    // The request body of a name, a password and the option (1 the first, 0 the second).
    static Body MakeBody(const char* pcName, const char* pcPassword, bool bFirstOption);

    EditWin* GetNameEdit() const { return m_pNameEdit; }
    EditWin* GetPasswordEdit() const { return m_pPasswordEdit; }
    std::int32_t GetFocusField() const { return m_iFocusField; }
    bool IsFirstOption() const { return m_bFirstOption; }

private:
    void ChooseOption(bool bFirst);
    // The focus to the name field (0) or the password field (1).
    void FocusField(std::int32_t iField);

    std::int32_t m_iFocusField = 0;
    ColumnBut* m_pChoice1But = nullptr;
    ColumnBut* m_pChoice2But = nullptr;
    EditWin* m_pNameEdit = nullptr;
    EditWin* m_pPasswordEdit = nullptr;
    bool m_bFirstOption = true;
    Body m_kBody{};
};
