#pragma once
// The numbers of the gamble house: coin balances grouped by three digits, and the preview
// of a coin exchange at the rate of the first GBHouse row.

#include <cstddef>
#include <cstdint>

// Grouped by thousands up to the billions: 1234567 gives "1,234,567"; 13 digits and more
// keep their leading part whole ("1234,567,890,123"). A negative value keeps its sign in
// front ("-1,234"). Writes at most `uiSize` bytes, terminated.
void FormatMoneyGrouped(std::int64_t value, char* pcBuffer, std::size_t uiSize);

// The exchange row: money per coin and the fee in thousandths.
struct CoinExchangeRate {
    std::uint32_t m_uiRate = 0;
    std::uint32_t m_uiFeePermille = 0;
};
// The first GBHouse row that exists; false when the table has none.
bool ReadCoinExchangeRate(CoinExchangeRate& kOut);
// What an exchange of `amount` shows: rate x amount, less the fee on the money tab (at
// least 1 when there is anything to take a fee from).
std::uint64_t PreviewExchange(const CoinExchangeRate& kRate, std::uint64_t amount, bool bCoinTab);
