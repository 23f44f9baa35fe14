// The face and hair operations the preview actors call. The face model, the hair parts
// and their textures are built by the face-and-hair work of CharShape; these bodies keep
// the numbers and check the rows so that callers already get the right answers.

#include "actors/CharShape.h"
#include "data/ActorTables.h"

void CharShape::ApplyFace() {
    // The face model and textures of m_ucFaceModelNumber / m_ucFaceTextureNumber are
    // attached by CharShape's face work.
}

void CharShape::SetHair(std::uint8_t hairId) {
    const HairInfoTab* table = HairInfoTab::GetInstance();
    if (!table) {
        return;
    }
    for (std::uint32_t i = 0; i < table->GetRowCount(); ++i) {
        if (table->GetRow(i).U8(0) == hairId) {
            m_ucHairId = hairId;
            ApplyHairColor(m_ucHairColor);
            return;
        }
    }
}

bool CharShape::ApplyHairColor(std::uint8_t colour) {
    const HairColorInfoTab* table = HairColorInfoTab::GetInstance();
    return table && colour < table->GetRowCount();
}
