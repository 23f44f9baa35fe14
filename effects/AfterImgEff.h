#pragma once
// The swoosh a swung weapon or a flying projectile leaves behind: a ribbon built from the
// recent positions of one or two dummy nodes ("AftImgDummy0", "AftImgDummy1"), shrinking
// from its old end at a fixed rate (one sample ages out every 0.009 s). A trail is made
// from a model node whose first text key holds its parameters ("Type 0 Width 12"); the
// node's other keys ("on", "off") show and hide the ribbon while it plays.

#include "app/IntervalTimer.h"
#include "effects/AfterImgShape.h"
#include "effects/Effect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

class NiActorManager;
class NiTextKeyExtraData;

// The parameters of a trail's first text key.
struct TrailParams {
    std::int32_t m_iType = 1;       // 0: two dummies, else one dummy
    float m_fExpandTime = 0.3f;     // kept, not used by the ribbon
    float m_fWidth = 8.0f;          // ribbon width of one-dummy trails

    // The blank-separated words "Type" n, "ExpandTime" f, "Width" f (case-sensitive, at
    // most 255 characters read); none for an empty text, another word or a keyword
    // without its value.
    static std::optional<TrailParams> Parse(std::string_view text);
};

class AfterImgEff : public Effect {
    NiDeclareRTTI;

public:
    static constexpr int kRingSize = 300;
    static constexpr float kSampleAge = 0.009f;
    static constexpr float kStepLength = 3.0f;
    static constexpr const char* kDummyA = "AftImgDummy0";
    static constexpr const char* kDummyB = "AftImgDummy1";

    AfterImgEff();
    ~AfterImgEff() override;

    // A trail of the node: null when the node carries no text-key block or its first key
    // is not a valid parameter text. A node whose dummies are missing still gives a trail,
    // which draws nothing.
    static NiPointer<AfterImgEff> CreateTrailFromNode(NiAVObject* pkNode);
    // The same, but the trail keeps no text-key block (it ends by its life time). An
    // upgraded item (its record, and the index of its upgrade level byte in it) dresses the
    // ribbon in the level's look; no record, a level of 255 or an index outside the record
    // keeps the model's.
    static NiPointer<AfterImgEff> CreateTrailFromNodeEx(NiAVObject* pkNode,
                                                        std::span<const std::uint8_t> kItem = {},
                                                        std::size_t uiLevelIndex = 0);
    // Builds the ribbon for the node; false when a needed node is missing.
    bool SetupFromNode(NiAVObject* pkNode, std::span<const std::uint8_t> kItem = {},
                       std::size_t uiLevelIndex = 0);
    // The upgrade looks ("UpAftImgEfNN" model and texture of the effect folder) are loaded
    // once per level; the effect manager empties the caches when it goes.
    static void ClearUpgradeCaches();
    // The actor manager that animates the dummies (a character's weapon trail).
    void SetActorManager(NiActorManager* pkManager);

    void Update(float fTime) override;
    void Start(float fTime) override;
    bool IsFinished(float fTime) const override;

    void SetParams(const TrailParams& kParams);
    const TrailParams& GetParams() const { return m_kParams; }
    AfterImgShape* GetShape() const { return m_pkShape.get(); }
    NiAVObject* GetDummyA() const { return m_pkDummyA; }
    NiAVObject* GetDummyB() const { return m_pkDummyB; }
    bool HasTextKeys() const { return m_pkTextKeys != nullptr; }

    // Installs the trail maker of every effect's after-image nodes.
    static void InstallTrailMaker();

private:
    void ApplyTextKeyCues(float fTime);
    void ApplyUpgradeLook(NiTriShape& kRibbon, std::uint8_t ucLevel);

    IntervalTimer m_kSampleTimer;
    TrailParams m_kParams;
    std::unique_ptr<AfterImgShape> m_pkShape;
    NiPointer<NiActorManager> m_spActorManager;
    float m_fLastSampleTime = 0.0f;
    NiPoint3 m_kLastPointA{0.0f, 0.0f, 0.0f};
    NiPoint3 m_kLastPointB{0.0f, 0.0f, 0.0f};
    NiAVObject* m_pkDummyA = nullptr;
    NiAVObject* m_pkDummyB = nullptr;
    NiTextKeyExtraData* m_pkTextKeys = nullptr;
    // The node the trail was made from is held: its dummies and text keys live in it.
    NiAVObjectPtr m_spSourceNode;
};

using AfterImgEffPtr = NiPointer<AfterImgEff>;
