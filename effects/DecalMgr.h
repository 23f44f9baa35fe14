#pragma once
// The free-standing ground decals of the field scene: added from decal models (the skill
// area marks, markers), updated every frame, removed when they expire, by character or
// all together on a map change. One process-wide instance; the field scene reaches it
// through its services.

#include "effects/CharDecal.h"

#include <cstdint>
#include <list>
#include <memory>

class Char;
class NiAVObject;
class NiNode;

class DecalMgr {
public:
    DecalMgr() = default;
    virtual ~DecalMgr();
    DecalMgr(const DecalMgr&) = delete;
    DecalMgr& operator=(const DecalMgr&) = delete;
    static DecalMgr& Instance();

    // The node handed to each new decal as its root and the scene it is laid on (each
    // non-null argument is kept; unset, the field scene's effect and object roots).
    void Init(NiNode* pkDecalRoot, NiNode* pkGroundScene);
    void SetDecalRoot(NiNode* pkDecalRoot);

    // A decal with the model's look at the main character's name-board point, hung below
    // the field scene's effect root; null for a null model.
    CharDecal* AddDecal(NiAVObject* pkModel);
    // The same following the character (else fixed at the main character's name board),
    // of the size.
    CharDecal* AddDecalForChar(NiAVObject* pkModel, float fSize, const Char* pkChar);
    // The model loaded from the file first; null when it cannot be loaded.
    CharDecal* AddDecalFromFile(const char* pcPath, float fSize, const Char* pkChar);

    // A decal of the list leaves the scene and is deleted; any other is left alone.
    void RemoveDecal(CharDecal* pkDecal);
    // The first decal of the handle (character); nothing when none.
    void RemoveDecalById(std::uint16_t usHandle);
    void RemoveDecalOfChar(const Char* pkChar);
    void RemoveAll();
    // Expired decals go; the others are placed again.
    void UpdateDecals(float fTime);

    std::size_t GetCount() const { return m_kDecals.size(); }
    const std::list<std::unique_ptr<CharDecal>>& GetDecals() const { return m_kDecals; }

private:
    void Discard(std::unique_ptr<CharDecal>& spDecal);

    NiNode* m_pkDecalRoot = nullptr;
    NiNode* m_pkGroundScene = nullptr;
    std::list<std::unique_ptr<CharDecal>> m_kDecals;
};
