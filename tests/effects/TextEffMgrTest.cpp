// Floating combat texts on the demo data: which text a hit's flags show over a monster or a
// player, the digits of the amounts, the wider critical spacing and the banner, the
// templates start-up cannot do without, the cut distance, and the life of a text on screen.

#include "effects/TextEffMgr.h"

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "effects/SoundMgr.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/data/DemoDataRoot.h"
#include "tools/combattext/CombatTextWriter.h"
#include "world/FieldScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs TextEffMgr on the demo data and reads the results back from its list of texts and their
// nodes. The fixture starts the engine libraries, loads the tables, builds the field scene with a
// fixed camera and creates one player and one monster. The tests then call the Show functions and
// pass Update the times they choose. Shown() turns live texts into strings by comparing the
// picture of each piece with those of the manager's templates, so "R1R2" names both the digit set
// and the digits. Hooks and data tables are global, so TearDown has to clear them again.
constexpr std::uint16_t kPlayerHandle = 10;
constexpr std::uint16_t kMobHandle = 20;
constexpr std::uint16_t kMissingHandle = 30;
// The demo's archer, a person's height: its texts stand above the middle of the screen.
constexpr std::uint16_t kDemoMobId = 5;

// The base picture of the first geometry at or below the object; null without one.
const NiTexture* TextPicture(NiAVObject* pkObject) {
    // A geometry ends the search on its branch even when it has no picture; the null sends the
    // parent node on to its next child.
    if (auto* pkGeometry = NiDynamicCast<NiGeometry>(pkObject)) {
        auto* pkTexturing =
            static_cast<NiTexturingProperty*>(pkGeometry->GetProperty(NiProperty::TEXTURING));
        return pkTexturing ? pkTexturing->GetBaseTexture() : nullptr;
    }
    if (auto* pkNode = NiDynamicCast<NiNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (const NiTexture* pkPicture = TextPicture(pkNode->GetAt(i))) {
                return pkPicture;
            }
        }
    }
    return nullptr;
}

// A cloned piece shares the texture object of its template, so comparing this pointer is enough to
// tell where a piece came from.
const NiTexture* TemplatePicture(const TextEffMgr::Template& kTemplate) {
    return TextPicture(kTemplate.m_spShape);
}

class TextEffMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        NiImageConverter::SetImageConverter(new NiDevImageConverter);
        m_pkDemo = &DemoDataRoot::Use();
        // Tables and action sets are global; dropping them first keeps anything an earlier test
        // loaded out of this one.
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        // The hook has to be in place before LoadDataTables runs below.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        ASSERT_TRUE(LoadDataTables([](int) {}));
        // Application time is whatever m_fNow holds, so no test depends on the real clock. The
        // lambda captures the fixture, which is why TearDown clears the hook.
        GetDataServices().m_kApplicationTime = [this] { return m_fNow; };
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        ASSERT_TRUE(FieldScene::Instance().InitCamera(1024.0f, 768.0f));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkChars->CreateMainChar());
        m_pkSound = std::make_unique<SoundMgr>();
        m_pkTexts = std::make_unique<TextEffMgr>();
        // The camera stands south of the place and looks north at it.
        NiCamera* pkCamera = FieldScene::Instance().GetCamera();
        ASSERT_NE(pkCamera, nullptr);
        // The view is 1024 by 768, so its middle is (512, 384). From y = -400 looking along +y, a
        // larger world x lies farther right on the screen, which the placement checks below rely
        // on. The first Update brings the world transform in line with the new position before
        // LookAt turns the camera.
        pkCamera->SetTranslate(NiPoint3(0.0f, -400.0f, 60.0f));
        pkCamera->Update(0.0f);
        pkCamera->LookAt(NiPoint3(0.0f, 0.0f, 60.0f), NiPoint3(0.0f, 0.0f, 1.0f));
        pkCamera->Update(0.0f);
        m_pkPlayer = m_pkChars->CreatePlayerChar(CharTestPlayerRecord(kPlayerHandle, "Ann"));
        ASSERT_NE(m_pkPlayer, nullptr);
        // The player stands left of the middle at x = -60 and the monster right of it at x = 60,
        // both about 400 units from the camera and far inside the cut distance.
        m_pkPlayer->SetPositionAndHeading(NiPoint3(-60.0f, 0.0f, 0.0f), NiPoint3(0, -1, 0));
        m_pkMob = m_pkChars->CreateMob(kDemoMobId, kMobHandle, NiPoint3(60.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, -1.0f, 0.0f), false, false);
        ASSERT_NE(m_pkMob, nullptr);
        // Digit set and banner depend on whether the target is a monster, so the pair has to be
        // one of each.
        ASSERT_TRUE(m_pkMob->IsMob());
        ASSERT_FALSE(m_pkPlayer->IsMob());
    }
    void TearDown() override {
        // The starter is static and the banner test's lambda refers to a local vector, so it must
        // not stay set beyond that test.
        TextEffMgr::SetChestEffectStarter(nullptr);
        // Reverse of the order of creation: texts and sound go before the characters, and the
        // characters before the model cache. The scene is released only after its character nodes
        // are cleared.
        m_pkTexts.reset();
        m_pkSound.reset();
        m_pkChars.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        FieldScene::Instance().Release();
        GetDataServices().m_kApplicationTime = nullptr;
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        ReleaseDataTables();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

    // Each live text in order, each piece named by the template it was cloned from:
    // a set letter and the digit ("R5"), or the word.
    std::vector<std::string> Shown() const {
        // A letter's position is the number of its digit set: 0 is W, 1 is R, 2 is Y.
        // ShowNumber(kPlayerHandle, 6, 2, false) therefore reads back as "Y6". A new set needs a
        // letter here, or the index runs past the string.
        static const char kSetLetters[] = "WRYGSH";
        // Indexed by TextEffMgr::Word, so the names must keep the order of that enumeration.
        static const char* const kWordNames[] = {"Miss", "Block", "Resist", "Immune"};
        std::vector<std::string> shown;
        for (const auto& spText : m_pkTexts->GetTexts()) {
            std::string text;
            for (unsigned int i = 0; i < spText->m_spRoot->GetArrayCount(); ++i) {
                const NiTexture* pkPicture = TextPicture(spText->m_spRoot->GetAt(i));
                // A piece that matches no template stays "?", so it shows up as a failed
                // comparison instead of disappearing from the string.
                std::string piece = "?";
                for (int set = 0; set < TextEffMgr::kDigitSets; ++set) {
                    for (int digit = 0; digit < 10; ++digit) {
                        // The loops do not stop at a match, so if two templates shared a picture
                        // the later one would win. The demo data must give each digit and word a
                        // texture of its own.
                        if (pkPicture && TemplatePicture(m_pkTexts->GetDigit(set, digit)) == pkPicture) {
                            piece = std::string(1, kSetLetters[set]) + char('0' + digit);
                        }
                    }
                }
                for (int word = 0; word < TextEffMgr::WORD_COUNT; ++word) {
                    if (pkPicture &&
                        TemplatePicture(m_pkTexts->GetWord(TextEffMgr::Word(word))) == pkPicture) {
                        piece = kWordNames[word];
                    }
                }
                text += piece;
            }
            shown.push_back(text);
        }
        return shown;
    }

    DemoDataRoot* m_pkDemo = nullptr;
    // Seconds, starting at 10 and not 0, so a time measured from zero instead of from the hit
    // would show up.
    float m_fNow = 10.0f;
    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    std::unique_ptr<SoundMgr> m_pkSound;
    std::unique_ptr<TextEffMgr> m_pkTexts;
    // Both characters are created by m_pkChars and are not freed here; the pointers are of no use
    // once it is reset.
    Char* m_pkPlayer = nullptr;
    Char* m_pkMob = nullptr;
};

TEST_F(TextEffMgrTest, TheFlagsChooseTheWordsAndTheDigitSet) {
    ASSERT_TRUE(m_pkTexts->Init());
    using T = TextEffMgr;
    // The low 16 bits of m_uiFlags are the amount and the flags are or-ed on top. Block ends the
    // choice, so its 99 and the critical are dropped. Resist adds its word and carries on, so
    // resist with 50 gives two separate texts, "Resist" and "R5R0". Miss comes before immune, and
    // either word replaces the number.
    const struct {
        const char* m_pcName;
        std::uint16_t m_usHandle;
        std::uint32_t m_uiFlags;
        std::vector<std::string> m_kShown;
        bool m_bBanner;
    } cases[] = {
        {"a plain hit on a monster", kMobHandle, 123, {"R1R2R3"}, false},
        {"a plain hit on a player", kPlayerHandle, 123, {"Y1Y2Y3"}, false},
        {"amount 0 is one digit", kMobHandle, 0, {"R0"}, false},
        {"the largest amount", kPlayerHandle, 65535, {"Y6Y5Y5Y3Y5"}, false},
        {"critical on a monster: white, with the banner", kMobHandle, T::kFlagCritical | 1234,
         {"W1W2W3W4"}, true},
        {"critical on a player: yellow, no banner", kPlayerHandle, T::kFlagCritical | 1234,
         {"Y1Y2Y3Y4"}, false},
        {"block wins over critical", kMobHandle, T::kFlagBlock | T::kFlagCritical | 99, {"Block"},
         false},
        {"resist and miss both show", kMobHandle, T::kFlagResist | T::kFlagMiss, {"Resist", "Miss"},
         false},
        {"resist goes on to the number", kMobHandle, T::kFlagResist | 50, {"Resist", "R5R0"}, false},
        {"immune", kPlayerHandle, T::kFlagImmune | 7, {"Immune"}, false},
        {"miss before immune", kPlayerHandle, T::kFlagMiss | T::kFlagImmune, {"Miss"}, false},
        {"no text", kMobHandle, T::kFlagNoText | 40, {}, false},
        {"healing digits", kPlayerHandle, T::kFlagHeal | 77, {"H7H7"}, false},
        {"the other set on a monster", kMobHandle, T::kFlagAltSet | 5, {"G5"}, false},
        {"the other set on a player", kPlayerHandle, T::kFlagAltSet | 5, {"S5"}, false},
        {"nobody of that handle", kMissingHandle, 5, {}, false},
        {"only the low 16 bits are the amount", kMobHandle, 0x00010002, {"R2"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        // Calling Init again empties the list and ends the banner, so each row sees only its own
        // texts.
        ASSERT_TRUE(m_pkTexts->Init());
        m_pkTexts->ShowCombatText(c.m_usHandle, c.m_uiFlags);
        EXPECT_EQ(Shown(), c.m_kShown);
        EXPECT_EQ(m_pkTexts->IsBannerShowing(), c.m_bBanner);
        // The sound is checked only on banner rows, because the last sound may still be the one
        // from an earlier row.
        if (c.m_bBanner) {
            EXPECT_EQ(m_pkTexts->GetBannerHandle(), kMobHandle);
            EXPECT_EQ(m_pkSound->GetLastInterfaceSound(), TextEffMgr::kCriticalSound);
        }
    }
}

TEST_F(TextEffMgrTest, CriticalDigitsStandTenPixelsFartherApartAndLiveTheNormalLife) {
    ASSERT_TRUE(m_pkTexts->Init());
    m_pkTexts->ShowCombatText(kMobHandle, 12);
    m_pkTexts->ShowCombatText(kMobHandle, TextEffMgr::kFlagCritical | 12);
    ASSERT_EQ(m_pkTexts->GetTextCount(), 2u);
    // New texts go to the back of the list, so the front is the plain hit and the back the
    // critical one.
    const TextEff& normal = *m_pkTexts->GetTexts().front();
    const TextEff& critical = *m_pkTexts->GetTexts().back();
    const std::uint32_t normalWidth = m_pkTexts->GetDigit(1, 0).m_uiWidth;
    const std::uint32_t criticalWidth = m_pkTexts->GetDigit(0, 0).m_uiWidth;
    EXPECT_EQ(normal.m_uiWidth, 2 * normalWidth);
    // The extra 10 is counted after each digit, the last included. With digits 20 wide, the amount
    // 12 would be 2 * (20 + 10) = 60 wide and its second digit would start at x = 30.
    EXPECT_EQ(critical.m_uiWidth, 2 * (criticalWidth + 10));
    EXPECT_EQ(critical.m_spRoot->GetAt(1)->GetTranslate().x, float(criticalWidth + 10));
    EXPECT_EQ(critical.m_fLife, m_pkTexts->GetNormalHitLife());
    EXPECT_EQ(normal.m_fLife, combattext::HitTiming{}.m_fLife) << "the rise's end key time";
}

// Needs no fixture, only the main library. Height is a running maximum while width is a sum:
// pieces 20 and 30 tall, each 10 wide, give height 30 and width 20, whichever comes first. Each
// text is destroyed inside the loop, before NiMainShutdown.
TEST(TextEffTest, TheTextIsAsTallAsItsTallestPiece) {
    NiMainInit();
    const struct {
        std::vector<std::uint32_t> m_kHeights;
        std::uint32_t m_uiHeight;
    } cases[] = {{{20, 30}, 30}, {{20, 20}, 20}, {{30, 20}, 30}, {{}, 0}};
    for (const auto& c : cases) {
        TextEff text;
        for (std::uint32_t height : c.m_kHeights) {
            text.AppendHiddenPiece(new NiNode, 10, height);
        }
        EXPECT_EQ(text.m_uiHeight, c.m_uiHeight);
        EXPECT_EQ(text.m_uiWidth, 10 * c.m_kHeights.size());
    }
    NiMainShutdown();
}

TEST_F(TextEffMgrTest, StartUpNeedsEveryTemplateButNotTheBanner) {
    const std::string kNumber = "ResEffect/Number.nif";
    const std::string kNormal = "ResCtrl/NormalHitCtrl.nif";
    const std::string kCritical = "ResCtrl/CriticalHitCtrl.nif";
    const std::string kBanner = "ResEffect/CriticalEffect.nif";
    // Each row damages one file. The list given to BuildNumberNif and the last argument of
    // BuildHitCtrlNif name what is left out, so a row fails on that single gap while the rest of
    // the file is complete.
    const struct {
        const char* m_pcName;
        std::string m_kFile;
        std::vector<std::uint8_t> m_kBytes; // empty: the file is removed
        bool m_bReady;
    } cases[] = {
        {"no digits and words", kNumber, {}, false},
        {"a digit missing", kNumber, combattext::BuildNumberNif({"Y20p07"}), false},
        {"a healing digit missing", kNumber, combattext::BuildNumberNif({"H09"}), false},
        {"a word missing", kNumber, combattext::BuildNumberNif({"Immune"}), false},
        {"no normal controllers", kNormal, {}, false},
        {"no fade", kNormal, combattext::BuildHitCtrlNif(false, {}, "Plane01"), false},
        {"no critical size", kCritical, combattext::BuildHitCtrlNif(true, {}, "size"), false},
        {"no critical noise", kCritical, combattext::BuildHitCtrlNif(true, {}, "noise"), false},
        {"no banner", kBanner, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        if (c.m_kBytes.empty()) {
            m_pkDemo->Remove(c.m_kFile);
        } else {
            m_pkDemo->Replace(c.m_kFile, c.m_kBytes);
        }
        EXPECT_EQ(m_pkTexts->Init(), c.m_bReady);
        // Put back as soon as Init has read it, so the next row meets only its own damage.
        m_pkDemo->Restore(c.m_kFile);
        if (c.m_bReady) {
            EXPECT_EQ(m_pkTexts->GetBanner(), nullptr);
            // Criticals still show their digits and sound.
            m_pkTexts->ShowCombatText(kMobHandle, TextEffMgr::kFlagCritical | 8);
            EXPECT_EQ(Shown(), std::vector<std::string>{"W8"});
            EXPECT_FALSE(m_pkTexts->IsBannerShowing());
            EXPECT_EQ(m_pkSound->GetLastInterfaceSound(), TextEffMgr::kCriticalSound);
        }
    }
    // A failed Init does not stick: with the files restored, the same manager starts up and has
    // its banner again.
    EXPECT_TRUE(m_pkTexts->Init());
    EXPECT_NE(m_pkTexts->GetBanner(), nullptr);
}

TEST_F(TextEffMgrTest, TextsAreCutBeyondTheDistanceAndEndWithTheirCharacter) {
    ASSERT_TRUE(m_pkTexts->Init());
    const NiPoint3 camera = FieldScene::Instance().GetCamera()->GetTranslate();
    const struct {
        const char* m_pcName;
        float m_fDistance;
        std::size_t m_uiTexts;
    } cases[] = {{"within 3100", 3000.0f, 1}, {"beyond 3100", 3200.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        ASSERT_TRUE(m_pkTexts->Init());
        // The camera is 60 above the ground, so -60 puts the monster's feet at z = 0. At 3000
        // along y the distance is about 3000.6, inside the limit; at 3200 it is outside.
        m_pkMob->SetPositionAndHeading(camera + NiPoint3(0.0f, c.m_fDistance, -60.0f),
                                       NiPoint3(0, -1, 0));
        m_pkTexts->ShowNumber(kMobHandle, 5, 1, false);
        m_pkTexts->ShowMiss(kMobHandle);
        // Two texts are asked for in each row, a number and a miss, so the count is 2 or 0; the
        // cut must hold for words as well as digits.
        EXPECT_EQ(m_pkTexts->GetTextCount(), 2 * c.m_uiTexts);
    }
    // A character that walks off past the distance ends its texts at the next update.
    ASSERT_EQ(m_pkTexts->GetTextCount(), 0u);
    m_pkMob->SetPositionAndHeading(NiPoint3(60.0f, 0.0f, 0.0f), NiPoint3(0, -1, 0));
    m_pkTexts->ShowNumber(kMobHandle, 5, 1, false);
    m_pkTexts->ShowNumber(kPlayerHandle, 6, 2, false);
    ASSERT_EQ(m_pkTexts->GetTextCount(), 2u);
    // At 3300 the monster is past the limit, but its text was made while it stood near, so only
    // Update can end it.
    m_pkMob->SetPositionAndHeading(camera + NiPoint3(0.0f, 3300.0f, 0.0f), NiPoint3(0, -1, 0));
    NiCamera* pkCamera = FieldScene::Instance().GetCamera();
    // The list is read after a second update, so the test does not insist that the text is gone
    // within the first.
    m_pkTexts->Update(m_fNow + 0.1f, pkCamera);
    m_pkTexts->Update(m_fNow + 0.2f, pkCamera);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Y6"});
    // One that leaves the manager too.
    m_pkChars->RemoveChar(m_pkPlayer);
    // Only 0.3 s have passed and a normal text lives longer than 0.7 s, so it is the missing
    // character that ends this one, not its age.
    m_pkTexts->Update(m_fNow + 0.3f, pkCamera);
    m_pkTexts->Update(m_fNow + 0.4f, pkCamera);
    EXPECT_EQ(m_pkTexts->GetTextCount(), 0u);
}

TEST_F(TextEffMgrTest, ATextRisesOverItsCharacterHidesOffScreenAndEndsWithItsLife) {
    ASSERT_TRUE(m_pkTexts->Init());
    NiCamera* pkCamera = FieldScene::Instance().GetCamera();
    m_pkTexts->ShowNumber(kMobHandle, 42, 1, false);
    ASSERT_EQ(m_pkTexts->GetTextCount(), 1u);
    // A reference into the manager's list, good only while the text lives; it is not used after
    // the updates at the end of the life.
    TextEff& text = *m_pkTexts->GetTexts().front();
    NiAVObject* pkPiece = text.m_spRoot->GetAt(0);
    EXPECT_TRUE(pkPiece->GetAppCulled()) << "hidden until the first update";
    m_pkTexts->Update(m_fNow, pkCamera);
    EXPECT_FALSE(pkPiece->GetAppCulled());
    EXPECT_FALSE(text.m_spRoot->GetAppCulled());
    // Over the monster, which stands right of the middle, with its bottom on the point.
    const NiPoint3 placed = text.m_spRoot->GetTranslate();
    // The root's translation is the left edge of the text, so half the width is added to get its
    // middle. Screen y grows downwards, so a value below 384 is in the upper half.
    EXPECT_GT(placed.x + text.m_uiWidth / 2.0f, 512.0f);
    EXPECT_LT(placed.y, 384.0f);
    EXPECT_GT(placed.z, 1.0f);
    EXPECT_LT(placed.z, 10000.0f);
    // The digits rise on their own inner nodes.
    m_pkTexts->Update(m_fNow + 0.5f, pkCamera);
    // A piece is a node with the animated node inside it. The outer one holds the digit's place in
    // the row and the inner one the rise, so the movement does not disturb the spacing. Negative y
    // is up.
    auto* pkInner = static_cast<NiNode*>(static_cast<NiNode*>(pkPiece)->GetAt(0));
    EXPECT_LT(pkInner->GetTranslate().y, -10.0f);

    // Behind the camera the text is hidden, and back in view it shows again.
    m_pkMob->SetPositionAndHeading(NiPoint3(60.0f, -800.0f, 0.0f), NiPoint3(0, -1, 0));
    // At y = -800 the monster is 400 behind the camera, which is well within the cut distance, so
    // the text is hidden but must not end.
    m_pkTexts->Update(m_fNow + 0.6f, pkCamera);
    EXPECT_TRUE(text.m_spRoot->GetAppCulled());
    m_pkMob->SetPositionAndHeading(NiPoint3(60.0f, 0.0f, 0.0f), NiPoint3(0, -1, 0));
    m_pkTexts->Update(m_fNow + 0.7f, pkCamera);
    EXPECT_FALSE(text.m_spRoot->GetAppCulled());
    EXPECT_EQ(m_pkTexts->GetTextCount(), 1u);

    const float life = m_pkTexts->GetNormalHitLife();
    // Life is counted from the time of the hit and its end is inclusive: at exactly m_fNow + life
    // the text is still there, and 0.01 s later it is gone.
    m_pkTexts->Update(m_fNow + life, pkCamera);
    EXPECT_EQ(m_pkTexts->GetTextCount(), 1u) << "alive to the end of its life";
    m_pkTexts->Update(m_fNow + life + 0.01f, pkCamera);
    EXPECT_EQ(m_pkTexts->GetTextCount(), 0u);
    // Ending a text must also take its nodes off the screen root, or they would go on being drawn.
    EXPECT_EQ(m_pkTexts->GetScreenRoot()->GetChildCount(), 0u);
}

TEST_F(TextEffMgrTest, TheCriticalBannerFollowsItsMonsterUntilItsAnimationEnds) {
    ASSERT_TRUE(m_pkTexts->Init());
    std::vector<std::string> chestCalls;
    // Records each call as name@handle@whole seconds. "Critical_Chest@20@10" is thus the monster's
    // handle 20 at m_fNow = 10, which shows that the start time is the application time.
    TextEffMgr::SetChestEffectStarter([&](Char& kChar, const char* pcName, float fTime) {
        chestCalls.push_back(std::string(pcName) + "@" + std::to_string(kChar.GetHandle()) +
                             "@" + std::to_string(static_cast<int>(fTime)));
        return true;
    });
    NiCamera* pkCamera = FieldScene::Instance().GetCamera();
    m_pkTexts->ShowCombatText(kMobHandle, TextEffMgr::kFlagCritical | 300);
    EXPECT_EQ(chestCalls, std::vector<std::string>{"Critical_Chest@20@10"});
    NiNode* pkBanner = m_pkTexts->GetBanner();
    ASSERT_NE(pkBanner, nullptr);
    // The banner hangs under the screen root only while it is showing.
    EXPECT_EQ(pkBanner->GetParent(), m_pkTexts->GetScreenRoot());
    m_pkTexts->Update(m_fNow + 0.1f, pkCamera);
    EXPECT_TRUE(m_pkTexts->IsBannerShowing());
    EXPECT_GT(pkBanner->GetTranslate().x, 512.0f) << "over the monster right of the middle";
    // A critical on a player moves nothing.
    m_pkTexts->ShowCombatText(kPlayerHandle, TextEffMgr::kFlagCritical | 300);
    // The player's critical comes while the banner is still up, so it must neither take the banner
    // over nor start a second chest effect.
    EXPECT_EQ(m_pkTexts->GetBannerHandle(), kMobHandle);
    EXPECT_EQ(chestCalls.size(), 1u);
    // The banner's animation is 0.8 s long in the demo data.
    m_pkTexts->Update(m_fNow + 0.9f, pkCamera);
    EXPECT_FALSE(m_pkTexts->IsBannerShowing());
    // Ending only detaches the banner. The node itself has to stay alive, since this plain pointer
    // is read again here.
    EXPECT_EQ(pkBanner->GetParent(), nullptr);
}

} // namespace
