#pragma once
// The windows of the character select screen:
//
//   CharSelectMenuWin   the menu panel at the bottom centre ("\CharSelect\SelectPanel.nif"):
//                       an information text (the selected character's summary, or a hint
//                       when the account has no character) and the create, delete, start
//                       and back buttons. Escape acts as the back button.
//   CharSelectInfoWin   a character information panel (name, level, class, position, HP
//                       and SP; "\CharSelect\SelectCharCharInfo.nif"). The screen does not
//                       make it.
//
// The rename and delete dialog is ChangeNameWin.

#include "ui/RkWinFrame.h"

#include <cstdint>

class CharSelectFrameWork;
class CharSlotInfo;
class RkWinBut;
class RkWinText;

class CharSelectMenuWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::int32_t CMD_CREATE = 0;
    static constexpr std::int32_t CMD_DELETE = 1;
    static constexpr std::int32_t CMD_START = 2;
    static constexpr std::int32_t CMD_BACK = 3;
    static constexpr std::uint32_t kHintText = 0x5EFDC1BF;
    static constexpr std::uint32_t kNoCharText = 0xE9EECF07;
    static constexpr std::uint32_t kInfoText = 0x4A8F8F6E;       // name, level, class, map
    static constexpr std::uint32_t kInfoTextEldPri = 0x3051484A; // name, map
    static constexpr std::uint32_t kCreateText = 0xDFE33F2C;
    static constexpr std::uint32_t kDeleteText = 0xE0E7461F;
    static constexpr std::uint32_t kStartText = 0x88ADEBE6;
    static constexpr std::uint32_t kBackText = 0xE803E037;

    CharSelectMenuWin() = default;
    ~CharSelectMenuWin() override;

    // Registered, Create, OnCreate; null without the layout or its frame node. Closed.
    static CharSelectMenuWin* New(CharSelectFrameWork* pkOwner);
    virtual bool Create(CharSelectFrameWork* pkOwner);

    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    void SetStartDeleteEnabled(bool bEnable);
    // True: the start label takes the highlight colour and the create label white; false
    // the reverse.
    void HighlightStart(bool bStart);
    void ShowNoCharHint();
    // The record's summary; a record whose map has no row leaves the text as it was.
    void ShowCharInfo(const CharSlotInfo* pkRecord);
    // Every child enabled or disabled; the back button then enabled with its children.
    virtual void SetControlsEnabled(bool bEnable);

    RkWinText* GetInfoText() const { return m_pkInfoText; }
    RkWinBut* GetStartBut() const { return m_pkStartBut; }
    RkWinBut* GetDeleteBut() const { return m_pkDeleteBut; }
    RkWinBut* GetBackBut() const { return m_pkBackBut; }
    RkWinBut* GetCreateBut() const { return m_pkCreateBut; }
    RkWinText* GetCreateLabel() const { return m_pkCreateLabel; }
    RkWinText* GetStartLabel() const { return m_pkStartLabel; }

private:
    CharSelectFrameWork* m_pkOwner = nullptr;
    RkWinBut* m_pkBackBut = nullptr;
    RkWinText* m_pkInfoText = nullptr;
    RkWinBut* m_pkStartBut = nullptr;
    RkWinBut* m_pkDeleteBut = nullptr;
    RkWinText* m_pkCreateLabel = nullptr;
    RkWinText* m_pkStartLabel = nullptr;
    RkWinBut* m_pkCreateBut = nullptr;
};

class CharSelectInfoWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t kPanelTexture = 5;

    CharSelectInfoWin() = default;
    ~CharSelectInfoWin() override;

    static CharSelectInfoWin* New(CharSelectFrameWork* pkOwner);
    virtual bool Create(CharSelectFrameWork* pkOwner);

    // Null empties the six values.
    void SetChar(const CharSlotInfo* pkRecord);

    RkWinText* GetNameText() const { return m_pkNameText; }
    RkWinText* GetLevelText() const { return m_pkLevelText; }
    RkWinText* GetJobText() const { return m_pkJobText; }
    RkWinText* GetPositionText() const { return m_pkPositionText; }

private:
    RkWinText* m_pkNameText = nullptr;
    RkWinText* m_pkLevelText = nullptr;
    RkWinText* m_pkJobText = nullptr;
    RkWinText* m_pkPositionText = nullptr;
    RkWinText* m_pkHpText = nullptr;
    RkWinText* m_pkSpText = nullptr;
};

// The display name of the map table's row for the name (the text after its 12-byte map
// name); null when the table has no row.
const char* FindMapDisplayName(std::string_view mapName);
