/*
 * Turns a map's ambience rows into circular areas and starts or ends a loop when the player
 * crosses their edges. Update hands the stored player position to the areas; one that sees a
 * change of side calls back into OnEnter or OnLeave, and keeps the returned handle for the later
 * leave. 2D loops occupy the group's own name slots, while positional loops play in the embedded
 * group and are recorded in m_kPlayingAreas. Init has to come first, since it allocates the name
 * table the 2D slots write to.
 */
#include "effects/SoundGroupAmbient.h"

#include "data/MapAmbienceSoundInfoTab.h"

#include <algorithm>
#include <cmath>

namespace {
// Rows whose shape value is not 0 describe no circle.
constexpr float kAmbientShapeTolerance = 0.00001f;
// A positional loop is at full volume within this share of its area's radius.
constexpr float kAmbientMinDistanceShare = 20.0f / 256.0f;

bool AmbientNameEndsWith(const std::string& text, const std::string& tail) {
    // An empty tail would match every text, so it is refused. The length test keeps the
    // subtraction below from wrapping under zero.
    return !tail.empty() && text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

bool CircleAmbientArea::IsInside(float x, float y) const {
    const float dx = m_fCentreX - x;
    const float dy = m_fCentreY - y;
    // Squares are compared, so no root is needed. With radius 5 around (0, 0), the point (3, 3)
    // gives 25 > 18 and is inside; (3, 4) gives 25 > 25 and is outside.
    return m_fRadius * m_fRadius > dx * dx + dy * dy;
}

void CircleAmbientArea::UpdateInside(float x, float y) {
    const bool inside = IsInside(x, y);
    if (inside && !m_bInside) {
        // Runs on the step from outside to inside only. A result of -1 is kept too, so an area
        // that got no slot asks again only after the player has left and come back.
        m_iHandle = m_pkManager ? m_pkManager->OnEnter(*this) : -1;
    } else if (!inside && m_bInside && m_iHandle >= 0 && m_pkManager) {
        m_pkManager->OnLeave(*this);
    }
    m_bInside = inside;
}

SoundGroupAmbient::~SoundGroupAmbient() {
    // The records hold plain pointers to the areas, so they go first.
    m_kPlayingAreas.clear();
    m_kAreas.clear();
}

bool SoundGroupAmbient::Init(SoundMgr* manager, std::int32_t voices) {
    const bool granted = SoundGroup::Init(manager, kLoopSlots);
    AllocNameTable(kLoopSlots);
    const bool positionalGranted = m_kPositional.Init(manager, voices - kLoopSlots);
    m_kPositional.SetCacheLimit(kPositionalCacheLimit);
    for (float& factor : m_afSlotFactors) {
        factor = 0.0f;
    }
    return granted && positionalGranted;
}

void SoundGroupAmbient::SetVolume(float volume) {
    m_kPositional.SetVolume(volume);
    SoundGroupStatic::SetVolume(volume);
}

float SoundGroupAmbient::GetSlotFactor(std::int32_t slot) const {
    return slot >= 0 && slot < kLoopSlots ? m_afSlotFactors[slot] : 0.0f;
}

void SoundGroupAmbient::Update(float time) {
    // With no known position the areas keep their last state: nothing is entered or left.
    if (m_bHasPlayer) {
        for (const auto& area : m_kAreas) {
            area->UpdateInside(m_kPlayer.x, m_kPlayer.y);
        }
    }
    SoundGroupStatic::Update(time);
}

bool SoundGroupAmbient::LoadMapAmbience(std::string_view mapName) {
    ClearAreas();
    if (mapName.empty()) {
        return false;
    }
    MapAmbienceSoundInfoTab table;
    const std::string path = "ResSystem\\AmbienceSound\\" + std::string(mapName) + ".zrn";
    return table.Load(path) && BuildAreas(table);
}

bool SoundGroupAmbient::LoadAmbienceTable(const void* data, std::size_t size) {
    ClearAreas();
    MapAmbienceSoundInfoTab table;
    return table.LoadFromMemory(data, size) && BuildAreas(table);
}

bool SoundGroupAmbient::BuildAreas(const MapAmbienceSoundInfoTab& table) {
    for (std::uint32_t i = 0; i < table.GetRowCount(); ++i) {
        const MapAmbienceSoundInfo row = table.GetRow(i);
        // Written as a negated test so that a NaN shape, for which every comparison is false, is
        // skipped as well.
        if (!(std::fabs(row.m_fShape) <= kAmbientShapeTolerance)) {
            continue;
        }
        auto area = std::make_unique<CircleAmbientArea>(row.m_kSoundName, row.m_iKind, this);
        area->SetCircle(row.m_fCentreX, row.m_fCentreY, row.m_fRadius);
        area->SetVolumePercent(row.m_iVolumePercent);
        // Each area lives in its own allocation, so its address stays valid for the playing
        // records while this vector grows.
        m_kAreas.push_back(std::move(area));
    }
    return true;
}

void SoundGroupAmbient::ClearAreas() {
    ReleaseAll();
    // The records belong to the areas: with them gone no one could ever leave them.
    m_kPlayingAreas.clear();
    m_kAreas.clear();
}

void SoundGroupAmbient::RefreshVolumes() {
    for (const PlayingAreaInfo& info : m_kPlayingAreas) {
        if (info.m_pkSource) {
            info.m_pkSource->SetGain(info.m_fFactor * m_fVolume * ms_fMasterVolume);
        }
    }
    for (std::int32_t slot = 0; slot < m_iCapacity && slot < kLoopSlots; ++slot) {
        if (NiAudioSource* source = GetCachedSource(static_cast<std::uint32_t>(slot))) {
            source->SetGain(m_fVolume * m_afSlotFactors[slot] * ms_fMasterVolume);
        }
    }
}

std::int32_t SoundGroupAmbient::OnEnter(CircleAmbientArea& area) {
    const float factor = static_cast<float>(area.GetVolumePercent()) * 0.01f;
    if (area.GetKind() == CircleAmbientArea::LOOP_2D) {
        std::int32_t slot = 0;
        // A slot is free when it has no cached source. With slots 0 and 1 taken the search ends at
        // 2; with all three taken it ends at 3 and the area gets -1.
        while (slot < m_iCapacity && slot < kLoopSlots &&
               GetCachedSource(static_cast<std::uint32_t>(slot))) {
            ++slot;
        }
        if (slot >= m_iCapacity || slot >= kLoopSlots) {
            return -1;
        }
        // The key carries only the slot index, so the slot must hold this area's name before the
        // play call.
        SetName(slot, area.GetSoundName().c_str());
        NiAudioSource* source = PlayByKey(SoundKey::Index(static_cast<std::uint32_t>(slot)), true, true);
        if (!source) {
            return -1;
        }
        m_afSlotFactors[slot] = factor;
        // A row at 50 percent gives factor 0.5; with group volume 0.8 and master volume 0.5 the
        // gain is 0.2.
        source->SetGain(factor * m_fVolume * ms_fMasterVolume);
        return slot;
    }
    if (area.GetKind() != CircleAmbientArea::LOOP_POSITIONAL) {
        return -1;
    }
    // One copy of a sound however many areas name it.
    if (!m_kPlayingAreas.empty()) {
        // The second area gets handle 0 but no record, so leaving it stops nothing: the loop ends
        // with the area that started it.
        for (const NiAudioSource* playing : m_kPositional.GetPlaying()) {
            if (AmbientNameEndsWith(playing->GetFilename(), area.GetSoundName())) {
                return 0;
            }
        }
    }
    float x = 0.0f;
    float y = 0.0f;
    area.GetCentre(x, y);
    const NiPoint3 position(x, y, m_kPlayer.z);
    NiAudioSource* source =
        m_kPositional.PlayAtPosition(SoundKey::Name(area.GetSoundName().c_str()), position, true);
    if (source) {
        const float radius = area.GetRadius();
        // A radius of 256 gives full volume up to 20 units from the centre.
        source->SetMinMaxDistance(radius * kAmbientMinDistanceShare, radius);
        m_kPlayingAreas.push_back({area.GetHandle(), source, factor, &area});
        source->SetGain(factor * m_fVolume * ms_fMasterVolume);
    }
    return 0;
}

void SoundGroupAmbient::OnLeave(CircleAmbientArea& area) {
    if (area.GetKind() == CircleAmbientArea::LOOP_2D) {
        const std::int32_t slot = area.GetHandle();
        NiAudioSource* source = slot >= 0 ? GetCachedSource(static_cast<std::uint32_t>(slot)) : nullptr;
        if (source && source->GetStatus() == NiAudioSource::PLAYING) {
            source->Stop();
            // Releasing the source is what frees the slot, because OnEnter looks for a slot
            // without one.
            ReleaseCached(SoundKey::Index(static_cast<std::uint32_t>(slot)));
        }
        return;
    }
    if (area.GetKind() != CircleAmbientArea::LOOP_POSITIONAL) {
        return;
    }
    for (auto it = m_kPlayingAreas.begin(); it != m_kPlayingAreas.end(); ++it) {
        if (it->m_pkArea != &area) {
            continue;
        }
        const std::vector<NiAudioSource*>& playing = m_kPositional.GetPlaying();
        // The positional group may have dropped the source already. The stored pointer is only
        // compared here and is used once it is found among the playing ones.
        if (std::find(playing.begin(), playing.end(), it->m_pkSource) != playing.end()) {
            it->m_pkSource->Stop();
        }
        // The erase invalidates the iterator, so the loop must end here.
        m_kPlayingAreas.erase(it);
        return;
    }
}
