#pragma once
// One table of keys, keyed by SDL scancode, giving the three numberings the program uses:
//   - engine key codes 0-144: the engine keyboard's bitmaps and the saved key maps
//     (1-83 are the set-1 scan codes, 84-144 the extended keys in scan-code order);
//   - DirectInput scan codes: the index into the 256-byte keyboard state;
//   - Windows virtual-key codes: key messages, key bindings sent to the server.
// A code of 0 means "none" in every column. Several keys share a virtual-key code (both
// Shift keys give 0x10, both Enter keys 0x0D, as in Windows key messages); they differ in
// their scan codes. Virtual-key values are kept here as plain numbers.

#include <cstdint>
#include <span>

namespace platform {

struct KeyCodeEntry {
    int sdlScancode;
    std::uint8_t engineKey;
    std::uint8_t directInputScan;
    std::uint8_t virtualKey;
    const char* name;
};

// Engine key codes run from 1 to this value; 0 is "no key".
inline constexpr std::uint8_t kLastEngineKey = 144;

// Every key the program knows, in a fixed order; where two keys share a virtual-key
// code, the one listed first is the one that code stands for.
std::span<const KeyCodeEntry> GetKeyCodeTable();

// Each returns the key's entry, or null when no entry has the code (0 never matches).
const KeyCodeEntry* FindKeyBySdlScancode(int sdlScancode);
const KeyCodeEntry* FindKeyByEngineKey(std::uint8_t engineKey);
const KeyCodeEntry* FindKeyByDirectInputScan(std::uint8_t scan);
// The first entry with the virtual-key code.
const KeyCodeEntry* FindKeyByVirtualKey(std::uint8_t virtualKey);
// The entry with both codes, as a key message carries them (virtual key plus scan code).
const KeyCodeEntry* FindKeyByVirtualKey(std::uint8_t virtualKey, std::uint8_t scan);

// The engine keyboard's numbering of DirectInput scan codes, for every scan code
// including those no SDL key produces: 0 for a code the engine does not track.
std::uint8_t EngineKeyFromDirectInputScan(std::uint8_t scan);
// The reverse: 0 for 0 or a code above kLastEngineKey.
std::uint8_t DirectInputScanFromEngineKey(std::uint8_t engineKey);

} // namespace platform
