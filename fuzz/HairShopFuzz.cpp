// The world manager's answers to the hair shop: the coupon list (4/125), the looks change
// result (4/121) and the session result (3/23). Whatever the bytes, a short body is left
// unhandled, a handled one is consumed whole, and the coupons change only with a whole
// list whose result is the success code, and then to exactly its entries.
//
// Input: the command selector (0 coupon list, 1 change result, 2 session result, others a
// message the shop does not handle), then the payload.

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "login/CHairShopFrameWork.h"
#include "login/HairShopMessages.h"
#include "login/LoginInfo.h"

#include <cstdint>
#include <span>

namespace hair_shop_target {

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 64);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static CHairShopFrameWork s_kShop;
    if (size < 1) {
        return 0;
    }
    static constexpr std::uint32_t kHairShopFuzzMessages[4][2] = {
        {4, 125}, {4, 121}, {3, 23}, {4, 122}};
    const auto& message = kHairShopFuzzMessages[data[0] % 4];
    const std::span<const std::uint8_t> payload(data + 1, size - 1);
    const HairShop::CouponList before = s_kShop.GetCoupons();
    const std::int32_t length = static_cast<std::int32_t>(payload.size());
    const std::int32_t handled =
        s_kShop.OnPacket(message[0], message[1], length, payload.data());
    const std::size_t needed = data[0] % 4 == 0 ? HairShop::kCouponListSize
                               : data[0] % 4 == 3 ? SIZE_MAX
                                                  : 2;
    fuzzing::Check(handled == (payload.size() >= needed ? length : 0));
    if (data[0] % 4 == 0) {
        const auto list = HairShop::ReadCouponList(payload);
        const bool taken = list && list->m_usResult == HairShop::kResultOk;
        fuzzing::Check(s_kShop.GetCoupons() == (taken ? list->m_kCoupons : before));
    } else if (data[0] % 4 != 1) {
        fuzzing::Check(s_kShop.GetCoupons() == before);
    }
    LoginInfo::Instance().m_bSessionResult = false;
    return 0;
}

} // namespace hair_shop_target
