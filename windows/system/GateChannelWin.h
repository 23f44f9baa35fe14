#pragma once
// The gate channel dialog: standing at a map gate that leads to more than one map, the
// zone server sends the gate's record (6/31) and the player picks one of (at most) two
// destinations or cancels. The choice goes back as 6/31 with the map's 12-byte name. The
// dialog closes by itself when the player walks out of the gate's range or the map
// navigator has asked for a gate of its own.

#include "ui/RkWinFrame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class IDirectMessenger;
class RkWinBut;
class RkWinText;

// The gate record as the message carries it (73 bytes, little-endian).
struct GateRecord {
    static constexpr std::size_t kSize = 73;
    static constexpr std::size_t kNameSize = 12;
    static constexpr std::size_t kChannelCount = 5;
    static constexpr std::uint16_t kNoGate = 0xFFFF;

    std::uint16_t m_usHandle = kNoGate;
    std::uint32_t m_uiX = 0;
    std::uint32_t m_uiY = 0;
    std::uint16_t m_usRange = 0;
    std::uint8_t m_ucCount = 0;
    std::array<std::array<char, kNameSize>, kChannelCount> m_aakNames = {};

    // The record of a body: a body shorter than the record is taken as far as it goes and
    // the rest reads zero (so a short body never reads past its end).
    static GateRecord Read(const std::uint8_t* pucBody, std::size_t size);
    // Channel i's map name (at most 12 characters).
    std::string_view ChannelName(std::size_t i) const;
    // Whether a point of the ground plane lies within the gate's range (z is not used).
    bool IsInRange(float x, float y) const;
};

class GateChannelWin : public RkWinFrame {
public:
    enum Command : std::int32_t { CMD_FIRST = 0, CMD_SECOND = 1, CMD_CANCEL = 2 };
    static constexpr const char* kLayoutFile = "Game\\GateChannel.nif";
    static constexpr std::size_t kOfferedChannels = 2;
    static constexpr std::uint32_t kIdleText = 0x97A4A8DF;     // TextData
    static constexpr std::uint32_t kQuestionText = 0x2F51786B; // TextData2, the first map's name
    static constexpr std::uint32_t kNavigatorGateRequested = 2;

    static GateChannelWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // Takes the gate record of the body, labels the offered channels and opens.
    void Open(const std::uint8_t* pucBody, std::size_t size);
    // The record cleared (no gate) and the window closed.
    void Forget();
    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    void Update(float fTime) override;

    // Sends 6/31 with the map name when the map table has a row of that name; whether it
    // was sent.
    static bool RequestGateMap(std::string_view mapName);

    const GateRecord& GetRecord() const { return m_kRecord; }
    RkWinText* GetQuestion() const { return m_pkQuestion; }
    RkWinText* GetCaption(std::size_t i) const { return m_apCaptions[i % m_apCaptions.size()]; }
    RkWinBut* GetButton(std::size_t i) const { return m_apButtons[i % m_apButtons.size()]; }

private:
    void Close();

    GateRecord m_kRecord;
    RkWinText* m_pkQuestion = nullptr;
    std::array<RkWinBut*, 3> m_apButtons = {};
    std::array<RkWinText*, 3> m_apCaptions = {};
};
