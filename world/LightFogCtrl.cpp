/*
 * Finds three materials by the names of the objects that carry them, keeps their colour
 * controllers looping and evaluates them at game time. Attach fills the material slots and passes
 * the first colour controller of each to AddController; Update then sets the current frequency on
 * the listed controllers before it updates the materials. The list holds plain pointers beside the
 * smart pointers to the materials, so Clear drops both together.
 */
#include "world/LightFogCtrl.h"

#include "engine/animation/NiMaterialColorController.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTimeController.h"
#include "world/WorldServices.h"

float WorldGameTime(float fTime) {
    const auto& clock = GetWorldServices().m_kUpdateGameClock;
    return clock ? clock(fTime) : fTime;
}

float WorldGameDayLength() {
    constexpr float kDefaultDayLength = 14400.0f;
    const auto& length = GetWorldServices().m_kGameDayLength;
    return length ? length() : kDefaultDayLength;
}

float LightFogCtrl::FrequencyFor(float fDayLength) {
    // A day of 14400 gives 1 / 1440, so 14400 game seconds advance the scaled time by 10.
    return 1.0f / (fDayLength / 10.0f);
}

LightFogCtrl::LightFogCtrl() : m_fFrequency(FrequencyFor(WorldGameDayLength())) {}

LightFogCtrl::~LightFogCtrl() {
    Clear();
}

void LightFogCtrl::Clear() {
    m_spFog = nullptr;
    m_spLight = nullptr;
    m_spBackground = nullptr;
    m_kControllers.clear();
}

void LightFogCtrl::AddController(NiTimeController* pkController) {
    // Active, running on the application's time and looping.
    pkController->SetFlags(static_cast<std::uint16_t>((pkController->GetFlags() & ~0x7u) | 0x8u));
    pkController->SetFrequency(m_fFrequency);
    pkController->Start(0.0f);
    m_kControllers.push_back(pkController);
}

bool LightFogCtrl::Attach(NiNode* pkRoot) {
    if (!pkRoot) {
        return false;
    }
    // Without this, a second Attach would add its controllers to those of the earlier root.
    Clear();
    NiPointer<NiMaterialProperty>* slots[] = {&m_spFog, &m_spLight, &m_spBackground};
    const char* names[] = {"Fog", "Light", "BackGround"};
    for (int i = 0; i < 3; ++i) {
        NiAVObject* object = pkRoot->GetObjectByName(names[i]);
        NiAVObject* geometry = nullptr;
        if (!object || !FindFirstGeometry(object, geometry) || !geometry) {
            return false;
        }
        auto* material = static_cast<NiMaterialProperty*>(geometry->GetProperty(NiProperty::MATERIAL));
        *slots[i] = material;
        if (material) {
            for (NiTimeController* controller = material->GetControllers(); controller;
                 controller = controller->GetNext()) {
                if (NiDynamicCast<NiMaterialColorController>(controller)) {
                    AddController(controller);
                    // Further colour controllers on the same material are left with their own
                    // settings.
                    break;
                }
            }
        }
    }
    return true;
}

void LightFogCtrl::Update(float fTime) {
    // Read again on each update, so a changed day length takes effect without a new Attach.
    m_fFrequency = FrequencyFor(WorldGameDayLength());
    for (NiTimeController* controller : m_kControllers) {
        controller->SetFrequency(m_fFrequency);
    }
    const float gameTime = WorldGameTime(fTime);
    for (NiMaterialProperty* material : {m_spFog.Get(), m_spLight.Get(), m_spBackground.Get()}) {
        if (material) {
            material->Update(gameTime);
        }
    }
}
