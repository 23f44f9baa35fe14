#pragma once
// The updates of the community windows (the friend, friend call, holy promise, chat block
// list and name request windows) handed to the window's class.

#include <cstdint>

class RkWin;
struct SocialWinUpdate;

// True when the window is one of them (its answer in `iAnswer`).
bool RunCommunityWinUpdate(RkWin* pkWin, const SocialWinUpdate& kUpdate, std::int64_t& iAnswer);
// Whether the friend window lists the name; whether the block list hides its chat.
bool CommunityListsFriend(RkWin* pkWin, const char* pcName);
bool CommunityBlocksChatOf(RkWin* pkWin, const char* pcName);
