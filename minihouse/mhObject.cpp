/*
 * Ties one piece of furniture to its table row, its models, its animation and its seats. Both Init
 * forms run TakeRows first, because the root name built there goes onto the model, and then pass
 * the element to TakeNormalModel, which shows it through SetState. The state map owns the elements
 * while m_pkCurrent only points at one of them; placement and animation calls go through that
 * pointer and do nothing while it is null.
 */
#include "minihouse/mhObject.h"

#include "data/MiniHouseTables.h"

mhObject::~mhObject() = default;

void mhObject::TakeRows(std::uint16_t usObjectId, std::uint16_t usItemId) {
    m_usObjectId = usObjectId;
    m_usItemId = usItemId;
    // Object 12 gets the root name "Rooot@12".
    m_kRootName = std::string(kRootPrefix) + "@" + std::to_string(usObjectId);
    m_kSeats.clear();
    m_kActor.Reset();
    const DataRow row = FindMiniHouseFurnitureOfItem(usItemId);
    using Row = MiniHouseFurnitureRow;
    // An item without a furniture row is still accepted: the words become 0xFFFF and the byte 255.
    m_usFurnitureKey = row ? row.U16(0) : kNone;
    m_usRowWord = row ? row.U16(Row::kRowWordOffset) : kNone;
    m_ucRowByte = row ? row.U8(Row::kRowByteOffset) : 255;
}

int mhObject::TakeNormalModel(std::unique_ptr<ResElement> pkElement) {
    m_kStateModels.clear();
    // The pointer aims into the map just cleared, so it must go too; while it is null, SetState
    // copies no placement from an earlier model.
    m_pkCurrent = nullptr;
    if (!m_kStateModels.emplace(1, std::move(pkElement)).second) {
        return 5;
    }
    SetState(1);
    return 1;
}

int mhObject::Init(std::uint16_t usObjectId, std::uint16_t usItemId, NiNode* pkModel) {
    if (!pkModel) {
        return 4;
    }
    TakeRows(usObjectId, usItemId);
    auto element = std::make_unique<ResElement>();
    element->Adopt(pkModel);
    pkModel->SetName(m_kRootName.c_str());
    return TakeNormalModel(std::move(element));
}

int mhObject::Init(std::uint16_t usObjectId, std::uint16_t usItemId, const ResElement* pkElement) {
    if (!pkElement) {
        return 4;
    }
    TakeRows(usObjectId, usItemId);
    auto element = std::make_unique<ResElement>();
    if (!element->MakeClone(pkElement, m_kRootName)) {
        return 3;
    }
    return TakeNormalModel(std::move(element));
}

bool mhObject::AddStateModel(int iKey, std::unique_ptr<ResElement> pkElement) {
    return pkElement && m_kStateModels.emplace(iKey, std::move(pkElement)).second;
}

NiNode* mhObject::GetModel() const {
    return m_pkCurrent ? NiDynamicCast<NiNode>(m_pkCurrent->GetRoot()) : nullptr;
}

bool mhObject::SetState(std::int32_t iState) {
    // States 0 and 1 share key 1, so going from one to the other changes only the stored number,
    // not the model.
    const auto it = m_kStateModels.find(StateKey(iState));
    if (it == m_kStateModels.end()) {
        return false;
    }
    NiAVObject* next = it->second->GetRoot();
    // Each element has its own root, so the place and turn are carried over, or the piece would
    // jump when its model changes.
    if (m_pkCurrent && next && m_pkCurrent != it->second.get()) {
        if (const NiAVObject* shown = m_pkCurrent->GetRoot()) {
            next->SetTranslate(shown->GetTranslate());
            next->SetRotate(shown->GetRotate());
        }
    }
    m_iState = iState;
    m_pkCurrent = it->second.get();
    return true;
}

NiActorManager* mhObject::GetActorManager() const {
    return m_pkCurrent && m_pkCurrent->IsAnimated() ? m_pkCurrent->GetActor() : nullptr;
}

int mhObject::Update(float fTime) {
    NiActorManager* actor = GetActorManager();
    return actor ? m_kActor.Update(fTime, actor) : mhObjAniActor::kNotAnimated;
}

bool mhObject::PlayAnimation(std::uint16_t usAnimationId, std::uint16_t usNextId) {
    NiActorManager* actor = GetActorManager();
    return actor && m_kActor.Play(usAnimationId, usNextId, actor);
}

bool mhObject::PlayAnimationOfKind(std::uint16_t usKind) {
    // The item's row supplies both the animation to play and the one queued after it.
    const DataRow row = FindMiniHouseObjAni(m_usItemId, usKind, 0);
    return row && PlayAnimation(row.U16(MiniHouseObjAniRow::kIdOffset), row.U16(MiniHouseObjAniRow::kNextOffset));
}

void mhObject::SetPosition(const NiPoint3& kPosition) {
    if (NiNode* model = GetModel()) {
        model->SetTranslate(kPosition);
    }
}

void mhObject::SetRotation(float fAngle) {
    NiNode* model = GetModel();
    if (!model) {
        return;
    }
    // The matrix is built afresh, so the angle replaces the earlier turn: 0.5 set twice leaves
    // 0.5, not 1.0.
    NiMatrix3 turn;
    turn.MakeZRotation(fAngle);
    model->SetRotate(turn);
    model->Update(0.0f);
}

std::uint16_t mhObject::SeatOccupant(std::uint8_t ucPosition) const {
    const auto it = m_kSeats.find(ucPosition);
    return it == m_kSeats.end() ? kNone : it->second;
}

std::uint8_t mhObject::FindSeatOf(std::uint16_t usHandle) const {
    // The map runs in ascending order, so a handle held at positions 2 and 5 is found at 2.
    for (const auto& [position, handle] : m_kSeats) {
        if (handle == usHandle) {
            return position;
        }
    }
    return kNoSeat;
}

bool mhObject::TakeSeat(std::uint8_t ucPosition, std::uint16_t usHandle) {
    // emplace never overwrites, so a taken position keeps its occupant and the answer is false.
    return m_kSeats.emplace(ucPosition, usHandle).second;
}

void mhObject::LeaveSeat(std::uint16_t usHandle) {
    const std::uint8_t position = FindSeatOf(usHandle);
    if (position != kNoSeat) {
        m_kSeats.erase(position);
    }
}
