#pragma once
// The map change from inside the game: pushed over the game framework with the
// destination, it shows the destination's loading picture and either moves the character
// on the same zone server or connects to the zone server of the destination and logs the
// character in there. Then it tells the game framework and pops itself. A refused zone
// login gives up: every connection closes and the account screen comes back.

#include "app/RkFrameWork.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiPointer.h"
#include "login/ZoneLoginMessages.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

class KeyMap;
struct MapLinkBlock;
class LoadingScreen;
class Net;

class LinkFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    enum Message : std::int32_t {
        MSG_RECONNECT = 10,     // to itself: the destination is on another zone server
        MSG_SAME_ZONE = 11,     // to itself: the destination is on this zone server
        MSG_GIVE_UP = 14,       // to itself: back to the account screen
    };
    // The start record's `a`: the destination kind; `b` points to its record (10 bytes for
    // a same-zone change, 30 for a zone change).
    static constexpr std::intptr_t kSameZoneMode = 1;
    static constexpr std::int32_t kMaxPacketsPerFrame = 100;
    // The zone connections are rotated from this attempt on.
    static constexpr std::int32_t kRotateFromAttempt = 3;
    // Reconnecting gives up after this many attempts.
    static constexpr std::int32_t kMaxReconnectAttempts = 12;
    // Messages to the game framework.
    static constexpr std::int32_t kGameMapChanged = 10;
    static constexpr std::int32_t kGameNoGround = 245;
    // The text (TextData2) shown when the destination has no ground to stand on.
    static constexpr std::uint32_t kNoGroundText = 2123137170;
    // The refusal text of a data table the zone server does not accept.
    static constexpr std::uint32_t kDataFileRefusedText = 456471347;
    // The map whose arrivals face the unrotated way, and the map that is not "in world".
    static constexpr std::string_view kUnrotatedMap = "Job1_Dn01";
    static constexpr std::string_view kOutOfWorldMap = "EldPri";

    // The pause before each connect attempt: base plus a random part below the jitter.
    static std::uint32_t ms_uiReconnectPauseMs;
    static std::uint32_t ms_uiReconnectJitterMs;

    LinkFrameWork();
    ~LinkFrameWork() override;

    // False without a record, without a MapViewInfo row for the destination or without a
    // zone connection.
    bool Start(const RkFrameRecord* pkRecord) override;
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    std::int32_t OnPacket(std::uint32_t uiDepartment, std::uint32_t uiCommand,
                          std::int32_t iLength, const std::uint8_t* pucPayload) override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    // Stores the zone server in the login information and connects, one attempt after
    // another (pausing before each); from the fourth on, the next zone connection of the
    // network manager is taken first. True at the first success; false (having given up)
    // after kMaxReconnectAttempts.
    bool ReconnectZone();
    // The zone entry message on the zone connection: the zone key, the selected
    // character's name and the table digests.
    void SendZoneEntry();

    // The map change of the game screen: the link framework pushed over the game
    // framework (which stays paused under it), started from the part of the block its
    // change reads: the same-server target at 0, or the other server's target, address,
    // port and session from 10. The block must live until the push is done (the game
    // framework's own link block does).
    static void PushOverGame(const MapLinkBlock& kBlock);

    // The way the character faces on arrival: (0, -1, 0), or (0, 1, 0) on "Job1_Dn01".
    static NiPoint3 GetArrivalHeading(std::string_view mapName);

    bool IsInWorld() const { return m_bInWorld; }
    const LoadingScreen* GetScreen() const { return m_pkScreen.get(); }
    Net* GetZoneNet() const { return m_spZoneNet; }
    const ZoneLogin::SameZoneTarget& GetSameZoneTarget() const { return m_kSameZone; }
    const ZoneLogin::OtherZoneTarget& GetOtherZoneTarget() const { return m_kOtherZone; }
    std::int32_t GetReconnectAttempts() const { return m_iReconnectAttempts; }

private:
    void ChangeMapSameZone();
    void ChangeMapOtherZone();
    // The steps both map changes share once the destination is known: the map entered
    // (reloaded when it is the one loaded), the old map's sounds and characters gone, and
    // the player stood on the ground at (x, y) facing GetArrivalHeading; without ground
    // there, or where it is blocked, text kNoGroundText and message 245 to the game.
    void ArriveAt(std::string_view mapName, float fX, float fY, bool bSameZone);
    void GiveUp();
    void OnRefused(std::span<const std::uint8_t> payload);

    std::unique_ptr<LoadingScreen> m_pkScreen;
    NiPointer<KeyMap> m_spKeyMap;
    NiPointer<Net> m_spZoneNet;
    ZoneLogin::SameZoneTarget m_kSameZone;
    ZoneLogin::OtherZoneTarget m_kOtherZone;
    bool m_bInWorld = true;
    std::int32_t m_iReconnectAttempts = 0;
};
