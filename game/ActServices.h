#pragma once
// What the movement, action and mount messages (department 8) ask of the windows, the
// effects and the navigator beside the actors. The client's start-up installs every slot
// whose answering class exists (client/ServiceHooks.cpp); an empty slot does nothing, so a
// message still moves, places and changes its actors without them. Each slot names the
// class that answers it.

#include <cstdint>
#include <functional>

class Char;
class DataRow;

struct ActServices {
    // ---- the main character's automatic play ----
    // The automatic mode is switched off when it is on (AutoMode).
    std::function<void()> m_kStopAutoMode;
    // The camera's character-follow flag, bit 0, set (the field scene's camera controller,
    // CameraCtrl); the game clears it when the move ends.
    std::function<void()> m_kCameraFollow;

    // ---- rides ----
    // The id of the ride item the main character has equipped (ItemContainer).
    std::function<std::uint16_t()> m_kRideItemId;
    // The interface sound of a ride item, by the item's id (SoundMgr with the ItemInfo row).
    std::function<void(std::uint16_t usItemId)> m_kRideSound;
    // The riding-pet window (RidePetWin): told the ride id and opened; closed; the feed
    // value shown against its maximum.
    std::function<void(std::uint16_t usRideId)> m_kShowRidePetWin;
    std::function<void()> m_kHideRidePetWin;
    std::function<void(std::uint16_t usValue)> m_kRidePetFeed;

    // ---- windows ----
    // The casting bar (CastingProgressWin): started for a time in ms in mode 1; its timer
    // cleared.
    std::function<void(std::uint32_t uiMs)> m_kStartProductBar;
    std::function<void()> m_kClearProductBar;
    // The central information window (GTInformWin): cleared, then one line in the colour
    // for the seconds.
    std::function<void(const char* pcText, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                       std::uint8_t a, float fSeconds)>
        m_kCentralInform;

    // ---- the map navigator (MapNavigator) ----
    // Its route switched off; true when a route was on.
    std::function<bool()> m_kStopNavigatorRoute;

    // ---- effects ----
    // An ActionEffectInfo row played on the actor, without a target (EffectMgr).
    std::function<void(const DataRow& kRow, Char& kActor)> m_kActionEffect;
};

// The installed services (a process-wide object).
ActServices& GetActServices();

// The map navigator's route switched off; when one was on, its notice (TextData2
// 0x3C517589, orange, 3 s) in the central information window.
void StopNavigatorRouteWithNotice();
