#pragma once
// The development server's login role: the accounts it knows (names and password
// digests, from a file), its world list, and the answers of the login server. It is
// written apart from the client's login code on purpose, so each checks the other.
//
// Accounts file, one entry a line ('#' starts a comment):
//   account <name> <md5 of the password, 32 hexadecimal digits> [admin]
//   ("admin" marks an administrator: the zone role grants it the client's debug commands)
//   world <number 0-255> <name, at most 16 characters> <status 0-255>
//   char <account> <slot 0-5> <name, at most 20 characters> <level 1-65535> <map, at most 12>
//        [<job class 1-27> [<gender 0 female, 1 male> [<hair> <hair colour> <face>]]] [rename]
//   (job class 1, male and looks 0 without them; "rename" marks a character that must take
//   a new name)
// Without a "world" line the list holds world 1 "Lodestar" with status 0. The "char"
// lines begin the character store that the world-manager role changes (DevWorldMgr.h)
// and the zone role reads; with every role in one process ("--role all") they share it.

#include "data/ErrorCodeText.h"
#include "windows/character/ShortCutRecord.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace devserver {

struct DevWorld {
    std::uint8_t number = 0;
    std::string name;
    std::uint8_t status = 0;
};

// The text of a zero-padded field (up to its first zero, within the payload).
std::string FieldText(const std::vector<std::uint8_t>& payload, std::size_t offset,
                      std::size_t size);
// The text for the log: bytes below 0x21 and above 0x7E as '?', "-" for an empty text.
std::string Printable(const std::string& text);
// Appends a value little-endian.
void AppendU16(std::vector<std::uint8_t>& bytes, std::uint16_t value);
void AppendU32(std::vector<std::uint8_t>& bytes, std::uint32_t value);

// The HP and SP every character has, at most and at first: the zone role's stat block
// gives them to the character logging in, the party's member values and the answers to a
// targeting name them for the others.
inline constexpr std::uint32_t kDevCharMaxHP = 1000;
inline constexpr std::uint32_t kDevCharMaxSP = 300;

// A character of the store: its account, slot, name, level and map.
struct DevChar {
    std::string account;
    std::uint8_t slot = 0;
    std::string name;
    std::uint16_t level = 1;
    std::string map;
    // The looks bytes of the slot record (class bits 2-6 and gender bit 7, hair, hair
    // colour, face); the "char" lines give class 1.
    std::array<std::uint8_t, 4> shape{0x85, 0, 0, 0};
    bool mustRename = false; // "rename": the character must take a new name
    // The quick-slot shortcuts the client saved (28/55), by slot; empty slots are absent.
    std::vector<ShortCutRecord> shortcuts;
    // The option blocks the client saved when it left the game, whole as it sent them:
    // the quick-slot bar layout (28/17) and the window layout (28/21, where its windows
    // stood); empty until then. Not kept in the file either.
    std::vector<std::uint8_t> barLayout;
    std::vector<std::uint8_t> windowLayout;
    // Created in this run and not started yet: its first start carries the new-character
    // guide (4/285) before the zone address. Not kept in the file.
    bool firstStart = false;
};

// One answer: department, command and payload.
struct DevReply {
    unsigned department = 0;
    unsigned command = 0;
    std::vector<std::uint8_t> payload;
};

class DevLogin {
public:
    DevLogin();
    // False (and a reason) for an unreadable file or a malformed line.
    bool LoadAccounts(const std::string& path, std::string& error);
    bool ParseAccounts(const std::string& text, std::string& error);
    void AddAccount(const std::string& name, const std::string& digest);
    // The world manager's address and port that the world choice hands out.
    void SetWorldServer(const std::string& address, std::uint16_t port);
    // The refusal code of a wrong name or password (the world manager's refusal too).
    void SetRefusalCode(std::uint16_t code) { m_refusalCode = code; }

    // The answers to one client message, and a line for the log (empty: none).
    std::vector<DevReply> Handle(unsigned department, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note);

    std::vector<std::uint8_t> WorldList() const;
    // The 64-byte session key the world choice hands out for the world.
    static std::vector<std::uint8_t> WorldKey(std::uint8_t world);

    bool HasAccount(const std::string& name) const { return m_accounts.count(name) != 0; }
    bool IsAdmin(const std::string& name) const { return m_admins.count(name) != 0; }
    void SetAdmin(const std::string& name) { m_admins.insert(name); }
    const std::vector<DevWorld>& Worlds() const { return m_worlds; }
    const std::vector<DevChar>& Chars() const { return m_chars; }
    // The store as the world-manager role changes it (deletions and renames).
    std::vector<DevChar>& MutableChars() { return m_chars; }
    // A character made by the world role's creation request.
    void AddChar(const DevChar& character) { m_chars.push_back(character); }

    // The accounts file's text for what the server knows now (the worlds only when a file
    // named them); reading it back gives the same accounts, worlds and characters, but the
    // characters' saved shortcuts, which the file does not hold.
    std::string FormatAccounts() const;
    // Keeps the character store in the file: every change the world-manager role makes
    // (creation, deletion, rename) rewrites it, so characters outlive the server.
    void KeepStoreIn(const std::string& path) { m_storePath = path; }
    // Rewrites the file named by KeepStoreIn (nothing without one); false and a reason
    // when it cannot be written (the old file stays).
    bool SaveStore(std::string& error) const;
    std::uint16_t RefusalCode() const { return m_refusalCode; }

private:
    std::map<std::string, std::string> m_accounts; // name -> lower-case digest
    std::set<std::string> m_admins;
    std::vector<DevWorld> m_worlds;
    std::vector<DevChar> m_chars;
    bool m_worldsFromFile = false;
    std::string m_storePath;
    std::string m_worldAddress = "127.0.0.1";
    std::uint16_t m_worldPort = 9011;
    std::uint16_t m_refusalCode = kLoginWrongPasswordCode;
};

} // namespace devserver
