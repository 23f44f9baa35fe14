// The contract between the generated class models and the actor code: every node name,
// text key and file name the model cache and the character shape look up is there.

#include "tools/demodata/CharModelWriter.h"

#include "actors/CharShape.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiQuatTransform.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "world/WdABVPicking.h"
#include "world/WdSceneSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

class CharModelContract : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
    }
    void TearDown() override {
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }
    static NiObjectPtr LoadTop(const std::vector<std::uint8_t>& bytes, unsigned int index = 0) {
        NiStream stream;
        if (bytes.empty() || !stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())) ||
            index >= stream.GetObjectCount()) {
            return nullptr;
        }
        return stream.GetObjectAt(index);
    }
};

} // namespace

TEST_F(CharModelContract, ClassFolderHoldsEveryFileTheCacheNames) {
    std::set<std::string> paths;
    for (const charmodel::File& file : charmodel::BuildClassFolder("Mage", false)) {
        EXPECT_FALSE(file.m_kBytes.empty()) << file.m_kPath;
        paths.insert(file.m_kPath);
    }
    for (const char* path : {"ResChar/Mage-f/Mage-f.nif", "ResChar/Mage-f/Mage-f.kf",
                             "ResChar/Mage-f/Mage-f.kfm", "ResChar/Mage-f/Face001.nif",
                             "ResChar/Mage-f/Mage-f-face000.dds", "ResChar/Mage-f/EyeShape000.dds",
                             "ResChar/Mage-f/set255.nif", "ResChar/Mage-f/set001.nif"}) {
        EXPECT_EQ(paths.count(path), 1u) << path;
    }
}

TEST_F(CharModelContract, BodyHoldsLinksMarkersAndSkinnedLevels) {
    NiObjectPtr top = LoadTop(charmodel::BuildBodyNif());
    NiNode* body = NiDynamicCast<NiNode>(top.Get());
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ(body->GetName(), "Scene Root");
    for (int i = 0; i < CharShape::kLinkCount; ++i) {
        EXPECT_STREQ(charmodel::kLinkNames[i], CharShape::kLinkNames[i]);
        EXPECT_NE(NiDynamicCast<NiNode>(body->GetObjectByName(CharShape::kLinkNames[i])), nullptr)
            << CharShape::kLinkNames[i];
    }
    // Markers found by a part of their name, and whole names.
    for (const char* part : {"#Face", "#Hair", "#CD", "#Name"}) {
        WdFindObjectByName search;
        search.Find(body, part);
        EXPECT_EQ(search.GetCount(), 1u) << part;
    }
    EXPECT_NE(NiDynamicCast<NiNode>(body->GetObjectByName("EyeShape")), nullptr);
    EXPECT_NE(body->GetObjectByName("Bip01"), nullptr);
    for (const char* level : {"LOD0", "LOD1", "LOD2"}) {
        NiAVObject* lod = body->GetObjectByName(level);
        ASSERT_NE(NiDynamicCast<NiNode>(lod), nullptr) << level;
        for (const char* part : {"Body", "Leg", "Shoes"}) {
            NiAVObject* holder = lod->GetObjectByName(part);
            NiAVObject* geometry = nullptr;
            ASSERT_TRUE(holder && FindFirstGeometry(holder, geometry)) << level << " " << part;
            EXPECT_NE(static_cast<NiGeometry*>(geometry)->GetSkinInstance(), nullptr);
        }
    }
    // Items with two parts.
    NiObjectPtr claws = LoadTop(charmodel::BuildPartNif("Claws", true));
    ASSERT_NE(NiDynamicCast<NiNode>(claws.Get()), nullptr);
    EXPECT_NE(static_cast<NiNode*>(claws.Get())->GetObjectByName("Left"), nullptr);
    EXPECT_NE(static_cast<NiNode*>(claws.Get())->GetObjectByName("Right"), nullptr);
}

// The field's actor picks test collision volumes only: every kind of character model
// carries a box on its "#CD" node that a ray through the figure hits and a ray beside it
// misses.
TEST_F(CharModelContract, EveryCharacterModelCanBeClickedThroughItsCollisionBox) {
    const auto firstNif = [](const std::vector<charmodel::File>& files) {
        for (const charmodel::File& file : files) {
            if (file.m_kPath.size() > 4 && file.m_kPath.substr(file.m_kPath.size() - 4) == ".nif") {
                return file.m_kBytes;
            }
        }
        return std::vector<std::uint8_t>();
    };
    const charmodel::PropSpec prop{40.0f, 30.0f, 60.0f, {90, 90, 90}, {}};
    const struct {
        const char* m_pcKind;
        std::vector<std::uint8_t> m_kBytes;
        float m_fMiddle;
    } models[] = {{"body", charmodel::BuildBodyNif(), 40.0f},
                  {"mover", firstNif(charmodel::BuildMoverFolder("Mover")), 45.0f},
                  {"prop", firstNif(charmodel::BuildPropFolder("Ore", prop)), 30.0f}};
    for (const auto& model : models) {
        NiObjectPtr top = LoadTop(model.m_kBytes);
        NiNode* root = NiDynamicCast<NiNode>(top.Get());
        ASSERT_NE(root, nullptr) << model.m_pcKind;
        root->SetTranslate(NiPoint3(500.0f, 200.0f, 10.0f));
        root->Update(0.0f);
        NiAVObject* box = root->GetObjectByName("#CD");
        ASSERT_NE(box, nullptr) << model.m_pcKind;
        WdABVPicking picker;
        picker.SetTarget(root);
        const NiPoint3 toward(0.0f, 1.0f, 0.0f);
        ASSERT_TRUE(picker.PickByCollisionData(NiPoint3(500.0f, -300.0f, 10.0f + model.m_fMiddle),
                                               toward))
            << model.m_pcKind;
        EXPECT_EQ(picker.GetResultObject(0), box) << model.m_pcKind;
        EXPECT_GT(picker.GetResultDistance(0), 400.0f) << model.m_pcKind;
        EXPECT_FALSE(picker.PickByCollisionData(NiPoint3(600.0f, -300.0f, 10.0f + model.m_fMiddle),
                                                toward))
            << model.m_pcKind << " beside";
    }
}

// The cartoon shading gives skinned geometry its skinned shaders only when the skin is
// partitioned and the geometry has a textured base map; both the body and a worn set
// carry them in every level.
TEST_F(CharModelContract, BodyPartsCarryWhatTheSkinnedCartoonShadersNeed) {
    for (const std::vector<std::uint8_t>& bytes :
         {charmodel::BuildBodyNif(), charmodel::BuildSetNif()}) {
        NiObjectPtr top = LoadTop(bytes);
        NiNode* model = NiDynamicCast<NiNode>(top.Get());
        ASSERT_NE(model, nullptr);
        for (const char* level : {"LOD0", "LOD1", "LOD2"}) {
            for (const char* part : {"Body", "Leg", "Shoes"}) {
                NiAVObject* holder = model->GetObjectByName(level)->GetObjectByName(part);
                NiAVObject* found = nullptr;
                ASSERT_TRUE(holder && FindFirstGeometry(holder, found)) << level << " " << part;
                auto* geometry = static_cast<NiGeometry*>(found);
                const NiSkinBinding* skin = geometry->GetSkinInstance();
                ASSERT_NE(skin, nullptr) << level << " " << part;
                EXPECT_TRUE(skin->HasSkinPartition()) << level << " " << part;
                const auto* texturing = static_cast<const NiTexturingProperty*>(
                    geometry->GetProperty(NiProperty::TEXTURING));
                ASSERT_NE(texturing, nullptr) << level << " " << part;
                ASSERT_NE(texturing->GetBaseMap(), nullptr) << level << " " << part;
                EXPECT_NE(texturing->GetBaseMap()->GetTexture(), nullptr) << level << " " << part;
            }
        }
    }
}

TEST_F(CharModelContract, SequencesCarryTheTextKeysTheActionsReadAndTheSetNamesThem) {
    std::vector<std::uint8_t> kf;
    std::vector<std::uint8_t> kfm;
    for (const charmodel::File& file : charmodel::BuildClassFolder("Joker", true)) {
        if (file.m_kPath.ends_with(".kf")) {
            kf = file.m_kBytes;
        } else if (file.m_kPath.ends_with(".kfm")) {
            kfm = file.m_kBytes;
        }
    }
    std::set<std::string> keys;
    const std::vector<charmodel::SequenceSpec>& specs = charmodel::ClassSequences();
    for (unsigned int i = 0; i < specs.size(); ++i) {
        NiObjectPtr top = LoadTop(kf, i);
        auto* sequence = NiDynamicCast<NiControllerSequence>(top.Get());
        ASSERT_NE(sequence, nullptr) << specs[i].m_pcName;
        ASSERT_NE(sequence->GetTextKeys(), nullptr);
        for (unsigned int k = 0; k < sequence->GetTextKeys()->GetNumKeys(); ++k) {
            keys.insert(sequence->GetTextKeys()->GetKeys()[k].GetText());
        }
    }
    EXPECT_EQ(keys.count("Hit"), 1u);
    EXPECT_EQ(keys.count("Jump"), 1u);
    EXPECT_EQ(keys.count("end"), 1u);
    const auto hasPrefix = [&](const char* prefix) {
        for (const std::string& key : keys) {
            if (key.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasPrefix("AE"));
    EXPECT_TRUE(hasPrefix("SE"));

    NiKFMTool tool;
    ASSERT_FALSE(kfm.empty());
    NiMemStream memory(kfm.data(), static_cast<unsigned int>(kfm.size()));
    ASSERT_EQ(tool.LoadFromStream(memory, "ResChar\\Joker-m\\Joker-m.kfm"), NiKFMTool::RESULT_OK);
    EXPECT_STREQ(tool.GetModelPath(), "Joker-m.nif");
    for (std::uint32_t code : {801100u, 101000u, 201000u, 202000u, 100300u, 301000u, 501000u, 911000u}) {
        ASSERT_NE(tool.GetSequence(code), nullptr) << code;
        EXPECT_STREQ(tool.GetSequence(code)->GetFilename(), "Joker-m.kf");
    }
}

// The attacks swing the weapon link: somewhere in the clip the blade's tip (42 units above
// the hand) moves at least 8 units in a frame of 1/30 s, as a weapon's trail needs to draw,
// and the clip ends with the blade upright again; every other sequence holds the link
// upright, so a swing cut short is put right by the next action.
TEST_F(CharModelContract, AttacksSwingTheWeaponLink) {
    std::vector<std::uint8_t> kf;
    for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", true)) {
        if (file.m_kPath.ends_with(".kf")) {
            kf = file.m_kBytes;
        }
    }
    const NiPoint3 tip(0.0f, 0.0f, 42.0f);
    const std::vector<charmodel::SequenceSpec>& specs = charmodel::ClassSequences();
    std::set<std::uint32_t> swinging;
    for (unsigned int i = 0; i < specs.size(); ++i) {
        NiObjectPtr top = LoadTop(kf, i);
        auto* sequence = NiDynamicCast<NiControllerSequence>(top.Get());
        ASSERT_NE(sequence, nullptr) << specs[i].m_pcName;
        NiInterpolator* weapon = nullptr;
        for (unsigned int item = 0; item < sequence->GetArraySize(); ++item) {
            if (std::strcmp(sequence->GetIDTagAt(item)->GetAVObjectName(), "Weapon") == 0) {
                weapon = sequence->GetInterpolatorAt(item);
            }
        }
        ASSERT_NE(weapon, nullptr) << specs[i].m_pcName;
        const auto tipAt = [&](float time) {
            NiQuatTransform pose;
            EXPECT_TRUE(weapon->UpdateTransform(time, nullptr, pose));
            EXPECT_TRUE(pose.IsRotateValid());
            EXPECT_FALSE(pose.IsTranslateValid()) << "the link keeps its place on the body";
            NiMatrix3 rotation;
            pose.GetRotate().ToRotation(rotation);
            return rotation * tip;
        };
        float widest = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            widest = std::max(widest, (tipAt((frame + 1) / 30.0f) - tipAt(frame / 30.0f)).Length());
        }
        if (widest >= 8.0f) {
            swinging.insert(specs[i].m_uiCode);
        }
        EXPECT_LT((tipAt(1.0f) - tip).Length(), 0.01f) << specs[i].m_pcName;
    }
    EXPECT_EQ(swinging, (std::set<std::uint32_t>{301000u, 301010u, 301020u}));
}

// The head, sub-item, upgrade and mini-monster models carry the nodes the shape looks up:
// a face's "LODGroup01" and "EyeShape", the sub item's sides, the effect points of an
// upgradable item (five characters, ending in 01 and 02; "WUP1" is none) with its level
// groups, the upgrade texture effect's maps and a mini monster's "Mini" on both sides.
TEST_F(CharModelContract, PartModelsCarryTheNodesTheShapeLooksUp) {
    const auto node = [&](const std::vector<std::uint8_t>& bytes) {
        NiObjectPtr top = LoadTop(bytes);
        return NiNodePtr(NiDynamicCast<NiNode>(top.Get()));
    };
    NiNodePtr face = node(charmodel::BuildPartNif("Face001", false, true));
    ASSERT_NE(face, nullptr);
    EXPECT_NE(face->GetObjectByName(charmodel::kFaceGroup), nullptr);
    EXPECT_NE(face->GetObjectByName(charmodel::kFaceGroup)->GetObjectByName("Face001Mesh"), nullptr);
    EXPECT_NE(face->GetObjectByName(charmodel::kEyeNode), nullptr);

    bool hasSubItem = false;
    for (const charmodel::File& file : charmodel::BuildClassFolder("Mage", true)) {
        if (file.m_kPath == std::string("ResChar/Mage-m/") + charmodel::kSubItemModel + ".nif") {
            NiNodePtr dummy = node(file.m_kBytes);
            ASSERT_NE(dummy, nullptr);
            EXPECT_NE(dummy->GetObjectByName("Left"), nullptr);
            EXPECT_NE(dummy->GetObjectByName("Right"), nullptr);
            hasSubItem = true;
        }
    }
    EXPECT_TRUE(hasSubItem);

    struct Case {
        bool m_bTwoParts;
        const char* m_pcGroups[2];
    };
    for (const Case& c : {Case{false, {"LODGroup01", nullptr}}, Case{true, {"LODGroup02", "LODGroup03"}}}) {
        NiNodePtr item = node(charmodel::BuildUpgradeItemNif("Up", c.m_bTwoParts));
        ASSERT_NE(item, nullptr);
        WdFindObjectByName points;
        points.Find(item, "WUP");
        std::set<std::string> names;
        for (unsigned int i = 0; i < points.GetCount(); ++i) {
            names.insert(points.GetAt(i)->GetName());
        }
        EXPECT_EQ(names, (std::set<std::string>{"WUP01", "WUP02", "WUP1"})) << c.m_bTwoParts;
        for (const char* group : c.m_pcGroups) {
            if (group) {
                NiAVObject* geometry = nullptr;
                EXPECT_TRUE(FindFirstGeometry(item->GetObjectByName(group), geometry)) << group;
            }
        }
    }

    NiNodePtr effect = node(charmodel::BuildUpgradeTexEffectNif());
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect->GetObjectByName("EffectNode"), nullptr);
    NiAVObject* geometry = nullptr;
    ASSERT_TRUE(FindFirstGeometry(effect, geometry));
    auto* texturing = static_cast<NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
    ASSERT_NE(texturing, nullptr);
    EXPECT_NE(texturing->GetDarkMap(), nullptr);
    EXPECT_NE(texturing->GetDetailMap(), nullptr);
    EXPECT_NE(texturing->GetGlowMap(), nullptr);

    NiNodePtr mini = node(charmodel::BuildMiniMonsterNif("Pet"));
    ASSERT_NE(mini, nullptr);
    for (const char* side : {"Left", "Right"}) {
        ASSERT_NE(mini->GetObjectByName(side), nullptr);
        EXPECT_NE(mini->GetObjectByName(side)->GetObjectByName("Mini"), nullptr) << side;
    }
}

namespace {

// The extent of a model's drawn geometry (the level-of-detail copies and the portrait
// cameras aside), in its own space.
struct ModelExtent {
    NiPoint3 m_kLo{1e9f, 1e9f, 1e9f};
    NiPoint3 m_kHi{-1e9f, -1e9f, -1e9f};
    float Width() const { return m_kHi.x - m_kLo.x; }
    float Depth() const { return m_kHi.y - m_kLo.y; }
    float Height() const { return m_kHi.z - m_kLo.z; }
};

void AddExtent(NiAVObject* object, ModelExtent& extent) {
    const char* name = object->GetName();
    if (name && (std::strcmp(name, "LOD1") == 0 || std::strcmp(name, "LOD2") == 0)) {
        return;
    }
    if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
        const NiGeometryData* data = geometry->GetModelData();
        for (std::uint16_t i = 0; data && i < data->GetVertexCount(); ++i) {
            const NiPoint3 v = data->GetVertices()[i];
            extent.m_kLo = NiPoint3(std::min(extent.m_kLo.x, v.x), std::min(extent.m_kLo.y, v.y),
                                    std::min(extent.m_kLo.z, v.z));
            extent.m_kHi = NiPoint3(std::max(extent.m_kHi.x, v.x), std::max(extent.m_kHi.y, v.y),
                                    std::max(extent.m_kHi.z, v.z));
        }
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiAVObject* child = node->GetAt(i)) {
                AddExtent(child, extent);
            }
        }
    }
}

} // namespace

// The demo's monsters are no people: the slime a low blob, the wolf longer than it is tall
// on four legs, the crab wide and low, the archer a person's height; each keeps what the
// actor code looks up in a body (links, markers, portrait cameras, a skinned and textured
// mesh for the cartoon shading) and carries its skin of many colours beside it.
TEST_F(CharModelContract, MonstersHaveShapesOfTheirOwn) {
    const struct {
        const char* m_pcFolder;
        charmodel::MobShape m_eShape;
        bool (*m_pfnLooks)(const ModelExtent&);
    } kMonsters[] = {
        {"Slime", charmodel::MobShape::Slime,
         [](const ModelExtent& e) { return e.Height() < 35.0f && e.Width() > e.Height(); }},
        {"Wolf", charmodel::MobShape::Wolf,
         [](const ModelExtent& e) { return e.Depth() > 1.3f * e.Height() && e.Depth() > 2.0f * e.Width(); }},
        {"Kebing", charmodel::MobShape::Crab,
         [](const ModelExtent& e) { return e.Width() > 60.0f && e.Height() < 45.0f; }},
        {"Bowman", charmodel::MobShape::Archer,
         [](const ModelExtent& e) { return e.Height() > 70.0f && e.Width() > 30.0f; }},
        {"GBDiceTable", charmodel::MobShape::DiceTable,
         [](const ModelExtent& e) { return e.Width() > 100.0f && e.Height() < 50.0f; }},
        {"GBSlotMachine", charmodel::MobShape::SlotMachine,
         [](const ModelExtent& e) { return e.Height() > 100.0f && e.Width() < 80.0f; }},
    };
    NiObjectPtr person = LoadTop(charmodel::BuildBodyNif());
    ModelExtent personExtent;
    AddExtent(static_cast<NiNode*>(person.Get()), personExtent);
    for (const auto& monster : kMonsters) {
        SCOPED_TRACE(monster.m_pcFolder);
        std::vector<std::uint8_t> nif;
        std::vector<std::uint8_t> skin;
        for (const charmodel::File& file : charmodel::BuildMobFolder(monster.m_pcFolder, 110, 110, 120, monster.m_eShape)) {
            if (file.m_kPath.ends_with(".nif")) {
                nif = file.m_kBytes;
            } else if (file.m_kPath.ends_with(".dds")) {
                skin = file.m_kBytes;
            }
        }
        NiObjectPtr top = LoadTop(nif);
        NiNode* body = NiDynamicCast<NiNode>(top.Get());
        ASSERT_NE(body, nullptr);
        ModelExtent extent;
        AddExtent(body, extent);
        EXPECT_TRUE(monster.m_pfnLooks(extent))
            << extent.Width() << " x " << extent.Depth() << " x " << extent.Height();
        EXPECT_FALSE(std::fabs(extent.Width() - personExtent.Width()) < 1.0f &&
                     std::fabs(extent.Height() - personExtent.Height()) < 1.0f)
            << "shaped like a person";
        for (const char* name : {"Bip01", "#CD", "#Name01", "Zeduru01", "Zeduru Light", "Chest", "Weapon"}) {
            EXPECT_NE(body->GetObjectByName(name), nullptr) << name;
        }
        NiAVObject* found = nullptr;
        ASSERT_TRUE(FindFirstGeometry(body, found));
        auto* geometry = static_cast<NiGeometry*>(found);
        ASSERT_NE(geometry->GetSkinInstance(), nullptr);
        EXPECT_TRUE(geometry->GetSkinInstance()->HasSkinPartition());
        const auto* texturing =
            static_cast<const NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
        ASSERT_TRUE(texturing && texturing->GetBaseMap() && texturing->GetBaseMap()->GetTexture());
        // The skin: a DDS of 16 x 16 texels in blocks of several colours (eyes, shades).
        ASSERT_EQ(skin.size(), 128u + 16u * 16u * 4u);
        std::set<std::uint32_t> colours;
        for (std::size_t i = 128; i + 3 < skin.size(); i += 4) {
            colours.insert(static_cast<std::uint32_t>(skin[i] | skin[i + 1] << 8 | skin[i + 2] << 16));
        }
        EXPECT_GE(colours.size(), 5u);
    }
}

// The gamble house's objects carry their seats under the model's root, where the seat
// walk reads them (1.5 times a seat's own offset from the object): the dice table four
// round it, the slot machine one in front (-y); each seat clear of the object's body.
TEST_F(CharModelContract, TheGambleObjectsCarryTheirSeatsRoundThem) {
    const struct {
        charmodel::MobShape m_eShape;
        int m_iSeats;
    } kObjects[] = {{charmodel::MobShape::DiceTable, 4}, {charmodel::MobShape::SlotMachine, 1}};
    for (const auto& object : kObjects) {
        SCOPED_TRACE(object.m_iSeats);
        NiObjectPtr top = LoadTop(charmodel::BuildMobBodyNif(object.m_eShape, 110, 110, 120));
        NiNode* body = NiDynamicCast<NiNode>(top.Get());
        ASSERT_NE(body, nullptr);
        ModelExtent extent;
        AddExtent(body, extent);
        for (int i = 1; i <= object.m_iSeats + 1; ++i) {
            char name[24];
            std::snprintf(name, sizeof(name), "Avatar%02d", i);
            NiAVObject* seat = body->GetObjectByName(name);
            if (i > object.m_iSeats) {
                EXPECT_EQ(seat, nullptr) << name;
                continue;
            }
            ASSERT_NE(seat, nullptr) << name;
            EXPECT_EQ(seat->GetParent(), body) << name;
            const NiPoint3 at = seat->GetTranslate();
            EXPECT_EQ(at.z, 0.0f) << name;
            EXPECT_TRUE(std::fabs(at.x) > extent.Width() / 2.0f || std::fabs(at.y) > extent.Depth() / 2.0f)
                << name << " inside the object";
        }
        EXPECT_LT(body->GetObjectByName("Avatar01")->GetTranslate().y, 0.0f) << "the first seat in front";
    }
}

namespace {

// The bone level-of-detail controller on a node of the model, or null.
NiBoneLODController* CharModelLevelSwitch(NiAVObject* object) {
    for (NiTimeController* controller = object->GetControllers(); controller;
         controller = controller->GetNext()) {
        if (auto* levels = NiDynamicCast<NiBoneLODController>(controller)) {
            return levels;
        }
    }
    auto* node = NiDynamicCast<NiNode>(object);
    for (unsigned int i = 0; node && i < node->GetArrayCount(); ++i) {
        if (NiBoneLODController* levels = node->GetAt(i) ? CharModelLevelSwitch(node->GetAt(i)) : nullptr) {
            return levels;
        }
    }
    return nullptr;
}

// What a level of detail draws: its shapes, their triangles and vertices and its extent.
struct CharModelLevel {
    std::vector<NiGeometry*> m_kShapes;
    unsigned int m_uiTriangles = 0;
    unsigned int m_uiVertices = 0;
    ModelExtent m_kExtent;
};

void CharModelCollect(NiAVObject* object, CharModelLevel& level) {
    if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
        level.m_kShapes.push_back(geometry);
        const auto* data = static_cast<const NiTriBasedGeomData*>(geometry->GetModelData());
        level.m_uiTriangles += data->GetTriangleCount();
        level.m_uiVertices += data->GetVertexCount();
        AddExtent(geometry, level.m_kExtent);
    }
    auto* node = NiDynamicCast<NiNode>(object);
    for (unsigned int i = 0; node && i < node->GetArrayCount(); ++i) {
        if (node->GetAt(i)) {
            CharModelCollect(node->GetAt(i), level);
        }
    }
}

} // namespace

// Bodies carry three levels of detail and the controller the actors switch them with (by
// the camera's distance): the lower levels skin fewer vertices in the same boxes (a
// distant figure looks the same), the lowest in one shape, and only the level the
// controller stands at is shown, level 0 as the file is read.
TEST_F(CharModelContract, LowerLevelsOfDetailSkinFewerVerticesInTheSameBoxes) {
    const struct {
        const char* m_pcModel;
        std::vector<std::uint8_t> m_kBytes;
    } models[] = {
        {"fighter", charmodel::BuildBodyNif()},
        {"sentinel woman", charmodel::BuildBodyNif(charmodel::ClassBodyLook("Sentinel", false))},
        {"mage", charmodel::BuildBodyNif(charmodel::ClassBodyLook("Mage", true))},
    };
    for (const auto& model : models) {
        SCOPED_TRACE(model.m_pcModel);
        NiObjectPtr top = LoadTop(model.m_kBytes);
        auto* root = NiDynamicCast<NiNode>(top.Get());
        ASSERT_NE(root, nullptr);
        NiBoneLODController* levels = CharModelLevelSwitch(root);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->GetNumberOfBoneLODs(), 3u);
        EXPECT_EQ(levels->GetBoneLOD(), 0);
        CharModelLevel level[3];
        for (int i = 0; i < 3; ++i) {
            NiAVObject* node = root->GetObjectByName(charmodel::kLodNames[i]);
            ASSERT_NE(node, nullptr) << i;
            EXPECT_FALSE(node->GetAppCulled()) << i;
            CharModelCollect(node, level[i]);
            ASSERT_FALSE(level[i].m_kShapes.empty()) << i;
        }
        // The distant figure is one shape (one draw and one outline), the nearer levels
        // one a part.
        EXPECT_EQ(level[0].m_kShapes.size(), 3u);
        EXPECT_EQ(level[1].m_kShapes.size(), 3u);
        EXPECT_EQ(level[2].m_kShapes.size(), 1u);
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(level[i].m_uiTriangles, level[0].m_uiTriangles) << i;
            EXPECT_EQ(3 * level[i].m_uiVertices, level[0].m_uiVertices) << i;
            const ModelExtent& mine = level[i].m_kExtent;
            const ModelExtent& finest = level[0].m_kExtent;
            EXPECT_FLOAT_EQ(mine.Width(), finest.Width()) << i;
            EXPECT_FLOAT_EQ(mine.Depth(), finest.Depth()) << i;
            EXPECT_FLOAT_EQ(mine.Height(), finest.Height()) << i;
        }
        for (const int shown : {0, 2, 1}) {
            if (shown != 0) {
                ASSERT_TRUE(levels->SetBoneLOD(shown));
            }
            for (int i = 0; i < 3; ++i) {
                for (NiGeometry* shape : level[i].m_kShapes) {
                    EXPECT_EQ(shape->GetAppCulled(), i != shown) << "level " << shown << ": " << shape->GetName();
                    EXPECT_NE(shape->GetSkinInstance(), nullptr) << shape->GetName();
                }
            }
        }
    }
}

// A monster's lowest level of detail draws its body with fewer boxes: one shape as the
// nearer levels, fewer triangles, the same size, and only colours its nearer body has. The
// nearer two levels show the whole body, so a monster fought up close looks as before.
TEST_F(CharModelContract, MonstersDrawFewerBoxesFromAfar) {
    for (const charmodel::MobShape shape : {charmodel::MobShape::Slime, charmodel::MobShape::Wolf,
                                            charmodel::MobShape::Crab, charmodel::MobShape::Archer}) {
        SCOPED_TRACE(static_cast<int>(shape));
        NiObjectPtr top = LoadTop(charmodel::BuildMobBodyNif(shape, 110, 110, 120));
        auto* root = NiDynamicCast<NiNode>(top.Get());
        ASSERT_NE(root, nullptr);
        NiBoneLODController* levels = CharModelLevelSwitch(root);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->GetNumberOfBoneLODs(), 3u);
        EXPECT_EQ(levels->GetBoneLOD(), 0);
        // The shapes each level shows, in the order 0, 2, 1 (back to a level shown before).
        std::vector<NiGeometry*> shown[3];
        for (const int level : {0, 2, 1}) {
            if (level != 0) {
                ASSERT_TRUE(levels->SetBoneLOD(level));
            }
            CharModelLevel all;
            CharModelCollect(root, all);
            for (NiGeometry* geometry : all.m_kShapes) {
                if (!geometry->GetAppCulled()) {
                    shown[level].push_back(geometry);
                }
            }
            ASSERT_EQ(shown[level].size(), 1u) << level;
        }
        EXPECT_EQ(shown[1][0], shown[0][0]);
        NiGeometry* nearBody = shown[0][0];
        NiGeometry* farBody = shown[2][0];
        ASSERT_NE(farBody, nearBody);
        EXPECT_NE(farBody->GetSkinInstance(), nullptr);
        const auto baseMap = [](NiGeometry* geometry) -> const void* {
            const auto* texturing =
                static_cast<const NiTexturingProperty*>(geometry->GetProperty(NiProperty::TEXTURING));
            return texturing && texturing->GetBaseMap() ? texturing->GetBaseMap()->GetTexture() : nullptr;
        };
        EXPECT_NE(baseMap(farBody), nullptr);
        EXPECT_EQ(baseMap(farBody), baseMap(nearBody));
        CharModelLevel nearLevel;
        CharModelLevel farLevel;
        CharModelCollect(nearBody, nearLevel);
        CharModelCollect(farBody, farLevel);
        EXPECT_LE(4 * farLevel.m_uiTriangles, 3 * nearLevel.m_uiTriangles)
            << farLevel.m_uiTriangles << " of " << nearLevel.m_uiTriangles;
        // The same size within a unit (under a pixel that far away).
        for (const auto& [mine, finest] : {std::pair(farLevel.m_kExtent.m_kLo, nearLevel.m_kExtent.m_kLo),
                                           std::pair(farLevel.m_kExtent.m_kHi, nearLevel.m_kExtent.m_kHi)}) {
            EXPECT_NEAR(mine.x, finest.x, 1.0f);
            EXPECT_NEAR(mine.y, finest.y, 1.0f);
            EXPECT_NEAR(mine.z, finest.z, 1.0f);
        }
        // Each box takes its colour from one block of the skin: the distant body reads only
        // blocks the near one reads.
        const auto blocks = [](NiGeometry* geometry) {
            std::set<std::pair<float, float>> read;
            const NiGeometryData* data = geometry->GetModelData();
            for (std::uint16_t i = 0; i < data->GetVertexCount(); ++i) {
                read.insert({data->GetTextures()[i].x, data->GetTextures()[i].y});
            }
            return read;
        };
        const std::set<std::pair<float, float>> nearBlocks = blocks(nearBody);
        for (const std::pair<float, float>& block : blocks(farBody)) {
            EXPECT_EQ(nearBlocks.count(block), 1u) << block.first << ", " << block.second;
        }
    }
}

// Every class line and gender has a body of its own (and sets in the same look), and the
// hair and face models of a folder differ from each other: the creation screen's class
// buttons and looks arrows show.
TEST_F(CharModelContract, ClassesGendersHairsAndFacesHaveTheirOwnParts) {
    std::set<std::vector<std::uint8_t>> bodies;
    std::set<std::vector<std::uint8_t>> sets;
    for (const char* folder : {"Fighter", "Cleric", "Archer", "Mage", "Joker", "Sentinel"}) {
        for (bool male : {true, false}) {
            const std::string stem = std::string(folder) + (male ? "-m" : "-f");
            std::set<std::vector<std::uint8_t>> hairs;
            std::set<std::vector<std::uint8_t>> faces;
            std::set<std::vector<std::uint8_t>> skins;
            for (const charmodel::File& file : charmodel::BuildClassFolder(folder, male)) {
                const std::string name = file.m_kPath.substr(file.m_kPath.rfind('/') + 1);
                if (name == stem + ".nif") {
                    bodies.insert(file.m_kBytes);
                } else if (name == "set001.nif") {
                    sets.insert(file.m_kBytes);
                } else if (name.rfind("Hair", 0) == 0 && name.size() > 4 && name.ends_with(".nif")) {
                    hairs.insert(file.m_kBytes);
                } else if (name.rfind("Face", 0) == 0) {
                    faces.insert(file.m_kBytes);
                } else if (name.rfind(stem + "-face", 0) == 0) {
                    skins.insert(file.m_kBytes);
                }
            }
            EXPECT_EQ(hairs.size(), static_cast<std::size_t>(charmodel::kHairStyles)) << stem;
            EXPECT_EQ(faces.size(), static_cast<std::size_t>(charmodel::kFaceModels)) << stem;
            EXPECT_EQ(skins.size(), static_cast<std::size_t>(charmodel::kFaceModels + 1)) << stem;
        }
    }
    EXPECT_EQ(bodies.size(), 12u);
    EXPECT_EQ(sets.size(), 12u);
}
