#pragma once
// The process-wide login information: what the login road hands from one framework to
// the next (launcher mode and token, the login server, the world list, the world-manager
// session number, the zone server, the session-result flag) and the game clock, the time
// of the game day set from the server's time message and advanced from the
// application's own clock. Main thread only.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One world of the login server's list.
struct WorldEntry {
    char m_acName[16] = {}; // zero-padded, not terminated when it has 16 characters
    std::uint8_t m_ucNumber = 0;
    std::uint8_t m_ucStatus = 0;
};

class LoginInfo {
public:
    static constexpr std::size_t kAddressSize = 16;
    // The token and the ticket copy hold at most this many characters.
    static constexpr std::size_t kTokenCapacity = 20479;
    // Each part of the split token holds at most this many characters.
    static constexpr std::size_t kTokenPartCapacity = 1023;
    // A world-list message: a count byte, then one 18-byte entry per world.
    static constexpr std::size_t kWorldListEntrySize = 18;
    // A game day at program start, in seconds (four real hours).
    static constexpr float kDefaultGameDayLength = 14400.0f;

    // The process-wide login information.
    static LoginInfo& Instance();

    // The login server's address and port start as the settings module's defaults.
    LoginInfo();

    // --- login server ---------------------------------------------------------------
    // Zero-fills the address and copies at most 16 characters of the text (no
    // terminator when it has 16).
    void SetLoginAddress(std::string_view address);
    // The address up to its first zero (at most 16 characters).
    std::string_view GetLoginAddress() const;

    // --- world list -----------------------------------------------------------------
    // Replaces the stored list with the one of a world-list message (count byte, then
    // per world: number, 16-byte name, status). A payload shorter than its count says is
    // refused: false, and the stored list stays as it was.
    bool ReadWorldList(std::span<const std::uint8_t> payload);
    std::int32_t GetWorldCount() const { return static_cast<std::int32_t>(m_kWorlds.size()); }
    const std::vector<WorldEntry>& GetWorlds() const { return m_kWorlds; }
    // Copies the name of the first world (in list order) with that number into `out` as
    // a terminated text of at most 16 characters (less when `out` is smaller); false,
    // with `out` untouched, when no world has the number or `out` is empty.
    bool GetWorldName(std::uint8_t ucNumber, std::span<char> out) const;
    // The text of a world's status (0 for an index outside the list); null for a status
    // above 10.
    const char* GetWorldStatusText(std::int32_t iIndex) const;
    std::int32_t GetChosenWorld() const { return m_iChosenWorld; }
    void SetChosenWorld(std::int32_t iWorld) { m_iChosenWorld = iWorld; }

    // --- launcher token -------------------------------------------------------------
    // Sets the token text, cut to kTokenCapacity characters.
    void SetToken(std::string_view token);
    // Splits the token "part 1|part 2|part 3" into the three parts: the text before the
    // first "|", the text between the first and the second, and everything after the
    // second (further "|" included). A missing part stays empty; each is cut to
    // kTokenPartCapacity characters.
    void SplitToken();

    // --- game clock -----------------------------------------------------------------
    // Takes the server's time of day and the application's current time as the clock's
    // base.
    void SetGameClock(std::uint8_t ucHour, std::uint8_t ucMinute, std::uint8_t ucSecond,
                      float fNow);
    // Advances the time of day to the application time `fNow` (one game second per real
    // second, wrapped into the game day) and answers the running, unwrapped game time.
    float UpdateGameClock(float fNow);
    // Changes the length of the game day at the application time `fNow` without a jump in
    // the running game time; the earlier base and length are kept in the saved fields. A
    // length that is not a positive number is ignored.
    void SetGameDayLength(float fLength, float fNow);

    bool m_bSessionResult = false; // the next lost-connection box shows its other text
    bool m_bLauncher = false;      // started by the launcher with a token
    std::string m_kToken;          // the launcher's token text
    std::string m_kTicketHex;      // the launcher ticket, enciphered again, as hex
    bool m_bServerFromTip = false; // the address came with "-tip"
    std::string m_akTokenParts[3];

    char m_acLoginAddress[kAddressSize] = {};
    std::uint32_t m_uiLoginPort = 0;
    char m_acZoneAddress[kAddressSize] = {};
    std::uint32_t m_uiZonePort = 0;
    std::uint16_t m_usWorldSession = 0xFFFF;
    std::uint16_t m_usZoneKey = 0; // the zone key of the last zone change

    std::uint8_t m_ucHour = 0;
    std::uint8_t m_ucMinute = 0;
    std::uint8_t m_ucSecond = 0;
    float m_fBaseGameSeconds = 0.0f; // game seconds at the base moment
    float m_fBaseRealTime = 0.0f;    // the application's time at the base moment
    float m_fSavedBaseGameSeconds = 0.0f;
    float m_fSavedBaseRealTime = 0.0f;
    float m_fSavedDayLength = 0.0f;
    float m_fGameSeconds = 0.0f; // seconds into the current game day
    float m_fGameDayLength = kDefaultGameDayLength;

    std::int32_t m_iChosenWorld = -1;

private:
    std::vector<WorldEntry> m_kWorlds;
};
