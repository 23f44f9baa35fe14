/*
 * Finds out which community window a pointer refers to by trying dynamic casts in turn, and hands
 * the update to that class. RunCommunityWinUpdate zeroes the answer, then returns true as soon as
 * a class matches, even if that window ignores the kind: true tells the caller that the window
 * belongs to this group, not that anything changed. The two name tests use the same casts as a
 * type check and then search the social lists of the game screen that owns the window.
 */
#include "client/CommunityWinUpdates.h"

#include "data/ChatBlockList.h"
#include "data/FriendList.h"
#include "game/GameFrameWork.h"
#include "game/SocialWinUpdate.h"
#include "windows/social/ChatBlockListWin.h"
#include "windows/social/FriendCallWin.h"
#include "windows/social/FriendWin.h"
#include "windows/social/HolyPromiseWin.h"
#include "windows/social/NameRequestWin.h"

namespace {

// Two casts must succeed: the window has to be a frame, and the frame's owner has to be the game
// screen. A null window fails the first one, so it comes back as null too.
const GameFrameWork* CommunityGame(RkWin* pkWin) {
    auto* pkFrame = dynamic_cast<RkWinFrame*>(pkWin);
    return pkFrame ? dynamic_cast<const GameFrameWork*>(pkFrame->GetOwnerFrameWork()) : nullptr;
}

bool RunFriendWinUpdate(FriendWin& kWin, const SocialWinUpdate& kUpdate, std::int64_t& iAnswer) {
    switch (kUpdate.m_eKind) {
    case SocialWinKind::Refresh:
        // m_iA 1: the proposed characters arrived.
        if (kUpdate.m_iA == 1) {
            kWin.ShowFinderPage();
        } else if (kWin.GetPage() == 0) {
            // Only the page on show is rebuilt: page 0 gets the friend list, any other page the
            // finder.
            kWin.RebuildList();
        } else {
            kWin.RebuildFinder();
        }
        return true;
    case SocialWinKind::ShowFriendPoints:
        kWin.SetPoints(static_cast<std::int32_t>(kUpdate.m_iA));
        return true;
    case SocialWinKind::AcceptsFriendRequests:
        // The one kind that writes an answer; for the others the caller's 0 stands.
        iAnswer = kWin.IsAcceptingRequests() ? 1 : 0;
        return true;
    default:
        return true;
    }
}

} // namespace

bool RunCommunityWinUpdate(RkWin* pkWin, const SocialWinUpdate& kUpdate, std::int64_t& iAnswer) {
    iAnswer = 0;
    if (auto* pkFriends = dynamic_cast<FriendWin*>(pkWin)) {
        return RunFriendWinUpdate(*pkFriends, kUpdate, iAnswer);
    }
    if (auto* pkCall = dynamic_cast<FriendCallWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::Refresh) {
            pkCall->RebuildList();
        }
        return true;
    }
    if (auto* pkHoly = dynamic_cast<HolyPromiseWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::Refresh) {
            pkHoly->RebuildLists();
        } else if (kUpdate.m_eKind == SocialWinKind::AddHolyRequest && kUpdate.m_pkName && kUpdate.m_pkOther) {
            // Both names are dereferenced here, so a request that lacks either is dropped.
            pkHoly->AddRequest(*kUpdate.m_pkName, *kUpdate.m_pkOther, static_cast<std::uint32_t>(kUpdate.m_iA));
        }
        return true;
    }
    if (auto* pkBlocks = dynamic_cast<ChatBlockListWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::Refresh) {
            pkBlocks->Refresh(kUpdate.m_iA == 1);
        }
        return true;
    }
    if (auto* pkRequest = dynamic_cast<NameRequestWin*>(pkWin)) {
        if (kUpdate.m_eKind == SocialWinKind::SetName && kUpdate.m_pkName) {
            const std::string kName(CharNameText(*kUpdate.m_pkName));
            pkRequest->SetName(kName.c_str());
        }
        return true;
    }
    return false;
}

bool CommunityListsFriend(RkWin* pkWin, const char* pcName) {
    const GameFrameWork* pkGame = dynamic_cast<FriendWin*>(pkWin) ? CommunityGame(pkWin) : nullptr;
    // The name is tested before MakeCharName sees it; a null name, or a window of another class,
    // answers false.
    return pkGame && pcName && pkGame->GetSocialLists().m_kFriends.Find(MakeCharName(pcName));
}

bool CommunityBlocksChatOf(RkWin* pkWin, const char* pcName) {
    const GameFrameWork* pkGame = dynamic_cast<ChatBlockListWin*>(pkWin) ? CommunityGame(pkWin) : nullptr;
    return pkGame && pcName && pkGame->GetSocialLists().m_kChatBlocks.HidesLinesOf(MakeCharName(pcName));
}
