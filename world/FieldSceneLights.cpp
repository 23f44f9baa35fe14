// The field scene's lights, fog and background colour, the global-light zones and the
// per-frame environment update that applies the day cycle and the zones.

#include "world/FieldScene.h"

#include "app/ResourcePaths.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiStringExtraData.h"
#include "platform/Log.h"
#include "world/CWorldConfig.h"
#include "world/WdABVPicking.h"
#include "world/WdSceneSearch.h"
#include "world/WorldConfigList.h"
#include "world/WorldServices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Its length is about 0.95, not 1; LightRotationFromDirection normalises it. InitLights turns it
// into one rotation that the character light and the main light share.
const NiPoint3 kFieldLightDirection(0.5f, 0.7f, -0.4f);

// Near-parallel inputs give the zero vector, which avoids dividing by a length close to 0.
NiPoint3 FieldUnitCross(const NiPoint3& a, const NiPoint3& b) {
    const NiPoint3 cross = a.Cross(b);
    const float length = cross.Length();
    return length > 1e-6f ? cross / length : NiPoint3(0.0f, 0.0f, 0.0f);
}

} // namespace

// Builds an orthonormal frame whose first vector is the direction itself. For (0.5, 0.7, -0.4), d
// is about (0.53, 0.74, -0.42); z is its smallest part, so the helper axis is (0, 0, 1), u becomes
// about (0.81, -0.58, 0) and r about (-0.25, -0.34, -0.91). The direction must not be zero: a zero
// one skips the division and ends as a matrix of zeros.
NiMatrix3 LightRotationFromDirection(const NiPoint3& kDirection) {
    const float length = kDirection.Length();
    const NiPoint3 d = length > 0.0f ? kDirection / length : kDirection;
    NiPoint3 axis;
    // Takes the coordinate axis along which d is shortest. That axis is the furthest from parallel
    // to d, so the cross product below cannot collapse to zero for a unit d.
    if (std::fabs(d.z) < std::fabs(d.x) && std::fabs(d.z) < std::fabs(d.y)) {
        axis = NiPoint3(0.0f, 0.0f, 1.0f);
    } else if (std::fabs(d.x) < std::fabs(d.y)) {
        axis = NiPoint3(1.0f, 0.0f, 0.0f);
    } else {
        axis = NiPoint3(0.0f, 1.0f, 0.0f);
    }
    const NiPoint3 u = FieldUnitCross(d, axis);
    // Taking r as d x u, in this order, makes d, u, r right-handed, so the matrix is a pure
    // rotation without mirroring.
    const NiPoint3 r = FieldUnitCross(d, u);
    return NiMatrix3(d, u, r);
}

// Reads text such as "AmbLight 0.2 0.3 0.4". The colour is written only on success, so a caller's
// value survives a false result. The three numbers are not clamped.
bool ScanAmbientLightText(const char* pcText, NiColor& kColor) {
    if (!pcText) {
        return false;
    }
    char word[64] = {};
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // The width 63 leaves room for the terminator in word. All four fields must convert; text
    // after the third number is ignored.
    if (std::sscanf(pcText, "%63s %f %f %f", word, &r, &g, &b) != 4) {
        return false;
    }
    // Compares the first 8 characters without regard to case, so a longer word that starts the
    // same way also matches.
    if (strncasecmp(word, "AmbLight", 8) != 0) {
        return false;
    }
    kColor = NiColor(r, g, b);
    return true;
}

// The scene roots should exist before this runs: without a world or actor root the matching light
// is still created, but it hangs nowhere and is given no node to light.
bool FieldScene::InitLights() {
    const NiMatrix3 rotation = LightRotationFromDirection(kFieldLightDirection);

    m_spAmbientLight = new NiAmbientLight;
    m_spAmbientLight->SetDimmer(1.0f);
    m_spAmbientLight->SetAmbientColor(NiColor(0.2f, 0.2f, 0.2f));
    m_spAmbientLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spAmbientLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spAmbientLight->SetSwitchState(true);
    if (m_spWorldRoot) {
        // The affected-node list decides what the light shines on, while attaching it gives it a
        // place in the scene graph. Both calls are needed.
        m_spAmbientLight->AddAffectedNode(m_spWorldRoot);
        m_spWorldRoot->AttachChild(m_spAmbientLight);
    }

    // Lights the actor root alone, so the SetCharLight setters can tint actors without changing
    // the map.
    m_spCharLight = new NiDirectionalLight;
    m_spCharLight->SetDimmer(1.0f);
    m_spCharLight->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spCharLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spCharLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spCharLight->SetRotate(rotation);
    m_spCharLight->SetSwitchState(true);
    if (m_spActorRoot) {
        m_spCharLight->AddAffectedNode(m_spActorRoot);
        m_spActorRoot->AttachChild(m_spCharLight);
    }

    m_spMainLight = new NiDirectionalLight;
    m_spMainLight->SetDimmer(1.0f);
    m_spMainLight->SetAmbientColor(NiColor(0.75f, 0.75f, 0.75f));
    m_spMainLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spMainLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spMainLight->SetRotate(rotation);
    // The world settings hang the main light below the map's root, switched off until a
    // configuration turns "Ground_DL_Enable" on.
    if (!m_pkWorldConfig) {
        // A second call keeps the existing configuration object and only hands it the new main
        // light.
        m_pkWorldConfig = std::make_unique<CWorldConfig>();
    }
    m_pkWorldConfig->SetNodeAndLight(m_spMapRoot, m_spMainLight);
    m_pkWorldConfig->SetName("WorldSetting");
    if (WorldConfigList* list = GetWorldConfigList()) {
        // Removing first keeps a repeated call from listing the same configuration twice. The list
        // gets a raw pointer; the scene keeps ownership.
        list->Remove(m_pkWorldConfig.get());
        list->Add(m_pkWorldConfig.get());
    }
    return true;
}

// Covers the ambient and character lights and the light and fog animation. The main light is left
// alone here; m_pkWorldConfig was given it as well.
void FieldScene::ReleaseLights() {
    for (NiLight* light : {static_cast<NiLight*>(m_spAmbientLight.Get()),
                           static_cast<NiLight*>(m_spCharLight.Get())}) {
        // The member pointers still hold the lights while they are detached, so a light cannot die
        // inside the loop; the references are dropped afterwards.
        if (light && light->GetParent()) {
            light->GetParent()->DetachChild(light);
        }
    }
    m_spAmbientLight = nullptr;
    m_spCharLight = nullptr;
    ClearLightFogAnimation();
}

NiAmbientLight* FieldScene::GetAmbientLight() const {
    return m_spAmbientLight;
}

NiDirectionalLight* FieldScene::GetCharLight() const {
    return m_spCharLight;
}

NiDirectionalLight* FieldScene::GetMainLight() const {
    return m_spMainLight;
}

// Sets the main light's diffuse colour and leaves its rotation as it is. Bytes are scaled to 0..1,
// so (255, 128, 0) becomes about (1.0, 0.5, 0.0).
void FieldScene::SetLightDirection(std::uint8_t ucRed, std::uint8_t ucGreen, std::uint8_t ucBlue) {
    if (m_spMainLight) {
        constexpr float kByte = 255.0f;
        m_spMainLight->SetDiffuseColor(NiColor(ucRed / kByte, ucGreen / kByte, ucBlue / kByte));
    }
}

// Like the other light setters, this does nothing while its light is null. Both ApplyGlobalLight
// and UpdateEnvironment write the ambient colour through it, so the latest call wins.
void FieldScene::SetAmbientColor(const NiColor& kColor) {
    if (m_spAmbientLight) {
        m_spAmbientLight->SetAmbientColor(kColor);
    }
}

void FieldScene::SetAmbientDiffuse(const NiColor& kColor) {
    if (m_spAmbientLight) {
        m_spAmbientLight->SetDiffuseColor(kColor);
    }
}

void FieldScene::SetAmbientSpecular(const NiColor& kColor) {
    if (m_spAmbientLight) {
        m_spAmbientLight->SetSpecularColor(kColor);
    }
}

void FieldScene::SetCharLightAmbient(const NiColor& kColor) {
    if (m_spCharLight) {
        m_spCharLight->SetAmbientColor(kColor);
    }
}

void FieldScene::SetCharLightDiffuse(const NiColor& kColor) {
    if (m_spCharLight) {
        m_spCharLight->SetDiffuseColor(kColor);
    }
}

void FieldScene::SetCharLightSpecular(const NiColor& kColor) {
    if (m_spCharLight) {
        m_spCharLight->SetSpecularColor(kColor);
    }
}

void FieldScene::SetMainLightAmbient(const NiColor& kColor) {
    if (m_spMainLight) {
        m_spMainLight->SetAmbientColor(kColor);
    }
}

void FieldScene::SetMainLightDiffuse(const NiColor& kColor) {
    if (m_spMainLight) {
        m_spMainLight->SetDiffuseColor(kColor);
    }
}

void FieldScene::SetFogColor(const NiColor& kColor) {
    if (NiFogProperty* fog = GetFogProperty()) {
        fog->SetFogColor(kColor);
    }
}

// Negative depths are raised to 0; there is no upper limit.
void FieldScene::SetFogDepth(float fDepth) {
    if (NiFogProperty* fog = GetFogProperty()) {
        fog->SetDepth(fDepth < 0.0f ? 0.0f : fDepth);
    }
}

void FieldScene::EnableFog(bool bOn) {
    if (NiFogProperty* fog = GetFogProperty()) {
        fog->SetFog(bOn);
    }
}

void FieldScene::ClearLightFogAnimation() {
    m_kLightFogCtrl.Clear();
}

// Returns false when the path is empty or the file does not load, and then leaves the controller
// with whatever it held before.
bool FieldScene::LoadLightFogAnimation() {
    std::string path;
    BuildMapFilePath(path, "nif");
    NiNodePtr animation = path.empty() ? nullptr : LoadNifObject(path.c_str());
    if (!animation) {
        return false;
    }
    m_kLightFogCtrl.Attach(animation);
    return true;
}

void FieldScene::AttachSky(NiAVObject* pkSky) {
    m_kSkyCtrl.Attach(pkSky);
}

void FieldScene::ReleaseSky() {
    m_kSkyCtrl.Clear();
}

void FieldScene::UpdateSky(float fTime) {
    m_kSkyCtrl.Update(fTime, m_kMapName);
}

// ---- global light ---------------------------------------------------------------------------

void FieldScene::ClearGlobalLights() {
    m_kGlobalLights.clear();
}

// The first colour for an id stays: a duplicate returns false and changes nothing. Call
// ClearGlobalLights first to replace the set.
bool FieldScene::AddGlobalLight(int iId, const NiColor& kColor) {
    if (m_kGlobalLights.count(iId) != 0) {
        return false;
    }
    m_kGlobalLights.emplace(iId, new stGlobalLightInfo(kColor.r, kColor.g, kColor.b));
    return true;
}

// The map entry owns the result, so do not keep the pointer beyond a ClearGlobalLights call.
stGlobalLightInfo* FieldScene::FindGlobalLight(int iId) const {
    const auto it = m_kGlobalLights.find(iId);
    return it != m_kGlobalLights.end() ? it->second.Get() : nullptr;
}

// An unknown id leaves the ambient colour alone and only resets the current id to 0.
void FieldScene::ApplyGlobalLight(int iId) {
    const stGlobalLightInfo* light = FindGlobalLight(iId);
    if (!light) {
        m_iGlobalLightId = 0;
        return;
    }
    SetAmbientColor(light->m_kColor);
    m_iGlobalLightId = iId;
    platform::Log(platform::LogLevel::Debug, "NewID : ID = %d, Color RGB = %f %f %f\n", iId,
                  light->m_kColor.r, light->m_kColor.g, light->m_kColor.b);
}

void FieldScene::DumpGlobalLights() const {
    platform::Log(platform::LogLevel::Debug, "-----------GlobalLight Iteration Begin-----------\n");
    for (const auto& [id, light] : m_kGlobalLights) {
        platform::Log(platform::LogLevel::Debug, "ID = %d, Color RGB = %f %f %f\n", id,
                      light->m_kColor.r, light->m_kColor.g, light->m_kColor.b);
    }
    platform::Log(platform::LogLevel::Debug, "-----------GlobalLight Iteration End-----------\n");
}

// Adds to the table without clearing it, so the caller must do that first. Returns false when
// there is no zone root, no file or no node found by the name "GlobalLight".
bool FieldScene::LoadGlobalLightFile(std::string_view mapFileName) {
    const std::string path = std::string(GetResourcePath(ResourceFolder::Map)) + "field\\" +
                             std::string(mapFileName) + "\\GlobalLight.nif";
    NiNodePtr zones = LoadNifObject(path.c_str());
    if (!m_spGlobalLightRoot) {
        return false;
    }
    // Emptying the last slot each time lets the count fall to zero. This comes before the check on
    // the new file, so a map without zones does not keep those of the previous map.
    while (m_spGlobalLightRoot->GetArrayCount() > 0) {
        m_spGlobalLightRoot->DetachChildAt(m_spGlobalLightRoot->GetArrayCount() - 1);
    }
    if (!zones) {
        return false;
    }
    m_spGlobalLightRoot->AttachChild(zones);
    // Brings the zones' world transforms up to date, since UpdateEnvironment picks among them with
    // a world position.
    m_spGlobalLightRoot->Update(0.0f);
    WdFindObjectByName finder;
    finder.Find(m_spGlobalLightRoot, "GlobalLight");
    if (finder.GetCount() == 0) {
        return false;
    }
    for (unsigned int i = 0; i < finder.GetCount(); ++i) {
        NiAVObject* zone = finder.GetAt(i);
        for (unsigned int e = 0; zone && e < zone->GetExtraDataCount(); ++e) {
            const auto* text = NiDynamicCast<NiStringExtraData>(zone->GetExtraDataAt(e));
            NiColor color;
            if (text && ScanAmbientLightText(text->GetValue(), color)) {
                // Ids follow the order of the search and start at 1, as 0 is the map's own ambient
                // light. UpdateEnvironment takes the id from the end of the zone's name instead,
                // so the two must agree: the third node found has to end in "03". With several
                // matching texts on one node, the first wins.
                AddGlobalLight(static_cast<int>(i) + 1, color);
            }
        }
    }
    DumpGlobalLights();
    return true;
}

// The animation goes first and the zones second. Both write the ambient colour, so a zone change
// has the last word in the call where it happens. A material the animation lacks leaves its colour
// untouched.
void FieldScene::UpdateEnvironment(float fTime) {
    m_kLightFogCtrl.Update(fTime);
    if (const NiMaterialProperty* fog = m_kLightFogCtrl.GetFogMaterial()) {
        SetFogColor(fog->GetDiffuseColor());
    }
    if (const NiMaterialProperty* light = m_kLightFogCtrl.GetLightMaterial()) {
        SetAmbientColor(light->GetDiffuseColor());
    }
    if (const NiMaterialProperty* background = m_kLightFogCtrl.GetBackgroundMaterial()) {
        m_kBackgroundColor = background->GetDiffuseColor();
    }

    // The callback may be unset, so it is tested before the call. Without a player, picker or zone
    // root the current zone stays as it is.
    const auto& nodeOf = GetWorldServices().m_kMainCharNode;
    NiAVObject* player = nodeOf ? nodeOf() : nullptr;
    if (!m_pkPicker || !m_spGlobalLightRoot || !player) {
        return;
    }
    m_pkPicker->SetTarget(m_spGlobalLightRoot);
    if (m_pkPicker->PickByCollisionData(player->GetWorldTranslate(), NiPoint3(1.0f, 1.0f, 1.0f))) {
        NiAVObject* hit = m_pkPicker->GetResultObject(0);
        auto* node = NiDynamicCast<NiNode>(hit);
        if (!hit) {
            return;
        }
        WdFindObjectByName finder;
        const char* name = nullptr;
        // A hit node is searched for a zone name beneath it first; otherwise the name of the hit
        // object itself must contain "GlobalLight".
        if (node && finder.Find(node, "GlobalLight") && finder.GetCount() > 0) {
            name = finder.GetAt(0)->GetName();
        } else if (FindSubstring(hit->GetName(), "GlobalLight")) {
            // A zone's geometry answers for itself.
            name = hit->GetName();
        }
        const std::size_t length = name ? std::strlen(name) : 0;
        if (length >= 2) {
            // Only the last two characters count: "GlobalLight03" gives 3, while "GlobalLight7"
            // gives 0 because "t7" does not start with a digit. Ids therefore need two digits.
            const int id = std::atoi(name + length - 2);
            // Acting only on a change avoids setting the colour and writing the log line again on
            // every update inside one zone.
            if (id != m_iGlobalLightId) {
                ApplyGlobalLight(id);
            }
        }
    } else if (m_iGlobalLightId != 0) {
        // Outside the zones the map's own colour, id 0, comes back once; the id test stops it from
        // repeating.
        ApplyGlobalLight(0);
    }
}
