#pragma once
// The development server's hair shop (world-manager role): the coupon list (4/124 →
// 4/125) and the looks change (4/120 → 4/121). Every account starts with the same
// coupons; an accepted change spends one coupon of the lowest kind that still has one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

struct DevReply;

class DevHairShop {
public:
    static constexpr std::uint16_t kResultOk = 4736;
    static constexpr std::uint16_t kResultNoCoupon = 4739;
    static constexpr std::uint16_t kResultFailed = 4740;
    // The demo data's coupon items are these ids plus the kind.
    static constexpr std::uint16_t kFirstCouponItem = 220;
    struct Coupon {
        std::uint16_t itemId;
        std::uint16_t count;
    };
    // Counts of kinds 0 to 5 at start.
    static constexpr std::array<std::uint16_t, 6> kStartCounts = {2, 0, 1, 0, 1, 1};

    DevHairShop();

    // Whether the message is the shop's.
    static bool IsShopMessage(unsigned department, unsigned command);
    // The answers to a shop message and a line for the log.
    std::vector<DevReply> Handle(unsigned department, unsigned command,
                                 const std::vector<std::uint8_t>& payload, std::string& note);

private:
    std::array<Coupon, 6> m_coupons{};
};

} // namespace devserver
