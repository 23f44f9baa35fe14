#pragma once
// What the data layer asks of higher layers (sound, network, the game's main character,
// the item model). Those layers install their functions at start-up; until then each
// service does nothing (or answers "none"), which is also what the data tests rely on.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct DataServices {
    // Plays a voice by the main character's gender ("FemaleVoice\%s.wav" or
    // "MaleVoice\%s.wav").
    std::function<void(std::string_view name)> m_kPlayGenderVoice;
    // Plays an interface sound ("interface\%s.wav").
    std::function<void(std::string_view name)> m_kPlayInterfaceSound;
    // The main character's state byte; -1 when there is no main character.
    std::function<int()> m_kMainCharacterState;
    // Sends a message (department, command, body) on the zone connection.
    std::function<void(std::uint8_t department, std::uint8_t command, const std::uint8_t* body,
                       std::size_t size)>
        m_kSendToZone;
    // The name of the item with this id (from its item-information row); empty when
    // there is no such item.
    std::function<std::string(std::uint16_t itemId)> m_kItemNameById;
};

// The installed services (a process-wide object).
DataServices& GetDataServices();
