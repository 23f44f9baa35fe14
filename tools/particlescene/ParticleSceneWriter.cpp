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

NiPSysVolumeEmitterPtr MakeSceneEmitter(const ParticleSceneSpec& spec) {
    NiPSysVolumeEmitterPtr emitter;
    switch (spec.m_eVolume) {
    case ParticleSceneSpec::SPHERE: {
        auto* sphere = new NiPSysSphereEmitter;
        sphere->SetRadius(spec.m_afVolume[0]);
        emitter = sphere;
        break;
    }
    case ParticleSceneSpec::CYLINDER: {
        auto* cylinder = new NiPSysCylinderEmitter;
        cylinder->SetRadius(spec.m_afVolume[0]);
        cylinder->SetHeight(spec.m_afVolume[1]);
        emitter = cylinder;
        break;
    }
    default: {
        auto* box = new NiPSysBoxEmitter;
        box->SetWidth(spec.m_afVolume[0]);
        box->SetHeight(spec.m_afVolume[1]);
        box->SetDepth(spec.m_afVolume[2]);
        emitter = box;
        break;
    }
    }
    emitter->SetName(spec.m_kEmitterName.c_str());
    emitter->SetSpeed(spec.m_fSpeed);
    emitter->SetSpeedVar(spec.m_fSpeedVar);
    emitter->SetDeclination(spec.m_fDeclination);
    emitter->SetDeclinationVar(spec.m_fDeclinationVar);
    emitter->SetLifeSpan(spec.m_fLifeSpan);
    emitter->SetLifeSpanVar(spec.m_fLifeSpanVar);
    emitter->SetInitialRadius(spec.m_fRadius);
    emitter->SetRadiusVar(spec.m_fRadiusVar);
    emitter->SetInitialColor(spec.m_kColor);
    return emitter;
}

NiInterpolatorPtr MakeBirthRate(const ParticleSceneSpec& spec) {
    if (spec.m_kBirthRateKeys.empty()) {
        return new NiFloatInterpolator(spec.m_fBirthRate);
    }
    auto* keys = new NiFloatKeyLin[spec.m_kBirthRateKeys.size()];
    for (std::size_t i = 0; i < spec.m_kBirthRateKeys.size(); ++i) {
        keys[i].m_fTime = spec.m_kBirthRateKeys[i].first;
        keys[i].m_fValue = spec.m_kBirthRateKeys[i].second;
    }
    NiFloatDataPtr data = new NiFloatData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(spec.m_kBirthRateKeys.size()), LINKEY);
    return new NiFloatInterpolator(data);
}

NiInterpolatorPtr MakeEmitterActive(const ParticleSceneSpec& spec) {
    if (spec.m_kActiveKeys.empty()) {
        return new NiBoolInterpolator(true);
    }
    auto* keys = new NiBoolKeyStep[spec.m_kActiveKeys.size()];
    for (std::size_t i = 0; i < spec.m_kActiveKeys.size(); ++i) {
        keys[i].m_fTime = spec.m_kActiveKeys[i].first;
        keys[i].m_bValue = spec.m_kActiveKeys[i].second;
    }
    NiBoolDataPtr data = new NiBoolData;
    data->ReplaceKeys(keys, static_cast<unsigned int>(spec.m_kActiveKeys.size()), STEPKEY);
    return new NiBoolInterpolator(data);
}

void KeyRangeOf(const ParticleSceneSpec& spec, NiTimeController& controller) {
    controller.SetBeginKeyTime(spec.m_fBeginKeyTime);
    controller.SetEndKeyTime(spec.m_fEndKeyTime);
    controller.SetCycleType(spec.m_bLoop ? NiTimeController::LOOP : NiTimeController::CLAMP);
}

template <class Controller>
void AddFloatController(NiParticleSystem& system, const ParticleSceneSpec& spec,
                        const char* modifierName, float value) {
    NiPointer<Controller> controller = new Controller(modifierName);
    controller->SetInterpolator(new NiFloatInterpolator(value));
    KeyRangeOf(spec, *controller);
    controller->SetTarget(&system);
}

// One controller of every modifier-controller kind, the modifiers named after their kind.
void AddEveryController(NiParticleSystem& system, const ParticleSceneSpec& spec) {
    const char* emitter = spec.m_kEmitterName.c_str();
    AddFloatController<NiPSysEmitterSpeedCtlr>(system, spec, emitter, spec.m_fSpeed);
    AddFloatController<NiPSysEmitterDeclinationCtlr>(system, spec, emitter, spec.m_fDeclination);
    AddFloatController<NiPSysEmitterDeclinationVarCtlr>(system, spec, emitter,
                                                        spec.m_fDeclinationVar);
    AddFloatController<NiPSysEmitterPlanarAngleCtlr>(system, spec, emitter, 0.0f);
    AddFloatController<NiPSysEmitterPlanarAngleVarCtlr>(system, spec, emitter, 0.0f);
    AddFloatController<NiPSysEmitterInitialRadiusCtlr>(system, spec, emitter, spec.m_fRadius);
    AddFloatController<NiPSysEmitterLifeSpanCtlr>(system, spec, emitter, spec.m_fLifeSpan);
    AddFloatController<NiPSysInitialRotSpeedCtlr>(system, spec, "Rotation", 1.0f);
    AddFloatController<NiPSysInitialRotSpeedVarCtlr>(system, spec, "Rotation", 0.5f);
    AddFloatController<NiPSysInitialRotAngleCtlr>(system, spec, "Rotation", 0.25f);
    AddFloatController<NiPSysInitialRotAngleVarCtlr>(system, spec, "Rotation", 0.125f);
    AddFloatController<NiPSysGravityStrengthCtlr>(system, spec, "Gravity", 9.8f);
    AddFloatController<NiPSysFieldMagnitudeCtlr>(system, spec, "Field", 2.0f);
    AddFloatController<NiPSysFieldAttenuationCtlr>(system, spec, "Field", 0.5f);
    AddFloatController<NiPSysFieldMaxDistanceCtlr>(system, spec, "Field", 3.0f);
    AddFloatController<NiPSysAirFieldAirFrictionCtlr>(system, spec, "Wind", 0.5f);
    AddFloatController<NiPSysAirFieldInheritVelocityCtlr>(system, spec, "Wind", 0.25f);
    AddFloatController<NiPSysAirFieldSpreadCtlr>(system, spec, "Wind", 0.75f);
    NiPointer<NiPSysModifierActiveCtlr> active = new NiPSysModifierActiveCtlr(emitter);
    active->SetInterpolator(new NiBoolInterpolator(true));
    KeyRangeOf(spec, *active);
    active->SetTarget(&system);
    NiPointer<NiPSysResetOnLoopCtlr> reset = new NiPSysResetOnLoopCtlr;
    KeyRangeOf(spec, *reset);
    reset->SetTarget(&system);
}

} // namespace

NiNodePtr BuildParticleScene(const ParticleSceneSpec& spec) {
    NiNodePtr root = new NiNode;
    root->SetName(spec.m_kRootName.c_str());

    NiParticleSystemPtr system;
    if (spec.m_bMeshParticles) {
        auto* data = new NiMeshPSysData(spec.m_usMaxParticles, true, true, true, false, false);
        data->SetDefaultPoolSize(spec.m_uiPoolSize);
        data->SetNumGenerations(spec.m_uiPoolCount);
        system = new NiMeshParticleSystem(data, spec.m_bWorldSpace);
    } else {
        system = new NiParticleSystem(
            new NiPSysData(spec.m_usMaxParticles, true, true, true, false, false),
            spec.m_bWorldSpace);
    }
    system->SetName(spec.m_kSystemName.c_str());
    // Particles show their own colours, unlit.
    NiPointer<NiVertexColorProperty> colours = new NiVertexColorProperty;
    colours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    colours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    system->AddProperty(colours);

    NiPSysVolumeEmitterPtr emitter = MakeSceneEmitter(spec);
    if (spec.m_bEmitterObject) {
        NiNodePtr place = new NiNode;
        place->SetName("EmitterObject");
        place->SetTranslate(spec.m_kEmitterTranslate);
        root->AttachChild(place);
        emitter->SetEmitterObject(place);
    }
    system->AddModifier(emitter);

    NiPointer<NiPSysEmitterCtlr> emission = new NiPSysEmitterCtlr(spec.m_kEmitterName.c_str());
    emission->SetInterpolator(MakeBirthRate(spec), NiPSysEmitterCtlr::BIRTH_RATE_INDEX);
    emission->SetInterpolator(MakeEmitterActive(spec), NiPSysEmitterCtlr::EMITTER_ACTIVE_INDEX);
    KeyRangeOf(spec, *emission);
    emission->SetTarget(system);
    if (spec.m_bEveryController) {
        AddEveryController(*system, spec);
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

bool WriteParticleSceneNif(const ParticleSceneSpec& spec, std::vector<std::uint8_t>& bytes,
                           std::string& error) {
    NiNodePtr root = BuildParticleScene(spec);
    NiStream stream;
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        error = std::string("the particle scene could not be saved: ") + stream.GetLastErrorMessage();
        return false;
    }
    bytes.assign(block.get(), block.get() + size);
    return true;
}
