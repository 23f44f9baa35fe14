#pragma once
// The pet's new name: one field of at most 16 bytes on the message frame, an explanation,
// OK and Cancel. The window sends nothing itself: OK (a name of at least 4 bytes that the
// bad-name filter passes) closes it and tells its owner with message 79, which reads the
// name and the pet id and asks for the rename; Cancel closes it with message 81, which
// sends the cancellation (53/9 with the pet id). The pet-naming message (53/5) sets the
// pet id and opens it.

#include "game/CharacterWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class IDirectMessenger;
class RkWinBut;
class RkWinText;

class PetNameEditWin : public RkWinFrame, public IPetNameEditView {
public:
    enum Command : std::int32_t { CMD_OK = 0, CMD_CANCEL = 1 };
    static constexpr std::uint32_t kNamedMessage = 79;
    static constexpr std::uint32_t kCancelledMessage = 81;
    static constexpr std::int32_t kMaxNameBytes = 16;
    static constexpr std::size_t kMinNameBytes = 4;
    static constexpr std::uint32_t kOkText3 = 0x09403039;
    static constexpr std::uint32_t kCancelText3 = 0xC2E04238;
    static constexpr std::uint32_t kInfoText3 = 0x504B6C8E;
    static constexpr std::uint16_t kNoPet = 0xFFFF;

    ~PetNameEditWin() override;
    static PetNameEditWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void Update(float fTime) override;
    void OnOpen() override;
    void OnClose() override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    // The typed name; null without a field.
    const char* GetTypedName() const;
    const char* GetPetName() const override { return GetTypedName(); }
    // Puts the text in the field, the caret after it, and focuses it.
    void SetTypedName(const char* pcText);
    void SetPetId(std::uint16_t usId) { m_usPetId = usId; }
    std::uint16_t GetPetId() const override { return m_usPetId; }
    void SetPetValue(std::int32_t iValue) override { SetPetId(static_cast<std::uint16_t>(iValue)); }

    EditWin* GetEdit() const { return m_spEdit; }
    RkWinBut* GetOkButton() const { return m_pkOk; }

private:
    void CloseWith(std::uint32_t uiMessage);

    NiPointer<EditWin> m_spEdit;
    NiPointer<RkWinText> m_aspLines[2];
    RkWinBut* m_pkOk = nullptr;
    std::uint16_t m_usPetId = kNoPet;
};
