#include "windows/system/MiniMapMarkWin.h"

#include "engine/core/NiMatrix3.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinSpr.h"

#include <cmath>

bool MiniMapMarkWin::Create(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    if (!pkData) {
        return false;
    }
    const auto w = static_cast<std::int32_t>(pkData->GetFrameWidth(0));
    const auto h = static_cast<std::int32_t>(pkData->GetFrameHeight(0));
    // Made at the origin, then moved to the point as given: a server's map point can lie
    // far off any screen (its coordinates reach 2^32), beyond what a whole-pixel start holds.
    if (!RkWin::Create(0, 0,
                       static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), pkParent,
                       nullptr, 0)) {
        return false;
    }
    MoveTo(x, y);
    m_pkSprite = RkWinSpr::New(-(w / 2) - 1, -(h / 2) - 1, pkData, this, nullptr, 0);
    return m_pkSprite != nullptr;
}

void MiniMapMarkWin::MoveTo(float x, float y) {
    NiPoint3 kPosition = GetTranslate();
    kPosition.x = x;
    kPosition.y = y;
    SetTranslate(kPosition);
}

bool MiniMapMarkWin::HitTest(std::int32_t x, std::int32_t y, std::int32_t*, std::int32_t*) {
    std::int32_t cx = x + GetWidth() / 2;
    std::int32_t cy = y + GetHeight() / 2;
    ScreenToClient(cx, cy);
    return cx >= 0 && cx < GetWidth() && cy >= 0 && cy < GetHeight();
}

void MiniMapMarkWin::TurnToHeading(const NiPoint3& kHeading) {
    const NiPoint3 kFacing(kHeading.x, -kHeading.y, -kHeading.z);
    if (kFacing.x == 0.0f && kFacing.y == 0.0f) {
        return; // no heading to face
    }
    SetRotate(MakeFacingRotation(kFacing));
}

template <class T> T* NewMapMark(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewRegisteredWindow<T>([&](T& kMark) { return kMark.Create(x, y, pkData, pkParent); });
}

MainCharMarkWin* MainCharMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<MainCharMarkWin>(x, y, pkData, pkParent);
}

NpcMarkWin* NpcMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<NpcMarkWin>(x, y, pkData, pkParent);
}

bool NpcMarkWin::IsInsideClip(std::int32_t l, std::int32_t t, std::int32_t r,
                              std::int32_t b) const {
    if (!m_bClipSet) {
        return true;
    }
    return l > m_aiClip[0] && t > m_aiClip[1] && r < m_aiClip[2] && b < m_aiClip[3];
}

bool NpcMarkWin::HitTest(std::int32_t x, std::int32_t y, std::int32_t*, std::int32_t*) {
    std::int32_t cx = x + GetWidth();
    std::int32_t cy = y + GetHeight();
    ScreenToClient(cx, cy);
    return cx >= 0 && cx < GetWidth() && cy >= 0 && cy < GetHeight();
}

PartyMarkWin* PartyMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<PartyMarkWin>(x, y, pkData, pkParent);
}

RaidMarkWin* RaidMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<RaidMarkWin>(x, y, pkData, pkParent);
}

GTIScanMarkWin* GTIScanMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<GTIScanMarkWin>(x, y, pkData, pkParent);
}

KQTeamMarkWin* KQTeamMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<KQTeamMarkWin>(x, y, pkData, pkParent);
}

MapMarkWin* MapMarkWin::New(float x, float y, RkSprData* pkData, NiNode* pkParent) {
    return NewMapMark<MapMarkWin>(x, y, pkData, pkParent);
}
