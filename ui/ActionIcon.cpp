/*
 * Provides two icons that get their pictures in different ways. ActionIcon reads a table row and
 * selects an atlas cell through SetPicture. AniIconWin takes a whole texturing property from a
 * small scene file and puts it on its picture. Those properties come from a cache shared by all
 * callers, which stays filled until it is released explicitly.
 */
#include "ui/ActionIcon.h"

#include "data/ActionViewTable.h"
#include "ui/InterfaceTexture.h"
#include "ui/ItemIcon.h"
#include "ui/RkWinFactory.h"
#include "ui/RkWinFrame.h"

#include <map>
#include <string>

namespace {

// Built on first use. The smart pointers hold references, so without an explicit release the
// properties would live until static destruction at program exit.
std::map<std::string, NiTexturingPropertyPtr>& ActionIconTexturingCache() {
    static std::map<std::string, NiTexturingPropertyPtr> s_kCache;
    return s_kCache;
}

} // namespace

// The caller gets a plain pointer kept alive by the cache and must take its own reference to use
// it beyond a release. The name "abc" loads "Icon\abc.nif".
NiTexturingProperty* GetIconTexturingProperty(const char* pcName) {
    if (!pcName) {
        return nullptr;
    }
    auto& kCache = ActionIconTexturingCache();
    if (auto it = kCache.find(pcName); it != kCache.end()) {
        return it->second;
    }
    NiNodePtr spScene;
    if (!RkWinFrame::LoadLayout((std::string("Icon\\") + pcName + ".nif").c_str(), spScene)) {
        return nullptr;
    }
    NiAVObject* pkBox = spScene->GetObjectByName("Box");
    auto* pkTexturing = pkBox ? NiDynamicCast<NiTexturingProperty>(
                                    pkBox->GetProperty(NiProperty::TEXTURING))
                              : nullptr;
    if (!pkTexturing) {
        return nullptr;
    }
    // The loaded scene is released on return; this reference keeps the property alive after it.
    kCache[pcName] = pkTexturing;
    return pkTexturing;
}

void ReleaseIconTexturingProperties() {
    ActionIconTexturingCache().clear();
}

// --- ActionIcon ----------------------------------------------------------------------------

ActionIcon::ActionIcon() {
    // The size is fixed, so the picture can be made here, before Create; AniIconWin has to wait
    // until its size is known.
    CreateIcon(32, 32);
}

ActionIcon* ActionIcon::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewRegisteredWindow<ActionIcon>(
        [&](ActionIcon& kIcon) { return kIcon.Create(x, y, pkParent); });
}

bool ActionIcon::Create(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return CreateSized(x, y, 32, 32, pkParent, 0, 0);
}

void ActionIcon::SetAction(std::uint16_t usId) {
    const ActionViewTable* pkTable = ActionViewTable::GetInstance();
    const DataRow kRow = pkTable ? pkTable->GetRowById(usId) : DataRow();
    if (!kRow) {
        // Clears the old picture as well as hiding the icon, so no stale action is left on it.
        SetPicture(nullptr, -1, 32, 32);
        SetAppCulled(true);
        Enable(false);
        return;
    }
    // The 32-byte name starts at byte 67, so the cell number follows directly at 67 + 32 = 99.
    SetPicture(GetMenuIconTexture(IconRowName(kRow.Data(), kRow.Size(), 67, 32)), kRow.U16(99),
               32, 32);
    SetAppCulled(false);
    Enable(true);
}

// --- AniIconWin ----------------------------------------------------------------------------

AniIconWin* AniIconWin::New(std::int32_t x, std::int32_t y, NiNode* pkParent) {
    return NewSized(x, y, 32, 32, pkParent);
}

AniIconWin* AniIconWin::NewSized(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                                 NiNode* pkParent) {
    return NewRegisteredWindow<AniIconWin>(
        [&](AniIconWin& kIcon) { return kIcon.Create(x, y, w, h, pkParent); });
}

bool AniIconWin::Create(std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h,
                        NiNode* pkParent) {
    if (!CreateSized(x, y, w, h, pkParent, 0, 0)) {
        return false;
    }
    CreateIcon(w, h);
    return true;
}

// Returns true in every case, so the result does not tell whether the scene was found. The old
// texturing is removed first, and an unknown name therefore leaves the picture without one.
bool AniIconWin::SetAnimTexture(const char* pcName) {
    if (!m_spPicture) {
        return true;
    }
    m_spPicture->RemoveProperty(NiProperty::TEXTURING);
    m_spPictureTexturing = nullptr;
    if (pcName) {
        if (NiTexturingProperty* pkTexturing = GetIconTexturingProperty(pcName)) {
            m_spPicture->AddProperty(pkTexturing);
            m_spPictureTexturing = pkTexturing;
        }
    }
    // The engine keeps property and effect state per geometry, so a swapped property takes effect
    // only after these updates.
    m_spPicture->UpdateEffects();
    m_spPicture->UpdateProperties();
    return true;
}
