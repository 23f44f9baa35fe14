#pragma once
// The players' houses that stand in the ordinary field (35/5): each entrance is the
// house's model placed on the ground, turned by its direction and registered with the
// field scene's house objects, so that a click on it names the entrance.

#include "engine/core/NiNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class MiniHouseEntrances {
public:
    // The record of 35/5 (after its first byte): u16 id, u16 model id, 30 bytes kept,
    // u32 x at 34, u32 y at 38, direction byte at 42, the name from 43.
    static constexpr std::size_t kRecordSize = 43;
    static constexpr std::size_t kKeptSize = 32;
    static constexpr std::size_t kNameSize = 20;
    // The owner's name: 20 bytes at record offset 14, not terminated when it fills them.
    static constexpr std::size_t kOwnerOffset = 14;
    static constexpr std::size_t kOwnerSize = 20;
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr const char* kNodeName = "_MiniHouse_Node_";

    struct Entrance {
        std::uint16_t m_usId = kNone;
        std::array<std::uint8_t, kKeptSize> m_aucKept{};
        NiNodePtr m_spNode;
        std::string m_kName;
        std::string m_kOwner;
    };

    static MiniHouseEntrances& Instance();

    // False for id 0xFFFF, a record too short or a model the cache does not have; an
    // entrance of the same id is replaced.
    bool Add(const std::uint8_t* pucRecord, std::size_t uiSize);
    bool Remove(std::uint16_t usId);
    void Clear(bool bRemoveFromScene);
    // The entrance whose model is the node: its id, kNone for none.
    std::uint16_t FindByNode(const NiAVObject* pkNode) const;
    const Entrance* Find(std::uint16_t usId) const;
    // 35/49: the entrance's name (nothing for an unknown id).
    void SetName(std::uint16_t usId, std::string_view name);
    std::size_t GetCount() const { return m_kEntrances.size(); }
    const std::map<std::uint16_t, Entrance>& GetEntrances() const { return m_kEntrances; }
    // The heading of a direction byte: ((direction + 90) mod 180) * 2 degrees, in radians.
    static float DirectionAngle(std::uint8_t ucDirection);

private:
    std::map<std::uint16_t, Entrance> m_kEntrances;
};
