#pragma once
// The development server's world-manager role: the login with the account name and the
// session key that the login role's world choice handed out, answered with the account's
// characters from the store (the "char" lines of the accounts file, DevLogin.h) as
// 130-byte slot records, or refused. Then the character select screen's requests: game
// start (4/1 answered with the zone role's address, 4/3), deletion (5/7 -> 5/12), rename
// (5/15 -> 5/16) and rename on demand (45/9 -> 45/12), the way back to the world list
// (3/51 -> 3/52 with a re-login key), and, once the zone login asks (28/4, 28/12, 31/6),
// the character's stored option blocks, key and option lists and prison state that the
// zone login waits for. The shortcuts the game saves (28/55) come back in 28/50 on the
// character's next start, and the bar and window layouts it leaves the game with (28/17,
// 28/21: where the player left its windows) in 28/5 and 28/13. Reports (department 32)
// go to its report desk (DevReports.h). The requests act on the account of the last
// accepted login.

#include "tools/devserver/DevHairShop.h"
#include "tools/devserver/DevLogin.h"
#include "tools/devserver/DevReports.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

class DevWorldMgr {
public:
    // The store and the worlds come from the login role's file.
    explicit DevWorldMgr(const DevLogin& login) : m_login(login) {}
    // With a store it may write: creation requests add their characters to it.
    explicit DevWorldMgr(DevLogin& login) : m_login(login), m_store(&login) {}
    // The zone server that 4/3 names.
    void SetZoneServer(const std::string& address, std::uint16_t port) {
        m_zoneAddress = address;
        m_zonePort = port;
    }

    // The answers to one client message, and a line for the log (empty: none). A login
    // is accepted when the account exists and the key is the one of a listed world: 8/17
    // then 3/20 with a new session number; otherwise 3/21 with the refusal code.
    std::vector<DevReply> Handle(unsigned department, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note);

    // The character list body: session number, count, the account's records in slot
    // order (at most 255).
    std::vector<std::uint8_t> CharList(const std::string& account, std::uint16_t session) const;
    // One 130-byte slot record.
    static std::vector<std::uint8_t> SlotRecord(const DevChar& character, std::uint32_t number);
    // The option blocks the store keeps per character: each begins with the client's
    // 5-byte format header (quick-slot bar layout 23 bytes, window layout 258, game options
    // 55, key map 244). These are a new player's.
    static std::vector<std::uint8_t> OptionBlock(unsigned command);
    static constexpr std::size_t kBarLayoutSize = 23;
    static constexpr std::size_t kWindowLayoutSize = 258;

    // The name of the character last started (4/1); empty before.
    std::string StartedName() const;

    // 5/1, the creation request of the logged-in account (DevCharCreate.cpp): a new
    // character in the requested slot answered with 5/6 and its slot record; 5/4 with a
    // refusal code for a short body, no login or a read-only store (133), a name in use
    // (130) or a slot that is taken or out of range (131).
    std::vector<DevReply> HandleCreate(const std::vector<std::uint8_t>& payload,
                                       std::string& note);

private:
    DevChar* FindChar(std::uint8_t slot);
    // Writes the changed store to its file when the server keeps it in one; a failure is
    // added to the log line.
    void KeepStore(std::string& note);
    std::vector<DevReply> HandleLogin(const std::vector<std::uint8_t>& payload, std::string& note);
    std::vector<DevReply> HandleCharacters(unsigned department, unsigned command,
                                           const std::vector<std::uint8_t>& payload,
                                           std::string& note);

    const DevLogin& m_login;
    DevLogin* m_store = nullptr;
    // Keeps the changed slots of a 28/55 with the character last started.
    void StoreShortCuts(const std::vector<std::uint8_t>& payload, std::string& note);

    // The account of the last accepted login on this role.
    std::string m_account;
    // The slot of the character last started (4/1): the one the option requests and the
    // saved shortcuts belong to.
    std::uint8_t m_startedSlot = 0xFF;
    std::uint16_t m_nextSession = 1;
    std::string m_zoneAddress = "127.0.0.1";
    std::uint16_t m_zonePort = 9012;

    // The hair shop: its coupons and looks changes; the leave request 3/31 is answered
    // with the character list of the account logged in.
    DevHairShop m_hairShop;
    // The report desk of department 32.
    DevReports m_reports;
};

} // namespace devserver
