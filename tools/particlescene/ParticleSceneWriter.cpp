#include "tools/particlescene/ParticleSceneWriter.h"

#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiBoolKey.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiFloatKey.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiPSysVolumeEmitter.h"

#include <memory>

namespace {

NiPSysVolumeEmitterPtr MakeSceneEmitter(const ParticleSceneDesc& desc) {
    NiPSysVolumeEmitterPtr emitter;
    switch (desc.m_eVolume) {
    case ParticleSceneDesc::SPHERE: {
        auto* sphere = new NiPSysSphereEmitter;
        sphere->SetRadius(desc.m_afVolume[0]);
        emitter = sphere;
        break;
    }
    case ParticleSceneDesc::CYLINDER: {
        auto* cylinder = new NiPSysCylinderEmitter;
        cylinder->SetRadius(desc.m_afVolume[0]);
        cylinder->SetHeight(desc.m_afVolume[1]);
        emitter = cylinder;
        break;
    }
    default: {
        auto* box = new NiPSysBoxEmitter;
        box->SetWidth(desc.m_afVolume[0]);
        box->SetHeight(desc.m_afVolume[1]);
        box->SetDepth(desc.m_afVolume[2]);
        emitter = box;
        break;
    }
    }
    emitter->SetName(desc.m_kEmitterName.c_str());
    emitter->SetSpeed(desc.m_fSpeed);
    emitter->SetSpeedVar(desc.m_fSpeedVar);
    emitter->SetDeclination(desc.m_fDeclination);
    emitter->SetDeclinationVar(desc.m_fDeclinationVar);
    emitter->SetLifeSpan(desc.m_fLifeSpan);
    emitter->SetLifeSpanVar(desc.m_fLifeSpanVar);
    emitter->SetInitialRadius(desc.m_fRadius);
    emitter->SetRadiusVar(desc.m_fRadiusVar);
    emitter->SetInitialColor(desc.m_kColor);
    return emitter;
}

NiInterpolatorPtr MakeBirthRate(const ParticleSceneDesc& desc) {
    if (desc.m_kBirthRateKeys.empty()) {
        return new NiFloatInterpolator(desc.m_fBirthRate);
    }
    auto* keys = new NiFloatKeyLin[desc.m_kBirthRateKeys.size()];
    for (std::size_t i = 0; i < desc.m_kBirthRateKeys.size(); ++i) {
        keys[i].m_fTime = desc.m_kBirthRateKeys[i].first;
        keys[i].m_fValue = desc.m_kBirthRateKeys[i].second;
    }
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(desc.m_kBirthRateKeys.size()), LINKEY);
    return new NiFloatInterpolator(data);
}

NiInterpolatorPtr MakeEmitterActive(const ParticleSceneDesc& desc) {
    if (desc.m_kActiveKeys.empty()) {
        return new NiBoolInterpolator(true);
    }
    auto* keys = new NiBoolKeyStep[desc.m_kActiveKeys.size()];
    for (std::size_t i = 0; i < desc.m_kActiveKeys.size(); ++i) {
        keys[i].m_fTime = desc.m_kActiveKeys[i].first;
        keys[i].m_bValue = desc.m_kActiveKeys[i].second;
    }
    NiBoolDataPtr data = new NiBoolData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(desc.m_kActiveKeys.size()), STEPKEY);
    return new NiBoolInterpolator(data);
}

void KeyRangeOf(const ParticleSceneDesc& desc, NiTimeController& controller) {
    controller.SetBeginKeyTime(desc.m_fBeginKeyTime);
    controller.SetEndKeyTime(desc.m_fEndKeyTime);
    controller.SetCycleType(desc.m_bLoop ? NiTimeController::LOOP : NiTimeController::CLAMP);
}

template <class Controller>
void AddFloatController(NiParticleSystem& system, const ParticleSceneDesc& desc,
                        const char* modifierName, float value) {
    NiPointer<Controller> controller = new Controller(modifierName);
    controller->SetInterpolator(new NiFloatInterpolator(value));
    KeyRangeOf(desc, *controller);
    controller->SetTarget(&system);
}

// One controller of every modifier-controller kind, the modifiers named after their kind.
void AddEveryController(NiParticleSystem& system, const ParticleSceneDesc& desc) {
    const char* emitter = desc.m_kEmitterName.c_str();
    AddFloatController<NiPSysEmitterSpeedCtlr>(system, desc, emitter, desc.m_fSpeed);
    AddFloatController<NiPSysEmitterDeclinationCtlr>(system, desc, emitter, desc.m_fDeclination);
    AddFloatController<NiPSysEmitterDeclinationVarCtlr>(system, desc, emitter,
                                                        desc.m_fDeclinationVar);
    AddFloatController<NiPSysEmitterPlanarAngleCtlr>(system, desc, emitter, 0.0f);
    AddFloatController<NiPSysEmitterPlanarAngleVarCtlr>(system, desc, emitter, 0.0f);
    AddFloatController<NiPSysEmitterInitialRadiusCtlr>(system, desc, emitter, desc.m_fRadius);
    AddFloatController<NiPSysEmitterLifeSpanCtlr>(system, desc, emitter, desc.m_fLifeSpan);
    AddFloatController<NiPSysInitialRotSpeedCtlr>(system, desc, "Rotation", 1.0f);
    AddFloatController<NiPSysInitialRotSpeedVarCtlr>(system, desc, "Rotation", 0.5f);
    AddFloatController<NiPSysInitialRotAngleCtlr>(system, desc, "Rotation", 0.25f);
    AddFloatController<NiPSysInitialRotAngleVarCtlr>(system, desc, "Rotation", 0.125f);
    AddFloatController<NiPSysGravityStrengthCtlr>(system, desc, "Gravity", 9.8f);
    AddFloatController<NiPSysFieldMagnitudeCtlr>(system, desc, "Field", 2.0f);
    AddFloatController<NiPSysFieldAttenuationCtlr>(system, desc, "Field", 0.5f);
    AddFloatController<NiPSysFieldMaxDistanceCtlr>(system, desc, "Field", 3.0f);
    AddFloatController<NiPSysAirFieldAirFrictionCtlr>(system, desc, "Wind", 0.5f);
    AddFloatController<NiPSysAirFieldInheritVelocityCtlr>(system, desc, "Wind", 0.25f);
    AddFloatController<NiPSysAirFieldSpreadCtlr>(system, desc, "Wind", 0.75f);
    NiPointer<NiPSysModifierActiveCtlr> active = new NiPSysModifierActiveCtlr(emitter);
    active->SetInterpolator(new NiBoolInterpolator(true));
    KeyRangeOf(desc, *active);
    active->SetTarget(&system);
    NiPointer<NiPSysResetOnLoopCtlr> reset = new NiPSysResetOnLoopCtlr;
    KeyRangeOf(desc, *reset);
    reset->SetTarget(&system);
}

} // namespace

NiNodePtr BuildParticleScene(const ParticleSceneDesc& desc) {
    NiNodePtr root = new NiNode;
    root->SetName(desc.m_kRootName.c_str());

    NiParticleSystemPtr system;
    if (desc.m_bMeshParticles) {
        auto* data = new NiMeshPSysData(desc.m_usMaxParticles, true, true, true, false, false);
        data->SetDefaultPoolSize(desc.m_uiPoolSize);
        data->SetNumGenerations(desc.m_uiPoolCount);
        system = new NiMeshParticleSystem(data, desc.m_bWorldSpace);
    } else {
        system = new NiParticleSystem(
            new NiPSysData(desc.m_usMaxParticles, true, true, true, false, false),
            desc.m_bWorldSpace);
    }
    system->SetName(desc.m_kSystemName.c_str());
    // Particles show their own colours, unlit.
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    system->AddProperty(colours);

    NiPSysVolumeEmitterPtr emitter = MakeSceneEmitter(desc);
    if (desc.m_bEmitterObject) {
        NiNodePtr place = new NiNode;
        place->SetName("EmitterObject");
        place->SetTranslate(desc.m_kEmitterTranslate);
        root->AttachChild(place);
        emitter->SetEmitterObject(place);
    }
    system->AddModifier(emitter);

    NiPointer<NiPSysEmitterCtlr> emission = new NiPSysEmitterCtlr(desc.m_kEmitterName.c_str());
    emission->SetInterpolator(MakeBirthRate(desc), NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    emission->SetInterpolator(MakeEmitterActive(desc), NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    KeyRangeOf(desc, *emission);
    emission->SetTarget(system);
    if (desc.m_bEveryController) {
        AddEveryController(*system, desc);
    }
    // Last in the chain: every other controller runs before the system's update.
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr;
    update->SetTarget(system);

    root->AttachChild(system);
    root->UpdateProperties();
    return root;
}

NiParticleSystem* FindParticleSystem(NiNode* root) {
    if (!root) {
        return nullptr;
    }
    for (unsigned int i = 0; i < root->GetArrayCount(); ++i) {
        NiAVObject* child = root->GetAt(i);
        if (auto* system = NiDynamicCast<NiParticleSystem>(child)) {
            return system;
        }
        if (auto* found = FindParticleSystem(NiDynamicCast<NiNode>(child))) {
            return found;
        }
    }
    return nullptr;
}

bool WriteParticleSceneNif(const ParticleSceneDesc& desc, std::vector<std::uint8_t>& bytes,
                           std::string& error) {
    NiNodePtr root = BuildParticleScene(desc);
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        error =
            std::string("the particle scene could not be saved: ") + stream.GetLastErrorMessage();
        return false;
    }
    bytes.assign(block.get(), block.get() + size);
    return true;
}
