/*
 * Fits the shared name-request window to the holy promise: creation hands the base its node name,
 * prompt, prompt offset and confirm caption, and the name to request goes to the game framework,
 * or nowhere when there is none.
 */
#include "windows/social/HolyPromiseAddWin.h"

#include "game/GameFrameWork.h"
#include "windows/social/SocialWinParts.h"

namespace {

// The prompt stands two pixels higher than on the add-friend window.
constexpr std::int32_t kHolyAddPromptDy = -2;

} // namespace

HolyPromiseAddWin* HolyPromiseAddWin::New(IDirectMessenger* pkOwner) {
    return NewWindow<HolyPromiseAddWin>(pkOwner);
}

bool HolyPromiseAddWin::Create(IDirectMessenger* pkOwner) {
    return CreateNamed(pkOwner, "HolyPromiseAddWin", SocialText(kPromptText), kHolyAddPromptDy,
                       SocialText(kConfirmText));
}

void HolyPromiseAddWin::SendRequest(const CharName& kName) {
    if (GameFrameWork* pkGame = SocialGame(this)) {
        pkGame->SendHolyPromiseAskReq(kName);
    }
}
