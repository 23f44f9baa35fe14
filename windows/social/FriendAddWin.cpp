/*
 * Supplies the shared name-request window with its prompt and confirm texts and hands the entered
 * name to the game as a friend request; without a game nothing is sent.
 */
#include "windows/social/FriendAddWin.h"

#include "game/GameFrameWork.h"
#include "windows/social/SocialWinParts.h"

FriendAddWin* FriendAddWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<FriendAddWin>(pkOwner);
}

bool FriendAddWin::Create(IDirectMessenger* pkOwner) {
    return CreateNamed(pkOwner, "FriendAddWin", SocialText(kPromptText), 0, SocialText(kConfirmText));
}

void FriendAddWin::SendRequest(const CharName& kName) {
    if (GameFrameWork* pkGame = SocialGame(this)) {
        pkGame->SendFriendAddReq(kName);
    }
}
