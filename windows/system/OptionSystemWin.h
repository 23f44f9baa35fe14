#pragma once
// The system page of the option window ("Game\Option_System.nif"): the 22 switches of the
// game option record (name displays, refusals, interface switches). A click writes the
// live record at once; confirm sends the values to the server, which keeps them per
// character; defaults are asked of the server and arrive as its option list.

#include "app/OptionRecords.h"
#include "game/SystemWinViews.h"
#include "windows/system/OptionPageWin.h"

#include <array>
#include <cstddef>
#include <cstdint>

class ColumnBut;
class IDirectMessenger;

class OptionSystemWin : public OptionPageWin, public IOptionSystemView {
public:
    static constexpr const char* kLayoutFile = "Game\\Option_System.nif";
    static constexpr std::int32_t kFirstCommand = 11;
    static constexpr std::size_t kSwitchCount = 22;
    enum class Table : std::uint8_t { First, Second, Third };
    struct SwitchRow {
        const char* m_pcLabel;   // label node
        Table m_eTable;
        std::uint32_t m_uiText;
        const char* m_pcCheck;   // check nodes: <check>"Nor" and <check>"Click"
        std::size_t m_uiOffset;  // byte of the game option record
    };
    // In command order 11..32.
    static constexpr SwitchRow kSwitches[kSwitchCount] = {
        {"MyChrName", Table::First, 0x2A428FA5, "MyNmCh", 6},
        {"OtChrName", Table::First, 0xA18283D6, "OtNmCh", 7},
        {"NpcName", Table::First, 0xE0FB4C37, "NPCNmCh", 8},
        {"MonName", Table::First, 0xDFFA4C36, "MonNmCh", 9},
        {"ItName", Table::First, 0x6B8AE5EF, "ItNmCh", 10},
        {"HpName", Table::First, 0x393C4A58, "HPNmCh", 11},
        {"SpName", Table::First, 0x39479AA4, "SPNmCh", 12},
        {"InterfaceName", Table::First, 0xE33F303C, "InterfaceNmCh", 13},
        {"SpeechName", Table::First, 0x2844739D, "SpeechNmCh", 14},
        {"InterfacePosName", Table::First, 0x333F838B, "InterfacePosCh", 15},
        {"ChattingHideName", Table::First, 0x83C9EEDD, "ChattingHideCh", 46},
        {"WisRej", Table::First, 0x838194A3, "WisRejCh", 16},
        {"TrdRej", Table::First, 0x29468694, "TrdRejCh", 17},
        {"ParRej", Table::First, 0xF1D9CB42, "ParRejCh", 18},
        {"AgRej", Table::First, 0xE9D0DF24, "AgRejCh", 19},
        {"SystemMsgRej", Table::First, 0x9CA5E9DB, "SystemMsgCh", 20},
        {"OKMsgBoxRej", Table::First, 0x91A8DFDA, "OKMsgBoxCh", 21},
        {"ChatInputRej", Table::First, 0xA48492D0, "ChatInputCh", 48},
        {"NamePanel3D", Table::Second, 0x78797F75, "NamePanel3D", 51},
        {"GameTipOn", Table::Second, 0xECEED61B, "GameTipOnCh", 52},
        {"PlayGuideOn", Table::Second, 0xE0EC2B54, "PlayGuideOnCh", 53},
        {"InvAutoStack", Table::Third, 0x2A597F77, "InvAutoStackCh", 54},
    };
    static constexpr std::int32_t kBoardStyleCommand = 29;
    static constexpr std::int32_t kPlayGuideCommand = 31;
    // 28/69 to the world manager: the server's default option values.
    static constexpr std::uint32_t kOptionDepartment = 28;
    static constexpr std::uint32_t kDefaultsCommand = 69;

    static OptionSystemWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    using RkWin::Create;

    std::int32_t GetPageIndex() const override { return 0; }
    void TakeLiveRecord() override;
    // Asks the server; the checks change when its list arrives (ServerDefaultsArrived).
    void RestoreDefaults() override;
    void Confirm() override;
    void Cancel() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // Every check from its record byte; the overhead boards take the live board style.
    void ApplyToChecks(const GameOptionRecord& kRecord);
    // The server's option list went into the live record: the copy and the checks follow.
    void ServerDefaultsArrived() override;

    const GameOptionRecord& GetSavedCopy() const { return m_kSaved; }
    ColumnBut* GetCheck(std::int32_t iCommand) const;

private:
    void ApplyBoardStyle();

    GameOptionRecord m_kSaved;
    std::array<ColumnBut*, kSwitchCount> m_apkChecks = {};
};
