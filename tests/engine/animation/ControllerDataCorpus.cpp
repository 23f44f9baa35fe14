// Writes the seed corpus of the controller fuzz target with this system's own writers
// when CONTROLLER_DATA_CORPUS names a folder (a test that does nothing otherwise):
//   CONTROLLER_DATA_CORPUS=fuzz/corpus/controller_data build/tests/engine/animation/test_engine_animation
// Each file is one byte choosing the fuzz target's file version, then the file after its
// header as that version lays it out.

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiTexturingProperty.h"
#include "tests/engine/animation/ControllerTestSupport.h"
#include "tests/engine/animation/KeyMakers.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The fuzz target's versions, in its order.
const std::uint32_t kControllerCorpusVersions[] = {
    NiStream::GetVersion(4, 2, 2, 0),    NiStream::GetVersion(10, 1, 0, 103),
    NiStream::GetVersion(10, 1, 0, 104), NiStream::GetVersion(10, 1, 0, 108),
    NiStream::GetVersion(10, 1, 0, 110), NiStream::GetVersion(10, 1, 0, 113),
    NiStream::GetVersion(20, 0, 0, 4),
};
constexpr std::uint8_t kControllerCorpusCurrent = 6;

// A saved file of the current version without its header (line, version, byte order,
// user version).
std::vector<std::uint8_t> ControllerCorpusBody(const std::vector<std::uint8_t>& file) {
    // The first newline ends the text line of the header. The search has to find one, because the
    // offset below is counted from it.
    const auto line = std::find(file.begin(), file.end(), std::uint8_t('\n'));
    // Skips the newline (1), the version (4), the byte order (1) and the user version (4), ten
    // bytes in all. What remains starts with the object count, as the bodies from BuildFileBody
    // do.
    return std::vector<std::uint8_t>(line + 1 + 4 + 1 + 4, file.end());
}

// Writes a seed after checking that it loads as the version its index picks.
void ControllerCorpusWrite(const char* folder, const std::string& name, std::uint8_t index,
                           const std::vector<std::uint8_t>& body) {
    // The body carries no version of its own, so the stream is told which layout to read. An index
    // that doesn't match the body's layout shows up here as a load error.
    VersionedStream stream(kControllerCorpusVersions[index]);
    // An EXPECT records the failure and carries on, so a seed that does not load fails the test
    // but is still written to the folder.
    EXPECT_TRUE(stream.LoadBody(body)) << name << ": " << stream.GetLastErrorMessage();
    std::vector<std::uint8_t> file{index};
    file.insert(file.end(), body.begin(), body.end());
    // Binary mode keeps bytes equal to a newline from being translated on Windows. The temporary
    // stream closes at the end of this statement. The folder has to exist already, since ofstream
    // creates files but no directories.
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

} // namespace

// Each block below builds one kind of file and hands it to ControllerCorpusWrite. The blocks share
// only `folder`, so one can be added or removed without touching the others. The seed names must
// stay distinct, because a repeated name overwrites the earlier file.
TEST_F(ControllerTest, WritesTheControllerSeedCorpus) {
    const char* folder = std::getenv("CONTROLLER_DATA_CORPUS");
    if (!folder) {
        // The skip returns from the test body, so `folder` is not null in the blocks below.
        GTEST_SKIP() << "CONTROLLER_DATA_CORPUS not set";
    }
    // A KF file with text keys, as the writer makes them.
    {
        KfWriter writer("walk");
        writer.AddChannel(SlideChannel("Spine", 0, 2));
        // Unlike the Spine channel, which has only translations, this one has rotations and scales
        // but no translations. Its key lists also end at different times, 1 and 2, and the last
        // scale is negative.
        KfWriter::TransformChannel arm;
        arm.m_kObjectName = "Arm";
        NiQuaternion turn;
        turn.FromAngleAxis(1.0f, NiPoint3::UNIT_Z);
        arm.m_kRotations = {{0, NiQuaternion::IDENTITY}, {1, turn}};
        arm.m_kScales = {{0, 1}, {2, -2}};
        writer.AddChannel(arm);
        writer.AddTextKey(0, "morph:a");
        writer.AddTextKey(0.5f, "step");
        writer.AddTextKey(1, "morph:b");
        writer.SetAccumRootName("Bip01");
        ControllerCorpusWrite(folder, "kf_walk", kControllerCorpusCurrent,
                              ControllerCorpusBody(writer.Save()));
    }
    // A model with a controller manager, two bound sequences and the multi-target
    // controller they made; the accumulation root keeps its own controller.
    {
        TestSkeleton skeleton;
        NiControllerManagerPtr manager = new NiControllerManager(skeleton.m_spRoot, true);
        NiControllerSequencePtr walk = SlideSequence("walk", {"Spine", "Arm", "Bip01"}, 0, 1,
                                                     {{0, "morph:a"}, {1, "morph:b"}});
        walk->SetAccumRootName("Bip01");
        // This sequence leaves out "Bip01", so the two sequences overlap on "Spine" and "Arm"
        // only. Its "morph:b" key is at 1.5 instead of 1, which gives the same pair of text keys a
        // different spacing in each sequence.
        NiControllerSequencePtr run = SlideSequence("run", {"Spine", "Arm"}, 1, 3,
                                                    {{0, "morph:a"}, {1.5f, "morph:b"}});
        manager->AddSequence(walk);
        manager->AddSequence(run);
        // Only the root is passed to Save, so everything else gets into the file by being linked
        // from it, directly or through other objects.
        ControllerCorpusWrite(folder, "model_with_manager", kControllerCorpusCurrent,
                              ControllerCorpusBody(Save({skeleton.m_spRoot})));
    }
    // Sequence layouts from 10.1.0.104 on.
    for (std::uint8_t index : {2, 3, 4, 5}) {
        const std::uint32_t version = kControllerCorpusVersions[index];
        // The order is fixed by the links inside SeqBody, which are positions in this list: 1 is
        // the interpolator, 2 the text keys and 3 the palette.
        std::vector<HandObject> objects = {{"NiControllerSequence", SeqBody(version).Bytes()},
                                           {"NiFloatInterpolator", BlendFloatBody(version, 3.0f).Bytes()},
                                           {"NiTextKeyExtraData", SeqTextKeysBody(version).Bytes()}};
        if (version >= kSeqV113) {
            objects.push_back({"NiStringPalette", SeqPaletteBody(version).Bytes()});
        }
        // Only the sequence is a top object, the others being reached through its links. to_string
        // takes the index as an int, so the names end in a digit, as in "sequence_2".
        ControllerCorpusWrite(folder, "sequence_" + std::to_string(index), index,
                              BuildFileBody(version, objects, {0}));
    }
    // The older sequence layout, naming keyframe controllers.
    {
        const std::uint32_t version = kControllerCorpusVersions[1];
        NifBytes body = ObjectBody(version);
        // Link 2 is the text keys, and the count of 2 covers the pairs that follow: "Arm" with the
        // controller at 1, and "Spine" with a null link, which gives the loader an entry that has
        // no controller.
        body.Str("walk").Str("Bip01").Link(2).U32(2).Str("Arm").Link(1).Str("Spine").Link(NiStream::NULL_LINKID);
        NifBytes keyframe = SingleInterpControllerBody(version, 0x0A, 0, NiStream::NULL_LINKID,
                                                 NiStream::NULL_LINKID, 0.5f, 2.0f, 1.5f);
        keyframe.Link(NiStream::NULL_LINKID);
        ControllerCorpusWrite(folder, "sequence_old", 1,
                              BuildFileBody(version, {{"NiControllerSequence", body.Bytes()},
                                                      {"NiKeyframeController", keyframe.Bytes()},
                                                      {"NiTextKeyExtraData", SeqTextKeysBody(version).Bytes()}},
                                            {0}));
    }
    // A keyframe manager of 4.2.2.0 with an embedded sequence and a file entry.
    {
        const std::uint32_t version = kControllerCorpusVersions[0];
        NifBytes manager = ObjectBody(version);
        manager.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(2).Link(NiStream::NULL_LINKID);
        // Two entries, each led by a byte that picks its form. With 1 come a name and a file path,
        // with 0 a link to the embedded sequence at position 1.
        manager.U32(2).U8(1).Str("run").Str("Anim\\run.kf").U32(0).U8(0).Link(1);
        NifBytes sequence = ObjectBody(version);
        sequence.Str("walk").U32(0).Link(NiStream::NULL_LINKID).U32(1).Str("Arm").Link(2);
        NifBytes keyframe = ObjectBody(version);
        keyframe.Link(NiStream::NULL_LINKID).U16(8).F32(1).F32(0).F32(0).F32(4)
            .Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
        // The sequence is a top object as well as being linked from the manager, so the loader
        // meets the same object by two routes.
        ControllerCorpusWrite(folder, "keyframe_manager", 0,
                              BuildFileBody(version, {{"NiKeyframeManager", manager.Bytes()},
                                                      {"NiSequence", sequence.Bytes()},
                                                      {"NiKeyframeController", keyframe.Bytes()}},
                                            {0, 1}));
    }
    // Interpolator controllers with the manager-controlled byte, and a multi-target
    // controller over a node.
    {
        const std::uint32_t version = kControllerCorpusVersions[3];
        NifBytes transform = SingleInterpControllerBody(version, 0x0C, 1, 1);
        NifBytes multi = InterpControllerBody(version, 0x2C, 0);
        // The count has to equal the number of links after it, here two null ones.
        multi.U16(2).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
        ControllerCorpusWrite(folder, "controllers_3", 3,
                              BuildFileBody(version, {{"NiTransformController", transform.Bytes()},
                                                      {"NiFloatInterpolator", BlendFloatBody(version, 1.0f).Bytes()},
                                                      {"NiMultiTargetTransformController", multi.Bytes()}},
                                            {0, 2}));
    }
    // A model whose material, texturing property, light, extra data and visibility are
    // animated, with a morpher, a UV controller and bone levels of detail.
    {
        NiNodePtr root = new NiNode;
        root->SetName("Scene Root");
        NiMaterialPropertyPtr material = new NiMaterialProperty;
        root->AddProperty(material);
        NiTexturingPropertyPtr texturing = new NiTexturingProperty;
        texturing->SetBaseMap(new NiTexturingProperty::Map(nullptr, 0));
        texturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap);
        root->AddProperty(texturing);
        NiPointer<NiPointLight> light = new NiPointLight;
        root->AttachChild(light);
        const float floats[] = {1, 2, 3, 4};
        // The three names given here are the ones the extra-data controllers below are made with,
        // so a rename has to be done in both places.
        root->AddExtraData("Glow", new NiFloatExtraData(0.5f));
        root->AddExtraData("Array", new NiFloatsExtraData(4, floats));
        root->AddExtraData("Tint", new NiColorExtraData);
        NiFloatDataPtr ramp = new NiFloatData;
        // The key array comes from new[] and is freed by the data object that takes it. The count
        // of 2 must match the array. This one ramp is shared by the float interpolators below.
        ramp->ReplaceKeys(KeyArrayOf({FloatKey(0.0f, 0.0f), FloatKey(1.0f, 3.5f)}), 2, LINKEY);
        // Setting the target also hangs the controller on that object. This is what keeps a
        // controller passed as a bare `new` alive and brings it into the file when the root is
        // saved.
        const auto attach = [](NiSingleInterpController* controller, NiObjectNET* target,
                               NiInterpolator* interpolator) {
            controller->SetInterpolator(interpolator);
            controller->SetBeginKeyTime(0.0f);
            controller->SetEndKeyTime(1.0f);
            controller->SetTarget(target);
        };
        NiMaterialColorControllerPtr colour = new NiMaterialColorController;
        colour->SetSelector(NiMaterialColorController::DIFF);
        attach(colour, material, new NiPoint3Interpolator(NiPoint3(1.5f, 0.5f, -1.0f)));
        attach(new NiAlphaController, material, new NiFloatInterpolator(ramp));
        NiTextureTransformControllerPtr scroll = new NiTextureTransformController;
        scroll->SetAffectedMap(true, 0, NiTextureTransformController::TT_ROTATE);
        attach(scroll, texturing, new NiFloatInterpolator(ramp));
        NiFlipControllerPtr flip = new NiFlipController;
        // Two null textures make a flip list with entries but no images, so the seed needs no
        // texture objects.
        flip->AddTexture(nullptr);
        flip->AddTexture(nullptr);
        attach(flip, texturing, new NiFloatInterpolator(ramp));
        attach(new NiVisController, root, new NiBoolInterpolator(false));
        attach(new NiFloatExtraDataController("Glow"), root, new NiFloatInterpolator(ramp));
        // Index 3 is the last of the four floats in "Array".
        attach(new NiFloatsExtraDataController("Array", 3), root, new NiFloatInterpolator(ramp));
        attach(new NiFloatsExtraDataPoint3Controller("Array", 2), root,
               new NiPoint3Interpolator(NiPoint3(1, 2, 3)));
        attach(new NiColorExtraDataController("Tint"), root,
               new NiColorInterpolator(NiColorA(1, 0.5f, 0, 1)));
        attach(new NiLightDimmerController, light, new NiFloatInterpolator(ramp));
        attach(new NiLightColorController, light, new NiPoint3Interpolator(NiPoint3(0.5f, 2, 0)));

        NiMorphDataPtr morph = new NiMorphData;
        // Two targets of three vertices. The targets have to exist before they can be named.
        morph->SetTargets(2, 3);
        morph->SetTargetName(0, "Base");
        morph->SetTargetName(1, "Smile");
        morph->SetRelativeTargets(true);
        NiGeomMorpherControllerPtr morpher = new NiGeomMorpherController(morph);
        // Only target 1, "Smile", gets an interpolator, and target 0, "Base", is left without one.
        morpher->SetInterpolator(new NiFloatInterpolator(ramp), 1);
        NiUVDataPtr uv = new NiUVData;
        uv->ReplaceUTilingKeys(KeyArrayOf({FloatKey(0.0f, 1.0f), FloatKey(1.0f, 0.0f)}), 2, LINKEY);
        NiUVControllerPtr scrolling = new NiUVController(uv, 0);
        std::vector<std::vector<NiNode*>> bones(2);
        for (int i = 0; i < 2; ++i) {
            auto* bone = new NiNode;
            root->AttachChild(bone);
            // The lists hold plain pointers, and the bones stay alive because the root owns them
            // as children.
            bones[i].push_back(bone);
        }
        NiBoneLODControllerPtr lod = new NiBoneLODController;
        // One bone list and one empty inner list for each of the two levels. The levels have to be
        // set before level 1, the higher of 0 and 1, is selected below.
        lod->SetLevels(bones, {{}, {}}, {});
        lod->SetTarget(root);
        lod->SetBoneLOD(1);
        // The morpher and the UV controller were given no target, so nothing under the root links
        // to them and they are saved as top objects of their own.
        ControllerCorpusWrite(folder, "property_controllers", kControllerCorpusCurrent,
                              ControllerCorpusBody(Save({root, morpher, scrolling})));
    }
    // Older controllers that link key data: a flip book timed by frames, an alpha ramp
    // and morph data with weight keys under its morpher.
    {
        const std::uint32_t version = kControllerCorpusVersions[1];
        NifBytes flip = SingleInterpControllerBody(version, 0x0C);
        flip.U32(0).F32(0.0f).F32(0.25f).U32(2).Link(NiStream::NULL_LINKID).Link(NiStream::NULL_LINKID);
        NifBytes alpha = SingleInterpControllerBody(version, 0x0C);
        // Position 3 in the list below is the NiFloatData. The morpher's link 4 is the NiMorphData
        // in the same way, so reordering that list means changing both numbers.
        alpha.Link(3);
        NifBytes morpher = InterpControllerBody(version, 0x0C);
        morpher.U16(1).Link(4).U8(1);
        const NifBytes data = ObjectBody(version).U32(2).U32(LINKEY).F32(0).F32(0).F32(1).F32(1);
        NifBytes morph = ObjectBody(version);
        // Two targets of one vertex each, then the relative-targets byte.
        morph.U32(2).U32(1).U8(1);
        // Target 0 has no weight keys, yet its key type is still written, as 0, before its vertex
        // (1, 2, 3).
        morph.U32(0).U32(0).F32(1).F32(2).F32(3);
        // Target 1 has two linear keys, weight 0 at time 0 and weight 1 at time 1, then its vertex
        // (4, 5, 6).
        morph.U32(2).U32(LINKEY).F32(0).F32(0).F32(1).F32(1).F32(4).F32(5).F32(6);
        ControllerCorpusWrite(folder, "legacy_controllers", 1,
                              BuildFileBody(version, {{"NiFlipController", flip.Bytes()},
                                                      {"NiAlphaController", alpha.Bytes()},
                                                      {"NiGeomMorpherController", morpher.Bytes()},
                                                      {"NiFloatData", data.Bytes()},
                                                      {"NiMorphData", morph.Bytes()}},
                                            {0, 1, 2}));
    }
}
