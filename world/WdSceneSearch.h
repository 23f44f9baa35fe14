#pragma once
// Finding things in scene trees by name, and loading a NIF file as one named node.

#include "world/WdTourScene.h"

#include <string>
#include <vector>

class NiAVObject;
class NiNode;
class NiTexturePalette;

// Collects the objects below a root whose names contain a text (byte compare); a match is
// not searched further. The root itself is not tested; an empty text matches every object
// with a non-empty name. The found objects are not held.
class WdFindObjectByName : public Wd_TourScene {
public:
    bool Find(NiNode* pkRoot, const char* pcText);
    int Visit(NiAVObject* pkObject, void* pvContext) override;

    unsigned int GetCount() const { return m_uiCount; }
    NiAVObject* GetAt(unsigned int uiIndex) const {
        return uiIndex < m_kFound.size() ? m_kFound[uiIndex] : nullptr;
    }

private:
    std::string m_kText;
    std::vector<NiAVObject*> m_kFound;
    unsigned int m_uiCount = 0;
};

// A new node named after the file (base name with extension, no folder) holding the file's
// first top object when that is a scene object; null when the file does not load.
// Textures drop their pixel data once the renderer holds them.
NiNode* LoadNifAsNode(const char* pcPath, NiTexturePalette* pkPalette);

// The first place in the text where the pattern's bytes follow; null for a null or empty
// text or no match. An empty pattern matches at the start.
const char* FindSubstring(const char* pcText, const char* pcPattern);
// Just behind the pattern in the object's name; null when the name lacks it.
const char* FindAfterSubstring(const NiAVObject* pkObject, const char* pcPattern);
// The object or its first ancestor named `pcName` (exactly); null when the chain ends or
// meets an object named `pcStop` first.
NiAVObject* FindAncestorByName(NiAVObject* pkObject, const char* pcName, const char* pcStop);
// The object named `pcName` in the object's subtree, else its first such ancestor; null
// when the object itself is named `pcStop`.
NiAVObject* FindObjectOrAncestor(NiAVObject* pkObject, const char* pcName, const char* pcStop);
