#pragma once
// The values of the application layer that the game leaves to us, with their built-in
// defaults. Each can be overridden through the settings module (platform/Settings.h);
// the development server reads the same accessors, so both ends always agree. Nothing
// here is logged or shown.
//
// Header only: the development server includes it without linking the client's
// connection code.

#include "platform/Settings.h"
#include "platform/Socket.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace AppSettings {

// Length of the outgoing packet scramble table.
inline constexpr std::size_t kPacketScrambleSize = 499;

// Settings name of the scramble table: 499 bytes as hexadecimal digits.
inline constexpr const char* kPacketScrambleName = "PacketScrambleTable";

// The built-in scramble table.
inline const std::vector<std::uint8_t>& DefaultPacketScrambleTable() {
    static const std::vector<std::uint8_t> table = {
        0xF7, 0x63, 0x2D, 0x2F, 0x19, 0x84, 0xD7, 0xAB, 0xF1, 0x66, 0x35, 0x4C, 0xAE, 0xD7, 0xC6,
        0x84, 0xFA, 0xBE, 0x0F, 0x75, 0x6C, 0x4A, 0x8C, 0x3B, 0xB5, 0x02, 0x20, 0x5E, 0xF6, 0xE6,
        0x1C, 0x26, 0x0C, 0x9C, 0x18, 0xFA, 0x41, 0x7B, 0x53, 0xF4, 0x75, 0xD1, 0x57, 0xCE, 0x19,
        0x49, 0x75, 0x2E, 0x2A, 0x13, 0x59, 0x61, 0xE9, 0xC2, 0xA4, 0x25, 0xCA, 0x9B, 0x9D, 0x3F,
        0x1E, 0x18, 0xC2, 0x59, 0xA3, 0x02, 0x79, 0x99, 0x49, 0x97, 0x60, 0xF6, 0xDA, 0xA5, 0x0B,
        0xC8, 0xED, 0xE8, 0x59, 0x6C, 0xDF, 0xB0, 0xAA, 0x5E, 0x5F, 0x02, 0xAC, 0xBA, 0x85, 0xA3,
        0x13, 0x7B, 0x0F, 0x0F, 0xAD, 0x66, 0x6F, 0xB3, 0xB4, 0x8C, 0x05, 0x18, 0x07, 0x5F, 0x0F,
        0x18, 0x06, 0xA7, 0xE3, 0xEF, 0xC6, 0x62, 0xC7, 0x3B, 0x15, 0x42, 0x9D, 0xCE, 0x03, 0x27,
        0x6F, 0xE4, 0x26, 0x3F, 0x6B, 0x55, 0xDD, 0x1F, 0x11, 0x9D, 0x5D, 0x40, 0x90, 0x98, 0x8A,
        0xD0, 0xD9, 0x08, 0x61, 0x9A, 0xCE, 0x58, 0x74, 0x1A, 0x2C, 0x10, 0xDD, 0x7F, 0x2B, 0xDC,
        0x2A, 0x65, 0xA1, 0x12, 0xAC, 0x1E, 0x9F, 0x56, 0x2F, 0x77, 0xF0, 0xBA, 0x02, 0x20, 0xDB,
        0x34, 0xF2, 0x23, 0xE1, 0x94, 0x04, 0x0C, 0x98, 0x78, 0x04, 0x01, 0x7E, 0x5E, 0x45, 0x96,
        0x10, 0xD0, 0x1A, 0x46, 0xF5, 0x3C, 0x8C, 0xB6, 0x42, 0x68, 0xDC, 0x5E, 0xCB, 0x3B, 0xEF,
        0x67, 0x72, 0x20, 0x4B, 0x50, 0x6E, 0x0C, 0x43, 0x95, 0x0A, 0x74, 0xE3, 0x36, 0x35, 0xD2,
        0x26, 0xF5, 0xAB, 0x66, 0xA7, 0x78, 0xB1, 0x84, 0xB6, 0x43, 0x63, 0x10, 0x61, 0xEC, 0x77,
        0x9D, 0xCA, 0xB0, 0x45, 0x6F, 0xEA, 0x79, 0x03, 0x2D, 0x42, 0x9C, 0xEB, 0x25, 0xC6, 0x5B,
        0x44, 0xE2, 0x99, 0x50, 0x63, 0xCC, 0x8E, 0xCA, 0x69, 0xC2, 0x76, 0x64, 0xAA, 0x50, 0x21,
        0x96, 0x16, 0x74, 0x18, 0x74, 0x9A, 0x45, 0xEA, 0xF1, 0xE1, 0x3F, 0x21, 0x56, 0x93, 0x74,
        0x21, 0x34, 0x28, 0x3F, 0x25, 0xF3, 0x63, 0x4B, 0x84, 0x05, 0x87, 0x4C, 0x8B, 0x25, 0x96,
        0xA9, 0xF5, 0x1C, 0x86, 0xDE, 0x41, 0x0B, 0xFF, 0xC6, 0x42, 0x79, 0xD8, 0xF0, 0x5A, 0x57,
        0x03, 0x0F, 0xC5, 0xDD, 0x3A, 0x6B, 0x03, 0x35, 0xD8, 0xFF, 0xE7, 0x5F, 0x61, 0x3C, 0x40,
        0x79, 0x79, 0x1B, 0x42, 0x24, 0x52, 0xB2, 0x0C, 0xBA, 0x06, 0xB3, 0x8F, 0x41, 0x72, 0xEB,
        0xE6, 0x29, 0x7C, 0x2B, 0x7E, 0x41, 0x6D, 0x98, 0xF7, 0xC9, 0x67, 0x1D, 0xBE, 0x30, 0x1C,
        0xE0, 0x18, 0xBD, 0xE9, 0x46, 0xA2, 0x88, 0xB1, 0xD8, 0x1A, 0xFB, 0xFA, 0xB9, 0xB8, 0x8B,
        0x07, 0x1E, 0x8B, 0x95, 0xBC, 0x88, 0x46, 0xA4, 0xA8, 0x27, 0x2F, 0x57, 0xED, 0x88, 0x68,
        0x11, 0xF1, 0xE9, 0x29, 0x89, 0x65, 0x68, 0x07, 0xA8, 0x17, 0xF1, 0x28, 0xDB, 0xC7, 0x59,
        0xE9, 0x98, 0xB4, 0xA3, 0x68, 0x43, 0xBD, 0x2F, 0x4F, 0x66, 0xDD, 0xD6, 0x9B, 0xEB, 0x60,
        0xF0, 0x40, 0x24, 0xCB, 0x63, 0xDE, 0x8F, 0xB5, 0x1F, 0xDA, 0xBC, 0x2C, 0x2A, 0xCE, 0x49,
        0xFE, 0xAF, 0x12, 0x5F, 0x44, 0x36, 0x94, 0x93, 0x1C, 0x0F, 0x5F, 0x6D, 0x08, 0xC6, 0xA1,
        0x7A, 0x40, 0xDF, 0xDD, 0x1B, 0xEE, 0x64, 0x30, 0xA0, 0x3B, 0x33, 0x1A, 0xBF, 0x3B, 0x37,
        0x33, 0xE5, 0x76, 0x8D, 0x8A, 0xF8, 0x04, 0xEF, 0xE6, 0x05, 0xCA, 0x07, 0x3A, 0x5C, 0xD3,
        0x02, 0x32, 0xCB, 0xC8, 0x9C, 0xE8, 0x82, 0xFB, 0x2C, 0x19, 0xE1, 0xB3, 0x27, 0x8C, 0xAD,
        0x1C, 0xE8, 0x10, 0xE2, 0x40, 0x68, 0x14, 0xBB, 0xC0, 0x09, 0x49, 0x58, 0xF9, 0xAD, 0x52,
        0x0E, 0x45, 0xB6, 0x72,
    };
    return table;
}

// The scramble table in force: the override when it holds exactly 499 bytes, else the
// built-in table.
inline std::array<std::uint8_t, kPacketScrambleSize> PacketScrambleTable() {
    const std::vector<std::uint8_t> bytes =
        platform::Settings::Instance().GetBytes(kPacketScrambleName, DefaultPacketScrambleTable());
    std::array<std::uint8_t, kPacketScrambleSize> table{};
    for (std::size_t i = 0; i < kPacketScrambleSize && i < bytes.size(); ++i) {
        table[i] = bytes[i];
    }
    return table;
}

// Length of the key of the scrambled list files (".hb" and the ini file).
inline constexpr std::size_t kListFileKeySize = 32;

// Settings name of the list-file key: 32 bytes as hexadecimal digits.
inline constexpr const char* kListFileKeyName = "ListFileKey";

// The list-file key in force: the override when it holds exactly 32 bytes, else ours.
inline std::array<std::uint8_t, kListFileKeySize> ListFileKey() {
    static const std::vector<std::uint8_t> builtIn = {
        0x9C, 0x27, 0xE4, 0x51, 0x0B, 0xD8, 0x73, 0x3E, 0xA6, 0x15, 0xC2,
        0x6F, 0x84, 0x39, 0xFD, 0x12, 0x5B, 0xE0, 0x47, 0xAA, 0x2C, 0x91,
        0x68, 0xD3, 0x0E, 0xB5, 0x7A, 0x23, 0xCF, 0x96, 0x41, 0xEB};
    const std::vector<std::uint8_t> bytes =
        platform::Settings::Instance().GetBytes(kListFileKeyName, builtIn);
    std::array<std::uint8_t, kListFileKeySize> key{};
    for (std::size_t i = 0; i < kListFileKeySize && i < bytes.size(); ++i) {
        key[i] = bytes[i];
    }
    return key;
}

// Settings name of the key of the enciphered font files: a text of 1 to 31 characters.
inline constexpr const char* kFontFileKeyName = "FontFileKey";
// Longest font-file key; longer overrides are not used.
inline constexpr std::size_t kMaxFontFileKeyLength = 31;

// The font-file key in force: the override when it has 1 to 31 characters, else ours
// (20 lower-case letters).
inline std::string FontFileKey() {
    static constexpr const char* builtIn = "qmtxdrwhkvplzefjucbn";
    std::string key = platform::Settings::Instance().GetText(kFontFileKeyName, builtIn);
    if (key.empty() || key.size() > kMaxFontFileKeyLength) {
        key = builtIn;
    }
    return key;
}

// Settings name of the salt of the Steam start address: exactly 16 letters and digits.
inline constexpr const char* kSteamStartUrlSaltName = "SteamStartUrlSalt";
inline constexpr std::size_t kSteamStartUrlSaltLength = 16;

// The salt in force: the override when it has exactly 16 letters and digits, else ours.
inline std::string SteamStartUrlSalt() {
    static constexpr const char* builtIn = "k7Qm2XwR9tLd4VbN";
    std::string salt = platform::Settings::Instance().GetText(kSteamStartUrlSaltName, builtIn);
    bool valid = salt.size() == kSteamStartUrlSaltLength;
    for (char c : salt) {
        valid =
            valid && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    }
    return valid ? salt : std::string(builtIn);
}

// Settings name of the help window's default page: the override when it is an http or
// https address, else ours.
inline constexpr const char* kHelpPageAddressName = "HelpPageAddress";

inline std::string HelpPageAddress() {
    static constexpr const char* builtIn = "https://lodestar.example.org/help/";
    std::string address = platform::Settings::Instance().GetText(kHelpPageAddressName, builtIn);
    const bool valid = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    return valid ? address : std::string(builtIn);
}

// Settings names of the login server the client starts with (the command line and the
// launcher may replace it): a dotted IPv4 address and a decimal port.
inline constexpr const char* kLoginServerAddressName = "LoginServerAddress";
inline constexpr const char* kLoginServerPortName = "LoginServerPort";

// The login server's address in force: the override when it is a dotted IPv4 address,
// else ours (this machine).
inline std::string LoginServerAddress() {
    static constexpr const char* builtIn = "127.0.0.1";
    std::string address = platform::Settings::Instance().GetText(kLoginServerAddressName, builtIn);
    std::uint8_t parsed[4];
    const bool valid = platform::ParseIPv4(address.c_str(), parsed);
    return valid ? address : std::string(builtIn);
}

// The login server's port in force: the override when it is a decimal number from 1 to
// 65535, else 9010.
inline std::uint32_t LoginServerPort() {
    static constexpr std::uint32_t builtIn = 9010;
    const std::string text = platform::Settings::Instance().GetText(kLoginServerPortName, "");
    std::uint32_t port = 0;
    bool valid = !text.empty() && text.size() <= 5;
    for (char c : text) {
        valid = valid && c >= '0' && c <= '9';
        port = valid ? port * 10 + static_cast<std::uint32_t>(c - '0') : 0;
    }
    return valid && port >= 1 && port <= 65535 ? port : builtIn;
}

// Settings names of what the client tells the login server about itself: its build time
// stamp (14 decimal digits: year, month, day, hour, minute, second), its version text (28
// hexadecimal digits) and the channel it logs in through (at most 20 printable
// characters). The development server checks the same values.
inline constexpr const char* kClientBuildStampName = "ClientBuildStamp";
inline constexpr const char* kClientVersionName = "ClientVersion";
inline constexpr const char* kClientChannelName = "ClientChannel";
inline constexpr std::size_t kClientBuildStampLength = 14;
inline constexpr std::size_t kClientVersionLength = 28;
inline constexpr std::size_t kClientChannelCapacity = 20;

// The build stamp in force: the override when it has exactly 14 digits, else ours.
inline std::string ClientBuildStamp() {
    static constexpr const char* builtIn = "20261214000000";
    std::string stamp = platform::Settings::Instance().GetText(kClientBuildStampName, builtIn);
    bool valid = stamp.size() == kClientBuildStampLength;
    for (char c : stamp) {
        valid = valid && c >= '0' && c <= '9';
    }
    return valid ? stamp : std::string(builtIn);
}

// The version text in force: the override when it has exactly 28 hexadecimal digits,
// else ours.
inline std::string ClientVersionText() {
    static constexpr const char* builtIn = "4c6f6465737461722d636c69656e";
    std::string version = platform::Settings::Instance().GetText(kClientVersionName, builtIn);
    bool valid = version.size() == kClientVersionLength;
    for (char c : version) {
        valid = valid && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                          (c >= 'A' && c <= 'F'));
    }
    return valid ? version : std::string(builtIn);
}

// The channel in force when the start-up names none: the override when it has 1 to 20
// printable characters, else "Original".
inline std::string ClientChannel() {
    static constexpr const char* builtIn = "Original";
    std::string channel = platform::Settings::Instance().GetText(kClientChannelName, builtIn);
    bool valid = !channel.empty() && channel.size() <= kClientChannelCapacity;
    for (char c : channel) {
        valid = valid && c > 0x20 && c < 0x7F;
    }
    return valid ? channel : std::string(builtIn);
}

} // namespace AppSettings
