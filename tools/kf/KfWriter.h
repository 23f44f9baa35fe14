#pragma once
// Writer of KF files (keyframe sequences) through the engine's own NIF stream: one
// controller sequence per file, whose channels are transform interpolators over linear
// keys, with its text keys and playback rules. Tests and demo data build their animation
// fixtures with it.

#include "engine/animation/NiControllerSequence.h"
#include "engine/core/NiPoint3.h"
#include "engine/core/NiQuaternion.h"

#include <cstdint>
#include <string>
#include <vector>

class KfWriter {
public:
    struct TranslationKey {
        float m_fTime;
        NiPoint3 m_kValue;
    };
    struct RotationKey {
        float m_fTime;
        NiQuaternion m_kValue;
    };
    struct ScaleKey {
        float m_fTime;
        float m_fValue;
    };
    // The keys of one animated object; a part without keys is not animated.
    struct TransformChannel {
        std::string m_kObjectName;
        std::vector<TranslationKey> m_kTranslations;
        std::vector<RotationKey> m_kRotations;
        std::vector<ScaleKey> m_kScales;
    };
    struct TextKey {
        float m_fTime;
        std::string m_kText;
    };

    explicit KfWriter(std::string sequenceName) : m_kName(std::move(sequenceName)) {}

    // Empty: the controller manager names the accumulation root after its target.
    void SetAccumRootName(std::string name) { m_kAccumRootName = std::move(name); }
    void SetCycleType(NiControllerSequence::CycleType type) { m_eCycleType = type; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    // The key range; unset, it spans every key of every channel.
    void SetKeyRange(float begin, float end);
    void AddTextKey(float time, std::string text) { m_kTextKeys.push_back({time, std::move(text)}); }
    void AddChannel(TransformChannel channel) { m_kChannels.push_back(std::move(channel)); }

    // The sequence as a KF file holds it: channels tagged for transform controllers.
    NiControllerSequencePtr Build() const;
    // The file's bytes (the current layout).
    std::vector<std::uint8_t> Save() const;
    // Writes the file at a data path; false when it cannot be written.
    bool Write(const std::string& path) const;

private:
    std::string m_kName;
    std::string m_kAccumRootName;
    NiControllerSequence::CycleType m_eCycleType = NiControllerSequence::LOOP;
    float m_fFrequency = 1.0f;
    bool m_bKeyRangeSet = false;
    float m_fBeginTime = 0.0f;
    float m_fEndTime = 0.0f;
    std::vector<TextKey> m_kTextKeys;
    std::vector<TransformChannel> m_kChannels;
};
