#pragma once
// The launcher hand-over. A launcher starts the game with a token ("-tvr_token <token>")
// and leaves a ticket for it: hexadecimal pieces separated by "|", each a sequence of
// 16-byte blocks enciphered with SEED under a key made of the token's first 16 bytes.
// Deciphered, the ticket is a comma-separated list whose first two fields name the login
// server. Where the launcher of the original system used a private clipboard format, ours
// writes the ticket into a private file of the runtime folder and names it with
// "-tvr_ticket <file>"; the client reads that file once and deletes it. An older token
// channel, the file "Token.txt" of the runtime folder, is taken the same way.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class LoginInfo;

// What a good ticket gives the application.
struct LauncherTicket {
    std::string m_kAddress; // the login server's address (at most 16 characters)
    std::int32_t m_iPort = 0;
    std::string m_akTexts[4]; // fields 2 to 5 (empty when missing); nothing reads them
};

// Limits of the ticket formats.
inline constexpr std::size_t kLauncherTokenLineLength = 64; // a token file's line
inline constexpr std::size_t kLauncherTicketTextLength = 4095;
inline constexpr std::size_t kLauncherPieceLength = 7999;
inline constexpr std::size_t kLauncherFieldLength = 2047;
inline constexpr std::size_t kLauncherAddressLength = 16;
// Largest ticket or token file taken.
inline constexpr std::size_t kLauncherFileSize = 65536;

// The hand-over at program start, over the process arguments (from index 1): the token
// file's first line becomes the token text; "-tvr_token" with a non-empty value replaces
// it and sets launcher mode; "-tvr_ticket" names the ticket file. In launcher mode the
// ticket is read (ReadLauncherTicket). True when it gave a login server.
bool LoadLauncherToken(std::span<const std::string> args, LoginInfo& login, LauncherTicket& out);
// Takes and deciphers the ticket file, keeps it enciphered again as hex in the login
// information (for RereadLauncherTicket) and reads its fields.
bool ReadLauncherTicket(std::string_view token, std::string_view ticketFile, LoginInfo& login,
                        LauncherTicket& out);
// Reads the ticket again from the login information's copy (launcher mode only).
bool RereadLauncherTicket(const LoginInfo& login, LauncherTicket& out);
// Takes the ticket file and deciphers it into `out`; false when the file cannot be taken,
// does not decipher or deciphers to `size` characters or more.
bool ReadTicketFile(std::string_view ticketFile, std::size_t size, std::string_view key,
                    std::string& out);
// Deciphers every "|"-separated piece of the ticket text and appends the pieces' texts;
// false for an empty text, a piece that does not decipher, a piece longer than
// kLauncherPieceLength or more than kLauncherTicketTextLength characters in all.
bool DecryptTicketPieces(std::string_view text, std::string_view key, std::string& out);
// Deciphers groups of 32 hex digits (one block each) into the text of their bytes up to
// each block's first zero byte, without trailing spaces. -1 when the length is not a
// multiple of 32, else 0.
int DecryptFromHex(std::string_view hex, std::string_view key, std::string& out);
// Enciphers the text (up to its first zero byte, at most kLauncherTicketTextLength
// characters) in zero-padded 16-byte blocks, written as lowercase hex.
void EncryptToHex(std::string_view text, std::string_view key, std::string& out);
// The value of the leading hex digits; the first other character ends it.
int ParseHex(std::string_view text);
// Removes the spaces at the end; answers the length left.
std::size_t TrimTrailingSpaces(std::string& text);
// The fields of a text between separators: adjacent separators give an empty field, a
// separator at the end gives none, an empty text gives no field.
std::vector<std::string_view> SplitTicketFields(std::string_view text, char separator);
// Reads a deciphered ticket: at least five fields, the first a dotted IPv4 address of at
// most 16 characters, the second the port; fields after the sixth are ignored.
bool ParseTicketText(std::string_view text, LauncherTicket& out);
