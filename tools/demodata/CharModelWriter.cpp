#include "tools/demodata/CharModelWriter.h"

#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTransformController.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiMaterialProperty.h"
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
#include <array>
#include <cmath>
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

const std::vector<SwingKey>& AttackSwing() {
    // A quarter second of wind-up to the blade back over the shoulder; the chop in the next
    // 0.4 s brings it over the head, forward and down, a little across the body to the
    // left (the blade's tip, 42 units from the hand, moves some 12 units a frame at 30
    // frames a second: wide enough for a weapon's trail to draw), then back to rest.
    static const std::vector<SwingKey> swing = {
        {0.0f, 0.0f, 0.0f},   {0.25f, -80.0f, 0.0f}, {0.35f, -30.0f, 5.0f},
        {0.45f, 20.0f, 10.0f}, {0.55f, 70.0f, 15.0f}, {0.65f, 120.0f, 20.0f},
        {1.0f, 0.0f, 0.0f},
    };
    return swing;
}

const std::vector<SequenceSpec>& ClassSequences() {
    static const std::vector<SequenceSpec> sequences = {
        {801100, "stand_start", {}},
        {101000, "stand", {}},
        {102000, "stand_battle", {}},
        {201000, "walk", {}},
        // The class lines' own stands, ready stands, walks and runs (Char::MakeActionCode):
        // variant 10 for lines 1 and 6 bare and a one-hand weapon, 20 a two-hand sword, 30
        // a shield alone, 60 a staff (and the mage's line bare), 90 claws; the archer's
        // line bare stands on 40 and walks on 30.
        {101010, "stand_one", {}},
        {102010, "stand_battle_one", {}},
        {201010, "walk_one", {}},
        {101020, "stand_two", {}},
        {102020, "stand_battle_two", {}},
        {201020, "walk_two", {}},
        {202020, "run_two", {}},
        {102030, "stand_battle_shield", {}},
        {201030, "walk_shield", {}},
        {101040, "stand_bow", {}},
        {102040, "stand_battle_bow", {}},
        {101060, "stand_staff", {}},
        {102060, "stand_battle_staff", {}},
        {201060, "walk_staff", {}},
        {202060, "run_staff", {}},
        {101090, "stand_claw", {}},
        {102090, "stand_battle_claw", {}},
        {201090, "walk_claw", {}},
        {202090, "run_claw", {}},
        {202000, "run", {}},
        {202010, "run_sword", {}},
        {100300, "jump", {"Jump"}},
        // The first attacks bare, with a one-hand weapon and with a sword of the second
        // variant (the demo sword's): each swings the weapon link.
        {301000, "attack", {"Hit", "AE_Swing", "SE_Swing"}, false, {}, AttackSwing()},
        {301010, "attack_sword", {"Hit", "AE_Slash", "SE_Slash"}, false, {}, AttackSwing()},
        {301020, "attack_two", {"Hit", "AE_Slash", "SE_Slash"}, false, {}, AttackSwing()},
        {401000, "damage", {"SE_Damage"}},
        {501000, "dead", {"SE_Dead"}},
        {801000, "collect", {"Hit"}},
        {911000, "emote_greet", {"SE_Greet"}},
        {912000, "emote_bow", {}},
    };
    return sequences;
}

const std::vector<SequenceSpec>& CreatePoseSequences() {
    static const std::vector<SequenceSpec> sequences = {
        {102010, "create_idle", {}},
        {102020, "create_greet", {}, true},
        {102030, "create_turn", {}},
    };
    return sequences;
}

namespace {

// Where each link node sits on the placeholder figure (see CharModelBodyPartBoxes).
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
    // The block of a monster's skin the whole box takes its colour from (MobSkinBlock);
    // below 0 every face spans the whole texture.
    int m_iSkinBlock = -1;
};

// A monster's skin is 16 x 16 texels of 4 x 4 blocks, one colour each.
constexpr int kMobSkinSide = 16;
constexpr int kMobSkinBlock = 4;

// The texture coordinates of the middle of a skin block, where every filtered sample
// reads the block's own colour.
NiPoint2 MobSkinBlockMiddle(int block) {
    const int perRow = kMobSkinSide / kMobSkinBlock;
    const float texel = 1.0f / static_cast<float>(kMobSkinSide);
    return NiPoint2(static_cast<float>((block % perRow) * kMobSkinBlock + kMobSkinBlock / 2) * texel,
                    static_cast<float>((block / perRow) * kMobSkinBlock + kMobSkinBlock / 2) * texel);
}

// Closed, textured geometry made of boxes. Each face is counter-clockwise seen from
// outside as every demo model's visible side is, so the model shows from all around. A
// corner's normal points out of the box's corner (the same in the three faces that meet
// there): the back faces pushed out along the normals, the outline, make a closed hull
// that shows around the box from every side, also face on. A box whose faces each span
// the whole texture has four corners of its own a face; a box of one skin block shares
// its eight corners among its faces (a third of the vertices to transform).
NiTriShape* CharModelBoxes(const char* name, const std::vector<CharModelBoxSpec>& boxes) {
    std::size_t vertexCount = 0;
    for (const CharModelBoxSpec& box : boxes) {
        vertexCount += box.m_iSkinBlock < 0 ? 24 : 8;
    }
    const auto vertices = static_cast<std::uint16_t>(vertexCount);
    auto* positions = new NiPoint3[vertices];
    auto* normals = new NiPoint3[vertices];
    auto* uvs = new NiPoint2[vertices];
    auto* triangles = new std::uint16_t[boxes.size() * 36];
    std::uint16_t v = 0;
    std::size_t t = 0;
    for (const CharModelBoxSpec& box : boxes) {
        const float x0 = box.m_fX - box.m_fWidth * 0.5f;
        const float x1 = box.m_fX + box.m_fWidth * 0.5f;
        const float y0 = box.m_fY - box.m_fDepth * 0.5f;
        const float y1 = box.m_fY + box.m_fDepth * 0.5f;
        const float z0 = box.m_fZ;
        const float z1 = box.m_fZ + box.m_fHeight;
        // Corner i: x1 when bit 0 is set, y1 when bit 1, z1 when bit 2.
        const auto corner = [&](int i) {
            return NiPoint3((i & 1) ? x1 : x0, (i & 2) ? y1 : y0, (i & 4) ? z1 : z0);
        };
        // -Y, +Y, +X, -X, +Z, -Z, each counter-clockwise seen from outside.
        static constexpr int kFaces[6][4] = {{0, 1, 5, 4}, {3, 2, 6, 7}, {1, 3, 7, 5},
                                             {2, 0, 4, 6}, {4, 5, 7, 6}, {2, 3, 1, 0}};
        const auto cornerNormal = [](int i) {
            return NiPoint3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f) *
                   kCharModelCornerNormal;
        };
        const NiPoint2 faceCorners[4] = {NiPoint2(0, 1), NiPoint2(1, 1), NiPoint2(1, 0), NiPoint2(0, 0)};
        if (box.m_iSkinBlock >= 0) {
            for (int i = 0; i < 8; ++i) {
                positions[v + i] = corner(i);
                normals[v + i] = cornerNormal(i);
                uvs[v + i] = MobSkinBlockMiddle(box.m_iSkinBlock);
            }
            for (const auto& face : kFaces) {
                for (const int k : {0, 1, 2, 0, 2, 3}) {
                    triangles[t++] = static_cast<std::uint16_t>(v + face[k]);
                }
            }
            v = static_cast<std::uint16_t>(v + 8);
            continue;
        }
        for (const auto& face : kFaces) {
            for (int c = 0; c < 4; ++c) {
                positions[v + c] = corner(face[c]);
                normals[v + c] = cornerNormal(face[c]);
                uvs[v + c] = faceCorners[c];
            }
            for (const std::uint16_t i : {0, 1, 2, 0, 2, 3}) {
                triangles[t++] = static_cast<std::uint16_t>(v + i);
            }
            v = static_cast<std::uint16_t>(v + 4);
        }
    }
    auto* shape = new NiTriShape(vertices, positions, normals, nullptr, uvs, 1, 0,
                                 static_cast<std::uint16_t>(boxes.size() * 12), triangles);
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
// robe), the leg part both legs, the shoes part both feet. The lower levels of detail
// keep every box but share each box's corners among its faces (the base map is of one
// colour and a corner's normal is the same in its three faces: the same picture, a third
// of the vertices to skin).
std::vector<CharModelBoxSpec> CharModelBodyPartBoxes(int part, int level, const BodyLook& look) {
    const int block = level == 0 ? -1 : 0;
    switch (part) {
    case 0: {
        std::vector<CharModelBoxSpec> boxes = {{0.0f, 0.0f, look.m_fTorsoWidth, 11.0f, 34.0f, 24.0f, block},
                                               {look.m_fArmX, 0.0f, 6.0f, 7.0f, 35.0f, 22.0f, block},
                                               {-look.m_fArmX, 0.0f, 6.0f, 7.0f, 35.0f, 22.0f, block}};
        if (look.m_bPads) {
            boxes.push_back({look.m_fArmX, 0.0f, 10.0f, 11.0f, 53.0f, 6.0f, block});
            boxes.push_back({-look.m_fArmX, 0.0f, 10.0f, 11.0f, 53.0f, 6.0f, block});
        }
        if (look.m_fRobe > 0.0f) {
            boxes.push_back({0.0f, 0.0f, look.m_fTorsoWidth + 2.0f, 13.0f, 34.0f - look.m_fRobe,
                             look.m_fRobe, block});
        }
        return boxes;
    }
    case 1:
        return {{4.0f, 0.0f, 8.0f, 9.0f, 6.0f, 28.0f, block}, {-4.0f, 0.0f, 8.0f, 9.0f, 6.0f, 28.0f, block}};
    default:
        return {{4.5f, -1.5f, 9.0f, 14.0f, 0.0f, 6.0f, block}, {-4.5f, -1.5f, 9.0f, 14.0f, 0.0f, 6.0f, block}};
    }
}

// The bone level-of-detail controller on `bone` that shows `levels[i]` at level i and
// hides the shapes of the other levels; it stands at level 0. No bone stops updating at
// a lower level: items and effects hang on every link.
void CharModelBoneLevels(NiNode* bone, const std::vector<std::vector<NiTriShape*>>& levels) {
    std::vector<std::vector<NiNode*>> bones(levels.size());
    std::vector<std::vector<NiBoneLODController::SkinInfo>> skins;
    std::vector<NiGeometry*> group;
    for (const std::vector<NiTriShape*>& level : levels) {
        std::vector<NiBoneLODController::SkinInfo>& shown = skins.emplace_back();
        for (NiTriShape* shape : level) {
            shown.push_back({shape, shape->GetSkinInstance()});
            group.push_back(shape);
        }
    }
    NiBoneLODControllerPtr controller = new NiBoneLODController;
    controller->SetLevels(std::move(bones), std::move(skins), std::move(group));
    controller->SetTarget(bone);
    controller->SetBoneLOD(0);
}

// "LOD0"-"LOD2" below `parent`, each with "Body", "Leg" and "Shoes" geometry with the
// look's cloth as base map, skinned to `bone`. In a body (`switched`) a bone
// level-of-detail controller on the bone switches the levels; in a set, of which only
// level 0 is worn, the lower levels stay hidden.
void CharModelLevels(NiNode* parent, NiNode* bone, const BodyLook& look, bool switched) {
    NiPointer<NiSourceTexture> texture = CharModelFlatTexture(look.m_aucCloth);
    const auto place = [&](NiNode* holder, NiTriShape* shape) {
        static_cast<NiTexturingProperty*>(shape->GetProperty(NiProperty::TEXTURING))->SetBaseTexture(texture);
        holder->AttachChild(shape);
        CharModelSkin(shape, parent, bone);
        return shape;
    };
    std::vector<std::vector<NiTriShape*>> levels;
    for (int level = 0; level < 3; ++level) {
        NiNode* lod = CharModelNode(kLodNames[level], parent);
        std::vector<NiTriShape*>& shapes = levels.emplace_back();
        if (switched && level == 2) {
            // The distant figure: the three parts' boxes in one shape, one draw instead of
            // three (the parts share their base map and bone: the same picture), without
            // the ink line, as a distant monster. Its holders nest, "Body" > "Leg" >
            // "Shoes" > "ShoesPlain" > the shape, so each part finds it; an exchanged part
            // splits it again (CharShape::ReplacePart). The "#EF" holder names the node
            // below it whose shapes the cartoon shading draws plain.
            std::vector<CharModelBoxSpec> boxes;
            NiNode* holder = lod;
            for (int part = 0; part < 3; ++part) {
                const std::vector<CharModelBoxSpec> own = CharModelBodyPartBoxes(part, level, look);
                boxes.insert(boxes.end(), own.begin(), own.end());
                holder = CharModelNode(kPartNames[part], holder);
            }
            holder->AddExtraData("#EF", new NiStringExtraData("no outline"));
            holder = CharModelNode((std::string(kPartNames[2]) + "Plain").c_str(), holder);
            shapes.push_back(place(holder, CharModelBoxes("FigureMesh2", boxes)));
            continue;
        }
        for (int part = 0; part < 3; ++part) {
            NiNode* holder = CharModelNode(kPartNames[part], lod);
            const std::string name = std::string(kPartNames[part]) + "Mesh" + std::to_string(level);
            shapes.push_back(place(holder, CharModelBoxes(name.c_str(), CharModelBodyPartBoxes(part, level, look))));
        }
        if (level > 0 && !switched) {
            lod->SetAppCulled(true);
        }
    }
    if (switched) {
        CharModelBoneLevels(bone, levels);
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
    CharModelLevels(root, bone, look, true);
    return CharModelSave(root);
}

std::vector<std::uint8_t> BuildSetNif(const BodyLook& look) {
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    CharModelLevels(root, bone, look, false);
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

namespace {

NiNodePtr SwordModel(const std::string& name) {
    NiNodePtr root = CharModelNode(name.c_str());
    // Grip, guard and a long blade standing up from the hand.
    root->AttachChild(CharModelBoxes((name + "Mesh").c_str(), {{0.0f, 0.0f, 2.0f, 2.0f, -6.0f, 8.0f},
                                                               {0.0f, 0.0f, 10.0f, 3.0f, 2.0f, 2.0f},
                                                               {0.0f, 0.0f, 4.0f, 1.5f, 4.0f, 38.0f}}));
    // The weapon trail: its first key gives a ribbon between the two dummies, from above
    // the guard to the blade's tip.
    CharModelNode("AftImgDummy0", root)->SetTranslate(NiPoint3(0.0f, 0.0f, 14.0f));
    CharModelNode("AftImgDummy1", root)->SetTranslate(NiPoint3(0.0f, 0.0f, 42.0f));
    NiPointer<NiTextKeyExtraData> keys = new NiTextKeyExtraData;
    keys->SetKeys({NiTextKey(0.0f, "Type 0 Width 12")});
    root->AddExtraDataAutoName(keys);
    return root;
}

} // namespace

std::vector<std::uint8_t> BuildSwordNif(const std::string& name) {
    return CharModelSave(SwordModel(name));
}

std::vector<std::uint8_t> BuildMarkedSwordNif(const std::string& name, SwordMark mark) {
    NiNodePtr root = SwordModel(name);
    // A sheath of light a little wider than the blade, over its whole length.
    const std::vector<CharModelBoxSpec> sheath = {{0.0f, 0.0f, 7.0f, 3.5f, 3.0f, 41.0f}};
    // The light shines by itself: pale blue for the glow, orange for the flame.
    const auto shining = [&sheath](const std::string& shapeName, const NiColor& light) {
        NiTriShape* shape = CharModelBoxes(shapeName.c_str(), sheath);
        auto* material = new NiMaterialProperty;
        material->SetEmittance(light);
        shape->AddProperty(material);
        return shape;
    };
    if (mark == SwordMark::NoOutline) {
        CharModelNode("NOOUTLINE", root)->AttachChild(shining(name + "Glow", NiColor(0.55f, 0.85f, 1.0f)));
    } else {
        // The marked node names its effect parts: every node below it whose name holds its
        // own. The mark sits below the root, where the shading's search looks.
        NiNode* flame = CharModelNode((name + "Flame").c_str(), root);
        flame->AddExtraData("#EF", new NiStringExtraData("effect"));
        CharModelNode((name + "Flame01").c_str(), flame)->AttachChild(shining("FlameMesh", NiColor(1.0f, 0.55f, 0.15f)));
    }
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

// The weapon link's channel of a clip: its turns only (the link keeps its place on the
// body, which differs between bodies); without a swing it rests upright.
KfWriter::TransformChannel CharModelSwingChannel(const std::vector<SwingKey>& swing) {
    KfWriter::TransformChannel channel;
    channel.m_kObjectName = kLinkNames[12];
    const auto turned = [](const SwingKey& key) {
        constexpr float kDegree = 3.14159265f / 180.0f;
        const float tip = key.m_fTip * kDegree;
        const float turn = key.m_fTurn * kDegree;
        // The link's axes after the tip about x, then the turn about the upright axis.
        const auto about = [turn](const NiPoint3& v) {
            return NiPoint3(v.x * std::cos(turn) - v.y * std::sin(turn),
                            v.x * std::sin(turn) + v.y * std::cos(turn), v.z);
        };
        NiMatrix3 rotation;
        rotation.SetCol(0, about(NiPoint3(1.0f, 0.0f, 0.0f)));
        rotation.SetCol(1, about(NiPoint3(0.0f, std::cos(tip), std::sin(tip))));
        rotation.SetCol(2, about(NiPoint3(0.0f, -std::sin(tip), std::cos(tip))));
        NiQuaternion quaternion;
        quaternion.FromRotation(rotation);
        return KfWriter::RotationKey{key.m_fTime, quaternion};
    };
    if (swing.empty()) {
        channel.m_kRotations.push_back(turned({0.0f, 0.0f, 0.0f}));
    }
    for (const SwingKey& key : swing) {
        channel.m_kRotations.push_back(turned(key));
    }
    return channel;
}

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
        clip.AddChannel(CharModelSwingChannel(spec.m_kSwing));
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
    for (const SequenceSpec& spec : extra) {
        const auto same = std::find_if(sequences.begin(), sequences.end(), [&spec](const SequenceSpec& own) {
            return own.m_uiCode == spec.m_uiCode;
        });
        if (same != sequences.end()) {
            *same = spec;
        } else {
            sequences.push_back(spec);
        }
    }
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

namespace {

// The blocks of a monster's skin (BuildMobSkin).
enum MobSkin : int {
    SKIN_OWN = 0, // the monster's own colour
    SKIN_DARK,    // a darker shade of it
    SKIN_LIGHT,   // a lighter shade of it
    SKIN_EYE,     // nearly black
    SKIN_WHITE,   // eye glints, fletching
    SKIN_WOOD,    // bows and quivers
    SKIN_STRING,  // a light grey
    SKIN_FACE,    // a person's face and hands
    SKIN_MOUTH,   // a dark red
    SKIN_COUNT
};

// Which levels of detail show a box of a monster: every level, the nearer levels only (a
// detail too small to tell from afar), or the lowest level only (the boxes that take the
// place of nearer ones there).
enum class MobKeep { Always, Near, Far };

// A monster's body in boxes, in its own space (front toward -y, feet on z = 0): its
// geometry near and from afar, the point its portrait looks at and the portrait camera's
// distance.
struct MobBody {
    std::vector<CharModelBoxSpec> m_kBoxes;
    // The lowest level of detail: the body's shape and colours with fewer boxes (small
    // details left out, neighbouring boxes of one colour made one).
    std::vector<CharModelBoxSpec> m_kFarBoxes;
    NiPoint3 m_kPortraitFocus;
    float m_fPortraitDistance;
    // Where players sit at it ("Avatar01"...), the gamble house's objects only.
    std::vector<NiPoint3> m_kSeats;

    void Add(const CharModelBoxSpec& box, MobKeep keep = MobKeep::Always) {
        if (keep != MobKeep::Far) {
            m_kBoxes.push_back(box);
        }
        if (keep != MobKeep::Near) {
            m_kFarBoxes.push_back(box);
        }
    }
    // Both sides of a body: the box and its mirror across x = 0.
    void Pair(CharModelBoxSpec box, MobKeep keep = MobKeep::Always) {
        Add(box, keep);
        box.m_fX = -box.m_fX;
        Add(box, keep);
    }
};

MobBody MobSlime() {
    MobBody body{{}, {}, NiPoint3(0, 0, 15), 70.0f};
    body.Add({0, 0, 38, 34, 0, 8, SKIN_OWN});
    body.Add({0, 0, 34, 30, 8, 9, SKIN_OWN});
    body.Add({0, 0, 26, 22, 17, 7, SKIN_OWN});
    body.Add({0, 0, 16, 12, 24, 4, SKIN_LIGHT});
    body.Add({-3, -2, 4, 3, 28, 1, SKIN_WHITE}, MobKeep::Near); // the shine on top
    body.Add({0, -17.3f, 9, 0.8f, 3, 2, SKIN_MOUTH});
    body.Pair({6, -15.3f, 4, 1, 10, 5, SKIN_EYE});
    body.Pair({5.2f, -15.9f, 1.4f, 0.6f, 13, 1.4f, SKIN_WHITE}, MobKeep::Near); // glints
    return body;
}

MobBody MobWolf() {
    MobBody body{{}, {}, NiPoint3(0, -28, 40), 70.0f};
    body.Add({0, 4, 16, 40, 20, 16, SKIN_OWN});                    // trunk
    body.Add({0, -16, 14, 10, 22, 18, SKIN_OWN});                  // chest and neck
    body.Add({0, 5, 12, 30, 19, 1.5f, SKIN_LIGHT}, MobKeep::Near); // belly
    body.Add({0, -26, 13, 13, 34, 12, SKIN_OWN});                  // head
    body.Add({0, -36, 7, 10, 34, 6, SKIN_LIGHT});                  // snout
    body.Add({0, -41.2f, 3, 1.5f, 37.5f, 2, SKIN_EYE}, MobKeep::Near);
    body.Add({0, 30, 4, 14, 30, 4, SKIN_DARK});                    // tail
    body.Pair({4, -24, 3, 3, 46, 6, SKIN_DARK});                   // ears
    body.Pair({3.5f, -32.8f, 2.5f, 0.8f, 41, 2, SKIN_EYE});        // eyes
    body.Pair({5, -12, 5, 6, 0, 22, SKIN_DARK}, MobKeep::Near);    // forelegs
    body.Pair({5, 18, 5, 6, 0, 22, SKIN_DARK}, MobKeep::Near);     // hind legs
    // From afar each pair of legs is one box as wide as both.
    body.Add({0, -12, 15, 6, 0, 22, SKIN_DARK}, MobKeep::Far);
    body.Add({0, 18, 15, 6, 0, 22, SKIN_DARK}, MobKeep::Far);
    return body;
}

MobBody MobCrab() {
    MobBody body{{}, {}, NiPoint3(0, -8, 24), 90.0f};
    body.Add({0, 0, 44, 30, 12, 12, SKIN_OWN});
    body.Add({0, 2, 36, 24, 24, 5, SKIN_DARK});
    body.Add({0, 2, 20, 14, 29, 3, SKIN_DARK}, MobKeep::Near);
    body.Add({0, -15.3f, 10, 0.8f, 14, 2, SKIN_MOUTH});
    body.Pair({7, -12, 2.5f, 2.5f, 24, 8, SKIN_LIGHT});                 // eye stalks
    body.Pair({7, -12, 4, 4, 32, 4, SKIN_EYE});
    body.Pair({25, -12, 8, 8, 15, 5, SKIN_OWN});                        // arms
    body.Pair({31, -24, 12, 14, 12, 9, SKIN_LIGHT}, MobKeep::Near);     // claws
    body.Pair({34, -34, 5, 6, 12, 4, SKIN_LIGHT}, MobKeep::Near);       // their fingers
    body.Pair({31, -27, 12, 20, 12, 9, SKIN_LIGHT}, MobKeep::Far);      // claws with fingers
    for (const float y : {-2.0f, 6.0f, 14.0f}) {
        body.Pair({28, y, 12, 3, 14, 3, SKIN_DARK}, MobKeep::Near);
        body.Pair({34, y, 3, 3, 0, 15, SKIN_DARK});
    }
    // From afar the three legs of a side hang from one flat piece.
    body.Pair({28, 6, 12, 19, 14, 3, SKIN_DARK}, MobKeep::Far);
    return body;
}

MobBody MobArcher() {
    MobBody body{{}, {}, NiPoint3(0, 0, 60), 90.0f};
    body.Add({0, 0, 20, 11, 34, 22, SKIN_OWN});                         // coat
    body.Add({0, 0, 21, 12, 34, 3, SKIN_WOOD});                         // belt
    body.Add({0, 0, 11, 11, 56, 12, SKIN_FACE});                        // head
    body.Add({0, 1.5f, 13, 12.5f, 60, 10, SKIN_DARK});                  // hood
    body.Add({0, 2, 9, 9, 70, 4, SKIN_DARK});
    body.Add({17.5f, -6, 2, 2, 30, 26, SKIN_WOOD}, MobKeep::Near);      // the bow's grip
    body.Add({17.5f, -4, 2, 2, 56, 10, SKIN_WOOD}, MobKeep::Near);      // its limbs
    body.Add({17.5f, -4, 2, 2, 20, 10, SKIN_WOOD}, MobKeep::Near);
    body.Add({17.5f, -1.5f, 0.6f, 0.6f, 21, 44, SKIN_STRING}, MobKeep::Near);
    body.Add({17.5f, -5, 2, 4, 20, 46, SKIN_WOOD}, MobKeep::Far);       // the bow in one
    body.Add({-4, 7.5f, 5, 4, 40, 20, SKIN_WOOD});                      // quiver
    body.Add({-4, 7.5f, 4, 3, 60, 4, SKIN_WHITE}, MobKeep::Near);       // fletchings
    body.Pair({4, 0, 7, 8, 6, 28, SKIN_DARK});                          // legs
    body.Pair({4, -1.5f, 8, 12, 0, 6, SKIN_WOOD});                      // boots
    body.Pair({13.5f, 0, 6, 7, 36, 20, SKIN_OWN}, MobKeep::Near);       // arms
    body.Pair({13.5f, 0, 5, 5, 31, 5, SKIN_FACE}, MobKeep::Near);       // hands
    body.Pair({13.5f, 0, 6, 7, 31, 25, SKIN_OWN}, MobKeep::Far);        // sleeves to the hands
    body.Pair({2.5f, -5.8f, 2, 0.6f, 62, 1.5f, SKIN_EYE}, MobKeep::Near); // under the hood
    return body;
}

// The dice table: green baize on a wooden top and four legs, three dice on it; a seat in
// front, one behind and one at each end.
MobBody MobDiceTable() {
    MobBody body{{}, {}, NiPoint3(0, 0, 30), 160.0f};
    body.Add({0, 0, 120, 80, 28, 6, SKIN_WOOD});
    body.Add({0, 0, 110, 70, 34, 1, SKIN_OWN});
    body.Pair({52, -32, 6, 6, 0, 28, SKIN_WOOD});
    body.Pair({52, 32, 6, 6, 0, 28, SKIN_WOOD});
    body.Add({-12, 2, 6, 6, 35, 6, SKIN_WHITE}, MobKeep::Near);
    body.Add({0, -6, 6, 6, 35, 6, SKIN_WHITE}, MobKeep::Near);
    body.Add({12, 4, 6, 6, 35, 6, SKIN_WHITE}, MobKeep::Near);
    body.m_kSeats = {{0, -42, 0}, {0, 42, 0}, {-66, 0, 0}, {66, 0, 0}};
    return body;
}

// The slot machine: a cabinet with a lit top, a window of three reels in front (-y) and a
// lever at its right; its seat in front.
MobBody MobSlotMachine() {
    MobBody body{{}, {}, NiPoint3(0, -20, 70), 150.0f};
    body.Add({0, 0, 56, 40, 0, 100, SKIN_OWN});
    body.Add({0, 0, 60, 44, 100, 14, SKIN_LIGHT});
    body.Add({0, -20.4f, 42, 0.8f, 56, 30, SKIN_WHITE});
    for (const float x : {-14.0f, 0.0f, 14.0f}) {
        body.Add({x, -20.9f, 8, 0.4f, 66, 10, SKIN_MOUTH}, MobKeep::Near);
    }
    body.Add({0, -24, 50, 8, 40, 4, SKIN_DARK});
    body.Add({31, 0, 4, 4, 50, 40, SKIN_STRING});
    body.Add({31, 0, 8, 8, 90, 8, SKIN_MOUTH});
    body.m_kSeats = {{0, -36, 0}};
    return body;
}

MobBody MobBodyOf(MobShape shape) {
    switch (shape) {
    case MobShape::DiceTable:
        return MobDiceTable();
    case MobShape::SlotMachine:
        return MobSlotMachine();
    case MobShape::Slime:
        return MobSlime();
    case MobShape::Wolf:
        return MobWolf();
    case MobShape::Crab:
        return MobCrab();
    default:
        return MobArcher();
    }
}

// The skin's pixels (RGBA, top row first): the blocks of MobSkin, left to right and top
// to bottom; the blocks past them take the monster's own colour.
std::vector<std::uint8_t> MobSkinPixels(const std::uint8_t (&colour)[3]) {
    const auto shade = [&colour](float scale, float towardWhite) {
        std::array<std::uint8_t, 3> out{};
        for (int i = 0; i < 3; ++i) {
            const float value = static_cast<float>(colour[i]) * scale;
            out[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(std::min(255.0f, value + (255.0f - value) * towardWhite));
        }
        return out;
    };
    const std::array<std::uint8_t, 3> blocks[SKIN_COUNT] = {
        shade(1.0f, 0.0f),  shade(0.55f, 0.0f), shade(1.0f, 0.4f),
        {20, 18, 24},       {240, 236, 225},    {120, 78, 40},
        {215, 215, 205},    {225, 185, 150},    {150, 40, 40},
    };
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kMobSkinSide * kMobSkinSide) * 4);
    const int perRow = kMobSkinSide / kMobSkinBlock;
    for (int y = 0; y < kMobSkinSide; ++y) {
        for (int x = 0; x < kMobSkinSide; ++x) {
            const int block = (y / kMobSkinBlock) * perRow + x / kMobSkinBlock;
            const std::array<std::uint8_t, 3>& rgb = blocks[block < SKIN_COUNT ? block : SKIN_OWN];
            std::uint8_t* texel = &rgba[static_cast<std::size_t>(y * kMobSkinSide + x) * 4];
            std::copy(rgb.begin(), rgb.end(), texel);
            texel[3] = 255;
        }
    }
    return rgba;
}

} // namespace

std::vector<std::uint8_t> BuildMobSkinDds(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint8_t colour[3] = {red, green, blue};
    return WriteDds32(kMobSkinSide, kMobSkinSide, MobSkinPixels(colour));
}

std::vector<std::uint8_t> BuildMobBodyNif(MobShape shape, std::uint8_t red, std::uint8_t green,
                                          std::uint8_t blue) {
    if (shape == MobShape::Person) {
        return BuildBodyNif();
    }
    const MobBody body = MobBodyOf(shape);
    NiNodePtr root = CharModelNode("Scene Root");
    NiNode* bone = CharModelNode(kBoneRoot, root);
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(bone);
    NiTriShape* mesh = CharModelBoxes("MobMesh", body.m_kBoxes);
    NiTriShape* farMesh = CharModelBoxes("MobMeshFar", body.m_kFarBoxes);
    // The skin the file carries: the monster's own one replaces it when it is worn.
    const std::uint8_t colour[3] = {red, green, blue};
    NiPointer<NiPixelData> pixels = new NiPixelData(kMobSkinSide, kMobSkinSide, NiPixelFormat::RGBA32, 1, 1);
    const std::vector<std::uint8_t> rgba = MobSkinPixels(colour);
    std::copy(rgba.begin(), rgba.end(), pixels->GetPixels());
    NiPointer<NiSourceTexture> skin = NiSourceTexture::CreateFromPixelData(pixels, NiTexture::FormatPrefs());
    // The far body is drawn without the ink line. It shows only beyond a few metres,
    // where the line would be about a pixel wide, and the line's pass would draw the
    // crowd's far bodies a second time. The marked node names the holder whose shapes the
    // cartoon shading gives the plain shader (as an item's effect parts).
    NiNode* plain = CharModelNode("FarBody", root);
    plain->AddExtraData("#EF", new NiStringExtraData("no outline"));
    NiNode* farHolder = CharModelNode("FarBodyPlain", plain);
    for (NiTriShape* shape : {mesh, farMesh}) {
        static_cast<NiTexturingProperty*>(shape->GetProperty(NiProperty::TEXTURING))->SetBaseTexture(skin);
        // Beside the bone, not under it: the skin alone moves it with the bone.
        (shape == farMesh ? farHolder : root.Get())->AttachChild(shape);
        CharModelSkin(shape, root, bone);
    }
    // The nearer two levels show the whole body, the lowest the body of fewer boxes: a
    // crowd far away costs fewer triangles to skin, outline and draw.
    CharModelBoneLevels(bone, {{mesh}, {mesh}, {farMesh}});
    NiPoint3 lo(1e9f, 1e9f, 1e9f);
    NiPoint3 hi(-1e9f, -1e9f, -1e9f);
    for (const CharModelBoxSpec& box : body.m_kBoxes) {
        lo.x = std::min(lo.x, box.m_fX - box.m_fWidth * 0.5f);
        hi.x = std::max(hi.x, box.m_fX + box.m_fWidth * 0.5f);
        lo.y = std::min(lo.y, box.m_fY - box.m_fDepth * 0.5f);
        hi.y = std::max(hi.y, box.m_fY + box.m_fDepth * 0.5f);
        hi.z = std::max(hi.z, box.m_fZ + box.m_fHeight);
    }
    // The links and markers of a class body, at the places of a person of the monster's
    // height: effects and items find them where they look for them.
    const float scale = hi.z / 74.0f;
    NiNode* spine = CharModelNode("Bip01 Spine", bone);
    for (int i = 0; i < 27; ++i) {
        CharModelNode(kLinkNames[i], spine)->SetTranslate(kCharModelLinkPlaces[i] * scale);
    }
    CharModelPickBox(root, hi.x - lo.x, hi.y - lo.y, hi.z);
    CharModelNode(kNameNode, root)->SetTranslate(NiPoint3(0, 0, hi.z + 8.0f));
    for (std::size_t i = 0; i < body.m_kSeats.size(); ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Avatar%02d", static_cast<int>(i + 1));
        CharModelNode(name, root)->SetTranslate(body.m_kSeats[i]);
    }
    for (const char* name : kPortraitCameras) {
        auto* camera = new NiCamera;
        camera->SetName(name);
        camera->SetViewFrustum(NiFrustum(-0.3f, 0.3f, 0.3f, -0.3f, 1.0f, 500.0f, false));
        camera->SetTranslate(body.m_kPortraitFocus + NiPoint3(0.0f, -body.m_fPortraitDistance, 2.0f));
        camera->Update(0.0f, false);
        camera->LookAt(body.m_kPortraitFocus, NiPoint3(0.0f, 0.0f, 1.0f));
        root->AttachChild(camera);
    }
    CharModelPortraitLights(root);
    return CharModelSave(root);
}

std::vector<File> BuildMobFolder(const std::string& folder, std::uint8_t red,
                                 std::uint8_t green, std::uint8_t blue, MobShape shape) {
    const std::string dir = "ResChar/" + folder + "/";
    std::vector<File> files;
    AddAnimatedBody(files, dir, folder, ClassSequences(), BuildMobBodyNif(shape, red, green, blue));
    files.push_back({dir + folder + ".dds", shape == MobShape::Person
                                                ? BuildFlatDds(red, green, blue)
                                                : BuildMobSkinDds(red, green, blue)});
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
