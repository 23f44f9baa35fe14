/*
 * Answers the coupon list and the looks change from one stock of coupons held in memory. The stock
 * belongs to the object, not to a connection, so its callers share it, and each accepted change
 * shows in the next list.
 */
#include "tools/devserver/DevHairShop.h"

#include "tools/devserver/DevFraming.h"
#include "tools/devserver/DevLogin.h"

namespace devserver {

DevHairShop::DevHairShop() {
    for (std::size_t k = 0; k < m_coupons.size(); ++k) {
        m_coupons[k] = {static_cast<std::uint16_t>(kFirstCouponItem + k), kStartCounts[k]};
    }
}

bool DevHairShop::IsShopMessage(unsigned department, unsigned command) {
    return department == 4 && (command == 120 || command == 124);
}

std::vector<DevReply> DevHairShop::Handle(unsigned department, unsigned command,
                                          const std::vector<std::uint8_t>& payload,
                                          std::string& note) {
    std::vector<DevReply> replies;
    if (department != 4) {
        return replies;
    }
    if (command == 124) {
        std::vector<std::uint8_t> body;
        AppendU16(body, kResultOk);
        // Kinds with a count of 0 are listed as well.
        for (const Coupon& coupon : m_coupons) {
            AppendU16(body, coupon.itemId);
            AppendU16(body, coupon.count);
        }
        note = "coupons";
        replies.push_back({4, 125, body});
        return replies;
    }
    if (command != 120) {
        return replies;
    }
    // A payload under four bytes keeps this result and spends no coupon.
    std::uint16_t result = kResultFailed;
    if (payload.size() >= 4) {
        result = kResultNoCoupon;
        // From the starting counts 2, 0, 1, 0, 1, 1, the first two changes spend item 220 and the
        // third spends 222; the sixth finds none left.
        for (Coupon& coupon : m_coupons) {
            if (coupon.count > 0) {
                --coupon.count;
                result = kResultOk;
                break;
            }
        }
    }
    note = "looks " + (payload.size() >= 4 ? ToHex(payload.data(), 4) : std::string("short")) +
           " result " + std::to_string(result);
    std::vector<std::uint8_t> body;
    AppendU16(body, result);
    replies.push_back({4, 121, body});
    return replies;
}

} // namespace devserver
