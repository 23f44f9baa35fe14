#pragma once
// The holy-promise request window: the typed name goes to the server as a request to
// enter a holy promise (37/1: own name, the other's name).

#include "windows/social/NameRequestWin.h"

class IDirectMessenger;

class HolyPromiseAddWin : public NameRequestWin {
public:
    static constexpr std::uint32_t kPromptText = 0xE2E8BBD8;  // TextData
    static constexpr std::uint32_t kConfirmText = 0xA7FCD9E4; // TextData

    // Registered and built; null when the layout or its "TextBox" is missing.
    static HolyPromiseAddWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

protected:
    void SendRequest(const CharName& kName) override;
};
