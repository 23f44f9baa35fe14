#pragma once
// The installers of the service tables the client answers, one file each
// (client/<Table>ServiceHooks.cpp); InstallServiceHooks (client/ServiceHooks.h) runs them all.

#include "client/ServiceHooks.h"
#include "game/GameWindowSet.h"

#include <cstdint>

class RkWin;
struct GameServices;
struct ItemServices;
struct ScriptServices;

// The application's time of the current frame, for effects the hooks start.
float HookFrameTime();

void InstallAppServices();
void InstallDataServices();
void InstallCharServices();
void RemoveCharServices();
void InstallMainCharHooks();
void InstallWorldServices();
void InstallSightServiceHooks();
void InstallActServiceHooks();
void InstallMapNavigatorHooks();
void InstallSkillServiceHooks();
// The boards' and the task windows' slots of the game services.
void InstallBoardHooks(GameServices& game);
// The quest slots of the game and item services.
void InstallQuestServiceHooks(GameServices& game, ItemServices& items);
// The guild academy's and the wedding's slots of the game services.
void InstallAcademyServiceHooks(GameServices& game, ItemServices& items);
// The script services that reach the game screen's windows and the field scene.
void InstallScriptSceneHooks(ScriptServices& script);

// The screen aspect class of a size from the game screen (0 outside it).
std::int32_t HookScreenAspectKind(std::uint32_t uiWidth, std::uint32_t uiHeight);
// Whether the handle is one of the party's members.
bool HookIsPartyMember(std::uint16_t handle);
// The play guide of the running game screen: a step shown, whether an entry is still due,
// the guide switched on or off (the data and the script services share them).
void HookShowPlayGuideStep(int entry);
bool HookIsPlayGuideEntryPending(int entry);
void HookEnablePlayGuide(bool on);
// The production window refreshes its selection while the production task shows it.
void HookRefreshProduction();

// The game screen's window in a member; null outside the game screen and while the member
// is empty. The window set's factory puts only the member's own class into it.
RkWin* GameSlotRkWin(GameWinSlot slot);
template <class T> T* GameSlotWin(GameWinSlot slot) {
    return static_cast<T*>(GameSlotRkWin(slot));
}
