// The launcher's ticket file comes from outside. First byte even: the rest is the file
// as the launcher writes it (hex pieces enciphered under the token); odd: the rest is a
// deciphered ticket text. Whatever it holds, reading it ends with a result within the
// formats' limits, and a deciphered ticket enciphers back to itself.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/LauncherTicket.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace launcher_ticket_target {

namespace {

constexpr const char* kLauncherFuzzToken = "fuzz-token-0123456789";

void CheckTicketFields(std::string_view text) {
    LauncherTicket ticket;
    if (!ParseTicketText(text, ticket)) {
        return;
    }
    fuzzing::Check(!ticket.m_kAddress.empty() &&
                   ticket.m_kAddress.size() <= kLauncherAddressLength);
    for (const std::string& field : ticket.m_akTexts) {
        fuzzing::Check(field.size() <= kLauncherFieldLength);
    }
}

void FuzzTicketFile(std::string_view file) {
    std::string text;
    if (!DecryptTicketPieces(file, kLauncherFuzzToken, text)) {
        return;
    }
    fuzzing::Check(text.size() <= kLauncherTicketTextLength);
    fuzzing::Check(text.find('\0') == std::string::npos);
    std::string hex;
    EncryptToHex(text, kLauncherFuzzToken, hex);
    std::string back;
    fuzzing::Check(DecryptFromHex(hex, kLauncherFuzzToken, back) == 0 && back == text);
    CheckTicketFields(text);
}

} // namespace

// Longest input: a ticket file holding the longest text the launcher writes, in its hex
// pieces, with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        FuzzTicketFile(rest);
    } else {
        CheckTicketFields(rest);
    }
    return 0;
}

} // namespace launcher_ticket_target
