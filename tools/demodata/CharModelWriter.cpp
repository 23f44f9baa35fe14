#include "tools/demodata/CharModelWriter.h"

#include "engine/animation/NiTransformController.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "tools/dds/DdsWriter.h"
#include "tools/kf/KfWriter.h"
#include "tools/kfm/KfmWriter.h"

#include <memory>

namespace charmodel {

const char* const kLinkNames[27] = {
    "HatAcc",       "HairLink",      "FaceLink",     "Eye",          "Mouth",
    "Chest",        "Chest_R",       "Back",         "TopLink",      "LeftShoulder",
    "RightShoulder", "Shield",       "Weapon",       "LeftBracelet", "RightBracelet",
    "Belt",         "Tail",          "LeftShoesAcc", "RightShoesAcc", "LeftUpperArm",
    "RightUpperArm", "LeftThigh",    "RightThigh",   "LeftCalf",     "RightCalf",
    "World",        "World_Cos",
};

const std::vector<SequenceSpec>& ClassSequences() {
    static const std::vector<SequenceSpec> sequences = {
        {801100, "stand_start", {}},
        {101000, "stand", {}},
        {102000, "stand_battle", {}},
        {201000, "walk", {}},
        {202000, "run", {}},
        {202010, "run_sword", {}},
        {100300, "jump", {"Jump"}},
        {301000, "attack", {"Hit", "AE_Swing", "SE_Swing"}},
        {301010, "attack_sword", {"Hit", "AE_Slash", "SE_Slash"}},
        {401000, "damage", {"SE_Damage"}},
        {501000, "dead", {"SE_Dead"}},
        {801000, "collect", {"Hit"}},
        {911000, "emote_greet", {"SE_Greet"}},
        {912000, "emote_bow", {}},
        {102010, "create_idle", {}},
        {102020, "create_greet", {}, true},
        {102030, "create_turn", {}},
    };
    return sequences;
}

namespace {

std::vector<std::uint8_t> CharModelSave(NiObject* top) {
    NiStream stream;
    stream.InsertObject(top);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    return std::vector<std::uint8_t>(block.get(), block.get() + size);
}

// A textured quad of the given size around the origin, lifted by `z`.
NiTriShape* CharModelQuad(const char* name, float size, float z) {
    const float h = size * 0.5f;
    auto* positions = new NiPoint3[4]{NiPoint3(-h, 0, z), NiPoint3(h, 0, z), NiPoint3(h, 0, z + size),
                                      NiPoint3(-h, 0, z + size)};
    auto* normals = new NiPoint3[4]{NiPoint3(0, -1, 0), NiPoint3(0, -1, 0), NiPoint3(0, -1, 0),
                                    NiPoint3(0, -1, 0)};
    auto* uvs = new NiPoint2[4]{NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
    auto* triangles = new std::uint16_t[6]{0, 1, 2, 0, 2, 3};
    auto* shape = new NiTriShape(4, positions, normals, nullptr, uvs, 1, 0, 2, triangles);
    shape->SetName(name);
    shape->AddProperty(new NiTexturingProperty);
    return shape;
}

NiNode* CharModelNode(const char* name, NiNode* parent = nullptr) {
    auto* node = new NiNode;
    node->SetName(name);
    if (parent) {
        parent->AttachChild(node);
    }
    return node;
}

// Gives the geometry a skin of one bone that moves all four corners.
void CharModelSkin(NiTriShape* shape, NiNode* rootParent, NiNode* bone) {
    NiSkinData::BoneData data;
    data.SetWeights({{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}});
    std::vector<NiSkinData::BoneData> bones;
    bones.push_back(std::move(data));
    auto* skinData = new NiSkinData(NiTransform(), std::move(bones));
    shape->SetSkinInstance(new NiSkinInstance(skinData, rootParent, {bone}));
}

// "LOD0"-"LOD2" below `parent`, each with "Body", "Leg" and "Shoes" geometry; skinned to
// `bone` when one is given.
void CharModelLevels(NiNode* parent, NiNode* bone) {
    for (int level = 0; level < 3; ++level) {
        NiNode* lod = CharModelNode(kLodNames[level], parent);
        for (int part = 0; part < 3; ++part) {
            NiNode* holder = CharModelNode(kPartNames[part], lod);
            const std::string name = std::string(kPartNames[part]) + "Mesh" + std::to_string(level);
            NiTriShape* shape = CharModelQuad(name.c_str(), 10.0f, 30.0f - 15.0f * part);
            holder->AttachChild(shape);
            if (bone) {
                CharModelSkin(shape, parent, bone);
            }
        }
        if (level > 0) {
            lod->SetAppCulled(true);
        }
    }
}

} // namespace

std::vector<std::uint8_t> BuildBodyNif() {
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(bone);
    NiNode* spine = CharModelNode("Bip01 Spine", bone);
    for (int i = 0; i < 27; ++i) {
        NiNode* link = CharModelNode(kLinkNames[i], spine);
        if (i == 1) {
            link->SetTranslate(NiPoint3(0, 0, 55.0f));
        }
    }
    NiNode* face = CharModelNode(kFaceNode, spine);
    face->AttachChild(CharModelQuad("FaceMesh", 4.0f, 50.0f));
    NiNode* eyes = CharModelNode(kEyeNode, spine);
    eyes->AttachChild(CharModelQuad("EyeMesh", 2.0f, 52.0f));
    NiNode* hair = CharModelNode(kHairNode, spine);
    hair->AttachChild(CharModelQuad("HairMesh", 5.0f, 54.0f));
    CharModelNode(kCollisionNode, root);
    CharModelNode(kNameNode, root)->SetTranslate(NiPoint3(0, 0, 65.0f));
    CharModelLevels(root, bone);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildSetNif() {
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    CharModelLevels(root, bone);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildPartNif(const std::string& name, bool twoParts, bool eyeNode) {
    NiNodePtr root = CharModelNode(name.c_str());
    if (twoParts) {
        for (const char* side : {"Left", "Right"}) {
            NiNode* part = CharModelNode(side, root);
            part->SetTranslate(NiPoint3(side[0] == 'L' ? -3.0f : 3.0f, 0, 0));
            part->AttachChild(CharModelQuad((std::string(side) + "Mesh").c_str(), 3.0f, 0.0f));
        }
    } else {
        root->AttachChild(CharModelQuad((name + "Mesh").c_str(), 3.0f, 0.0f));
    }
    if (eyeNode) {
        CharModelNode(kEyeNode, root)->AttachChild(CharModelQuad("FaceEyeMesh", 1.0f, 1.0f));
    }
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildDamageShakeNif() {
    NiNodePtr root = CharModelNode("CharDamageShake");
    NiNode* shaken = CharModelNode("Shake", root);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(shaken);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildFlatDds(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i) {
        rgba.insert(rgba.end(), {red, green, blue, 255});
    }
    return WriteDds32(4, 4, rgba);
}

std::vector<File> BuildClassFolder(const std::string& folder, bool male) {
    const std::string stem = folder + (male ? "-m" : "-f");
    const std::string dir = "ResChar/" + stem + "/";
    std::vector<File> files;
    files.push_back({dir + stem + ".nif", BuildBodyNif()});

    std::vector<KfWriter> clips;
    KfmWriter set;
    set.m_kModelPath = stem + ".nif";
    set.m_kModelRoot = "Scene Root";
    int index = 0;
    for (const SequenceSpec& spec : ClassSequences()) {
        KfWriter clip(spec.m_pcName);
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = kBoneRoot;
        channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(0, 0, 1.0f)}};
        clip.AddChannel(channel);
        clip.AddTextKey(0.0f, "start");
        const float step = 1.0f / static_cast<float>(spec.m_kTextKeys.size() + 1);
        for (std::size_t i = 0; i < spec.m_kTextKeys.size(); ++i) {
            clip.AddTextKey(step * static_cast<float>(i + 1), spec.m_kTextKeys[i]);
        }
        clip.AddTextKey(1.0f, "end");
        clip.SetKeyRange(0.0f, 1.0f);
        if (spec.m_bOnce) {
            clip.SetCycleType(NiControllerSequence::CLAMP);
        }
        clips.push_back(std::move(clip));
        set.AddSequence(spec.m_uiCode, (stem + ".kf").c_str(), index++);
    }
    std::vector<std::uint8_t> kf;
    {
        // The KF file holds the clips in order, each one controller sequence.
        NiStream stream;
        for (const KfWriter& clip : clips) {
            stream.InsertObject(clip.Build());
        }
        std::unique_ptr<unsigned char[]> block;
        unsigned int size = 0;
        if (stream.SaveToMemory(block, size)) {
            kf.assign(block.get(), block.get() + size);
        }
    }
    files.push_back({dir + stem + ".kf", std::move(kf)});
    files.push_back({dir + stem + ".kfm", set.SaveBinary("2.0.0.0")});
    files.push_back({dir + "Face001.nif", BuildPartNif("Face001", false, true)});
    files.push_back({dir + stem + "-face000.dds", BuildFlatDds(230, 190, 160)});
    files.push_back({dir + stem + "-face001.dds", BuildFlatDds(220, 180, 150)});
    files.push_back({dir + "EyeShape000.dds", BuildFlatDds(40, 40, 60)});
    files.push_back({dir + "Hair001.nif", BuildPartNif("Hair001", false)});
    files.push_back({dir + "Hair001.dds", BuildFlatDds(90, 60, 30)});
    files.push_back({dir + "set001.nif", BuildSetNif()});
    files.push_back({dir + "set002.nif", BuildSetNif()});
    files.push_back({dir + "set255.nif", BuildSetNif()});
    files.push_back({dir + "Set001.dds", BuildFlatDds(120, 120, 140)});
    return files;
}

} // namespace charmodel
