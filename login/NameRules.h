#pragma once
// The character-name checks of character creation and renaming, over code page 949
// bytes, and the copy of a name into its 20-byte field.

#include "data/CharName.h"

#include <string_view>

// True when the name holds a double-byte character outside the Hangul syllables of
// KS X 1001 (lead × 94 + trail − 16705 outside 0 to 2349, bytes taken unsigned). A lead
// byte at the very end pairs with a zero trail byte.
bool IsNameWithForeignWideChar(std::string_view name);
// True when one of the name's first 90 bytes is a symbol byte (space, ' \ / : * ? < > |
// ~ ! @ % & ; . , " ` ( ) + - # $ [ ]) outside a double-byte character. "_" is allowed.
bool IsNameWithSymbol(std::string_view name);
// True when any byte is not A-Z, a-z, 0-9 or "_" (bytes from 0x80 up included); false
// for an empty name.
bool IsNameNotAlnum(std::string_view name);
// The field zero-filled, with at most 20 bytes of the name.
inline void CopyName20(CharName& field, std::string_view name) {
    field = MakeCharName(name);
}
