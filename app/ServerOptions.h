#pragma once
// The character options the server keeps: game option switches and key bindings arrive
// as record lists in the server's messages and are applied to the live game option
// record and the key binding table.
//
// Game options: u16 count, then count records {u16 key, u8 value}. Key bindings: u16
// count, then count records {u16 action id, u8 modifier, u8 key}. Little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class GameOptionRecord;
struct KeyBinding;

// Most records a game option list may hold; larger (and empty) lists are ignored whole.
inline constexpr std::uint16_t kMaxServerGameOptions = 28;
// Server option keys: 0-27; the keys without a byte (24-26, 28 and above) are skipped.
inline constexpr std::uint16_t kServerGameOptionKeys = 28;

// The record offset of the game option byte a server key sets, or 0 for keys that set
// none.
std::size_t GetServerGameOptionOffset(std::uint16_t key);

// Applies a game option list to the record (each keyed byte := value != 0). Returns the
// bytes the list occupies (2 + 3 x count). A list that claims more records than `size`
// holds is refused whole: nothing changes and the result is 0.
std::size_t ApplyServerGameOptions(const std::uint8_t* data, std::size_t size,
                                   GameOptionRecord& record);
// The same on the live record.
std::size_t ApplyServerGameOptions(const std::uint8_t* data, std::size_t size);

// Applies a key binding list to the live table: each record sets the modifier and key of
// its action; records with action ids of 95 and above are skipped. Returns the bytes the
// list occupies; 0 (nothing changed) when it claims more records than `size` holds.
std::size_t ApplyServerKeyBindings(const std::uint8_t* data, std::size_t size);

// The lists the client reports back to the world manager, in the same record forms.
// Key map (28/57): the live bindings of the given table entries (entries of 95 and above
// are skipped), each as {entry, modifier, key}.
std::vector<std::uint8_t> WriteServerKeyBindings(std::span<const std::uint16_t> entries);
// Option values (28/59): all 28 keys in order, each with its game option byte; the keys
// 18 and 23-26 carry 0 (86 bytes).
std::vector<std::uint8_t> WriteServerGameOptions(const GameOptionRecord& record);
