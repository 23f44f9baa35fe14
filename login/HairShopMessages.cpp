/*
 * Converts the coupon list between its 26-byte wire form and the answer structure, with reader and
 * writer using the same offsets.
 */
#include "login/HairShopMessages.h"

namespace HairShop {

std::optional<CouponListAnswer> ReadCouponList(std::span<const std::uint8_t> payload) {
    if (payload.size() < kCouponListSize) {
        return std::nullopt;
    }
    // Joins the low byte first: 0x80, 0x12 gives 0x1280 = 4736.
    auto u16 = [&](std::size_t offset) {
        return static_cast<std::uint16_t>(payload[offset] | payload[offset + 1] << 8);
    };
    CouponListAnswer kAnswer;
    kAnswer.m_usResult = u16(0);
    for (std::size_t k = 0; k < kCouponKinds; ++k) {
        // Entry k starts at 2 + 4k; the last, k = 5, has its id at 22 and its count at 24, ending
        // exactly at 26.
        kAnswer.m_kCoupons[k].m_usItemId = u16(2 + 4 * k);
        kAnswer.m_kCoupons[k].m_usCount = u16(4 + 4 * k);
    }
    return kAnswer;
}

std::array<std::uint8_t, kCouponListSize> MakeCouponList(const CouponListAnswer& kAnswer) {
    std::array<std::uint8_t, kCouponListSize> aucBody{};
    auto put = [&](std::size_t offset, std::uint16_t value) {
        aucBody[offset] = static_cast<std::uint8_t>(value);
        aucBody[offset + 1] = static_cast<std::uint8_t>(value >> 8);
    };
    put(0, kAnswer.m_usResult);
    for (std::size_t k = 0; k < kCouponKinds; ++k) {
        put(2 + 4 * k, kAnswer.m_kCoupons[k].m_usItemId);
        put(4 + 4 * k, kAnswer.m_kCoupons[k].m_usCount);
    }
    return aucBody;
}

} // namespace HairShop
