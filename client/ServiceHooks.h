#pragma once
// The service hooks of the lower layers (app/AppServices.h, data/DataServices.h,
// ui/UiServices.h, login/LoginServices.h, game/GameServices.h, script/ScriptServices.h)
// are answered by classes of higher layers; the start-up installs every hook whose
// answering class exists and removes them all again at shut-down.

// Installs the hooks (the managers they reach are looked up at each call, so the order
// against the start-up list does not matter).
void InstallServiceHooks();
// The hooks of one table each (InstallServiceHooks installs them too); a test of the
// layer below installs the table its screens reach through.
void InstallUiServiceHooks();
void InstallLoginServiceHooks();
void InstallGameServiceHooks();
// The mini house's sight services, main-character hooks, request-frame query and the
// room's request sender.
void InstallMiniHouseServiceHooks();
void InstallScriptServiceHooks();
// Empties every hook, installed or not.
void RemoveServiceHooks();
