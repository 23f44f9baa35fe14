// NIF files of particle scenes: every streamed class saved and loaded back, the older
// layouts, and the library's registration.

#include "engine/animation/NiFloatInterpolator.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"
#include "engine/particles/NiPSysVolumeEmitter.h"
#include "tests/engine/particles/ParticleTestSupport.h"
#include "tools/particlescene/ParticleSceneWriter.h"

#include <set>

namespace {

constexpr std::uint32_t V10_0_1_0 = NiStream::GetVersion(10, 0, 1, 0);

class ParticleStreamTest : public ParticleTest {
protected:
    // A failed write is reported as a test failure and does not stop the calling test.
    static std::vector<std::uint8_t> Write(const ParticleSceneDesc& desc) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(WriteParticleSceneNif(desc, bytes, error)) << error;
        return bytes;
    }
};

// The classes of the particle system below the root: the system, its data, modifiers and
// controllers.
std::set<std::string> ClassesOf(NiNode* root) {
    std::set<std::string> names;
    NiParticleSystem* system = FindParticleSystem(root);
    // Without a system the set stays empty, so the caller fails on its own checks instead of
    // reading through a null pointer.
    if (!system) {
        return names;
    }
    names.insert(system->GetTypeObject()->GetName());
    names.insert(system->GetPSysData()->GetTypeObject()->GetName());
    for (const NiPSysModifierPtr& modifier : system->GetModifiers()) {
        names.insert(modifier->GetTypeObject()->GetName());
        // Colliders are not in the system's modifier list. They form a chain of their own under
        // their manager, so they need this second walk.
        if (auto* manager = NiDynamicCast<NiPSysColliderManager>(modifier.Get())) {
            for (NiPSysCollider* c = manager->GetColliders(); c; c = c->GetNext()) {
                names.insert(c->GetTypeObject()->GetName());
            }
        }
    }
    for (NiTimeController* c = system->GetControllers(); c; c = c->GetNext()) {
        names.insert(c->GetTypeObject()->GetName());
    }
    return names;
}

// A scene has one emitter volume and either mesh particles or plain ones, so no single scene
// contains every class. Three variants are saved and loaded, and the class names found in them are
// gathered before the registered list is checked.
TEST_F(ParticleStreamTest, EveryStreamedClassSurvivesARoundTrip) {
    std::set<std::string> seen;
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        ParticleSceneDesc desc;
        // The loop number is used directly as the enum value, so 0, 1 and 2 must each be a valid
        // Volume. A new volume would need another round of the loop.
        desc.m_eVolume = static_cast<ParticleSceneDesc::Volume>(variant);
        desc.m_bMeshParticles = variant == 1;
        desc.m_bWorldSpace = variant != 2;
        desc.m_bEveryController = true;
        desc.m_bEveryModifier = true;
        desc.m_bAgeDeath = true;
        desc.m_bSpawnOnDeath = variant != 1;
        desc.m_fGravity = 2.0f;
        desc.m_kColorKeys = {{0.0f, NiColorA(1, 1, 1, 1)}, {1.0f, NiColorA(1, 0, 0, 0)}};
        desc.m_fGrowTime = 0.25f;
        desc.m_fFadeTime = 0.5f;
        desc.m_fRadiusVar = 0.125f;
        // The keyed birth rate and activity are set in this variant alone, so both the keyed and
        // the unkeyed form of the controller go through a file.
        if (variant == 2) {
            desc.m_kBirthRateKeys = {{0.0f, 1.0f}, {2.0f, 8.0f}};
            desc.m_kActiveKeys = {{0.0f, true}, {1.0f, false}};
        }
        NiNodePtr original = BuildParticleScene(desc);
        // Some particles alive, so the records are streamed too.
        original->Update(0.5f);
        // The first update sees no elapsed time, because it starts the system's time base at 0.5.
        // This second one gives the emitter half a second to work with.
        original->Update(1.0f);
        const std::vector<std::uint8_t> first = Save({original});
        // The loaded root is held below by a plain pointer, so the loader has to stay alive as
        // long as that pointer is used.
        NiStream loader;
        ASSERT_TRUE(loader.LoadFromMemory(first.data(), static_cast<unsigned int>(first.size())))
            << loader.GetLastErrorMessage();
        auto* loaded = NiDynamicCast<NiNode>(loader.GetObjectAt(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->EqualsObject(original));
        const std::set<std::string> classes = ClassesOf(loaded);
        seen.insert(classes.begin(), classes.end());
        // Saved again, the file is the same.
        EXPECT_EQ(Save({loaded}), first);

        NiParticleSystem* system = FindParticleSystem(loaded);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->GetWorldSpace(), desc.m_bWorldSpace);
        // Without live particles the comparisons above would pass with no particle records in the
        // file, so this makes sure there were some.
        EXPECT_GT(system->GetPSysData()->GetActiveVertexCount(), 0);
        // The controllers found their modifiers again.
        for (NiTimeController* c = system->GetControllers(); c; c = c->GetNext()) {
            if (auto* controller = NiDynamicCast<NiPSysModifierCtlr>(c)) {
                // Controllers that name another modifier are passed over. The name must not be
                // null, since a std::string is built from it.
                if (std::string(controller->GetModifierName()) == desc.m_kEmitterName) {
                    EXPECT_NE(controller->GetModifier(), nullptr) << c->GetTypeObject()->GetName();
                }
            }
        }
    }
    // Every registered class of the library that streams appears in one of the files.
    for (const char* name : NiParticleClassNames()) {
        // This class holds the key data of old emitter controllers. ClassesOf collects the system,
        // its data, modifiers, colliders and controllers, but not the data a controller links to,
        // so the name could not turn up in the set.
        if (std::string(name) != "NiPSysEmitterCtlrData") {
            EXPECT_TRUE(seen.count(name)) << name;
        }
    }
}

TEST_F(ParticleStreamTest, ModifiersKeepNameOrderAndActivityButNotTheirSystemLink) {
    NiParticleSystemPtr system = MakeSystem(2, 0);
    TestModifierPtr modifier = new TestModifier("kept", 7);
    modifier->SetActive(false);
    system->AddModifier(modifier);
    // Given neither a name nor an order value, so it goes through the file with its defaults.
    NiPSysModifierPtr unnamed = new TestModifier;
    system->AddModifier(unnamed);
    NiObjectPtr loaded = RoundTrip(system);
    auto* copy = NiDynamicCast<NiParticleSystem>(loaded.Get());
    ASSERT_NE(copy, nullptr);
    auto* kept = copy->GetModifierByName("kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetOrder(), 7u);
    EXPECT_FALSE(kept->GetActive());
    // The link leads to the loaded system and not to the one that was saved.
    EXPECT_EQ(kept->GetSystem(), copy);
    EXPECT_EQ(copy->GetModifierCount(), 2u);
    // Two modifiers without names never compare equal.
    EXPECT_FALSE(copy->GetModifiers().GetHead()->EqualsObject(unnamed));
}

// The particle-data part of a 10.0.1.0 file: two particles, no colours, no sizes.
NifBytes OldParticleData() {
    NifBytes b;
    // The count 2 and a byte of 1 are followed by two positions, (0, 0, 0) and (1, 0, 0). The data
    // has no names or tags, so one field too many or too few shifts everything after it.
    b.U32(0).U16(2).U8(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).U16(0).U8(0);
    b.F32(0.5f).F32(0.5f).F32(0).F32(1); // bound
    b.U8(0).U16(0);                      // no colours
    b.F32(0.25f);                        // one radius for all
    b.U16(2).U8(0).U8(0);                // active, no sizes, no rotations
    // The two records differ only in their first 16-bit number, which is the loop index. Reading
    // back generation 1 therefore shows that the second record was reached and not the first one
    // again.
    for (int i = 0; i < 2; ++i) {
        b.F32(1).F32(2).F32(3); // velocity
        b.F32(9).F32(9).F32(9); // the vector older records carry
        b.F32(0.5f).F32(4).F32(1.5f).U16(static_cast<std::uint16_t>(i)).U16(7);
    }
    b.U16(0).U16(2); // added count, base
    return b;
}

TEST_F(ParticleStreamTest, OldParticleRecordsAndMeshDataLoad) {
    NifBytes plain = OldParticleData();
    NiObjectPtr object = LoadBody(V10_0_1_0, "NiPSysData", plain.Bytes());
    auto* data = NiDynamicCast<NiPSysData>(object.Get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetActiveVertexCount(), 2);
    // The velocity is followed by the vector of nines, which has to be skipped. If it were not,
    // the life span would come out as 9 instead of 4.
    EXPECT_EQ(data->GetParticleInfo()[1].m_kVelocity, NiPoint3(1, 2, 3));
    EXPECT_EQ(data->GetParticleInfo()[1].m_fLifeSpan, 4.0f);
    EXPECT_EQ(data->GetParticleInfo()[1].m_usGeneration, 1);
    EXPECT_EQ(data->GetParticleInfo()[1].m_usCode, 7);
    // The data says it has no rotations, so no array is made and the getter returns null. Callers
    // have to check for that.
    EXPECT_EQ(data->GetRotationSpeeds(), nullptr);
    EXPECT_EQ(data->GetAddedParticlesBase(), 2);
    // What was filled in for the old layout must also survive being saved and loaded again.
    NiObjectPtr again = RoundTrip(data);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->EqualsObject(data));

    // Older mesh data has no pool list: one pool as large as the data.
    NifBytes meshes = plain;
    // At this version the mesh data is the plain particle data followed by a single link, which is
    // null here.
    meshes.Link(NiStream::NULL_LINKID);
    object = LoadBody(V10_0_1_0, "NiMeshPSysData", meshes.Bytes());
    auto* meshData = NiDynamicCast<NiMeshPSysData>(object.Get());
    ASSERT_NE(meshData, nullptr);
    EXPECT_EQ(meshData->GetNumGenerations(), 1u);
    // The pool gets two places because the data has two slots.
    EXPECT_EQ(meshData->GetPoolCapacity(0), 2u);
    EXPECT_EQ(meshData->GetDefaultPoolSize(), 2u);
}

TEST_F(ParticleStreamTest, OldEmittersHaveNoRadiusVariation) {
    NifBytes b;
    b.U32(0).Str("box").U32(3).Link(NiStream::NULL_LINKID).U8(1);
    b.F32(1).F32(0.5f).F32(0.25f).F32(0).F32(0).F32(0); // speed .. planar angle variation
    b.F32(1).F32(0).F32(0).F32(1);                      // colour
    b.F32(2);                                           // radius
    b.F32(3).F32(0.5f);                                 // life span, variation
    b.Link(NiStream::NULL_LINKID).F32(4).F32(5).F32(6); // emitter object, box
    NiObjectPtr object = LoadBody(V10_0_1_0, "NiPSysBoxEmitter", b.Bytes());
    auto* box = NiDynamicCast<NiPSysBoxEmitter>(object.Get());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetName(), "box");
    EXPECT_EQ(box->GetOrder(), 3u);
    EXPECT_EQ(box->GetInitialRadius(), 2.0f);
    // In this layout the life span 3 follows directly after the radius 2. A reader that expected a
    // variation in between would take the 3 for it and end up with a life span of 0.5.
    EXPECT_EQ(box->GetRadiusVar(), 0.0f);
    EXPECT_EQ(box->GetLifeSpan(), 3.0f);
    EXPECT_EQ(box->GetLifeSpanVar(), 0.5f);
    // The depth is the last float in the record, so it is right only if every field before it was
    // read with the correct size.
    EXPECT_EQ(box->GetDepth(), 6.0f);
    NiObjectPtr again = RoundTrip(box);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->EqualsObject(box));
}

TEST_F(ParticleStreamTest, OldFloatControllersTakeTheirKeyDataAsAnInterpolator) {
    NifBytes controller;
    // The last link of this controller, 1, is the key data, the second object in the body. Only
    // object 0 is listed as a root, so the data is loaded through that link.
    controller.U32(0).Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2);
    controller.Link(NiStream::NULL_LINKID).Str("E").Link(1);
    NifBytes keys;
    keys.U32(0).U32(2).U32(1).F32(0).F32(1).F32(2).F32(5);
    VersionedStream stream(V10_0_1_0);
    ASSERT_TRUE(stream.LoadBody(BuildFileBody(
        V10_0_1_0, {{"NiPSysEmitterSpeedCtlr", controller.Bytes()}, {"NiFloatData", keys.Bytes()}},
        {0})))
        << stream.GetLastErrorMessage();
    auto* loaded = NiDynamicCast<NiPSysEmitterSpeedCtlr>(stream.GetObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    // The body contains no interpolator object, so this one has to be created while loading, from
    // the linked key data.
    ASSERT_NE(loaded->GetInterpolator(), nullptr);
    auto* rate = NiDynamicCast<NiFloatInterpolator>(loaded->GetInterpolator());
    ASSERT_NE(rate, nullptr);
    // The two keys are those written above: 1 at time 0 and 5 at time 2.
    EXPECT_EQ(rate->GetKeyCount(0), 2u);
    // There is no particle system in this body to look the modifier up in, yet the name has to be
    // kept.
    EXPECT_STREQ(loaded->GetModifierName(), "E");
}

TEST_F(ParticleStreamTest, TheAbstractEmitterDoesNotLoad) {
    NifBytes b;
    b.U32(0).Str("abstract").U32(0).Link(NiStream::NULL_LINKID).U8(1);
    VersionedStream stream(V10_0_1_0);
    // The class is not among the registered names, so loading ends with a missing create function,
    // whatever the record's bytes are.
    EXPECT_FALSE(stream.LoadBody(BuildFileBody(V10_0_1_0, {{"NiPSysEmitter", b.Bytes()}}, {0})));
    EXPECT_EQ(stream.GetLastError(), static_cast<std::uint32_t>(NiStream::NO_CREATE_FUNCTION));
}

TEST_F(ParticleStreamTest, TheLibraryRegistersItsClassesOnceInItsOrder) {
    // The 51 loader names, in the order the library registers them.
    const std::vector<std::string> expected = {
        "NiMeshParticleSystem",
        "NiMeshPSysData",
        "NiParticleSystem",
        "NiPSysAirFieldAirFrictionCtlr",
        "NiPSysAirFieldInheritVelocityCtlr",
        "NiPSysAirFieldModifier",
        "NiPSysAirFieldSpreadCtlr",
        "NiPSysAgeDeathModifier",
        "NiPSysBombModifier",
        "NiPSysBoundUpdateModifier",
        "NiPSysBoxEmitter",
        "NiPSysColliderManager",
        "NiPSysColorModifier",
        "NiPSysCylinderEmitter",
        "NiPSysData",
        "NiPSysDragFieldModifier",
        "NiPSysDragModifier",
        "NiPSysEmitterCtlr",
        "NiPSysEmitterCtlrData",
        "NiPSysEmitterDeclinationCtlr",
        "NiPSysEmitterDeclinationVarCtlr",
        "NiPSysEmitterInitialRadiusCtlr",
        "NiPSysEmitterLifeSpanCtlr",
        "NiPSysEmitterPlanarAngleCtlr",
        "NiPSysEmitterPlanarAngleVarCtlr",
        "NiPSysEmitterSpeedCtlr",
        "NiPSysFieldAttenuationCtlr",
        "NiPSysFieldMagnitudeCtlr",
        "NiPSysFieldMaxDistanceCtlr",
        "NiPSysGravityModifier",
        "NiPSysGravityFieldModifier",
        "NiPSysGravityStrengthCtlr",
        "NiPSysGrowFadeModifier",
        "NiPSysInitialRotAngleCtlr",
        "NiPSysInitialRotAngleVarCtlr",
        "NiPSysInitialRotSpeedCtlr",
        "NiPSysInitialRotSpeedVarCtlr",
        "NiPSysMeshEmitter",
        "NiPSysMeshUpdateModifier",
        "NiPSysModifierActiveCtlr",
        "NiPSysPlanarCollider",
        "NiPSysPositionModifier",
        "NiPSysRadialFieldModifier",
        "NiPSysResetOnLoopCtlr",
        "NiPSysRotationModifier",
        "NiPSysSpawnModifier",
        "NiPSysSphereEmitter",
        "NiPSysSphericalCollider",
        "NiPSysTurbulenceFieldModifier",
        "NiPSysUpdateCtlr",
        "NiPSysVortexFieldModifier",
    };
    // Checks the list above before using it, so a name lost while editing shows up as a wrong
    // count.
    ASSERT_EQ(expected.size(), 51u);
    // Copied into strings so that the comparison goes by text and not by address.
    std::vector<std::string> names(NiParticleClassNames().begin(), NiParticleClassNames().end());
    // Order matters in this comparison and it is not alphabetical: the age-death modifier comes
    // after the air-field classes. Sorting either list would break the test.
    EXPECT_EQ(names, expected);

    // A second start-up changes nothing; one shut-down removes the loaders.
    NiParticleInit();
    // Written while the loaders are registered. The same bytes are loaded twice below, so the
    // difference in result comes from the registration and not from the file.
    const std::vector<std::uint8_t> file = Write(ParticleSceneDesc{});
    // The library has been started twice by now, in SetUp and just above. One shut-down is enough
    // because starts are not counted.
    NiParticleShutdown();
    {
        // A new stream for this load, so the error read from it belongs to this load.
        NiStream stream;
        EXPECT_FALSE(stream.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())));
        EXPECT_EQ(stream.GetLastError(), static_cast<std::uint32_t>(NiStream::NO_CREATE_FUNCTION));
    }
    // The library is already down here, and shutting it down again must not keep the next start
    // from registering the loaders.
    NiParticleShutdown();
    // Besides preparing the last load, this leaves the library running, as TearDown finds it after
    // the other tests.
    NiParticleInit();
    NiStream stream;
    EXPECT_TRUE(stream.LoadFromMemory(file.data(), static_cast<unsigned int>(file.size())));
}

} // namespace
