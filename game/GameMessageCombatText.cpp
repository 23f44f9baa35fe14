// The presentation messages of department 8 that float over the scene: a number over an
// actor (8/111) and a result banner in the middle of the screen (8/119). A body shorter
// than its layout is logged and dropped; the message is still taken.

#include "game/GameFrameWork.h"

#include "data/ByteFields.h"
#include "effects/ResultBannerSet.h"
#include "effects/TextEffMgr.h"
#include "platform/Log.h"

namespace {

// +0 u16 handle; +2 byte flags (bit 0: the healing digits); +3 u16 amount.
constexpr std::size_t kShowNumberSize = 5;
constexpr std::uint8_t kShowNumberHealBit = 0x01;
constexpr int kShowNumberHealSet = 5;
constexpr int kShowNumberPlainSet = 1;
// +0 u32 banner index.
constexpr std::size_t kPictureSize = 4;

bool CombatBodyHolds(const char* pcOperation, std::int32_t iLength, std::size_t uiSize) {
    if (iLength >= 0 && static_cast<std::size_t>(iLength) >= uiSize) {
        return true;
    }
    platform::Log(platform::LogLevel::Debug, "%s: %d bytes do not hold its layout, dropped",
                  pcOperation, iLength);
    return false;
}

} // namespace

std::int32_t GameFrameWork::On_NC_ACT_SHOWNUMBER_CMD(std::int32_t iLength,
                                                     const std::uint8_t* pucPayload) {
    if (!CombatBodyHolds(__func__, iLength, kShowNumberSize)) {
        return iLength;
    }
    if (TextEffMgr* texts = TextEffMgr::GetInstance()) {
        const int iSet =
            (pucPayload[2] & kShowNumberHealBit) ? kShowNumberHealSet : kShowNumberPlainSet;
        texts->ShowNumber(GetU16(pucPayload), GetU16(pucPayload + 3), iSet, false);
    }
    return iLength;
}

std::int32_t GameFrameWork::On_NC_ACT_PICTURE_CMD(std::int32_t iLength,
                                                  const std::uint8_t* pucPayload) {
    if (!CombatBodyHolds(__func__, iLength, kPictureSize)) {
        return iLength;
    }
    if (m_pkResultBanners) {
        m_pkResultBanners->Show(GetU32(pucPayload));
    }
    return iLength;
}
