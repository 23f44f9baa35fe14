#pragma once
// An offline stand-in for a zone server, for trying the in-game handlers without one: it
// makes server messages up (players coming into view, hits between them) and hands them
// to a framework's OnPacket after a delay, as a connection would. Nothing in the program
// needs it.
//
// The item table and the local player live in higher layers; whoever creates the
// fabricator supplies the equipment choice and the player's position.

#include <boost/function.hpp>

#include <cstdint>
#include <list>
#include <memory>
#include <random>
#include <vector>

class RkFrameWork;

class CVirtualServer {
public:
    // One made-up message waiting for its time.
    struct IProtoStruct {
        float fStamp = 0.0f; // application clock when queued
        float fDue = 0.0f;
        std::uint32_t uiDepartment = 0;
        std::uint32_t uiCommand = 0;
        std::vector<std::uint8_t> kBody;
    };

    // A player coming into view (department 7, command 6) and a hit (department 9,
    // command 73), with their body sizes.
    static constexpr std::uint32_t kLoginCharacterDepartment = 7;
    static constexpr std::uint32_t kLoginCharacterCommand = 6;
    static constexpr std::uint32_t kLoginCharacterSize = 235;
    static constexpr std::uint32_t kHitDepartment = 9;
    static constexpr std::uint32_t kHitCommand = 73;
    static constexpr std::uint32_t kHitSize = 13;
    static constexpr float kDelay = 3.0f;
    static constexpr std::int32_t kHitAmount = 1000;
    // How far SpawnRandomCharacters places characters from the centre, at most.
    static constexpr std::int32_t kSpawnSpread = 300;

    // The item id to wear for an item kind (7, 19 or 21) by a class up to a level, or
    // 0xFFFF for none.
    using EquipmentChooser =
        boost::function<std::uint16_t(std::uint32_t, std::uint8_t, std::uint8_t)>;

    CVirtualServer() = default;
    CVirtualServer(const CVirtualServer&) = delete;
    CVirtualServer& operator=(const CVirtualServer&) = delete;

    void SetFrameWork(RkFrameWork* pkFrameWork) { m_pkFrameWork = pkFrameWork; }
    void SetEquipmentChooser(const EquipmentChooser& kChooser) { m_kChooser = kChooser; }
    void SetRandomSeed(std::uint32_t uiSeed) { m_kRandom.seed(uiSeed); }

    // Stamps the message with the application clock and queues it for clock + delay. The
    // first message enables delivery.
    void Queue(float fDelay, std::unique_ptr<IProtoStruct> pkMessage);
    // Delivers every message due before the application clock to the framework's
    // OnPacket and drops it.
    void Update();

    // Queues a player record; returns its handle.
    std::uint16_t SpawnCharacter(std::uint8_t ucClass, std::uint8_t ucGender, float fX, float fY,
                                 std::uint8_t ucLevelLimit);
    void QueueHit(std::uint16_t usAttacker, std::uint16_t usTarget);
    // Every made character other than the first hits the first.
    void HitFirstCharacter();
    // Twenty characters of random class and gender around the centre.
    void SpawnRandomCharacters(float fCentreX, float fCentreY);

    // The player record that SpawnCharacter queues.
    std::vector<std::uint8_t> FillLoginCharacter(std::uint16_t usHandle, std::uint8_t ucClass,
                                                 std::uint8_t ucGender, float fX, float fY,
                                                 std::uint8_t ucLevelLimit) const;

    std::uint32_t GetQueuedCount() const { return static_cast<std::uint32_t>(m_kQueue.size()); }
    const std::vector<std::uint16_t>& GetHandles() const { return m_kHandles; }
    bool IsEnabled() const { return m_bEnabled; }

private:
    std::int32_t Random(std::int32_t iRange); // 0 .. iRange - 1

    std::list<std::unique_ptr<IProtoStruct>> m_kQueue;
    std::vector<std::uint16_t> m_kHandles;
    RkFrameWork* m_pkFrameWork = nullptr;
    bool m_bEnabled = false;
    EquipmentChooser m_kChooser;
    std::minstd_rand m_kRandom;
};
