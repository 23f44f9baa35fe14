#pragma once
// Map ambience: circular sound areas on the ground, read from the map's ambience table.
// While the player stands inside an area its sound loops, as a plain 2D loop (three
// slots of this static group) or as a positional loop at the area's centre (the embedded
// positional group). The areas report entering and leaving through IAmbientSoundManager.

#include "effects/SoundGroupInterface.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IAmbientArea {
public:
    virtual ~IAmbientArea() = default;
    virtual bool IsInside(float x, float y) const = 0;
    virtual void GetCentre(float& x, float& y) const = 0;
    virtual float GetRadius() const = 0;
};

class CircleAmbientArea;
class MapAmbienceSoundInfoTab;

class IAmbientSoundManager {
public:
    virtual ~IAmbientSoundManager() = default;
    // The area's handle: a 2D slot, 0 for a positional loop, -1 when nothing plays.
    virtual std::int32_t OnEnter(CircleAmbientArea& area) = 0;
    virtual void OnLeave(CircleAmbientArea& area) = 0;
};

class CircleAmbientArea : public IAmbientArea {
public:
    enum Kind : std::int32_t { LOOP_2D = 0, LOOP_POSITIONAL = 1 };

    CircleAmbientArea(std::string soundName, std::int32_t kind, IAmbientSoundManager* manager)
        : m_kSoundName(std::move(soundName)), m_iKind(kind), m_pkManager(manager) {}

    // Strictly inside: a point on the circle is outside. Only x and y count.
    bool IsInside(float x, float y) const override;
    void GetCentre(float& x, float& y) const override {
        x = m_fCentreX;
        y = m_fCentreY;
    }
    float GetRadius() const override { return m_fRadius; }

    void SetVolumePercent(std::int32_t percent) { m_iVolumePercent = percent; }
    void SetCircle(float centreX, float centreY, float radius) {
        m_fCentreX = centreX;
        m_fCentreY = centreY;
        m_fRadius = radius;
    }
    // One area's step of the ambience update: enters or leaves by the same circle.
    void UpdateInside(float x, float y);

    const std::string& GetSoundName() const { return m_kSoundName; }
    std::int32_t GetVolumePercent() const { return m_iVolumePercent; }
    std::int32_t GetKind() const { return m_iKind; }
    std::int32_t GetHandle() const { return m_iHandle; }
    bool WasInside() const { return m_bInside; }

private:
    std::string m_kSoundName;
    std::int32_t m_iVolumePercent = 100;
    std::int32_t m_iKind = LOOP_2D;
    std::int32_t m_iHandle = 0;
    bool m_bInside = false;
    IAmbientSoundManager* m_pkManager = nullptr;
    float m_fCentreX = 0.0f;
    float m_fCentreY = 0.0f;
    float m_fRadius = 0.0f;
};

class SoundGroupAmbient : public SoundGroupStatic, public IAmbientSoundManager {
public:
    static constexpr std::int32_t kLoopSlots = 3;
    static constexpr std::int32_t kPositionalCacheLimit = 10;

    // A started positional loop. It belongs to the area that started it: the handle of
    // every positional area is 0, so the handle alone cannot tell whose loop it is.
    struct PlayingAreaInfo {
        std::int32_t m_iHandle = 0;
        NiAudioSource* m_pkSource = nullptr;
        float m_fFactor = 0.0f;
        const CircleAmbientArea* m_pkArea = nullptr;
    };

    ~SoundGroupAmbient() override;

    // Three voices for the 2D loops whatever is asked; the rest go to the positional loops.
    bool Init(SoundMgr* manager, std::int32_t voices) override;
    void SetVolume(float volume) override;
    // Tests the player's position against every area, then frees finished voices.
    void Update(float time) override;

    // Builds the areas of "ResSystem\AmbienceSound\<map>.zrn"; false (no areas) when the
    // table does not load.
    bool LoadMapAmbience(std::string_view mapName);
    // The same from table bytes already in memory.
    bool LoadAmbienceTable(const void* data, std::size_t size);
    // Stops the 2D loops and deletes the areas (with their positional records).
    void ClearAreas();
    // Gives every ambience loop its factor times the group volume times the master volume.
    void RefreshVolumes();

    // Where the player stands; without it no area is tested.
    void SetPlayerPosition(const NiPoint3& position) {
        m_kPlayer = position;
        m_bHasPlayer = true;
    }
    void ClearPlayerPosition() { m_bHasPlayer = false; }

    std::int32_t OnEnter(CircleAmbientArea& area) override;
    void OnLeave(CircleAmbientArea& area) override;

    SoundGroup3DAmbient& GetPositionalGroup() { return m_kPositional; }
    const std::vector<std::unique_ptr<CircleAmbientArea>>& GetAreas() const { return m_kAreas; }
    const std::vector<PlayingAreaInfo>& GetPlayingAreas() const { return m_kPlayingAreas; }
    float GetSlotFactor(std::int32_t slot) const;

private:
    bool BuildAreas(const MapAmbienceSoundInfoTab& table);

    std::vector<std::unique_ptr<CircleAmbientArea>> m_kAreas;
    SoundGroup3DAmbient m_kPositional;
    std::vector<PlayingAreaInfo> m_kPlayingAreas;
    float m_afSlotFactors[kLoopSlots] = {0.0f, 0.0f, 0.0f};
    NiPoint3 m_kPlayer{0.0f, 0.0f, 0.0f};
    bool m_bHasPlayer = false;
};
