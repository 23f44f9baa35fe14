/*
 * Looks up scene objects by name, downwards through a Wd_TourScene walk or upwards along the
 * parent chain, and loads a NIF file under a new node. The name tests accept null names and treat
 * them as no match, so callers need not check for unnamed objects.
 */
#include "world/WdSceneSearch.h"

#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"

#include <cstring>

bool WdFindObjectByName::Find(NiNode* pkRoot, const char* pcText) {
    // Each search replaces the text and the results of the one before, so one finder can be
    // reused.
    m_kText = pcText ? pcText : "";
    m_kFound.clear();
    Traverse(pkRoot, &NiAVObject::ms_RTTI, nullptr);
    m_uiCount = static_cast<unsigned int>(m_kFound.size());
    return m_uiCount >= 1;
}

int WdFindObjectByName::Visit(NiAVObject* pkObject, void*) {
    if (FindSubstring(pkObject->GetName(), m_kText.c_str())) {
        m_kFound.push_back(pkObject);
        return SKIP;
    }
    return DESCEND;
}

namespace {

bool WdSearchSameName(const char* pcName, const char* pcOther) {
    // Null equals nothing, not even null, so a null pcStop means the climb has no stop name.
    return pcName && pcOther && std::strcmp(pcName, pcOther) == 0;
}

} // namespace

const char* FindSubstring(const char* pcText, const char* pcPattern) {
    if (!pcText || !*pcText || !pcPattern) {
        return nullptr;
    }
    return std::strstr(pcText, pcPattern);
}

const char* FindAfterSubstring(const NiAVObject* pkObject, const char* pcPattern) {
    if (!pkObject) {
        return nullptr;
    }
    const char* pcAt = FindSubstring(pkObject->GetName(), pcPattern);
    // A match proves the pattern is not null, so strlen is valid here. For the name "abc_12" and
    // the pattern "abc_" the result points at "12".
    return pcAt ? pcAt + std::strlen(pcPattern) : nullptr;
}

NiAVObject* FindAncestorByName(NiAVObject* pkObject, const char* pcName, const char* pcStop) {
    for (NiAVObject* pkWalk = pkObject; pkWalk; pkWalk = pkWalk->GetParent()) {
        // The stop name is tested first, so an object matching both names ends the search with
        // null.
        if (WdSearchSameName(pkWalk->GetName(), pcStop)) {
            return nullptr;
        }
        if (WdSearchSameName(pkWalk->GetName(), pcName)) {
            return pkWalk;
        }
    }
    return nullptr;
}

NiAVObject* FindObjectOrAncestor(NiAVObject* pkObject, const char* pcName, const char* pcStop) {
    if (!pkObject || WdSearchSameName(pkObject->GetName(), pcStop)) {
        return nullptr;
    }
    if (NiAVObject* pkFound = pkObject->GetObjectByName(pcName)) {
        return pkFound;
    }
    // Starts at the parent because the object's own subtree has just been searched.
    return FindAncestorByName(pkObject->GetParent(), pcName, pcStop);
}

NiNode* LoadNifAsNode(const char* pcPath, NiTexturePalette* pkPalette) {
    if (!pcPath) {
        return nullptr;
    }
    NiStream kStream;
    if (pkPalette) {
        kStream.SetTexturePalette(pkPalette);
    }
    // This setting is shared by all textures, so it is saved and put back before the load result
    // is tested; a failed load leaves it unchanged too.
    const bool bRelease = NiSourceTexture::GetReleasePixelDataAfterUpload();
    NiSourceTexture::SetReleasePixelDataAfterUpload(true);
    const bool bLoaded = kStream.Load(pcPath);
    NiSourceTexture::SetReleasePixelDataAfterUpload(bRelease);
    if (!bLoaded) {
        return nullptr;
    }
    // Keeps what follows the last separator of either kind: "a/b\c.nif" gives "c.nif".
    const char* pcBase = pcPath;
    for (const char* pcWalk = pcPath; *pcWalk; ++pcWalk) {
        if (*pcWalk == '\\' || *pcWalk == '/') {
            pcBase = pcWalk + 1;
        }
    }
    auto* pkNode = new NiNode;
    pkNode->SetName(pcBase);
    // A file that loads but does not start with a scene object still yields a node, just without
    // children.
    if (kStream.GetObjectCount() > 0) {
        if (auto* pkFirst = NiDynamicCast<NiAVObject>(kStream.GetObjectAt(0))) {
            pkNode->AttachChild(pkFirst);
        }
    }
    return pkNode;
}
