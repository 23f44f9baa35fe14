#pragma once
// Decimal numbers in texts from outside (command-line values, launcher tickets), read
// the way the C runtime's atoi reads them, without its undefined overflow.

#include <cstdint>
#include <string_view>

// Leading blanks, a sign, digits; 0 when there are none; saturated at the int range.
std::int32_t ParseDecimal(std::string_view text);
