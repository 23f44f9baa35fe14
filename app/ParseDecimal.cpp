/*
 * Reads a signed decimal number from the start of a text, stopping at the first character that is
 * not a digit, so "12ab" gives 12.
 */
#include "app/ParseDecimal.h"

std::int32_t ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2^31 after each digit keeps the 64-bit product from overflowing
        // however long the text is. The limit is one above the largest int so that "-2147483648"
        // still comes out exactly.
        if (value > 2147483648LL) {
            value = 2147483648LL;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > 2147483647LL) {
        value = 2147483647LL;
    }
    return static_cast<std::int32_t>(value);
}
