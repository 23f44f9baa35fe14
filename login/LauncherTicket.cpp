/*
 * Takes the token and the encrypted ticket handed over by the launcher and turns them into an
 * address, a port and four texts for the login. LoadLauncherToken settles the token first, because
 * the token is the key of the ticket file; the file's text is then decrypted piece by piece, split
 * at commas and checked. The decrypted text is encrypted again under the same token and kept in
 * LoginInfo, so RereadLauncherTicket can parse it later without the file. This needs the token in
 * LoginInfo to stay unchanged in between.
 */
#include "login/LauncherTicket.h"

#include "app/ParseDecimal.h"
#include "login/LoginInfo.h"
#include "login/SeedCipher.h"
#include "platform/HandOverFile.h"
#include "platform/Socket.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kLauncherTokenFile = "Token.txt";
constexpr const char* kLauncherTokenOption = "-tvr_token";
constexpr const char* kLauncherTicketOption = "-tvr_ticket";
constexpr std::size_t kLauncherBlockSize = 16;
constexpr std::size_t kLauncherBlockHexSize = 2 * kLauncherBlockSize;
constexpr std::size_t kLauncherFieldCount = 6;
constexpr std::size_t kLauncherRequiredFields = 5;

// The text up to its first zero byte, as the C-string channels of the launcher end it.
std::string_view LauncherCString(std::string_view text) {
    // Without a zero byte find gives npos, which the minimum turns into the full length.
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

// The round keys of a key text: its first 16 bytes, zero bytes after its end.
SeedRoundKeys LauncherRoundKeys(std::string_view key) {
    key = LauncherCString(key);
    std::uint8_t bytes[kLauncherBlockSize] = {};
    std::memcpy(bytes, key.data(), std::min(key.size(), kLauncherBlockSize));
    return SeedKeySchedule(bytes);
}

} // namespace

// Stops at the first character that is no hex digit: "4g" gives 4 and an empty text 0. Past eight
// digits the shift drops the oldest ones, and "ffffffff" comes back as -1.
int ParseHex(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = value << 4 | digit;
    }
    return static_cast<int>(value);
}

std::size_t TrimTrailingSpaces(std::string& text) {
    // A text of nothing but spaces has no last character to keep and becomes empty.
    const std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text.size();
}

// Returns -1 with `out` empty unless the length is a multiple of 32 digits, one block each; an
// empty text passes and gives an empty result.
int DecryptFromHex(std::string_view hex, std::string_view key, std::string& out) {
    out.clear();
    if (hex.size() % kLauncherBlockHexSize != 0) {
        return -1;
    }
    const SeedRoundKeys keys = LauncherRoundKeys(key);
    for (std::size_t at = 0; at < hex.size(); at += kLauncherBlockHexSize) {
        std::uint8_t block[kLauncherBlockSize];
        for (std::size_t j = 0; j < kLauncherBlockSize; ++j) {
            block[j] = static_cast<std::uint8_t>(ParseHex(hex.substr(at + 2 * j, 2)));
        }
        SeedDecryptBlock(block, keys);
        // Each block ends at its own first zero byte, which removes the fill that EncryptToHex
        // puts into a short last block.
        const auto* end = std::find(block, block + kLauncherBlockSize, 0);
        out.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(end - block));
    }
    TrimTrailingSpaces(out);
    return 0;
}

// The counterpart of DecryptFromHex: 20 characters make two blocks, the second with 4 characters
// and 12 zero bytes, and so 64 lower-case digits.
void EncryptToHex(std::string_view text, std::string_view key, std::string& out) {
    out.clear();
    text = LauncherCString(text).substr(0, kLauncherTicketTextLength);
    const SeedRoundKeys keys = LauncherRoundKeys(key);
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t at = 0; at < text.size(); at += kLauncherBlockSize) {
        std::uint8_t block[kLauncherBlockSize] = {};
        std::memcpy(block, text.data() + at, std::min(kLauncherBlockSize, text.size() - at));
        SeedEncryptBlock(block, keys);
        for (std::uint8_t byte : block) {
            out.push_back(kDigits[byte >> 4]);
            out.push_back(kDigits[byte & 0x0F]);
        }
    }
}

// Pieces are appended to `out`, which is not cleared here, and a failure leaves the earlier pieces
// in it. Callers pass an empty string and drop it on false.
bool DecryptTicketPieces(std::string_view text, std::string_view key, std::string& out) {
    if (text.empty()) {
        return false;
    }
    std::string piece;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t bar = std::min(text.find('|', at), text.size());
        if (bar - at > kLauncherPieceLength ||
            DecryptFromHex(text.substr(at, bar - at), key, piece) != 0) {
            return false;
        }
        if (out.size() + piece.size() > kLauncherTicketTextLength) {
            return false;
        }
        out += piece;
        // Steps over the bar. After the last piece this is one past the end of the text, which
        // ends the loop before `at` is used again.
        at = bar + 1;
    }
    return true;
}

// The fields are views into `text`, which must outlive them. "a,,b" gives three fields, the middle
// one empty, while "a,b," gives two, as nothing follows the last separator.
std::vector<std::string_view> SplitTicketFields(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(separator, at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end < text.size() ? end + 1 : end;
    }
    return fields;
}

// Fields past the sixth are dropped and long ones cut, but fewer than five or an overlong address
// fail. `out` is written after the last check, so a refused text leaves it as it was.
bool ParseTicketText(std::string_view text, LauncherTicket& out) {
    std::vector<std::string_view> fields = SplitTicketFields(text, ',');
    if (fields.size() > kLauncherFieldCount) {
        fields.resize(kLauncherFieldCount);
    }
    for (std::string_view& field : fields) {
        field = field.substr(0, kLauncherFieldLength);
    }
    if (fields.size() < kLauncherRequiredFields || fields[0].size() > kLauncherAddressLength) {
        return false;
    }
    // The address goes to the login connection: only a dotted IPv4 address is taken.
    const std::string address(fields[0]);
    std::uint8_t parsed[4];
    if (!platform::ParseIPv4(address.c_str(), parsed)) {
        return false;
    }
    out.m_kAddress = address;
    out.m_iPort = ParseDecimal(fields[1]);
    // Fields 2 to 5 become texts 0 to 3. With five fields, i = 3 asks for field 5, which is
    // absent, and the last text is empty.
    for (std::size_t i = 0; i < 4; ++i) {
        out.m_akTexts[i] = i + 2 < fields.size() ? std::string(fields[i + 2]) : std::string();
    }
    return true;
}

bool ReadTicketFile(std::string_view ticketFile, std::size_t size, std::string_view key,
                    std::string& out) {
    // A size of 0 must be refused here, since `size - 1` below would wrap round and let a text of
    // any length through.
    if (size == 0 || ticketFile.empty()) {
        return false;
    }
    std::string bytes;
    if (platform::TakeHandOverFile(ticketFile, kLauncherFileSize, bytes) !=
        platform::HandOverResult::Taken) {
        return false;
    }
    std::string text;
    if (!DecryptTicketPieces(LauncherCString(bytes), key, text) || text.size() > size - 1) {
        return false;
    }
    out = std::move(text);
    return true;
}

bool ReadLauncherTicket(std::string_view token, std::string_view ticketFile, LoginInfo& login,
                        LauncherTicket& out) {
    std::string text;
    if (!ReadTicketFile(ticketFile, LoginInfo::kTokenCapacity, token, text)) {
        return false;
    }
    // Stored before the text is parsed, so the hex is set even when the ticket is then refused.
    EncryptToHex(text, token, login.m_kTicketHex);
    return !text.empty() && ParseTicketText(text, out);
}

bool RereadLauncherTicket(const LoginInfo& login, LauncherTicket& out) {
    if (!login.m_bLauncher) {
        return false;
    }
    std::string text;
    // The result needs no check: on failure the text is left empty, which the next line refuses.
    DecryptFromHex(login.m_kTicketHex, login.m_kToken, text);
    return !text.empty() && ParseTicketText(text, out);
}

bool LoadLauncherToken(std::span<const std::string> args, LoginInfo& login, LauncherTicket& out) {
    std::string bytes;
    if (platform::TakeHandOverFile(kLauncherTokenFile, kLauncherFileSize, bytes) ==
        platform::HandOverResult::Taken) {
        // The first line, with its line feed, of at most 64 characters.
        std::string_view line = LauncherCString(bytes).substr(0, kLauncherTokenLineLength);
        if (const std::size_t feed = line.find('\n'); feed != std::string_view::npos) {
            line = line.substr(0, feed + 1);
        }
        login.SetToken(line);
    }
    std::string_view ticketFile;
    // Starts after argument 0 and ends at the first empty argument. An option takes the next
    // argument as its value whatever it looks like, and a repeated option overrides the earlier
    // one.
    for (std::size_t i = 1; i < args.size() && !args[i].empty();) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == kLauncherTokenOption) {
            if (hasValue && !args[i + 1].empty()) {
                // A token from the file alone does not set this flag here. The option's token is
                // set after the file's, so it is the one passed on as the key.
                login.m_bLauncher = true;
                login.SetToken(args[i + 1]);
            }
            i += 2;
        } else if (args[i] == kLauncherTicketOption) {
            if (hasValue) {
                ticketFile = args[i + 1];
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return login.m_bLauncher && ReadLauncherTicket(login.m_kToken, ticketFile, login, out);
}
