#pragma once
// What the framework keeps of the mini house the player is in (or has just created): the
// settings the server confirmed, the information it sent on entering and the portal list.
// The mini-house windows show these values.

#include <cstdint>
#include <map>
#include <string>

struct MiniHousePortal {
    std::uint16_t m_usA = 0;
    std::uint16_t m_usB = 0;
};

struct MiniHouseRecord {
    std::uint8_t m_ucMaxVisitors = 0;
    std::string m_kName;  // at most 20 bytes
    std::string m_kNotice;
    std::string m_kPassword;
    std::string m_kOwner; // the first visitor record of the information on entering
    std::string m_kTitle; // the edit window's title
    bool m_bFlag = false;
    std::uint8_t m_ucValue = 0;
    // The portal list by key; an existing key keeps its entry.
    std::map<std::uint16_t, MiniHousePortal> m_kPortals;
};
