#include "actors/ActorModelCache.h"
#include "actors/Pet.h"

#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "data/ItemInfoTab.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMatrix3.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "platform/PathResolver.h"
#include "tests/actors/ActorModelTestSupport.h"
#include "tests/data/DemoDataRoot.h"
#include "tests/support/TestDataRoot.h"
#include "tools/demodata/CharModelWriter.h"
#include "tools/zrn/ZrnWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

TEST(ActorModelCacheKeys, ClassLinesAndBasicSetIndexes) {
    struct Case {
        std::uint8_t m_ucClass;
        std::uint8_t m_ucLine;
        std::uint8_t m_ucIndex;
    };
    const Case cases[] = {{0, 0, 7},   {1, 1, 0},   {5, 1, 0},   {6, 6, 2},   {7, 6, 2},
                          {9, 6, 2},   {10, 6, 2},  {11, 11, 1}, {15, 11, 1}, {16, 16, 3},
                          {21, 21, 4}, {25, 21, 4}, {26, 26, 5}, {27, 26, 5}, {28, 0, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(ActorModelCache::GetClassLine(c.m_ucClass), c.m_ucLine) << int(c.m_ucClass);
        EXPECT_EQ(ActorModelCache::GetBasicSetIndex(c.m_ucClass), c.m_ucIndex) << int(c.m_ucClass);
    }
    EXPECT_EQ(ActorModelCache::MakeKey(9, 1, 0x1234), 0x06011234u);
}

TEST_F(ModelCacheFixture, SharedPartPathsAndKeyFolding) {
    struct Case {
        const char* m_pcName;
        bool m_bNif;
        std::uint8_t m_ucGender;
        std::uint8_t m_ucClass;
        const char* m_pcPath;
        int m_iCode;
        std::uint8_t m_ucFoldedClass;
        std::uint8_t m_ucFoldedGender;
    };
    const Case cases[] = {
        {"_CHat", true, 1, 3, "Common\\_CHat.nif", 1, 0, 0},
        {"_SBand", false, 0, 3, "Common\\F\\_SBand.dds", 2, 0, 0},
        {"_SBand", false, 1, 3, "Common\\M\\_SBand.dds", 2, 0, 1},
        {"_GBow", true, 1, 26, "Common\\M\\AM\\_GBow.nif", 3, 11, 1},
        {"_GBow", true, 1, 1, "Common\\M\\FC\\_GBow.nif", 3, 1, 1},
        {"_GBow", true, 0, 21, "Common\\F\\FC\\_GBow.nif", 3, 1, 0},
        {"Hair001", true, 1, 2, "Fighter-m\\Hair001.nif", 0, 2, 1},
        {"Hair001", false, 0, 1, "Fighter-f\\Hair001.dds", 0, 1, 0},
    };
    for (const Case& c : cases) {
        std::string path;
        EXPECT_EQ(ActorModelCache::BuildSharedPartPath(path, c.m_bNif, c.m_pcName, c.m_ucGender,
                                                       c.m_ucClass),
                  c.m_iCode)
            << c.m_pcPath;
        EXPECT_EQ(path, c.m_pcPath);
        std::uint8_t classId = c.m_ucClass;
        std::uint8_t gender = c.m_ucGender;
        ActorModelCache::FoldSharedKey(c.m_iCode, path, classId, gender);
        EXPECT_EQ(classId, c.m_ucFoldedClass) << c.m_pcPath;
        EXPECT_EQ(gender, c.m_ucFoldedGender) << c.m_pcPath;
    }
}

TEST_F(ModelCacheFixture, PlayerActorIsLoadedOnceAndClonedPerRequest) {
    NiPointer<NiActorManager> first = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNIFRoot(), nullptr);
    // The game-mode actor starts with the start sequence only.
    EXPECT_NE(first->GetSequence(ActorModelCache::kStartSequence), nullptr);
    EXPECT_EQ(first->GetSequence(101000), nullptr);
    // The second request (class 3 shares line 1) reads no file.
    Remove("ResChar/Fighter-m/Fighter-m.kfm");
    Remove("ResChar/Fighter-m/Fighter-m.nif");
    NiPointer<NiActorManager> second = m_pkCache->GetPlayerActor(3, 1, ActorModelCache::MODE_GAME);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_NE(first->GetNIFRoot(), second->GetNIFRoot());
    EXPECT_EQ(m_pkCache->GetPlayerActorCount(), 1u);
    // Every sequence of the set is stored, and handed out as a new clone each time.
    NiPointer<NiControllerSequence> walkA = m_pkCache->GetSequence(2, 1, 201000);
    NiPointer<NiControllerSequence> walkB = m_pkCache->GetSequence(1, 1, 201000);
    ASSERT_NE(walkA, nullptr);
    ASSERT_NE(walkB, nullptr);
    EXPECT_NE(walkA.Get(), walkB.Get());
    EXPECT_EQ(m_pkCache->GetSequence(1, 1, 123456), nullptr);
    EXPECT_EQ(m_pkCache->GetSequence(1, 0, 201000), nullptr); // female actor not loaded
    // Actors pick the stored sequence up when they first play the action.
    EXPECT_NE(ActorModelCache::LoadActionSequence(second, 1, 1, 301000), nullptr);
    EXPECT_EQ(m_pkCache->FindPlayerActor(6, 1), nullptr);
}

TEST_F(ModelCacheFixture, GameActorWithoutLoadableSequencesHasNone) {
    Remove("ResChar/Fighter-f/Fighter-f.kf");
    NiPointer<NiActorManager> actor = m_pkCache->GetPlayerActor(1, 0, ActorModelCache::MODE_GAME);
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(m_pkCache->GetSequence(1, 0, ActorModelCache::kStartSequence), nullptr);
    EXPECT_EQ(m_pkCache->GetSequence(1, 0, 101000), nullptr);
}

// The sequences of a class share one KF file: each stored sequence is the one at its
// own index of the file.
TEST_F(ModelCacheFixture, StoredSequencesAreTheFilesOwnCopiedPerCode) {
    NiPointer<NiActorManager> actor = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_GAME);
    ASSERT_NE(actor, nullptr);
    NiKFMTool* tool = actor->GetKFMTool();
    ASSERT_NE(tool, nullptr);
    const std::vector<std::uint32_t> codes = tool->GetSequenceIds();
    ASSERT_GT(codes.size(), 2u);
    std::map<int, NiPointer<NiControllerSequence>> byIndex;
    for (std::uint32_t code : codes) {
        const NiKFMTool::Sequence* record = tool->GetSequence(code);
        ASSERT_NE(record, nullptr) << code;
        NiControllerSequencePtr expected = NiControllerSequence::LoadFromFile(
            "ResChar\\Fighter-m\\Fighter-m.kf", static_cast<unsigned int>(record->m_iAnimIndex));
        ASSERT_NE(expected, nullptr) << code;
        NiPointer<NiControllerSequence> stored = m_pkCache->GetSequence(1, 1, code);
        ASSERT_NE(stored, nullptr) << code;
        EXPECT_STREQ(stored->GetName(), expected->GetName()) << code;
        // The start sequence is the one the actor plays, bound to its model.
        if (code != ActorModelCache::kStartSequence) {
            EXPECT_TRUE(stored->EqualsObject(expected)) << code;
        }
        EXPECT_TRUE(byIndex.emplace(record->m_iAnimIndex, stored).second) << code;
    }
    EXPECT_EQ(byIndex.size(), codes.size());
}

TEST_F(ModelCacheFixture, SelectModeReadsTheMenuFolderOnlyAfterARelease) {
    ASSERT_NE(m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_GAME), nullptr);
    // Without a release the key (no mode) answers with the game-mode actor.
    NiPointer<NiActorManager> cached = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_SELECT);
    ASSERT_NE(cached, nullptr);
    EXPECT_NE(cached->GetSequence(ActorModelCache::kStartSequence), nullptr);
    m_pkCache->ReleasePlayerActors();
    EXPECT_EQ(m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_SELECT), nullptr);
    for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", true)) {
        const std::string name = file.m_kPath.substr(file.m_kPath.rfind('/') + 1);
        m_pkRoot->WriteBytes("ResMenu/CharSelect/CharSelectAni/" + name, file.m_kBytes);
    }
    platform::PathResolver::Instance().ForgetListings();
    NiPointer<NiActorManager> select = m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_SELECT);
    ASSERT_NE(select, nullptr);
    // The manager loaded every sequence of the set itself; no sequence store entry.
    EXPECT_NE(select->GetSequence(101000), nullptr);
    EXPECT_EQ(m_pkCache->GetSequence(1, 1, 101000), nullptr);
    // Creation mode reads its own folder.
    m_pkCache->ReleasePlayerActors();
    for (const charmodel::File& file : charmodel::BuildClassFolder("Fighter", false)) {
        const std::string name = file.m_kPath.substr(file.m_kPath.rfind('/') + 1);
        m_pkRoot->WriteBytes("ResMenu/charcreate/CharCreateAni/" + name, file.m_kBytes);
    }
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_EQ(m_pkCache->GetPlayerActor(1, 1, ActorModelCache::MODE_CREATE), nullptr);
    EXPECT_NE(m_pkCache->GetPlayerActor(1, 0, ActorModelCache::MODE_CREATE), nullptr);
}

TEST_F(ModelCacheFixture, CharSetsBindLevelsOrTheWholeModel) {
    CharSet* base = m_pkCache->GetCharSet(1, 1, 0);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetLevelCount(), 3);
    EXPECT_STREQ(base->GetRoot()->GetName(), "CharSet");
    // The lowest level draws the body's three parts as one shape.
    for (int level = 0; level < 3; ++level) {
        ASSERT_NE(base->GetPart(CharSet::PART_SHOES, level), nullptr);
        EXPECT_EQ(std::string(base->GetPart(CharSet::PART_SHOES, level)->GetName()),
                  level < 2 ? "ShoesMesh" + std::to_string(level) : std::string("FigureMesh2"));
    }
    EXPECT_EQ(m_pkCache->GetCharSet(1, 1, 0), base);
    // Set 0 is the base model, never "set000.nif"; the numbered sets come from their files.
    EXPECT_NE(m_pkCache->GetCharSet(1, 1, 1), nullptr);
    EXPECT_EQ(m_pkCache->GetCharSet(1, 1, 7), nullptr);
    EXPECT_EQ(m_pkCache->FindCharSet(1, 1, 7), nullptr);
    // A set file without levels but with the three parts binds level 0 from the whole
    // model; one without the parts is kept with level count 0.
    m_pkRoot->WriteBytes("ResChar/Fighter-m/set009.nif", charmodel::BuildPartNif("Body", false));
    CharSet* bare = m_pkCache->GetCharSet(1, 1, 9);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetLevelCount(), 0);
    NiNodePtr whole = new NiNode;
    NiNodePtr hollow = new NiNode;
    for (const char* name : {"Body", "Leg", "Shoes"}) {
        NiNode* holder = new NiNode;
        holder->SetName(name);
        holder->AttachChild(new NiTriShape);
        whole->AttachChild(holder);
        NiNode* empty = new NiNode;
        empty->SetName(name);
        hollow->AttachChild(empty);
    }
    CharSetPtr flat = new CharSet;
    EXPECT_TRUE(flat->SetRoot(whole));
    EXPECT_EQ(flat->GetLevelCount(), 1);
    EXPECT_NE(flat->GetPart(CharSet::PART_LEG), nullptr);
    CharSetPtr partless = new CharSet;
    EXPECT_FALSE(partless->SetRoot(hollow));
    EXPECT_EQ(partless->GetLevelCount(), 0);
}

TEST_F(ModelCacheFixture, PreloadFailsCleanlyOnAMissingClass) {
    // Only line 1 has models: the preload stops at line 6 and reports it.
    EXPECT_FALSE(m_pkCache->PreloadClassModels());
    EXPECT_FALSE(m_pkCache->IsPreloaded());
    EXPECT_NE(m_pkCache->GetDamageShakeController(), nullptr);
    EXPECT_EQ(m_pkCache->GetDamageShakeController()->GetTarget(), m_pkCache->GetDamageShakeTarget());
    // Line 1's basic set went under the ChrBasicEquip numbers (male 2, female 3).
    ASSERT_NE(m_pkCache->FindCharSet(1, 1, 2), nullptr);
    EXPECT_EQ(m_pkCache->FindCharSet(1, 1, 2)->GetLevelCount(), 3);
    EXPECT_NE(m_pkCache->FindCharSet(1, 0, 3), nullptr);
    EXPECT_FALSE(m_pkCache->PreloadBasicSet(0, 1));
    Remove("ResCtrl/CharDamageShake.nif");
    m_pkCache->ReleaseAll();
    EXPECT_FALSE(m_pkCache->PreloadClassModels());
    EXPECT_EQ(m_pkCache->GetPlayerActorCount(), 0u);
}

TEST_F(ModelCacheFixture, PetModelAnswersTextKeysAndIsSetUpLikeEveryChar) {
    Pet pet;
    ASSERT_TRUE(pet.InitFromPetRecord(9, 0x0102, "Rex"));
    ASSERT_TRUE(pet.LoadModel(true, 0));
    NiActorManager* actor = pet.GetActorManager();
    ASSERT_NE(actor, nullptr);
    // The first action block hears the text keys of every sequence.
    EXPECT_EQ(actor->GetCallbackObject(), &pet.GetActionMgr(0));
    EXPECT_EQ(pet.GetActionMgr(0).GetOwner(), &pet);
    // The model hangs below the body node and the jump belongs to the pet.
    EXPECT_EQ(actor->GetNIFRoot()->GetParent(), pet.GetNodeB());
    EXPECT_EQ(pet.GetJump().GetOwner(), &pet);
    // The model is turned to face the char's +Y as every char's model is.
    EXPECT_FLOAT_EQ(actor->GetNIFRoot()->GetRotate().GetEntry(0, 0), -1.0f);
    EXPECT_FLOAT_EQ(actor->GetNIFRoot()->GetRotate().GetEntry(1, 1), -1.0f);

    // Without a model of its id the pet has no manager and reports the failure.
    Pet stray;
    ASSERT_TRUE(stray.InitFromPetRecord(10, 0x0103, "Stray"));
    EXPECT_FALSE(stray.LoadModel(true, 0));
    EXPECT_EQ(stray.GetActorManager(), nullptr);
}

TEST_F(ModelCacheFixture, MobAndPetActorsTakeScaleAndTexture) {
    NiPointer<NiActorManager> mob = m_pkCache->GetMobActor(1);
    ASSERT_NE(mob, nullptr);
    EXPECT_FLOAT_EQ(mob->GetNIFRoot()->GetScale(), 1.5f);
    NiTexture* skin = ModelCacheBaseTexture(mob->GetNIFRoot());
    ASSERT_NE(skin, nullptr);
    // A mob without its info row is shown at scale 1; the texture "-" keeps the file's.
    NiPointer<NiActorManager> plain = m_pkCache->GetMobActor(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(plain->GetNIFRoot()->GetScale(), 1.0f);
    EXPECT_TRUE(ModelCacheKeepsFileTexture(plain->GetNIFRoot()));
    EXPECT_FALSE(ModelCacheKeepsFileTexture(mob->GetNIFRoot()));
    EXPECT_EQ(m_pkCache->GetMobActor(3), nullptr);
    EXPECT_NE(m_pkCache->GetMobActor(1).Get(), mob.Get());

    NiPointer<NiActorManager> pet = m_pkCache->GetPetActor(9);
    ASSERT_NE(pet, nullptr);
    EXPECT_FLOAT_EQ(pet->GetNIFRoot()->GetScale(), 1.5f);
    EXPECT_EQ(m_pkCache->GetPetActor(10), nullptr);
    EXPECT_EQ(m_pkCache->GetMountActor(1), nullptr);
    EXPECT_EQ(m_pkCache->GetMoverActor(1), nullptr);

    // Mounts by ride id, movers through their main row's name; both at scale 1.
    ZrnRowBuilder ride(272);
    ride.U16(0, 4).Text(98, 32, "Fighter-f").Text(164, 32, "Fighter-f-face001");
    Write("Riding", RidePetTable::kTableId, {ride});
    ASSERT_TRUE(RidePetTable::Load("ResSystem\\Riding.zrn"));
    ZrnRowBuilder moverMain(186);
    moverMain.U32(0, 70000).Text(4, 32, "Cart");
    Write("MoverMain", MoverMainTab::kTableId, {moverMain});
    ASSERT_TRUE(MoverMainTab::Load("ResSystem\\MoverMain.zrn"));
    ZrnRowBuilder moverView(260);
    moverView.Text(0, 32, "Cart").Text(64, 32, "Fighter-m").Text(96, 32, "-");
    Write("MoverView", MoverViewTab::kTableId, {moverView});
    ASSERT_TRUE(MoverViewTab::Load("ResSystem\\MoverView.zrn"));
    NiPointer<NiActorManager> mount = m_pkCache->GetMountActor(4);
    ASSERT_NE(mount, nullptr);
    EXPECT_NE(ModelCacheBaseTexture(mount->GetNIFRoot()), nullptr);
    NiPointer<NiActorManager> mover = m_pkCache->GetMoverActor(70000);
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->GetNIFRoot()->GetScale(), 1.0f);
    EXPECT_EQ(m_pkCache->GetMoverActor(70001), nullptr);
    RidePetTable::ReleaseInstance();
    MoverMainTab::ReleaseInstance();
    MoverViewTab::ReleaseInstance();
}

TEST_F(ModelCacheFixture, FacesEyesAndHairFromTheClassFolder) {
    NiPointer<NiNode> face = m_pkCache->GetFaceModel(2, 1, 1);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->GetName(), "Face");
    EXPECT_NE(face.Get(), m_pkCache->GetFaceModel(1, 1, 1).Get());
    EXPECT_EQ(m_pkCache->GetFaceModel(1, 1, 9), nullptr); // no such face file
    NiSourceTexture* faceTexture = m_pkCache->GetFaceTexture(1, 0, 1);
    ASSERT_NE(faceTexture, nullptr);
    EXPECT_STREQ(faceTexture->GetName(), "FaceTexture");
    EXPECT_EQ(m_pkCache->GetFaceTexture(4, 0, 1), faceTexture); // shared
    // An eye number without a file falls back to eye texture 0.
    NiSourceTexture* eye0 = m_pkCache->GetEyeTexture(1, 1, 0);
    ASSERT_NE(eye0, nullptr);
    EXPECT_EQ(m_pkCache->GetEyeTexture(1, 1, 5), eye0);
    EXPECT_EQ(m_pkCache->GetEyeTexture(6, 1, 5), nullptr);

    // Hair by class folder, textured below the model's first child.
    NiPointer<NiNode> hair = m_pkCache->GetHairModel(1, 1, 1, 0, "Hair001", "Hair001");
    ASSERT_NE(hair, nullptr);
    EXPECT_NE(ModelCacheBaseTexture(hair), nullptr);
    // A "_C" hair is read once from "Common\" for every class and gender.
    m_pkRoot->WriteBytes("ResChar/Common/_CBand.nif", charmodel::BuildPartNif("_CBand", false));
    m_pkRoot->WriteBytes("ResChar/Common/_CBand.dds", charmodel::BuildFlatDds(1, 2, 3));
    const std::size_t before = m_pkCache->GetHairModelCount();
    ASSERT_NE(m_pkCache->GetHairModel(1, 1, 4, 1, "_CBand", "_CBand"), nullptr);
    Remove("ResChar/Common/_CBand.nif");
    ASSERT_NE(m_pkCache->GetHairModel(26, 0, 4, 1, "_CBand", "_CBand"), nullptr);
    EXPECT_EQ(m_pkCache->GetHairModelCount(), before + 1);
    // The part texture of a shared name is looked up, never loaded, by GetHairPartTexture.
    ZrnRowBuilder row(520);
    row.Text(91 + 32, 32, "_CBand").Text(156 + 32, 32, "Missing");
    const std::vector<std::uint8_t>& bytes = row.Bytes();
    const DataRow hairRow(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_NE(m_pkCache->GetHairPartTexture(hairRow, 16, 1, 1), nullptr);
    EXPECT_EQ(m_pkCache->GetHairPartTexture(hairRow, 16, 1, 2), nullptr);
    EXPECT_EQ(m_pkCache->GetHairPartTexture(hairRow, 16, 1, 7), nullptr);
}

TEST_F(ModelCacheFixture, ItemModelsFromTheItemFolders) {
    // A shared name ("_") and gender 255 come from the item folder itself; others from
    // its "Male\" or "Female\" folder.
    m_pkRoot->WriteBytes("ResItem/_Cape.nif", charmodel::BuildPartNif("_Cape", false));
    m_pkRoot->WriteBytes("ResItem/_Cape.dds", charmodel::BuildFlatDds(9, 9, 9));
    m_pkRoot->WriteBytes("ResItem/Male/Sword.nif", charmodel::BuildPartNif("Sword", true));
    m_pkRoot->WriteBytes("ResItem/Sword.nif", charmodel::BuildPartNif("Sword", false));
    NiPointer<NiNode> cape = m_pkCache->GetItemModel(50, 1);
    ASSERT_NE(cape, nullptr);
    EXPECT_STREQ(cape->GetName(), "Cape");
    EXPECT_NE(ModelCacheBaseTexture(cape), nullptr);
    NiPointer<NiNode> male = m_pkCache->GetItemModel(51, 1);
    ASSERT_NE(male, nullptr);
    ASSERT_NE(male->GetAt(0), nullptr);
    EXPECT_NE(male->GetAt(0)->GetObjectByName("Left"), nullptr);
    NiPointer<NiNode> shared = m_pkCache->GetItemModel(51, 255);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetObjectByName("Left"), nullptr);
    EXPECT_EQ(m_pkCache->GetItemModel(51, 0), nullptr); // no "Female\Sword.nif"
    // A miss is remembered until the cache is released.
    m_pkRoot->WriteBytes("ResItem/Female/Sword.nif", charmodel::BuildPartNif("Sword", false));
    platform::PathResolver::Instance().ForgetListings();
    EXPECT_EQ(m_pkCache->GetItemModel(51, 0), nullptr);
    EXPECT_GT(m_pkCache->GetMissingFileCount(), 0u);
    m_pkCache->ReleaseAll();
    EXPECT_EQ(m_pkCache->GetMissingFileCount(), 0u);
    EXPECT_NE(m_pkCache->GetItemModel(51, 0), nullptr);
    EXPECT_EQ(m_pkCache->GetItemModel(52, 1), nullptr); // no view row
    EXPECT_EQ(m_pkCache->GetQuestMark(7), nullptr);
    EXPECT_EQ(m_pkCache->GetQuestMark(4), nullptr); // no file
    m_pkRoot->WriteBytes("ResSystem/GetQuest.nif", charmodel::BuildPartNif("GetQuest", false));
    m_pkCache->ReleaseAll();
    NiPointer<NiNode> marker = m_pkCache->GetQuestMark(5);
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(m_pkCache->GetQuestMark(20).Get(), marker.Get());
    // A mini house without its rows is the default "mushroom", kept under id 0.
    m_pkRoot->WriteBytes("ResChar/MiniHouse/mushroom.nif", charmodel::BuildPartNif("mushroom", false));
    platform::PathResolver::Instance().ForgetListings();
    ASSERT_NE(m_pkCache->GetMiniHouseModel(12), nullptr);
    Remove("ResChar/MiniHouse/mushroom.nif");
    EXPECT_NE(m_pkCache->GetMiniHouseModel(0), nullptr);
}

TEST(ActorModelCacheDemo, StartUpPreloadsEveryDemoClass) {
    NiMainInit();
    NiGeometryInit();
    NiAnimationInit();
    NiCollisionInit();
    {
        DemoDataRoot::Use();
        ASSERT_TRUE(CharClass::Load("ResSystem\\ClassName.zrn"));
        ASSERT_TRUE(ChrBasicEquipTab::Load("ResSystem\\ChrBasicEquip.zrn"));
        ActorModelCache cache;
        EXPECT_TRUE(cache.PreloadClassModels());
        EXPECT_EQ(cache.GetPlayerActorCount(), 12u);
        EXPECT_EQ(cache.GetCharSetCount(), 12u);
        EXPECT_NE(cache.GetSequence(26, 0, 301000), nullptr);
        CharClass::ReleaseInstance();
        ChrBasicEquipTab::ReleaseInstance();
    }
    NiCollisionShutdown();
    NiAnimationShutdown();
    NiGeometryShutdown();
    NiMainShutdown();
}
