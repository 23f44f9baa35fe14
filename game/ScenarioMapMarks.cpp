/*
 * Decodes packed mark entries into a map keyed by handle, from which lookups return pointers to
 * the stored marks. Marks past their end time stay held and are still found until Clear.
 */
#include "game/ScenarioMapMarks.h"

#include "data/ByteFields.h"


std::uint8_t ScenarioMapMarks::PictureOf(std::uint8_t ucKind) {
    return ucKind == 5 || ucKind == 16 || ucKind == 17 ? ucKind : kDefaultPicture;
}

void ScenarioMapMarks::Take(const std::uint8_t* pucEntries, std::size_t uiCount, float fNow) {
    for (std::size_t i = 0; i < uiCount; ++i) {
        const std::uint8_t* p = pucEntries + i * kEntrySize;
        Mark kMark;
        kMark.m_fX = static_cast<float>(GetU32(p + 2));
        kMark.m_fY = static_cast<float>(GetU32(p + 6));
        kMark.m_ucKind = p[10];
        kMark.m_ucPicture = PictureOf(p[10]);
        // Milliseconds become an absolute end on the caller's clock: 5000 taken at 12.0 ends at
        // 17.0.
        kMark.m_fEndTime = fNow + static_cast<float>(GetU32(p + 11)) / 1000.0f;
        m_kMarks.insert_or_assign(GetU16(p), kMark);
    }
}

const ScenarioMapMarks::Mark* ScenarioMapMarks::Find(std::uint16_t usHandle) const {
    const auto it = m_kMarks.find(usHandle);
    return it == m_kMarks.end() ? nullptr : &it->second;
}
