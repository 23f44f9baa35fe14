#include "tools/demodata/CharModelWriter.h"

#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiTransformController.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "tools/dds/DdsWriter.h"
#include "tools/kf/KfWriter.h"
#include "tools/kfm/KfmWriter.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <set>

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

// Where each link node sits on the placeholder figure (see CharModelBodyPart).
const NiPoint3 kCharModelLinkPlaces[27] = {
    NiPoint3(0.0f, 0.0f, 75.0f),    // HatAcc
    NiPoint3(0.0f, 0.0f, 70.0f),    // HairLink
    NiPoint3(0.0f, 0.0f, 58.0f),    // FaceLink
    NiPoint3(0.0f, -6.0f, 65.0f),   // Eye
    NiPoint3(0.0f, -6.0f, 61.0f),   // Mouth
    NiPoint3(0.0f, -5.5f, 50.0f),   // Chest
    NiPoint3(-5.0f, -5.5f, 50.0f),  // Chest_R
    NiPoint3(0.0f, 5.5f, 48.0f),    // Back
    NiPoint3(0.0f, 0.0f, 46.0f),    // TopLink
    NiPoint3(13.0f, 0.0f, 57.0f),   // LeftShoulder
    NiPoint3(-13.0f, 0.0f, 57.0f),  // RightShoulder
    NiPoint3(15.0f, -2.0f, 36.0f),  // Shield
    NiPoint3(-15.0f, -2.0f, 36.0f), // Weapon
    NiPoint3(14.5f, 0.0f, 40.0f),   // LeftBracelet
    NiPoint3(-14.5f, 0.0f, 40.0f),  // RightBracelet
    NiPoint3(0.0f, -5.5f, 34.0f),   // Belt
    NiPoint3(0.0f, 5.5f, 34.0f),    // Tail
    NiPoint3(4.5f, -3.0f, 3.0f),    // LeftShoesAcc
    NiPoint3(-4.5f, -3.0f, 3.0f),   // RightShoesAcc
    NiPoint3(14.5f, 0.0f, 50.0f),   // LeftUpperArm
    NiPoint3(-14.5f, 0.0f, 50.0f),  // RightUpperArm
    NiPoint3(4.5f, 0.0f, 28.0f),    // LeftThigh
    NiPoint3(-4.5f, 0.0f, 28.0f),   // RightThigh
    NiPoint3(4.5f, 0.0f, 14.0f),    // LeftCalf
    NiPoint3(-4.5f, 0.0f, 14.0f),   // RightCalf
    NiPoint3(0.0f, 0.0f, 0.0f),     // World
    NiPoint3(0.0f, 0.0f, 0.0f),     // World_Cos
};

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

// The length of a box corner's normal along each axis (1 / sqrt 3).
constexpr float kCharModelCornerNormal = 0.57735027f;

// One box of a generated model: its centre across (x, y), its size and the height of its
// foot.
struct CharModelBoxSpec {
    float m_fX;
    float m_fY;
    float m_fWidth;
    float m_fDepth;
    float m_fZ;
    float m_fHeight;
};

// Closed, textured geometry made of boxes. Each face has its own four corners,
// counter-clockwise seen from outside as every demo model's visible side is, so the model
// shows from all around. A corner's normal points out of the box's corner (the same in the
// three faces that meet there): the back faces pushed out along the normals, the outline,
// make a closed hull that shows around the box from every side, also face on.
NiTriShape* CharModelBoxes(const char* name, const std::vector<CharModelBoxSpec>& boxes) {
    const auto boxCount = static_cast<std::uint16_t>(boxes.size());
    const std::uint16_t vertices = static_cast<std::uint16_t>(boxCount * 24);
    auto* positions = new NiPoint3[vertices];
    auto* normals = new NiPoint3[vertices];
    auto* uvs = new NiPoint2[vertices];
    auto* triangles = new std::uint16_t[boxCount * 36];
    std::uint16_t v = 0;
    std::size_t t = 0;
    for (const CharModelBoxSpec& box : boxes) {
        const float x0 = box.m_fX - box.m_fWidth * 0.5f;
        const float x1 = box.m_fX + box.m_fWidth * 0.5f;
        const float y0 = box.m_fY - box.m_fDepth * 0.5f;
        const float y1 = box.m_fY + box.m_fDepth * 0.5f;
        const float z0 = box.m_fZ;
        const float z1 = box.m_fZ + box.m_fHeight;
        const NiPoint3 faces[6][4] = {
            // -Y, +Y, +X, -X, +Z, -Z
            {NiPoint3(x0, y0, z0), NiPoint3(x1, y0, z0), NiPoint3(x1, y0, z1), NiPoint3(x0, y0, z1)},
            {NiPoint3(x1, y1, z0), NiPoint3(x0, y1, z0), NiPoint3(x0, y1, z1), NiPoint3(x1, y1, z1)},
            {NiPoint3(x1, y0, z0), NiPoint3(x1, y1, z0), NiPoint3(x1, y1, z1), NiPoint3(x1, y0, z1)},
            {NiPoint3(x0, y1, z0), NiPoint3(x0, y0, z0), NiPoint3(x0, y0, z1), NiPoint3(x0, y1, z1)},
            {NiPoint3(x0, y0, z1), NiPoint3(x1, y0, z1), NiPoint3(x1, y1, z1), NiPoint3(x0, y1, z1)},
            {NiPoint3(x0, y1, z0), NiPoint3(x1, y1, z0), NiPoint3(x1, y0, z0), NiPoint3(x0, y0, z0)},
        };
        const NiPoint2 corners[4] = {NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
        for (const auto& face : faces) {
            for (int c = 0; c < 4; ++c) {
                const NiPoint3& corner = face[c];
                positions[v + c] = corner;
                normals[v + c] = NiPoint3(corner.x > box.m_fX ? 1.0f : -1.0f,
                                          corner.y > box.m_fY ? 1.0f : -1.0f,
                                          corner.z > z0 ? 1.0f : -1.0f) *
                                 kCharModelCornerNormal;
                uvs[v + c] = corners[c];
            }
            for (const std::uint16_t i : {0, 1, 2, 0, 2, 3}) {
                triangles[t++] = static_cast<std::uint16_t>(v + i);
            }
            v = static_cast<std::uint16_t>(v + 4);
        }
    }
    auto* shape = new NiTriShape(vertices, positions, normals, nullptr, uvs, 1, 0,
                                 static_cast<std::uint16_t>(boxCount * 12), triangles);
    shape->SetName(name);
    shape->AddProperty(new NiTexturingProperty);
    return shape;
}

// A small cube standing on the origin: the stand-in of a face, hair or item model.
NiTriShape* CharModelCube(const char* name, float size) {
    return CharModelBoxes(name, {{0.0f, 0.0f, size, size, 0.0f, size}});
}

NiNode* CharModelNode(const char* name, NiNode* parent = nullptr) {
    auto* node = new NiNode;
    node->SetName(name);
    if (parent) {
        parent->AttachChild(node);
    }
    return node;
}

// The "#CD" node with the box a click on the character hits: the field's actor picks test
// collision volumes only, so a character without one cannot be clicked. The box stands on
// the origin, width x depth across and height high.
void CharModelPickBox(NiNode* root, float width, float depth, float height) {
    NiNode* node = CharModelNode(kCollisionNode, root);
    auto* collision = new NiCollisionData(node);
    collision->SetCollisionMode(NiCollisionData::USE_ABV);
    collision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    collision->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
        NiPoint3(0.0f, 0.0f, height * 0.5f), NiPoint3(1.0f, 0.0f, 0.0f),
        NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
        NiPoint3(width * 0.5f, depth * 0.5f, height * 0.5f)));
}

// Gives the geometry a skin of one bone that moves every vertex.
void CharModelSkin(NiTriShape* shape, NiNode* rootParent, NiNode* bone) {
    NiSkinData::BoneData data;
    std::vector<NiSkinData::BoneVertData> weights;
    for (std::uint16_t i = 0; i < shape->GetModelData()->GetVertexCount(); ++i) {
        weights.push_back({i, 1.0f});
    }
    data.SetWeights(std::move(weights));
    // The bone's share of the mesh, in its own space (the bone sits at the skin's origin):
    // what the skinned geometry's bound is made from.
    data.m_kBound = shape->GetModelData()->GetBound();
    std::vector<NiSkinData::BoneData> bones;
    bones.push_back(std::move(data));
    auto* skinData = new NiSkinData(NiTransform(), std::move(bones));
    auto* skin = new NiSkinInstance(skinData, rootParent, {bone});
    // Partitioned as the cartoon shading's skinned shaders draw it: up to 20 bones a
    // partition, 4 a vertex.
    NiPointer<NiSkinPartition> partition = new NiSkinPartition;
    if (partition->MakePartitions(*static_cast<NiTriBasedGeomData*>(shape->GetModelData()),
                                  *skinData, 20, 4, true)) {
        skin->SetSkinPartition(partition);
    }
    shape->SetSkinInstance(skin);
}

// A base map of one colour carried in the model's file.
NiSourceTexture* CharModelFlatTexture(const std::uint8_t (&colour)[3]) {
    NiPointer<NiPixelData> pixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* texel = pixels->GetPixels();
    for (int i = 0; i < 16; ++i, texel += 4) {
        std::copy(colour, colour + 3, texel);
        texel[3] = 255;
    }
    return NiSourceTexture::CreateFromPixelData(pixels, NiTexture::FormatPrefs());
}

// Geometry with a base map of one colour.
NiTriShape* CharModelPainted(NiTriShape* shape, const std::uint8_t (&colour)[3]) {
    static_cast<NiTexturingProperty*>(shape->GetProperty(NiProperty::TEXTURING))
        ->SetBaseTexture(CharModelFlatTexture(colour));
    return shape;
}

// The placeholder figure stands about 74 units tall with its front toward -Y (its left
// hand toward +X): the body part is the torso with both arms (and the look's pads and
// robe), the leg part both legs, the shoes part both feet.
NiTriShape* CharModelBodyPart(int part, const char* name, const BodyLook& look) {
    switch (part) {
    case 0: {
        std::vector<CharModelBoxSpec> boxes = {{0.0f, 0.0f, look.m_fTorsoWidth, 11.0f, 34.0f, 24.0f},
                                               {look.m_fArmX, 0.0f, 6.0f, 7.0f, 35.0f, 22.0f},
                                               {-look.m_fArmX, 0.0f, 6.0f, 7.0f, 35.0f, 22.0f}};
        if (look.m_bPads) {
            boxes.push_back({look.m_fArmX, 0.0f, 10.0f, 11.0f, 53.0f, 6.0f});
            boxes.push_back({-look.m_fArmX, 0.0f, 10.0f, 11.0f, 53.0f, 6.0f});
        }
        if (look.m_fRobe > 0.0f) {
            boxes.push_back({0.0f, 0.0f, look.m_fTorsoWidth + 2.0f, 13.0f, 34.0f - look.m_fRobe,
                             look.m_fRobe});
        }
        return CharModelBoxes(name, boxes);
    }
    case 1:
        return CharModelBoxes(name, {{4.0f, 0.0f, 8.0f, 9.0f, 6.0f, 28.0f},
                                     {-4.0f, 0.0f, 8.0f, 9.0f, 6.0f, 28.0f}});
    default:
        return CharModelBoxes(name, {{4.5f, -1.5f, 9.0f, 14.0f, 0.0f, 6.0f},
                                     {-4.5f, -1.5f, 9.0f, 14.0f, 0.0f, 6.0f}});
    }
}

// "LOD0"-"LOD2" below `parent`, each with "Body", "Leg" and "Shoes" geometry with the
// look's cloth as base map; skinned to `bone` when one is given.
void CharModelLevels(NiNode* parent, NiNode* bone, const BodyLook& look) {
    NiPointer<NiSourceTexture> texture = CharModelFlatTexture(look.m_aucCloth);
    for (int level = 0; level < 3; ++level) {
        NiNode* lod = CharModelNode(kLodNames[level], parent);
        for (int part = 0; part < 3; ++part) {
            NiNode* holder = CharModelNode(kPartNames[part], lod);
            const std::string name = std::string(kPartNames[part]) + "Mesh" + std::to_string(level);
            NiTriShape* shape = CharModelBodyPart(part, name.c_str(), look);
            static_cast<NiTexturingProperty*>(shape->GetProperty(NiProperty::TEXTURING))
                ->SetBaseTexture(texture);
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

// The portrait lights below "Zeduru Light": a soft ambient light and a key light from the
// front and above, both on the whole body. The model cache switches
// them off for the game's own actors; a portrait switches them on.
void CharModelPortraitLights(NiNode* root) {
    NiNode* holder = CharModelNode(kPortraitLight, root);
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight;
    ambient->SetName("ZeduruAmbient");
    ambient->SetAmbientColor(NiColor(0.45f, 0.45f, 0.45f));
    ambient->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    NiPointer<NiDirectionalLight> key = new NiDirectionalLight;
    key->SetName("ZeduruKey");
    key->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    key->SetDiffuseColor(NiColor(0.8f, 0.8f, 0.8f));
    // The light shines along the first column of its rotation: into the figure's front.
    NiPoint3 along(-0.35f, 1.0f, -0.55f);
    along.Unitize();
    NiPoint3 side = NiPoint3(0.0f, 0.0f, 1.0f).Cross(along);
    side.Unitize();
    NiMatrix3 rotation;
    rotation.SetCol(0, along);
    rotation.SetCol(1, side);
    rotation.SetCol(2, along.Cross(side));
    key->SetRotate(rotation);
    for (NiLight* light : {static_cast<NiLight*>(ambient), static_cast<NiLight*>(key)}) {
        holder->AttachChild(light);
        root->AttachEffect(light);
    }
}

} // namespace

BodyLook ClassBodyLook(const std::string& folder, bool male) {
    BodyLook look;
    const auto cloth = [&look](std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        look.m_aucCloth[0] = red;
        look.m_aucCloth[1] = green;
        look.m_aucCloth[2] = blue;
    };
    if (folder == "Cleric") {
        cloth(205, 215, 245); // a pale blue robe
        look.m_fRobe = 18.0f;
    } else if (folder == "Archer") {
        cloth(110, 160, 85); // a green jerkin, slim
        look.m_fTorsoWidth = 18.0f;
        look.m_fArmX = 12.0f;
    } else if (folder == "Mage") {
        cloth(125, 85, 175); // a purple robe to the ankles
        look.m_fRobe = 28.0f;
    } else if (folder == "Joker") {
        cloth(175, 55, 60); // a red coat, slim
        look.m_fTorsoWidth = 18.0f;
        look.m_fArmX = 12.0f;
        look.m_fRobe = 8.0f;
    } else if (folder == "Sentinel") {
        cloth(195, 170, 105); // gilded armour with pads
        look.m_fTorsoWidth = 24.0f;
        look.m_fArmX = 15.0f;
        look.m_bPads = true;
    } else if (folder == "Fighter") {
        look.m_bPads = !male;
    }
    if (!male) {
        look.m_fTorsoWidth -= 4.0f;
        look.m_fArmX -= 2.0f;
        look.m_fRobe = std::max(look.m_fRobe, 12.0f); // a skirt
    }
    return look;
}

std::vector<std::uint8_t> BuildHairNif(const std::string& name, int style) {
    NiNodePtr root = CharModelNode(name.c_str());
    std::vector<CharModelBoxSpec> boxes;
    switch ((style % kHairStyles + kHairStyles) % kHairStyles) {
    case 0: // a short crop
        boxes = {{0.0f, 0.6f, 13.0f, 13.5f, 0.0f, 4.5f}};
        break;
    case 1: // a crest from front to back
        boxes = {{0.0f, 0.6f, 13.0f, 13.5f, 0.0f, 3.0f}, {0.0f, 0.6f, 4.0f, 14.0f, 3.0f, 7.0f}};
        break;
    case 2: // long at the back, down to the shoulders
        boxes = {{0.0f, 0.6f, 13.0f, 13.5f, 0.0f, 4.0f}, {0.0f, 5.5f, 13.5f, 4.0f, -14.0f, 16.0f}};
        break;
    case 3: // two buns at the sides
        boxes = {{0.0f, 0.6f, 13.0f, 13.5f, 0.0f, 3.5f},
                 {8.5f, 1.0f, 5.0f, 5.0f, -2.0f, 5.0f},
                 {-8.5f, 1.0f, 5.0f, 5.0f, -2.0f, 5.0f}};
        break;
    default: // a tall top
        boxes = {{0.0f, 0.6f, 13.0f, 13.5f, 0.0f, 3.5f}, {0.0f, 1.0f, 9.0f, 9.0f, 3.5f, 9.0f}};
        break;
    }
    // On the hair link, on the head's top.
    CharModelNode("HairParts", root)->AttachChild(CharModelBoxes((name + "Mesh").c_str(), boxes));
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildBodyNif(const BodyLook& look) {
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(bone);
    NiNode* spine = CharModelNode("Bip01 Spine", bone);
    for (int i = 0; i < 27; ++i) {
        CharModelNode(kLinkNames[i], spine)->SetTranslate(kCharModelLinkPlaces[i]);
    }
    // The head: the body's own face (hidden when a face model is worn), its eyes across the
    // front and its hair on top.
    NiNode* face = CharModelNode(kFaceNode, spine);
    face->SetTranslate(NiPoint3(0.0f, 0.0f, 58.0f));
    face->AttachChild(CharModelBoxes("FaceMesh", {{0.0f, 0.0f, 12.0f, 12.0f, 0.0f, 14.0f}}));
    NiNode* eyes = CharModelNode(kEyeNode, spine);
    eyes->SetTranslate(NiPoint3(0.0f, -6.0f, 65.0f));
    eyes->AttachChild(CharModelBoxes("EyeMesh", {{0.0f, 0.0f, 9.0f, 0.8f, 0.0f, 2.5f}}));
    NiNode* hair = CharModelNode(kHairNode, spine);
    hair->SetTranslate(NiPoint3(0.0f, 0.0f, 70.0f));
    hair->AttachChild(CharModelBoxes("HairMesh", {{0.0f, 0.6f, 13.0f, 13.5f, 0.0f, 4.5f}}));
    CharModelPickBox(root, 44.0f, 30.0f, 80.0f);
    CharModelNode(kNameNode, root)->SetTranslate(NiPoint3(0, 0, 82.0f));
    // The portrait cameras: any of the three may be drawn for a portrait; all frame the
    // head and shoulders from the front alike.
    for (const char* name : kPortraitCameras) {
        auto* camera = new NiCamera;
        camera->SetName(name);
        camera->SetViewFrustum(NiFrustum(-0.3f, 0.3f, 0.3f, -0.3f, 1.0f, 500.0f, false));
        camera->SetTranslate(NiPoint3(0.0f, -90.0f, 62.0f));
        camera->Update(0.0f, false);
        camera->LookAt(NiPoint3(0.0f, 0.0f, 60.0f), NiPoint3(0.0f, 0.0f, 1.0f));
        root->AttachChild(camera);
    }
    CharModelPortraitLights(root);
    CharModelLevels(root, bone, look);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildSetNif(const BodyLook& look) {
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    CharModelLevels(root, bone, look);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildPartNif(const std::string& name, bool twoParts, bool eyeNode) {
    NiNodePtr root = CharModelNode(name.c_str());
    if (twoParts) {
        for (const char* side : {"Left", "Right"}) {
            NiNode* part = CharModelNode(side, root);
            part->SetTranslate(NiPoint3(side[0] == 'L' ? -3.0f : 3.0f, 0, 0));
            part->AttachChild(CharModelCube((std::string(side) + "Mesh").c_str(), 3.0f));
        }
    } else if (eyeNode) {
        // A face model: the face the shape attaches is its "LODGroup01" (a head on the face
        // link), its eyes a band across the front.
        CharModelNode(kFaceGroup, root)->AttachChild(
            CharModelBoxes((name + "Mesh").c_str(), {{0.0f, 0.0f, 12.0f, 12.0f, 0.0f, 14.0f}}));
    } else {
        root->AttachChild(CharModelCube((name + "Mesh").c_str(), 3.0f));
    }
    if (eyeNode) {
        NiNode* eyes = CharModelNode(kEyeNode, root);
        eyes->SetTranslate(NiPoint3(0.0f, -6.0f, 7.0f));
        eyes->AttachChild(CharModelBoxes("FaceEyeMesh", {{0.0f, 0.0f, 9.0f, 0.8f, 0.0f, 2.5f}}));
    }
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildFaceNif(const std::string& name, int style) {
    NiNodePtr root = CharModelNode(name.c_str());
    std::vector<CharModelBoxSpec> boxes = {{0.0f, 0.0f, 12.0f, 12.0f, 0.0f, 14.0f}};
    switch ((style % kFaceModels + kFaceModels) % kFaceModels) {
    case 1: // a beard below the mouth
        boxes.push_back({0.0f, -4.5f, 10.0f, 4.0f, -3.0f, 6.0f});
        break;
    case 2: // a broad head with a nose
        boxes[0] = {0.0f, 0.0f, 15.0f, 12.0f, 0.0f, 13.0f};
        boxes.push_back({0.0f, -6.5f, 2.5f, 2.0f, 4.0f, 3.5f});
        break;
    default:
        break;
    }
    CharModelNode(kFaceGroup, root)->AttachChild(CharModelBoxes((name + "Mesh").c_str(), boxes));
    NiNode* eyes = CharModelNode(kEyeNode, root);
    eyes->SetTranslate(NiPoint3(0.0f, -6.0f, 7.0f));
    eyes->AttachChild(CharModelBoxes("FaceEyeMesh", {{0.0f, 0.0f, 9.0f, 0.8f, 0.0f, 2.5f}}));
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildSwordNif(const std::string& name) {
    NiNodePtr root = CharModelNode(name.c_str());
    // Grip, guard and a long blade standing up from the hand.
    root->AttachChild(CharModelBoxes((name + "Mesh").c_str(), {{0.0f, 0.0f, 2.0f, 2.0f, -6.0f, 8.0f},
                                                               {0.0f, 0.0f, 10.0f, 3.0f, 2.0f, 2.0f},
                                                               {0.0f, 0.0f, 4.0f, 1.5f, 4.0f, 38.0f}}));
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildUpgradeItemNif(const std::string& name, bool twoParts) {
    NiNodePtr root = CharModelNode(name.c_str());
    if (twoParts) {
        for (const char* side : {"Left", "Right"}) {
            NiNode* part = CharModelNode(side, root);
            const bool left = side[0] == 'L';
            NiNode* group = CharModelNode(left ? "LODGroup02" : "LODGroup03", part);
            group->AttachChild(CharModelCube((std::string(side) + "Mesh").c_str(), 3.0f));
            CharModelNode(left ? "WUP01" : "WUP02", part);
        }
    } else {
        CharModelNode("LODGroup01", root)->AttachChild(CharModelCube((name + "Mesh").c_str(), 3.0f));
        CharModelNode("WUP01", root);
        CharModelNode("WUP02", root);
    }
    // Contains "WUP" but is no effect point: the name is not five characters long.
    CharModelNode("WUP1", root);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildMiniMonsterNif(const std::string& name) {
    NiNodePtr root = CharModelNode(name.c_str());
    for (const char* side : {"Left", "Right"}) {
        NiNode* part = CharModelNode(side, root);
        part->AttachChild(CharModelCube((std::string(side) + "Mesh").c_str(), 2.0f));
        CharModelNode("Mini", part);
    }
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildUpgradeTexEffectNif() {
    NiNodePtr root = CharModelNode("UpgradeTexEff");
    NiTriShape* shape = CharModelCube("UpgradeMesh", 1.0f);
    auto* texturing = static_cast<NiTexturingProperty*>(shape->GetProperty(NiProperty::TEXTURING));
    for (unsigned int slot : {NiTexturingProperty::DARK_INDEX, NiTexturingProperty::DETAIL_INDEX,
                              NiTexturingProperty::GLOW_INDEX}) {
        texturing->SetMap(slot, new NiTexturingProperty::Map(nullptr, 0));
    }
    root->AttachChild(shape);
    CharModelNode("EffectNode", root);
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

std::vector<SequenceSpec> SelectPoseSequences(int line, bool male) {
    // The names live as long as the program: sequence specs hold plain pointers.
    static std::set<std::string> names;
    // The chosen character marks itself: it hops a step forward (the figure faces -y) and
    // keeps bouncing there until another one is chosen.
    constexpr float kStep = -14.0f;
    const std::vector<PathKey> hop = {{0.0f, {0.0f, 0.0f, 0.0f}},
                                      {0.25f, {0.0f, 0.5f * kStep, 9.0f}},
                                      {0.5f, {0.0f, kStep, 0.0f}},
                                      {1.0f, {0.0f, kStep, 0.0f}}};
    const std::vector<PathKey> stay = {{0.0f, {0.0f, kStep, 0.0f}},
                                       {0.5f, {0.0f, kStep, 6.0f}},
                                       {1.0f, {0.0f, kStep, 0.0f}}};
    const struct {
        int m_iPhase;
        const char* m_pcName;
        bool m_bOnce;
        const std::vector<PathKey>* m_pkPath;
    } kPhases[] = {{10, "idle", false, nullptr},
                   {20, "selected", true, &hop},
                   {30, "selected_idle", false, &stay}};
    std::vector<SequenceSpec> poses;
    for (int slot = 0; slot < 6; ++slot) {
        for (const auto& phase : kPhases) {
            const auto code = static_cast<std::uint32_t>(line * 10000000 + (male ? 1 : 2) * 100000 +
                                                         slot * 1000 + phase.m_iPhase);
            const std::string name = "select" + std::to_string(slot) + "_" + phase.m_pcName;
            poses.push_back({code, names.insert(name).first->c_str(), {}, phase.m_bOnce,
                             phase.m_pkPath ? *phase.m_pkPath : std::vector<PathKey>()});
        }
    }
    return poses;
}

namespace {

// The animated body below `dir`: "<stem>.nif", "<stem>.kf" with one clip per sequence and
// the animation set "<stem>.kfm".
void AddAnimatedBody(std::vector<File>& files, const std::string& dir, const std::string& stem,
                     const std::vector<SequenceSpec>& sequences,
                     std::vector<std::uint8_t> body = BuildBodyNif()) {
    files.push_back({dir + stem + ".nif", std::move(body)});

    std::vector<KfWriter> clips;
    KfmWriter set;
    set.m_kModelPath = stem + ".nif";
    set.m_kModelRoot = "Scene Root";
    int index = 0;
    for (const SequenceSpec& spec : sequences) {
        KfWriter clip(spec.m_pcName);
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = kBoneRoot;
        if (spec.m_kPath.empty()) {
            channel.m_kTranslations = {{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(0, 0, 1.0f)}};
        }
        for (const PathKey& key : spec.m_kPath) {
            channel.m_kTranslations.push_back(
                {key.m_fTime, NiPoint3(key.m_afPlace[0], key.m_afPlace[1], key.m_afPlace[2])});
        }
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
    // Every sequence leads to every other one with the set's shared cross-fade.
    set.AddTransitionsBetweenAll(NiKFMTool::TRANS_DEFAULT_NONSYNC, 0.25f);
    files.push_back({dir + stem + ".kfm", set.SaveBinary("2.0.0.0")});
}

} // namespace

std::vector<File> BuildClassFolder(const std::string& folder, bool male,
                                   const std::vector<SequenceSpec>& extra) {
    const std::string stem = folder + (male ? "-m" : "-f");
    const std::string dir = "ResChar/" + stem + "/";
    const BodyLook look = ClassBodyLook(folder, male);
    std::vector<File> files;
    std::vector<SequenceSpec> sequences = ClassSequences();
    sequences.insert(sequences.end(), extra.begin(), extra.end());
    AddAnimatedBody(files, dir, stem, sequences, BuildBodyNif(look));
    // Skin tones of the face textures 0-3.
    const std::uint8_t skins[kFaceModels + 1][3] = {
        {230, 190, 160}, {220, 180, 150}, {160, 110, 80}, {245, 220, 205}};
    for (int number = 0; number <= kFaceModels; ++number) {
        char name[40];
        std::snprintf(name, sizeof(name), "-face%03d.dds", number);
        files.push_back({dir + stem + name, BuildFlatDds(skins[number][0], skins[number][1], skins[number][2])});
        if (number > 0) {
            std::snprintf(name, sizeof(name), "Face%03d", number);
            files.push_back({dir + name + ".nif", BuildFaceNif(name, number - 1)});
        }
    }
    files.push_back({dir + "EyeShape000.dds", BuildFlatDds(40, 40, 60)});
    for (int style = 0; style < kHairStyles; ++style) {
        char name[16];
        std::snprintf(name, sizeof(name), "Hair%03d", style + 1);
        files.push_back({dir + name + ".nif", BuildHairNif(name, style)});
    }
    files.push_back({dir + "Hair001.dds", BuildFlatDds(90, 60, 30)});
    files.push_back({dir + kSubItemModel + std::string(".nif"), BuildPartNif(kSubItemModel, true)});
    files.push_back({dir + "set001.nif", BuildSetNif(look)});
    files.push_back({dir + "set002.nif", BuildSetNif(look)});
    files.push_back({dir + "set255.nif", BuildSetNif(look)});
    files.push_back({dir + "Set001.dds", BuildFlatDds(120, 120, 140)});
    return files;
}

std::vector<File> BuildMobFolder(const std::string& folder, std::uint8_t red,
                                 std::uint8_t green, std::uint8_t blue) {
    const std::string dir = "ResChar/" + folder + "/";
    std::vector<File> files;
    AddAnimatedBody(files, dir, folder, ClassSequences());
    files.push_back({dir + folder + ".dds", BuildFlatDds(red, green, blue)});
    return files;
}

std::vector<std::uint8_t> BuildMoverNif() {
    static constexpr std::uint8_t kWood[3] = {150, 100, 55};
    static constexpr std::uint8_t kCloth[3] = {200, 40, 40};
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(bone);
    // A cart 90 long along y and 44 wide: its bed on four wheels, the driver's bench at
    // the front (-y) and the passenger's bench at the back. Its parts are skinned to the
    // bone root as the bodies are, so they take the bodies' cartoon shading.
    NiTriShape* cart = CharModelPainted(
        CharModelBoxes("CartMesh", {{0.0f, 0.0f, 44.0f, 90.0f, 14.0f, 8.0f},
                                    {-24.0f, -28.0f, 4.0f, 18.0f, 0.0f, 18.0f},
                                    {24.0f, -28.0f, 4.0f, 18.0f, 0.0f, 18.0f},
                                    {-24.0f, 28.0f, 4.0f, 18.0f, 0.0f, 18.0f},
                                    {24.0f, 28.0f, 4.0f, 18.0f, 0.0f, 18.0f},
                                    {0.0f, -30.0f, 30.0f, 12.0f, 22.0f, 6.0f},
                                    {0.0f, 26.0f, 30.0f, 12.0f, 22.0f, 6.0f}}),
        kWood);
    bone->AttachChild(cart);
    CharModelSkin(cart, root, bone);
    CharModelNode("#Chair", bone)->SetTranslate(NiPoint3(0.0f, -30.0f, 28.0f));
    CharModelNode("#Chair03", bone)->SetTranslate(NiPoint3(0.0f, 26.0f, 28.0f));
    // The canopy over the back bench shows only while that seat is taken.
    NiTriShape* canopy = CharModelPainted(
        CharModelBoxes("CanopyMesh", {{0.0f, 26.0f, 40.0f, 30.0f, 86.0f, 3.0f},
                                      {-18.0f, 14.0f, 3.0f, 3.0f, 22.0f, 64.0f},
                                      {18.0f, 14.0f, 3.0f, 3.0f, 22.0f, 64.0f},
                                      {-18.0f, 38.0f, 3.0f, 3.0f, 22.0f, 64.0f},
                                      {18.0f, 38.0f, 3.0f, 3.0f, 22.0f, 64.0f}}),
        kCloth);
    CharModelNode("HideSlot03", bone)->AttachChild(canopy);
    CharModelSkin(canopy, root, bone);
    NiNode* effect = CharModelNode("EFNODE", root);
    effect->SetTranslate(NiPoint3(0.0f, 0.0f, 24.0f));
    effect->AddExtraDataAutoName(new NiStringExtraData("Scale 150"));
    CharModelPickBox(root, 44.0f, 60.0f, 90.0f);
    CharModelNode(kNameNode, root)->SetTranslate(NiPoint3(0, 0, 96.0f));
    return CharModelSave(root);
}

std::vector<File> BuildMoverFolder(const std::string& folder) {
    const std::string dir = "ResChar/" + folder + "/";
    std::vector<File> files;
    AddAnimatedBody(files, dir, folder, ClassSequences(), BuildMoverNif());
    return files;
}

std::vector<File> BuildPropFolder(const std::string& folder, const PropSpec& prop) {
    const std::string dir = "ResChar/" + folder + "/";
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(bone);
    NiTriShape* body = CharModelBoxes((folder + "Mesh").c_str(),
                                      {{0.0f, 0.0f, prop.m_fWidth, prop.m_fDepth, 0.0f, prop.m_fHeight}});
    // Beside the bone, not under it: the skin alone moves it with the bone (under the bone
    // the bone's move would count twice).
    root->AttachChild(body);
    CharModelSkin(body, root, bone);
    CharModelPickBox(root, prop.m_fWidth, prop.m_fDepth, prop.m_fHeight);
    CharModelNode(kNameNode, root)->SetTranslate(NiPoint3(0, 0, prop.m_fHeight + 8.0f));
    std::vector<File> files;
    AddAnimatedBody(files, dir, folder, prop.m_kSequences, CharModelSave(root));
    files.push_back({dir + folder + ".dds",
                     BuildFlatDds(prop.m_aucColour[0], prop.m_aucColour[1], prop.m_aucColour[2])});
    return files;
}

} // namespace charmodel
