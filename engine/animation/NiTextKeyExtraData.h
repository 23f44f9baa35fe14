#pragma once
// Named events on a sequence's time line (a footstep, the start of a morph segment): each
// text key is a time and a text. The keys stay in the order they were given or read;
// sequences treat them as sorted by time.

#include "engine/core/NiExtraData.h"

#include <vector>

class NiTextKey {
public:
    NiTextKey() = default;
    // Keeps a copy of the text; null gives no text.
    NiTextKey(float time, const char* text) : m_fTime(time), m_kText(text) {}

    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }
    // Null when the key has no text.
    const char* GetText() const { return m_kText.Get(); }
    void SetText(const char* text) { m_kText.Set(text); }

    // Same time (exact) and same text (two absent texts are equal).
    bool operator==(const NiTextKey& other) const {
        return m_fTime == other.m_fTime && m_kText == other.m_kText;
    }

private:
    float m_fTime = 0.0f;
    NiHeapString m_kText;
};

class NiTextKeyExtraData : public NiExtraData {
    NiDeclareRTTI;

public:
    NiTextKeyExtraData() = default;
    static NiObject* CreateObject();

    unsigned int GetNumKeys() const { return static_cast<unsigned int>(m_kKeys.size()); }
    // The keys in order; null when there are none.
    const NiTextKey* GetKeys() const { return m_kKeys.empty() ? nullptr : m_kKeys.data(); }
    NiTextKey* GetKeys() { return m_kKeys.empty() ? nullptr : m_kKeys.data(); }
    void SetKeys(std::vector<NiTextKey> keys) { m_kKeys = std::move(keys); }

    // Key count, then per key its time and its text (an absent text as length 0, which
    // loads back as no text). No version changes this layout.
    NiObject* MakeClone(NiCloneContext& context) override;
    bool LoadBinary(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    // The keys only: the extra data's name is not compared.
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

private:
    std::vector<NiTextKey> m_kKeys;
};

NiSmartPointer(NiTextKeyExtraData);
