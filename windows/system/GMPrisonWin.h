#pragma once
// The game master's prison window ("Game\GMArrest.nif"): a character name, a time in
// minutes, a short reason and a remark, sent as an imprisonment (OK) or as a change of a
// running one (the change button). The game screen keeps it in a slot of its own and, while
// it is there, writes the name of every target the player selects into its name box.

#include "game/SystemWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class IDirectMessenger;
class RkWinBut;

class GMPrisonWin : public RkWinFrame, public IGMPrisonView {
public:
    static constexpr const char* kLayoutFile = "Game\\GMArrest.nif";
    static constexpr std::int32_t CMD_IMPRISON = 10;
    static constexpr std::int32_t CMD_CLOSE = 11;
    static constexpr std::int32_t CMD_CLOSE_BUTTON = 12;
    static constexpr std::int32_t CMD_CHANGE = 13;
    static constexpr std::int32_t kNameChars = 16;
    static constexpr std::int32_t kMinutesChars = 14;
    static constexpr std::int32_t kReasonChars = 14;
    static constexpr std::int32_t kRemarkChars = 256;
    // Texts of the first table: the title, the labels and the refusals of empty boxes.
    static constexpr std::uint32_t kTitleText = 0x92A08DDA;
    static constexpr std::uint32_t kNameLabelText = 0x464C888A;
    static constexpr std::uint32_t kMinutesLabelText = 0x8B998D95;
    static constexpr std::uint32_t kReasonLabelText = 0x9A8FD7D6;
    static constexpr std::uint32_t kImprisonLabelText = 0x9995E4E0;
    static constexpr std::uint32_t kChangeLabelText = 0x2C3D282F;
    static constexpr std::uint32_t kNoNameText = 0x86888DE3;
    static constexpr std::uint32_t kNoMinutesText = 0xDF433325;
    static constexpr std::uint32_t kNoReasonText = 0x2052296F;
    static constexpr std::uint32_t kNoRemarkText = 0xD44D2C2A;

    // Registered and built from its layout; null without interface texture 4, the layout,
    // "Frame", "WinTitle", "ID", "Time" or "Reason".
    static GMPrisonWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void OnClose() override;

    // The four boxes read; the first empty one is refused with a message box; otherwise
    // the order goes to the world manager: an imprisonment, or (false) a change.
    void Submit(bool bImprison);
    // The name box takes the name (a null name empties it).
    void SetTargetName(const char* pcName) override;

    EditWin* GetNameBox() const { return m_pkNameBox; }
    EditWin* GetMinutesBox() const { return m_pkMinutesBox; }
    EditWin* GetReasonBox() const { return m_pkReasonBox; }
    EditWin* GetRemarkBox() const { return m_pkRemarkBox; }
    RkWinBut* GetImprisonBut() const { return m_pkImprisonBut; }
    RkWinBut* GetChangeBut() const { return m_pkChangeBut; }

private:
    RkWinBut* m_pkImprisonBut = nullptr;
    RkWinBut* m_pkChangeBut = nullptr;
    EditWin* m_pkNameBox = nullptr;
    EditWin* m_pkMinutesBox = nullptr;
    EditWin* m_pkReasonBox = nullptr;
    EditWin* m_pkRemarkBox = nullptr;
};
