#pragma once
// The lights and texture effects that reach a geometry. Lights and the projected lights
// and shadows are kept in ascending order of the effects' indexes, each index once; the
// environment map and the fog map are single slots. The state does not hold references
// to its effects: an effect leaves the scene's states through the nodes it is attached
// to (its destructor detaches it) and the next effect update.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

class NiDynamicEffect;
class NiTextureEffect;

class NiDynamicEffectState : public NiRefObject {
public:
    struct ListItem {
        ListItem* m_pkNext;
        NiDynamicEffect* m_pkItem;
    };
    // Walking a list: for (auto pos = state.GetLightHeadPos(); pos;) state.GetNextLight(pos);
    using Iterator = const ListItem*;

    NiDynamicEffectState() = default;
    NiDynamicEffectState(const NiDynamicEffectState&) = delete;
    NiDynamicEffectState& operator=(const NiDynamicEffectState&) = delete;
    ~NiDynamicEffectState() override;

    // A new state with copies of the three lists, the same single effects and flag.
    NiDynamicEffectState* Copy() const;

    // Lights (types 0-3) go to the light list; texture effects by their texture mode to
    // the projected-light or projected-shadow list, or the environment-map or fog-map
    // slot. Null, an index already listed and an unknown texture mode are ignored.
    void AddEffect(NiDynamicEffect* effect);
    void RemoveEffect(NiDynamicEffect* effect);

    bool HasTextureEffects() const { return m_bMultiTexture; }

    Iterator GetLightHeadPos() const { return m_pkLightList; }
    NiDynamicEffect* GetNextLight(Iterator& pos) const { return Next(pos); }
    Iterator GetProjLightHeadPos() const { return m_pkProjLightList; }
    NiTextureEffect* GetNextProjLight(Iterator& pos) const;
    Iterator GetProjShadowHeadPos() const { return m_pkProjShadowList; }
    NiTextureEffect* GetNextProjShadow(Iterator& pos) const;
    NiTextureEffect* GetEnvironmentMap() const { return m_pkEnvMap; }
    NiTextureEffect* GetFogMap() const { return m_pkFogMap; }

    unsigned int GetLightCount() const { return Count(m_pkLightList); }
    unsigned int GetProjLightCount() const { return Count(m_pkProjLightList); }
    unsigned int GetProjShadowCount() const { return Count(m_pkProjShadowList); }

    // Whether the state holds the effect anywhere.
    bool Contains(const NiDynamicEffect* effect) const;

private:
    static NiDynamicEffect* Next(Iterator& pos) {
        if (!pos) {
            return nullptr;
        }
        NiDynamicEffect* item = pos->m_pkItem;
        pos = pos->m_pkNext;
        return item;
    }
    static unsigned int Count(const ListItem* head);
    static void InsertOrdered(ListItem*& head, NiDynamicEffect* effect);
    // Removes the item with the effect's index (lights) or the effect itself.
    static void RemoveByIndex(ListItem*& head, const NiDynamicEffect* effect);
    static void RemoveItem(ListItem*& head, const NiDynamicEffect* effect);
    static ListItem* CopyList(const ListItem* head);
    static void FreeList(ListItem*& head);
    void UpdateTextureFlag();

    bool m_bMultiTexture = false;
    ListItem* m_pkLightList = nullptr;
    ListItem* m_pkProjLightList = nullptr;
    ListItem* m_pkProjShadowList = nullptr;
    NiTextureEffect* m_pkEnvMap = nullptr;
    NiTextureEffect* m_pkFogMap = nullptr;
};

using NiDynamicEffectStatePtr = NiPointer<NiDynamicEffectState>;
