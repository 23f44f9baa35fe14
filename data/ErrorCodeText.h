#pragma once
// Texts of the 16-bit result codes that server replies carry. Most codes show one row of
// a text table (several codes share a row); a few are fixed, three are formats filled
// with a game constant or an item name, and every other code shows a generic text
// followed by ": " and the code.
//
// The text ids are values of our text data: the row of a code is kErrorCodeTextIdBase
// plus the code (for codes that share a text, the first code of their group); the generic
// text is the TextData row kGenericErrorTextId.

#include <cstdint>

constexpr std::uint32_t kErrorCodeTextIdBase = 200000;
constexpr std::uint32_t kGenericErrorTextId = 200000;

// The codes whose TextData3 text is a format.
constexpr std::uint16_t kLimitRandomOptionCode = 12884; // one number: "LimitRandomOption"
constexpr std::uint16_t kMixMinUpgradeCode = 14273;     // one number: "MixMinUpgrade"
constexpr std::uint16_t kAddMixItemCode = 14277;        // one text: the "AddMixItem" item's name

// The login server's refusal (3/9) of an account name or password that does not match.
constexpr std::uint16_t kLoginWrongPasswordCode = 69;

struct ErrorCodeTextRef {
    std::uint8_t m_ucTable; // 1 TextData, 2 TextData2, 3 TextData3
    std::uint32_t m_uiTextId;
};

// The text row that `code` shows; false for the fixed and the generic codes.
bool FindErrorCodeText(std::uint16_t code, ErrorCodeTextRef& ref);

// The text for a result code. Formatted results live in the rotating buffers of
// FormatTempString (valid until eight further formatted texts).
const char* GetErrorCodeText(std::uint16_t code);
