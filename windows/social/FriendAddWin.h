#pragma once
// The add-friend window: the typed name goes to the server as a friend request
// (GameFrameWork::SendFriendAddReq).

#include "windows/social/NameRequestWin.h"

class IDirectMessenger;

class FriendAddWin : public NameRequestWin {
public:
    static constexpr std::uint32_t kPromptText = 0x1B15336D;  // TextData
    static constexpr std::uint32_t kConfirmText = 0x8AA0A8EF; // TextData

    // Registered and built; null when the layout or its "TextBox" is missing.
    static FriendAddWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

protected:
    void SendRequest(const CharName& kName) override;
};
