// The sound manager's groups and its game sounds over the scripted sound device: NPC
// voices, item sounds, text-key sounds and the action sounds' positions.

#include "app/ResourcePaths.h"
#include "data/ActorTables.h"
#include "data/DataFileCheckList.h"
#include "data/ItemInfoTab.h"
#include "effects/SoundGroupAmbient.h"
#include "effects/SoundGroupBgm.h"
#include "effects/SoundMgr.h"
#include "engine/core/NiNode.h"
#include "tests/engine/devices/AudioTestSupport.h"
#include "tools/zrn/ZrnWriter.h"

#include <cstdlib>
#include <memory>
#include <set>

namespace {

// Builds a small set of sound files and data tables, starts a manager over them and checks which
// file each game event plays, in which group and where. Rows are found by the ids below, and the
// names in a row become file paths. Interface and voice sounds are checked through the name the
// manager last asked for, field sounds through the field group's playing list. The tables and
// files have to be in place before the manager is made, and the manager is shut down before the
// tables are released.
constexpr std::uint16_t kMerchant = 4;
constexpr std::uint16_t kGappy = 5;
constexpr std::uint16_t kSword = 12;

class SoundMgrSoundsTest : public AudioFakeFixture {
protected:
    void SetUp() override {
        AudioFakeFixture::SetUp();
        InitResourcePaths();
        // Gappy has files 01 and 03 but no 02, which gives the counting test its gap.
        for (const char* file : {"ResSound\\resvoice\\Merchant\\Merchant01.wav",
                                 "ResSound\\resvoice\\Merchant\\Merchant02.wav",
                                 "ResSound\\resvoice\\Merchant\\Merchant03.wav",
                                 "ResSound\\resvoice\\Gappy\\Gappy01.wav",
                                 "ResSound\\resvoice\\Gappy\\Gappy03.wav",
                                 "ResSound\\interface\\SwordMove.wav",
                                 "ResSound\\interface\\SwordEquip.wav", "ResSound\\SwordDrop.wav",
                                 "ResSound\\Hit.wav", "ResSound\\Slash.wav", "ResSound\\Roar.wav"}) {
            WriteDataFile(file, ToneWav());
        }
        ZrnWriter mobs(MobInfoTab::kTableId);
        // The name serves as both folder and file stem: "Merchant" leads to
        // resvoice\Merchant\Merchant01.wav.
        mobs.AddRow(ZrnRowBuilder(140).U16(0, kMerchant).Text(2, 32, "Merchant"));
        mobs.AddRow(ZrnRowBuilder(140).U16(0, kGappy).Text(2, 32, "Gappy"));
        WriteDataFile("ResSystem\\MobInfo.zrn", mobs.Build());
        ZrnWriter views(ItemViewInfoTab::kTableId);
        // Three name fields of 32 bytes follow each other: drop at 280, equip at 312, move at 344.
        views.AddRow(ZrnRowBuilder(400)
                         .U16(0, kSword)
                         .Text(280, 32, "SwordDrop")
                         .Text(312, 32, "SwordEquip")
                         .Text(344, 32, "SwordMove"));
        WriteDataFile("ResSystem\\ItemViewInfo.zrn", views.Build());
        DataFileCheckList::Instance().Reset();
        ASSERT_TRUE(MobInfoTab::Load("ResSystem\\MobInfo.zrn"));
        ASSERT_TRUE(ItemViewInfoTab::Load("ResSystem\\ItemViewInfo.zrn"));
        // Made after the files: the voice folder is looked for when the manager is made.
        m_pkSound = std::make_unique<SoundMgr>();
        ASSERT_TRUE(m_pkSound->Init());
    }
    void TearDown() override {
        m_pkSound->Shutdown();
        m_pkSound.reset();
        // The tables outlive a test unless they are released, and the next SetUp loads its own.
        MobInfoTab::ReleaseInstance();
        ItemViewInfoTab::ReleaseInstance();
        AudioFakeFixture::TearDown();
    }
    SoundGroupFieldEffect& Field() { return *m_pkSound->GetFieldEffectGroup(); }
    // The name of the field sound started last (its file's local name).
    std::string LastFieldSound() {
        const std::vector<NiAudioSource*>& playing = Field().GetPlaying();
        // New sounds are added at the end of the list. With none playing the name is empty, so a
        // comparison fails instead of reading past the list.
        return playing.empty() ? std::string() : playing.back()->GetLocalName();
    }

    // Held by pointer so that it can be made after the files, and made again by a test that
    // changes the folders.
    std::unique_ptr<SoundMgr> m_pkSound;
};

TEST_F(SoundMgrSoundsTest, SevenGroupsShareThirtyTwoVoices) {
    SoundMgr& sound = *m_pkSound;
    struct Case {
        const SoundGroup* m_pkGroup;
        std::int32_t m_iVoices;
    };
    SoundGroupAmbient* ambience = sound.GetAmbientGroup();
    // The capacities listed here add up to 27; the other 5 of the 32 voices belong to a group
    // outside this list.
    const Case cases[] = {
        {sound.GetBgmGroup(), 2},           {sound.GetInterfaceGroup(), 6},
        {sound.GetFieldEffectGroup(), 6},   {ambience, 3},
        {&ambience->GetPositionalGroup(), 5}, {sound.GetPositionalAmbientGroup(), 3},
        {sound.GetMainCharGroup(), 1},      {sound.GetNpcVoiceGroup(), 1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.m_pkGroup, nullptr);
        EXPECT_EQ(c.m_pkGroup->GetCapacity(), c.m_iVoices);
    }
    EXPECT_EQ(sound.GetVoiceBudget(), SoundMgr::kVoiceBudget - 32);
    EXPECT_EQ(Field().GetCacheLimit(), SoundMgr::kFieldEffectCacheLimit) << "field sounds are trimmed";
    EXPECT_EQ(sound.GetPositionalAmbientGroup()->GetCacheLimit(), 10);
    EXPECT_EQ(ambience->GetPositionalGroup().GetCacheLimit(), 10);
}

TEST_F(SoundMgrSoundsTest, NpcVoicesCountNumberedFilesWithoutGaps) {
    ASSERT_TRUE(m_pkSound->HasVoiceFolder());
    EXPECT_EQ(SoundMgr::CountNumberedFiles("resvoice\\Merchant\\Merchant"), 3u);
    // Counting stops at the first missing number, so Gappy03 is not counted and cannot be picked.
    EXPECT_EQ(SoundMgr::CountNumberedFiles("resvoice\\Gappy\\Gappy"), 1u) << "02 is missing";
    std::set<std::string> heard;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // A new seed each round makes the picks repeatable while still varying them, so that all
        // three Merchant files turn up. Gappy has one counted file, so its pick is the same for
        // each seed.
        std::srand(seed);
        m_pkSound->PlayNpcVoice(kMerchant);
        heard.insert(m_pkSound->GetLastNamedSound());
        m_pkSound->PlayNpcVoice(kGappy);
        EXPECT_EQ(m_pkSound->GetLastNamedSound(), "resvoice\\Gappy\\Gappy01.wav");
    }
    EXPECT_EQ(heard, (std::set<std::string>{"resvoice\\Merchant\\Merchant01.wav",
                                            "resvoice\\Merchant\\Merchant02.wav",
                                            "resvoice\\Merchant\\Merchant03.wav"}));
}

TEST_F(SoundMgrSoundsTest, WithoutAVoiceFolderNoVoiceIsLookedFor) {
    std::filesystem::remove_all(m_kFolder / "ResSound" / "resvoice");
    // Folder listings are kept by the resolver; without this the deleted folder could still be
    // found.
    platform::PathResolver::Instance().ForgetListings();
    // The assignment below makes the new manager before it destroys the old one, so the old one
    // has to give up the device first.
    m_pkSound->Shutdown();
    m_pkSound = std::make_unique<SoundMgr>();
    ASSERT_TRUE(m_pkSound->Init());
    EXPECT_FALSE(m_pkSound->HasVoiceFolder());
    const std::uint32_t before = m_pkSound->GetNamedSoundCount();
    m_pkSound->PlayNpcVoice(kMerchant);
    // An unchanged count shows that no file name was even tried, not merely that nothing was
    // heard.
    EXPECT_EQ(m_pkSound->GetNamedSoundCount(), before);
}

TEST_F(SoundMgrSoundsTest, ItemSoundsComeFromTheItemViewRow) {
    m_pkSound->PlayItemMoveSound(kSword);
    EXPECT_EQ(m_pkSound->GetLastNamedSound(), "interface\\SwordMove.wav");
    m_pkSound->PlayItemEquipSound(kSword);
    EXPECT_EQ(m_pkSound->GetLastNamedSound(), "interface\\SwordEquip.wav");
    EXPECT_EQ(m_pkSound->GetInterfaceGroup()->GetNamedGroup().GetPlaying().size(), 2u);
    // The drop sound has a place in the world, so it plays in the field group and its file lies
    // directly under ResSound; move and equip use the interface folder.
    m_pkSound->PlayItemDropSound(kSword, NiPoint3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(LastFieldSound(), "SwordDrop.wav");
    const std::uint32_t before = m_pkSound->GetNamedSoundCount();
    m_pkSound->PlayItemMoveSound(99); // no row
    EXPECT_EQ(m_pkSound->GetNamedSoundCount(), before);
}

TEST_F(SoundMgrSoundsTest, TextKeySoundsSkipBlankDashAndZero) {
    const struct {
        const char* m_pcName;
        bool m_bPlays;
    } cases[] = {{"Hit", true}, {" Hit", false}, {"-", false}, {"0Hit", false}, {"", false}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> bytes = ZrnRowBuilder(100).Text(56, 32, c.m_pcName).Bytes();
        const std::size_t before = Field().GetPlaying().size();
        m_pkSound->PlayTextKeySound(DataRow(bytes.data(), static_cast<std::uint32_t>(bytes.size())),
                                    NiPoint3(5.0f, 0.0f, 0.0f));
        // Nothing is stopped between the cases, so the list grows by one for "Hit" and then keeps
        // its size for the refused names.
        EXPECT_EQ(Field().GetPlaying().size(), before + (c.m_bPlays ? 1 : 0)) << c.m_pcName;
    }
    // A row without data has to be passed over quietly; the check is that the call returns.
    m_pkSound->PlayTextKeySound(DataRow(), NiPoint3(0.0f, 0.0f, 0.0f));
}

TEST_F(SoundMgrSoundsTest, ActionSoundsPlayAtTheNodeTheirKindNames) {
    // The actor's scene node and attachment nodes stand apart along x, the target's
    // along y; each sound lands at the node's world position.
    std::vector<NiNodePtr> nodes;
    // The vector owns the nodes while the actor and target hold plain pointers to them. Update
    // turns the translation into the world position that the sounds are placed by.
    const auto node = [&nodes](float x, float y) {
        NiNodePtr made = new NiNode;
        made->SetTranslate(NiPoint3(x, y, 0.0f));
        made->Update(0.0f);
        nodes.push_back(made);
        return made.Get();
    };
    SoundActorNodes actor;
    actor.m_pkSceneNode = node(1, 0);
    for (int i = 0; i < 5; ++i) {
        // Attachment i stands at x = 10 * (i + 1), so 0 to 4 lie at 10 to 50 and a sound's
        // position tells which node was used.
        actor.m_apkAttach[i] = node(static_cast<float>(10 * (i + 1)), 0);
    }
    SoundActorNodes target;
    target.m_pkSceneNode = node(0, 1);
    target.m_apkAttach[1] = node(0, 20);
    // Kinds 0 and 3 share the actor's attachment 0, and 1, 2, 4 and 5 use its attachments 1 to 4.
    // Kinds 6, 7 and 10 use the target's attachment 1, 8 the actor's scene node and 9 the
    // target's. Values outside these, such as 11 and -3, fall back to the actor's scene node.
    const struct {
        std::int32_t m_iKind;
        NiPoint3 m_kWhere;
    } cases[] = {
        {0, {10, 0, 0}}, {3, {10, 0, 0}}, {1, {20, 0, 0}}, {2, {30, 0, 0}}, {4, {40, 0, 0}},
        {5, {50, 0, 0}}, {6, {0, 20, 0}}, {7, {0, 20, 0}}, {10, {0, 20, 0}}, {8, {1, 0, 0}},
        {9, {0, 1, 0}},  {11, {1, 0, 0}}, {-3, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        ActionSoundEntry entry;
        entry.m_akNames[0] = "Slash";
        entry.m_aiPositionKinds[0] = c.m_iKind;
        m_pkSound->PlayActionSound(entry, 0, actor, &target);
        ASSERT_FALSE(Field().GetPlaying().empty()) << c.m_iKind;
        EXPECT_EQ(Field().GetPlaying().back()->GetWorldTranslate(), c.m_kWhere) << c.m_iKind;
        // Thirteen cases share six field voices, so each sound is stopped and cleared before the
        // next.
        Field().StopAll();
        m_pkSound->Update(1.0f);
    }
    // A missing attachment node falls back to that character's scene node; no target
    // means the actor.
    ActionSoundEntry entry;
    entry.m_akNames[1] = "Roar";
    entry.m_aiPositionKinds[1] = 6;
    target.m_apkAttach[1] = nullptr;
    m_pkSound->PlayActionSound(entry, 1, actor, &target);
    EXPECT_EQ(Field().GetPlaying().back()->GetWorldTranslate(), NiPoint3(0, 1, 0));
    // Kind 6 asks for the target's attachment 1; with no target the actor's own attachment 1 at x
    // = 20 is used.
    m_pkSound->PlayActionSound(entry, 1, actor, nullptr);
    EXPECT_EQ(Field().GetPlaying().back()->GetWorldTranslate(), NiPoint3(20, 0, 0));

    // With the random flag an odd number picks the first sound, an even one the second.
    entry.m_akNames[0] = "Slash";
    entry.m_bRandom = true;
    std::set<std::string> heard;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        const bool odd = std::rand() % 2 == 1;
        // The same seed is set again so that the manager draws the very number just looked at.
        // This holds only while its choice uses the first number drawn.
        std::srand(seed);
        // The index passed is 1, but with the random flag the draw decides, so an odd number still
        // plays entry 0.
        m_pkSound->PlayActionSound(entry, 1, actor, nullptr);
        EXPECT_EQ(m_pkSound->GetLastNamedSound(), odd ? "Slash.wav" : "Roar.wav");
        heard.insert(m_pkSound->GetLastNamedSound());
        Field().StopAll();
        m_pkSound->Update(1.0f);
    }
    // Both sounds have to turn up over the twenty seeds; otherwise the loop would have tested only
    // one branch.
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
