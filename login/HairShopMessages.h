#pragma once
// The bodies the hair shop exchanges with the world manager: the coupon list it asks for
// (4/124 → 4/125), the looks change it sends (4/120 → 4/121), and the leave request
// (3/31, answered by the character list 3/20). Readers check the payload's length and
// answer nothing for a short one. Multi-byte fields are little-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace HairShop {

inline constexpr std::uint32_t kShopDepartment = 4;
inline constexpr std::uint32_t kChangeLooksCommand = 120;  // 4/120, sent
inline constexpr std::uint32_t kChangeResultCommand = 121; // 4/121, received
inline constexpr std::uint32_t kCouponRequestCommand = 124; // 4/124, sent
inline constexpr std::uint32_t kCouponListCommand = 125;   // 4/125, received
inline constexpr std::uint32_t kLeaveCommand = 31;         // 3/31, sent
inline constexpr std::uint32_t kSessionResultCommand = 23; // 3/23, received

// Result codes of 4/121 and 4/125.
inline constexpr std::uint16_t kResultOk = 4736;
inline constexpr std::uint16_t kResultRefused1 = 4737;
inline constexpr std::uint16_t kResultRefused2 = 4738;
inline constexpr std::uint16_t kResultNoCoupon = 4739;
inline constexpr std::uint16_t kResultFailed = 4740;
inline constexpr std::uint16_t kResultUnavailable = 4742;
// The session result of 3/23 that changes the next lost-connection text.
inline constexpr std::uint16_t kSessionResultFlagged = 1667;

inline constexpr std::size_t kShapeSize = 4;
inline constexpr std::size_t kCouponKinds = 6;
inline constexpr std::uint16_t kNoCouponItem = 0xFFFF;

struct Coupon {
    std::uint16_t m_usItemId = kNoCouponItem;
    std::uint16_t m_usCount = 0;
    bool operator==(const Coupon&) const = default;
};
using CouponList = std::array<Coupon, kCouponKinds>;

inline constexpr std::size_t kCouponListSize = 2 + 4 * kCouponKinds; // 26

// 4/125: the result and the six coupon entries in kind order.
struct CouponListAnswer {
    std::uint16_t m_usResult = 0;
    CouponList m_kCoupons{};
};
std::optional<CouponListAnswer> ReadCouponList(std::span<const std::uint8_t> payload);
std::array<std::uint8_t, kCouponListSize> MakeCouponList(const CouponListAnswer& kAnswer);

} // namespace HairShop
