/*
 * Turns coin amounts into grouped text and works out what a coin exchange yields.
 * ReadCoinExchangeRate fetches the rate and fee that PreviewExchange then applies; the formatter
 * stands on its own.
 */
#include "windows/minihouse/GambleMoney.h"

#include "data/MiniHouseTables.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

void FormatMoneyGrouped(std::int64_t value, char* pcBuffer, std::size_t uiSize) {
    if (!pcBuffer || uiSize == 0) {
        return;
    }
    // The magnitude is grouped and the sign put in front: grouping the signed text would
    // drop the sign of amounts above -1000 ("-123" read as 0 thousands and 123).
    const bool bNegative = value < 0;
    // Subtracting in unsigned arithmetic also gives the right magnitude for the smallest int64,
    // whose negation would overflow.
    const std::uint64_t uiValue = bNegative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char acPlain[32];
    std::snprintf(acPlain, sizeof(acPlain), "%" PRIu64, uiValue);
    const std::size_t n = std::strlen(acPlain);
    const char* pcSign = bNegative ? "-" : "";
    const char* pcEnd = acPlain + n;
    // The groups are cut from the digit text, so their zeros survive: 1000005 has 7 digits and
    // gives 1, then "000" and "005".
    if (n >= 10) {
        std::snprintf(pcBuffer, uiSize, "%s%" PRIu64 ",%.3s,%.3s,%.3s", pcSign, uiValue / std::uint64_t{1000000000}, pcEnd - 9,
                      pcEnd - 6, pcEnd - 3);
    } else if (n >= 7) {
        std::snprintf(pcBuffer, uiSize, "%s%" PRIu64 ",%.3s,%.3s", pcSign, uiValue / std::uint64_t{1000000}, pcEnd - 6, pcEnd - 3);
    } else if (n >= 4) {
        std::snprintf(pcBuffer, uiSize, "%s%" PRIu64 ",%.3s", pcSign, uiValue / std::uint64_t{1000}, pcEnd - 3);
    } else {
        std::snprintf(pcBuffer, uiSize, "%s%s", pcSign, acPlain);
    }
}

bool ReadCoinExchangeRate(CoinExchangeRate& kOut) {
    const GBHouseTab* pkTable = GBHouseTab::GetInstance();
    if (!pkTable) {
        return false;
    }
    for (std::uint32_t i = 0; i < pkTable->GetRowCount(); ++i) {
        const DataRow row = pkTable->GetRow(i);
        if (!row) {
            continue;
        }
        // The arguments are byte offsets of two 32-bit fields. kOut is written only here, so it
        // keeps its values when the result is false.
        kOut.m_uiRate = row.U32(0);
        kOut.m_uiFeePermille = row.U32(4);
        return true;
    }
    return false;
}

std::uint64_t PreviewExchange(const CoinExchangeRate& kRate, std::uint64_t amount, bool bCoinTab) {
    const std::uint64_t product = static_cast<std::uint64_t>(kRate.m_uiRate) * amount;
    if (bCoinTab) {
        return product;
    }
    // At rate 100 and 30 thousandths, 5 coins make 500, less 15, so 485. At rate 1, 10 coins would
    // have a fee of 300 / 1000 = 0, which is raised to 1 and leaves 9.
    std::uint64_t fee = static_cast<std::uint64_t>(kRate.m_uiFeePermille) * product / 1000;
    if (product != 0 && fee == 0) {
        fee = 1;
    }
    return product - fee;
}
