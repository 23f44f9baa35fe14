#include "minihouse/mhObject.h"

#include "data/MiniHouseTables.h"

mhObject::~mhObject() = default;

int mhObject::Init(std::uint16_t usObjectId, std::uint16_t usItemId, NiNode* pkModel) {
    if (!pkModel) {
        return 4;
    }
    m_usObjectId = usObjectId;
    m_usItemId = usItemId;
    m_kRootName = std::string(kRootPrefix) + "@" + std::to_string(usObjectId);
    m_kSeats.clear();
    const DataRow row = FindMiniHouseFurnitureOfItem(usItemId);
    using Row = MiniHouseFurnitureRow;
    m_usFurnitureKey = row ? row.U16(0) : kNone;
    m_usRowWord = row ? row.U16(Row::kRowWordOffset) : kNone;
    m_ucRowByte = row ? row.U8(Row::kRowByteOffset) : 255;
    m_spModel = pkModel;
    m_spModel->SetName(m_kRootName.c_str());
    return 1;
}

int mhObject::Update(float) {
    return 0;
}

void mhObject::SetPosition(const NiPoint3& kPosition) {
    if (m_spModel) {
        m_spModel->SetTranslate(kPosition);
    }
}

void mhObject::SetRotation(float fAngle) {
    if (!m_spModel) {
        return;
    }
    NiMatrix3 turn;
    turn.MakeZRotation(fAngle);
    m_spModel->SetRotate(turn);
    m_spModel->Update(0.0f);
}

std::uint16_t mhObject::SeatOccupant(std::uint8_t ucPosition) const {
    const auto it = m_kSeats.find(ucPosition);
    return it == m_kSeats.end() ? kNone : it->second;
}

std::uint8_t mhObject::FindSeatOf(std::uint16_t usHandle) const {
    for (const auto& [position, handle] : m_kSeats) {
        if (handle == usHandle) {
            return position;
        }
    }
    return kNoSeat;
}

bool mhObject::TakeSeat(std::uint8_t ucPosition, std::uint16_t usHandle) {
    return m_kSeats.emplace(ucPosition, usHandle).second;
}

void mhObject::LeaveSeat(std::uint16_t usHandle) {
    const std::uint8_t position = FindSeatOf(usHandle);
    if (position != kNoSeat) {
        m_kSeats.erase(position);
    }
}
