// What the login server sends the account screen, read by the screen's readers: the seed
// and result codes, the world's address, and a world list whose chosen world's name is
// written into "ConnectWorldInfo.txt". Whatever the bytes, a reader takes a payload of
// its length or refuses it, and the log line stays one line of bounded length.
//
// Input: one byte choosing the reader, then the payload.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/AccountLoginMessages.h"
#include "login/LoginInfo.h"

#include <cstdint>
#include <span>
#include <string>

namespace account_login_target {

namespace {

void CheckAccountLoginLine(const std::string& line) {
    fuzzing::Check(line.size() <= 12 + 16 + 2);
    fuzzing::Check(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
}

} // namespace

// Longest input: the selector and a world list of 255 worlds, with room to spare.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 8192);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const auto code = AccountLogin::ReadCode(payload);
        fuzzing::Check(code.has_value() == (payload.size() >= 2));
        break;
    }
    case 1: {
        const auto address = AccountLogin::ReadWorldAddress(payload);
        fuzzing::Check(address.has_value() == (payload.size() >= AccountLogin::kWorldAddressSize));
        if (address) {
            fuzzing::Check(address->m_kAddress.size() <= 16);
        }
        break;
    }
    case 2: {
        const std::span<const char> name(reinterpret_cast<const char*>(payload.data()),
                                         payload.size());
        CheckAccountLoginLine(AccountLogin::FormatConnectWorldInfo(name));
        break;
    }
    default: {
        // The chosen world is the payload's first world number (or 0).
        LoginInfo info;
        if (info.ReadWorldList(payload)) {
            const std::uint8_t chosen = payload.size() > 1 ? payload[1] : 0;
            char name[17] = {};
            info.GetWorldName(chosen, name);
            CheckAccountLoginLine(AccountLogin::FormatConnectWorldInfo(name));
        }
        break;
    }
    }
    return 0;
}

} // namespace account_login_target
