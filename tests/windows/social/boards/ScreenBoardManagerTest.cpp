// The boards over characters and the private-store signs on the demo data: which
// characters get a board, how its lines stand and what colours they take, where the board
// stands on the screen and how it fades, the guild line and emblem, the store sign's text,
// frame and highlight, and what a left click on them reports. Texts are measured in a font
// of fixed widths (6 pixels a byte, 12 high).

#include "windows/social/boards/ScreenBoardManager.h"

#include "actors/ActionInfoSet.h"
#include "actors/ActorModelCache.h"
#include "actors/CharacterManager.h"
#include "actors/MainChar.h"
#include "app/OptionFiles.h"
#include "app/OptionRecords.h"
#include "app/ServerOptions.h"
#include "client/ServiceHooks.h"
#include "data/ByteFields.h"
#include "data/CharName.h"
#include "data/DataServices.h"
#include "data/DataTableCatalogue.h"
#include "data/TextData.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/devices/NiDevImageConverter.h"
#include "engine/devices/NiPNGReader.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "game/GameFrameWork.h"
#include "game/GameServices.h"
#include "game/MiniHouseEntrances.h"
#include "game/Party.h"
#include "platform/FontDC.h"
#include "tests/actors/CharTestSupport.h"
#include "tests/data/DemoDataRoot.h"
#include "ui/InterfaceTexture.h"
#include "ui/RkWin.h"
#include "windows/guild/GuildTask.h"
#include "world/FieldScene.h"
#include "script/ScriptServices.h"
#include "world/WdFadeNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::MakeColourRef;

// Runs a real ScreenBoardManager over demo tables, a scene graph and a camera, with no renderer,
// and reads back the boards, signs and bubbles it holds. A typical test changes a character, an
// option, the mouse or the eye's place, runs an update, and then looks the result up again by
// character handle, since boards are made, rebuilt and dropped inside that update. The fixture
// builds the world in dependency order and takes it down after each test. Options, hooks, the
// hovered actor, the mouse position and several singletons belong to the whole process, so a test
// that changes them relies on TearDown or puts them back itself.
constexpr std::uint16_t kOwnHandle = 5;
constexpr std::uint16_t kPlayerHandle = 10;
constexpr std::uint16_t kOtherHandle = 11;
constexpr std::uint16_t kMobHandle = 20;
constexpr std::uint16_t kDemoMobId = 1;
constexpr std::uint32_t kGuild = 41;

// Fixed metrics let the expected sizes be worked out by hand, whatever fonts the machine has:
// "Ann" is 18 wide, and one double-byte character is 12, the same as two single-byte ones.
class FixedFont : public BoardFont {
public:
    FixedFont() : BoardFont(-1) {}
    bool MeasureChar(std::string_view kChar, int& iWidth, int& iHeight) const override {
        iWidth = 6 * static_cast<int>(kChar.size());
        iHeight = 12;
        // An empty character counts as not measurable, although both outputs have been written by
        // then (0 wide, 12 high).
        return !kChar.empty();
    }
};

// Turns an option number into its place in the options record and writes the flag byte there. A
// fatal assertion leaves just this helper, so a test that calls it with an unknown option is
// marked failed but carries on.
void SetOption(std::uint16_t usOption, bool bOn) {
    std::uint8_t* flag = GetGameOptions().FlagAt(GetServerGameOptionOffset(usOption));
    ASSERT_NE(flag, nullptr) << usOption;
    *flag = bOn ? 1 : 0;
}

class ScreenBoardManagerTest : public ::testing::Test {
protected:
    // Libraries come first, then data, scene, characters and last the boards, because each stage
    // uses the ones before it. If an assertion fails here the test body is skipped, but TearDown
    // still runs, so it has to cope with members that are still null.
    void SetUp() override {
        NiMainInit();
        NiGeometryInit();
        NiAnimationInit();
        NiCollisionInit();
        // Has to come before the loads below, which name their files by relative path.
        DemoDataRoot::Use();
        // The emblem atlases are PNG files, read as the program reads them.
        auto* converter = new NiDevImageConverter;
        converter->AddReader(new NiPNGReader);
        // The fixture keeps no pointer to the converter and does not delete it; TearDown puts a
        // plain one in its place.
        NiImageConverter::SetImageConverter(converter);
        // Drops whatever an earlier test in this process may have left loaded, so that the tables
        // and action sets start fresh.
        ReleaseDataTables();
        ActionInfoSets::ReleaseAll();
        // The hook is in place before the tables load and before a character is created. TearDown
        // sets it back to null.
        GetDataServices().m_kLoadClassActionSets = &ActionInfoSets::LoadClassSets;
        ASSERT_TRUE(LoadDataTables([](int) {}));
        ASSERT_TRUE(TextData::Load("ResSystem\\TextData.zrn"));
        ASSERT_TRUE(FieldScene::Instance().BuildSceneGraph());
        // This is the screen size the tests count on: 768 / 2 is the middle row in the mini house
        // test, and the search for overlapping signs scans 1024 by 768 points.
        ASSERT_TRUE(FieldScene::Instance().InitCamera(1024.0f, 768.0f));
        m_pkCache = std::make_unique<ActorModelCache>();
        m_pkChars = std::make_unique<CharacterManager>();
        ASSERT_TRUE(m_pkChars->CreateMainChar());
        std::vector<std::uint8_t> block(MainChar::kCharDataSize, 0);
        // The rest of the block stays zero. The handle, 5, fits in this single byte; one above 255
        // would need the next byte too, and the assertion below would catch the difference.
        block[0] = kOwnHandle;
        g_pkMainChar->InitFromCharData(block.data(), block.size()); // the handle is what counts
        ASSERT_EQ(g_pkMainChar->GetHandle(), kOwnHandle);
        m_pkParty = std::make_unique<Party>();
        // Each test begins with the names of the main character, other players, NPCs and monsters
        // switched on, so a missing board can be put down to what the test itself changed.
        for (std::uint16_t option :
             {ScreenBoardManager::kOptionOwnName, ScreenBoardManager::kOptionOtherNames,
              ScreenBoardManager::kOptionNpcNames, ScreenBoardManager::kOptionMobNames}) {
            SetOption(option, true);
        }
        // Off means the small style and on the large one, as
        // StyleOptionRebuildsTheBoardsOnlyWhenItChanged shows.
        SetOption(ScreenBoardManager::kOptionBoardStyle, false);
        // The camera stands south of the place and looks north at it.
        m_pkCamera = FieldScene::Instance().GetCamera();
        ASSERT_NE(m_pkCamera, nullptr);
        LookFrom(NiPoint3(0.0f, -400.0f, 60.0f));
        // 300 units in front of the eye and facing away from it. The player and the monster stand
        // about 400 units off, so all three are well inside the 700 units at which fading begins.
        g_pkMainChar->SetPositionAndHeading(NiPoint3(0.0f, -100.0f, 0.0f), NiPoint3(0, 1, 0));
        Reveal(g_pkMainChar);
        m_pkPlayer = MakePlayer(kPlayerHandle, "Ann", NiPoint3(-60.0f, 0.0f, 0.0f));
        m_pkMob = m_pkChars->CreateMob(kDemoMobId, kMobHandle, NiPoint3(60.0f, 0.0f, 0.0f),
                                       NiPoint3(0.0f, -1.0f, 0.0f), false, false);
        ASSERT_NE(m_pkMob, nullptr);
        Reveal(m_pkMob);
        m_pkBoards = std::make_unique<ScreenBoardManager>();
        // Set before Init so that the fixed font is there from the start. The size and style asked
        // for are ignored, so both board styles measure text alike.
        m_pkBoards->SetFontSource([](int, BoardFont::Style) { return std::make_shared<FixedFont>(); });
        ASSERT_TRUE(m_pkBoards->Init());
    }
    // Takes the world down roughly in reverse: hooks, boards, characters, scene, tables,
    // libraries. The boards go while the characters, textures and scene nodes they were built on
    // still exist.
    void TearDown() override {
        // The hook test installs functions that reach the board manager, so the hooks are emptied
        // before the manager is destroyed.
        GetGameServices() = GameServices();
        GetScriptServices() = ScriptServices();
        GameFrameWork::GetHovered() = GameFrameWork::Hovered{};
        m_pkBoards.reset();
        // The entrances are a singleton; a house left in it would get a board in the next test as
        // well.
        MiniHouseEntrances::Instance().Clear(true);
        ReleaseInterfaceTextures();
        NiImageConverter::SetImageConverter(new NiImageConverter);
        GuildTask::Release();
        m_pkParty.reset();
        // The characters go before the model cache and the scene, which were both there before
        // them.
        m_pkChars.reset();
        FieldScene::Instance().ClearCharNodes();
        m_pkCache.reset();
        FieldScene::Instance().Release();
        ActionInfoSets::ReleaseAll();
        GetDataServices().m_kLoadClassActionSets = nullptr;
        TextData::ReleaseInstance();
        ReleaseDataTables();
        // The options outlive the fixture, so a test may leave a flag changed and still not affect
        // the next one.
        GetGameOptions().SetDefaults();
        NiCollisionShutdown();
        NiAnimationShutdown();
        NiGeometryShutdown();
        NiMainShutdown();
    }

    // What the field scene's sight pass does for a character in view.
    static void Reveal(Char* pkChar) {
        // The board pass leaves out a character that is hidden in view, and Frame() runs nothing
        // but that pass. A character made by a test therefore has to be shown by hand or it would
        // get no board.
        pkChar->SetHiddenInView(false);
        pkChar->GetRootNode()->SetAppCulled(false);
    }
    // Creates the player from a record like the one the server sends and turns it to face the
    // camera. The check is non-fatal because a fatal one cannot be used in a function that returns
    // a value; on failure the caller gets null.
    Char* MakePlayer(std::uint16_t usHandle, const char* pcName, const NiPoint3& kAt) {
        Char* player = m_pkChars->CreatePlayerChar(CharTestPlayerRecord(usHandle, pcName));
        EXPECT_NE(player, nullptr);
        if (player) {
            player->SetPositionAndHeading(kAt, NiPoint3(0, -1, 0));
            Reveal(player);
        }
        return player;
    }
    // Aims at the point with the eye's own x and z on the plane y = 0, so the view is level. The
    // eye's y must be below zero: at zero there is no direction to look in, and above it the
    // camera would face south.
    void LookFrom(const NiPoint3& kEye) {
        m_pkCamera->SetTranslate(kEye);
        // Brings the camera's world position up to date before LookAt aims from it; the second
        // Update carries the new rotation into the world transform.
        m_pkCamera->Update(0.0f);
        m_pkCamera->LookAt(NiPoint3(kEye.x, 0.0f, kEye.z), NiPoint3(0.0f, 0.0f, 1.0f));
        m_pkCamera->Update(0.0f);
    }
    // The time passed is the same on each call, so repeated frames do not age a speech bubble.
    // Tests about lifetimes call Update with times of their own.
    void Frame() { m_pkBoards->Update(1.0f, m_pkCamera); }
    // Null means either that the character has no board or that its board is of another class. Ask
    // again after a frame instead of keeping the pointer, because an update may rebuild or drop
    // the board.
    const CharScreenBoardUserChar* Board(std::uint16_t usHandle) const {
        return dynamic_cast<const CharScreenBoardUserChar*>(m_pkBoards->FindCharBoard(usHandle));
    }
    // Puts the character in store mode and gives it the sign's data; the sign itself is made by
    // the next update. The last argument picks the selling or the buying colour.
    void OpenStore(Char* pkOwner, const char* pcTitle, bool bSell) {
        pkOwner->ChangeState(true, ScreenBoardManager::kStoreMode);
        pkOwner->SetStoreSign(pcTitle, 0, bSell);
    }

    std::unique_ptr<ActorModelCache> m_pkCache;
    std::unique_ptr<CharacterManager> m_pkChars;
    std::unique_ptr<Party> m_pkParty;
    std::unique_ptr<ScreenBoardManager> m_pkBoards;
    // Borrowed: the camera comes from the field scene and the two characters below from the
    // character manager, so the three pointers are dead once TearDown has released those.
    NiCamera* m_pkCamera = nullptr;
    Char* m_pkPlayer = nullptr;
    Char* m_pkMob = nullptr;
};

// ---- the text cache -------------------------------------------------------------------------

TEST(ScreenBoardTextureTest, StylesGiveWholePagesOfCells) {
    struct Case {
        int m_iWidth;
        int m_iHeight;
        int m_iCount;
        bool m_bResult;
        std::size_t m_uiCells;
        int m_iPages;
    };
    // The number of cells asked for is rounded up to whole pages: 100 cells at 22 a page need 5
    // pages, which give 110. A size that is refused must leave no cells and no pages behind.
    const Case cases[] = {
        {1020, 42, 100, true, 110, 5}, // 22 cells a page
        {510, 14, 190, true, 240, 2},  // 120 cells a page
        {1023, 14, 10, false, 0, 0},   // wider than the drawing area
        {510, 254, 10, false, 0, 0},   // the shadow row makes it too high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m_iWidth) + " x " + std::to_string(c.m_iHeight));
        ScreenBoardTexture cache;
        EXPECT_EQ(cache.Setup(c.m_iWidth, c.m_iHeight, std::make_shared<FixedFont>(), c.m_iCount),
                  c.m_bResult);
        EXPECT_EQ(cache.GetCellCount(), c.m_uiCells);
        EXPECT_EQ(cache.GetPageCount(), c.m_iPages);
    }
}

// A cell is in use for as long as somebody holds its pointer. The test fills the page, lets one
// cell go, and checks that its text can still be found until a new text needs the room.
TEST(ScreenBoardTextureTest, CellsAreSharedByTextAndColourAndRecycledOnlyWhenIdle) {
    ScreenBoardTexture cache;
    // 1020 x 42 cells: 22 on the one page.
    ASSERT_TRUE(cache.Setup(1020, 42, std::make_shared<FixedFont>(), 22));
    ScreenBoardTexture::DescPtr first = cache.GetDesc("Ann", 1);
    EXPECT_EQ(cache.GetDesc("Ann", 1), first) << "same text and colour: one cell";
    ScreenBoardTexture::DescPtr red = cache.GetDesc("Ann", 2);
    EXPECT_NE(red, first) << "another colour: another cell";
    std::vector<ScreenBoardTexture::DescPtr> held{first, red};
    // Two cells are held already, so counting from 2 to 21 adds twenty and fills the 22. It also
    // makes the index in held match the number in the text: held[5] is "name 5".
    for (int i = 2; i < 22; ++i) {
        held.push_back(cache.GetDesc("name " + std::to_string(i), 1));
        ASSERT_NE(held.back(), nullptr);
    }
    EXPECT_FALSE(cache.HasFreeCell());
    EXPECT_EQ(cache.GetDesc("one more", 1), nullptr) << "every cell is shown";
    // A cell whose last line went keeps its text until the cache needs the room.
    const ScreenBoardTexture::DescInfo* idle = held[5].get();
    held[5].reset();
    // The pointer returned here is a temporary that goes at the end of the statement, so the cell
    // is idle again when the next line asks for room.
    EXPECT_EQ(cache.GetDesc("name 5", 1).get(), idle) << "found again without drawing";
    ScreenBoardTexture::DescPtr fresh = cache.GetDesc("one more", 1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh.get(), idle) << "the idle cell took the new text";
    EXPECT_EQ(fresh->GetText(), "one more");
}

// The width limit applies to the characters alone: ten at 6 pixels fill the 60 exactly, and the 2
// extra pixels are added afterwards.
TEST(ScreenBoardTextureTest, TextSizeCutsAtTheLastWholeCharacterThatFits) {
    ScreenBoardTexture cache;
    ASSERT_TRUE(cache.Setup(60, 14, std::make_shared<FixedFont>(), 1));
    struct Case {
        std::string m_kText;
        bool m_bShadow;
        int m_iWidth;
        int m_iHeight;
    };
    // A text that isn't empty measures its kept characters plus 2 each way, and one row more with
    // the shadow, while an empty one gets no margin. In the double-byte case nine digits take 54
    // and the next character needs 12, making 66, so it is left out whole.
    const Case cases[] = {
        {"", false, 0, 0},
        {"Ann", false, 3 * 6 + 2, 12 + 2},
        {"Ann", true, 3 * 6 + 2, 12 + 2 + 1},
        {"0123456789AB", false, 60 + 2, 14},      // ten fit
        {"012345678\xB0\xA1", false, 54 + 2, 14}, // the double-byte character is not split
        {"\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", false, 60 + 2, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_kText);
        // The cases share one cache and the shadow setting stays on it, so it is set for each
        // case.
        cache.SetShadow(c.m_bShadow);
        const ScreenBoardTexture::TextSize size = cache.GetTextSize(c.m_kText);
        EXPECT_EQ(size.m_iWidth, c.m_iWidth);
        EXPECT_EQ(size.m_iHeight, c.m_iHeight);
    }
}

// ---- which characters have boards ------------------------------------------------------

TEST_F(ScreenBoardManagerTest, OptionsDecideWhoseNamesShowButTargetAndHoveredAlwaysShow) {
    struct Case {
        const char* m_pcName;
        // 0xFFFF stands for "switch nothing off", and the loop below tests for it.
        std::uint16_t m_usOffOption;
        bool m_bPlayer, m_bMob, m_bMain;
    };
    const Case cases[] = {
        {"all on", 0xFFFF, true, true, true},
        {"other players off", ScreenBoardManager::kOptionOtherNames, false, true, true},
        {"monsters off", ScreenBoardManager::kOptionMobNames, true, false, true},
        {"own name off", ScreenBoardManager::kOptionOwnName, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pcName);
        if (c.m_usOffOption != 0xFFFF) {
            SetOption(c.m_usOffOption, false);
        }
        Frame();
        EXPECT_EQ(Board(kPlayerHandle) != nullptr, c.m_bPlayer);
        EXPECT_EQ(Board(kMobHandle) != nullptr, c.m_bMob);
        EXPECT_EQ(Board(g_pkMainChar->GetHandle()) != nullptr, c.m_bMain);
        // The option goes back on, so each case differs from the first in a single flag.
        if (c.m_usOffOption != 0xFFFF) {
            SetOption(c.m_usOffOption, true);
        }
    }
    SetOption(ScreenBoardManager::kOptionOtherNames, false);
    // The option for other players is off at this point, so being the target is the one thing left
    // to give this player a board.
    g_pkMainChar->SetTarget(m_pkPlayer);
    Frame();
    EXPECT_NE(Board(kPlayerHandle), nullptr) << "the target shows its name with the option off";

    // The character under the mouse shows its name too, and loses it when the mouse goes.
    SetOption(ScreenBoardManager::kOptionMobNames, false);
    Frame();
    EXPECT_EQ(Board(kMobHandle), nullptr);
    // The hovered actor is read anew at each update: setting it brings the board in the next
    // frame, and clearing it takes the board away in the one after.
    GameFrameWork::GetHovered().m_usActor = kMobHandle;
    Frame();
    EXPECT_NE(Board(kMobHandle), nullptr) << "hovered";
    GameFrameWork::GetHovered() = GameFrameWork::Hovered{};
    Frame();
    EXPECT_EQ(Board(kMobHandle), nullptr) << "the mouse left it";
}

// Each reason for having no board is tried alone, and the player is put back in view in between,
// so that one reason can't hide a failure of another.
TEST_F(ScreenBoardManagerTest, HiddenFarOrStoreCharactersHaveNoBoard) {
    Frame();
    ASSERT_NE(Board(kPlayerHandle), nullptr);
    m_pkPlayer->SetHiddenInView(true);
    Frame();
    EXPECT_EQ(Board(kPlayerHandle), nullptr) << "hidden by the scene";
    m_pkPlayer->SetHiddenInView(false);
    // The eye is at y = -400, which makes this 1,600 units. The hidden flag was cleared first, so
    // distance is all that keeps the board away.
    m_pkPlayer->SetPositionAndHeading(NiPoint3(-60.0f, 1200.0f, 0.0f), NiPoint3(0, -1, 0));
    Frame();
    EXPECT_EQ(Board(kPlayerHandle), nullptr) << "beyond 1,000 units of the camera";
    m_pkPlayer->SetPositionAndHeading(NiPoint3(-60.0f, 0.0f, 0.0f), NiPoint3(0, -1, 0));
    Frame();
    ASSERT_NE(Board(kPlayerHandle), nullptr);
    // The title is empty on purpose: a store without one still gets a sign.
    OpenStore(m_pkPlayer, "", true);
    Frame();
    EXPECT_EQ(Board(kPlayerHandle), nullptr) << "store mode: the board goes";
    EXPECT_NE(m_pkBoards->FindPrivateStoreBoard(kPlayerHandle), nullptr) << "and the sign comes";
}

// ---- lines and colours ---------------------------------------------------------------------

TEST_F(ScreenBoardManagerTest, TitleStandsLeftOfTheNameAndThePairIsCentred) {
    m_pkPlayer->SetTitle("Hero");
    m_pkPlayer->SetHasTitle(1);
    Frame();
    const CharScreenBoardUserChar* board = Board(kPlayerHandle);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetTitleLine(), nullptr);
    const BoardLineDesc& title = board->GetTitleLine()->GetLineDesc();
    const BoardLineDesc& name = board->GetNameLine()->GetLineDesc();
    // The space added after the title is measured along with it, giving five characters. It makes
    // the gap between title and name, though the two rectangles touch.
    EXPECT_EQ(title.m_kText, "Hero ");
    EXPECT_EQ(title.m_uiColour, MakeColourRef(255, 255, 0));
    // Widths 5 * 6 + 2 and 3 * 6 + 2, halved: the name moves right by half the title, the
    // title left by half the name, so their inner edges meet.
    EXPECT_EQ(name.m_fX, 16.0f);
    EXPECT_EQ(title.m_fX, -10.0f);
    // The title is 32 wide around -10, so it runs from -26 to 6; the name is 20 wide around 16,
    // from 6 to 26. The inner edges meet at 6 and the outer ones are equally far from 0.
    float titleLeft, titleTop, titleRight, titleBottom, nameLeft, nameTop, nameRight, nameBottom;
    board->GetTitleLine()->GetRect(titleLeft, titleTop, titleRight, titleBottom);
    board->GetNameLine()->GetRect(nameLeft, nameTop, nameRight, nameBottom);
    EXPECT_EQ(titleRight, nameLeft);
    EXPECT_EQ(titleLeft + nameRight, 0.0f) << "centred over the head";
}

TEST_F(ScreenBoardManagerTest, NameColoursFollowWhoTheCharacterIs) {
    Frame();
    EXPECT_EQ(Board(g_pkMainChar->GetHandle())->GetNameLine()->GetLineDesc().m_uiColour,
              MakeColourRef(0, 255, 217));
    EXPECT_EQ(Board(kPlayerHandle)->GetNameLine()->GetLineDesc().m_uiColour,
              MakeColourRef(255, 255, 255));
    // No character at all is accepted and gives magenta, the same colour a monster gets below when
    // the main character is 200 levels above it.
    EXPECT_EQ(CharScreenBoardUserChar::GetNameColor(nullptr), MakeColourRef(255, 0, 255));
    // A monster by the level gap to the main character.
    struct Case {
        std::int32_t m_iMainLevel;
        std::uint32_t m_uiColour;
    };
    // The levels are taken relative to the monster's own, so the cases don't depend on the level
    // the demo table gives it.
    const std::int32_t mobLevel = m_pkMob->GetMobLevel();
    for (const Case& c : {Case{mobLevel - 6, MakeColourRef(255, 0, 0)},
                          Case{mobLevel + 10, MakeColourRef(206, 206, 206)},
                          Case{mobLevel + 200, MakeColourRef(255, 0, 255)}}) {
        SCOPED_TRACE(c.m_iMainLevel);
        g_pkMainChar->SetLevel(c.m_iMainLevel);
        // The colour is worked out straight from the character, so no frame is needed after the
        // level changes.
        EXPECT_EQ(CharScreenBoardUserChar::GetNameColor(m_pkMob), c.m_uiColour);
    }
}

TEST_F(ScreenBoardManagerTest, AColourChangeRebuildsTheBoardInTheSameFrame) {
    Frame();
    const CharScreenBoardUserChar* before = Board(kPlayerHandle);
    ASSERT_NE(before, nullptr);
    // Membership is matched by name, so adding "Ann" turns the player made in SetUp into a party
    // member.
    ASSERT_NE(m_pkParty->AddMember(MakeCharName("Ann"), 1), nullptr);
    Frame();
    // The update must notice the new colour and rebuild within one pass, or the name would be
    // missing for a frame. The pointer in before may be dead by now, so it isn't used again.
    const CharScreenBoardUserChar* after = Board(kPlayerHandle);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetNameLine()->GetLineDesc().m_uiColour, MakeColourRef(54, 192, 250))
        << "a party member's name";
}

// ---- place and fade ------------------------------------------------------------------------

TEST_F(ScreenBoardManagerTest, LargeStyleStandsHigherAndTheMainCharacterHigherStill) {
    Frame();
    // The heights are copied out as numbers because the style change below drops the boards they
    // are read from.
    const float smallPlayer = Board(kPlayerHandle)->GetScreenPoint().y;
    const float smallMain = Board(g_pkMainChar->GetHandle())->GetScreenPoint().y;
    ASSERT_TRUE(m_pkBoards->SetBoardStyle(ScreenBoardManager::kLargeStyle));
    EXPECT_TRUE(m_pkBoards->GetCharBoards().empty()) << "a style change drops every board";
    EXPECT_TRUE(m_pkBoards->GetBoardTexture().IsShadowOn());
    Frame();
    // Screen y grows downwards, so a smaller value is higher. The large style raises a board by 15
    // pixels, and the main character's by 8 more, which makes 23.
    EXPECT_FLOAT_EQ(Board(kPlayerHandle)->GetScreenPoint().y, smallPlayer - 15.0f);
    EXPECT_FLOAT_EQ(Board(g_pkMainChar->GetHandle())->GetScreenPoint().y, smallMain - 23.0f);
    EXPECT_LT(Board(kPlayerHandle)->GetScale(), 1.0f);
    EXPECT_GT(Board(kPlayerHandle)->GetScale(), 0.9f);
}

// The board-style option is taken at the game screen's start and after the options
// change: a manager not set up yet is set up, and the boards are built again only when the
// style changed.
TEST_F(ScreenBoardManagerTest, StyleOptionRebuildsTheBoardsOnlyWhenItChanged) {
    Frame();
    const std::size_t boards = m_pkBoards->GetCharBoards().size();
    ASSERT_GT(boards, 0u);
    ASSERT_TRUE(m_pkBoards->ApplyStyleOption());
    EXPECT_EQ(m_pkBoards->GetBoardStyle(), ScreenBoardManager::kSmallStyle);
    EXPECT_EQ(m_pkBoards->GetCharBoards().size(), boards) << "the same style keeps the boards";

    SetOption(ScreenBoardManager::kOptionBoardStyle, true);
    // A changed style empties the list of boards at once, and they come back with the next frame.
    // With the style unchanged, the call above left them alone.
    ASSERT_TRUE(m_pkBoards->ApplyStyleOption());
    EXPECT_EQ(m_pkBoards->GetBoardStyle(), ScreenBoardManager::kLargeStyle);
    EXPECT_TRUE(m_pkBoards->GetCharBoards().empty()) << "a new style builds them again";
    Frame();
    EXPECT_EQ(m_pkBoards->GetCharBoards().size(), boards);

    // The option is still on after the shutdown, so setting the manager up again has to give the
    // large style and not a default.
    m_pkBoards->Shutdown();
    ASSERT_FALSE(m_pkBoards->IsInitialized());
    ASSERT_TRUE(m_pkBoards->ApplyStyleOption()) << "a manager shut down is set up again";
    EXPECT_TRUE(m_pkBoards->IsInitialized());
    EXPECT_EQ(m_pkBoards->GetBoardStyle(), ScreenBoardManager::kLargeStyle);
}

TEST_F(ScreenBoardManagerTest, BoardsFadeBetween700And1000Units) {
    // Between the two limits the alpha is 1 - (distance - 700) / 300: 850 units give 1 - 150 / 300
    // = 0.5. At 600 it is held at 1, and 990 gives about 0.03, just before the board would go.
    struct Case {
        float m_fDistance;
        float m_fAlpha;
    };
    for (const Case& c :
         {Case{600.0f, 1.0f}, Case{850.0f, 0.5f}, Case{990.0f, 1.0f - 290.0f / 300.0f}}) {
        SCOPED_TRACE(c.m_fDistance);
        const NiPoint3 point = m_pkPlayer->GetNameBoardPosition();
        // The eye is placed level with the board's own point and straight south of it, so the
        // distance is exactly the case's number with no slant to add.
        LookFrom(NiPoint3(point.x, point.y - c.m_fDistance, point.z));
        Frame();
        const CharScreenBoardUserChar* board = Board(kPlayerHandle);
        ASSERT_NE(board, nullptr);
        EXPECT_NEAR(board->GetAlpha(), c.m_fAlpha, 1e-4f);
        // The board hands its alpha on to its lines, so the name must fade by the same amount.
        EXPECT_NEAR(board->GetNameLine()->GetAlpha(), c.m_fAlpha, 1e-4f);
    }
}

// ---- the boards over mini houses ------------------------------------------------------------

// A house of the demo (the mushroom, model 99) standing at a place, as 35/5 carries it:
// the owner's 20 bytes at 14 fill them, unterminated.
std::vector<std::uint8_t> HouseRecord(std::uint16_t usId, float fX, float fY, const char* pcName) {
    std::vector<std::uint8_t> record(MiniHouseEntrances::kRecordSize, 0);
    // The house number goes in low byte first.
    record[0] = static_cast<std::uint8_t>(usId);
    record[1] = static_cast<std::uint8_t>(usId >> 8);
    record[2] = 99;
    // The name is exactly 20 characters, so no terminator follows and a reader has to stop at the
    // field's length. The next field, the x position, starts right behind it at 34.
    std::memcpy(record.data() + MiniHouseEntrances::kOwnerOffset, "TwentyCharacterOwner", 20);
    // Copied byte by byte because the offsets 34 and 38 are not multiples of four. The position is
    // stored in whole units, so a fraction would be lost.
    const auto put = [&](std::size_t at, std::int32_t v) { std::memcpy(record.data() + at, &v, 4); };
    put(34, static_cast<std::int32_t>(fX));
    put(38, static_cast<std::int32_t>(fY));
    // The house's name follows the fixed part with its terminator, so the record's length depends
    // on the name.
    record.insert(record.end(), pcName, pcName + std::strlen(pcName) + 1);
    return record;
}

TEST_F(ScreenBoardManagerTest, AHouseShowsOwnerAndNameUntilRenamedFarOrGone) {
    constexpr std::uint16_t kHouse = 7;
    MiniHouseEntrances& houses = MiniHouseEntrances::Instance();
    const std::vector<std::uint8_t> record = HouseRecord(kHouse, 0.0f, 200.0f, "Lakeside");
    ASSERT_TRUE(houses.Add(record.data(), record.size()));
    // The eye 20 units over the ground: the board, raised over the house, stands above
    // the screen's middle, the house's foot below it.
    LookFrom(NiPoint3(0.0f, -400.0f, 20.0f));
    Frame();
    const CharScreenBoardMiniHouse* board = m_pkBoards->FindMiniHouseBoard(kHouse);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetText(), "[TwentyCharacterOwner] Lakeside");
    ASSERT_NE(board->GetNameLine(), nullptr);
    EXPECT_TRUE(board->IsShown());
    EXPECT_LT(board->GetScreenPoint().y, 768.0f / 2.0f);

    // A rename makes the board stale; the next frame builds it with the new name.
    houses.SetName(kHouse, "Hillside");
    Frame();
    // Two frames are run before the new text is expected, so a stale house board is allowed a
    // frame without its replacement, unlike a name board after a colour change.
    Frame();
    board = m_pkBoards->FindMiniHouseBoard(kHouse);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetText(), "[TwentyCharacterOwner] Hillside");

    // The house stands at y = 200, so the eye at -900 is 1,100 units from it.
    LookFrom(NiPoint3(0.0f, 200.0f - 1100.0f, 60.0f));
    Frame();
    EXPECT_EQ(m_pkBoards->FindMiniHouseBoard(kHouse), nullptr) << "beyond 1,000 units";
    LookFrom(NiPoint3(0.0f, -400.0f, 60.0f));
    Frame();
    EXPECT_NE(m_pkBoards->FindMiniHouseBoard(kHouse), nullptr);
    houses.Remove(kHouse);
    Frame();
    EXPECT_EQ(m_pkBoards->FindMiniHouseBoard(kHouse), nullptr);
    // With the house gone the text is empty; the old owner and name must not linger.
    EXPECT_EQ(CharScreenBoardMiniHouse::GetBoardText(kHouse), "");
}

// ---- guild line, emblem and the click on it -----------------------------------------------

TEST_F(ScreenBoardManagerTest, GuildLineWaitsForTheNameAndTheEmblemTakesTheClick) {
    // The large style is needed because the small one shows no emblem. The guild line passes
    // through three stages here: guild number known but no name, name arrived, emblem set.
    ASSERT_TRUE(m_pkBoards->SetBoardStyle(ScreenBoardManager::kLargeStyle));
    GuildTask* guild = GuildTask::New();
    m_pkPlayer->SetGuild(kGuild, 0);
    Frame();
    ASSERT_NE(Board(kPlayerHandle), nullptr);
    EXPECT_EQ(Board(kPlayerHandle)->GetGuildLine(), nullptr) << "the name is not known yet";
    // A board that is still waiting must not count as changed, or it would be rebuilt on each
    // frame until the answer came.
    EXPECT_FALSE(Board(kPlayerHandle)->HasTextChanged())
        << "not built again every frame while nothing arrived";

    // The server's answer to the name request (29/119: guild, name, emblem).
    std::uint8_t answer[GuildNameCache::kAnswerSize] = {};
    // The answer holds the guild number in the first four bytes, the name from byte 4 and the
    // emblem at byte 20. Five bytes of name are copied so that the terminator goes along.
    PutU32(answer, kGuild);
    std::memcpy(answer + 4, "Lions", 5);
    PutU16(answer + 20, 0xFFFF);
    ASSERT_TRUE(guild->GetNameCache().OnPacket(29, 119, answer, sizeof(answer)));
    EXPECT_TRUE(Board(kPlayerHandle)->HasTextChanged()) << "the name arrived";
    // The low byte is the emblem's number and the high byte its cell: 0x0102 is cell 1 of emblem
    // 2, so the picture comes from the atlas GuildEmblem002.
    guild->GetNameCache().SetEmblem(kGuild, 0x0102);
    Frame();
    const CharScreenBoardUserChar* board = Board(kPlayerHandle);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->GetGuildLine(), nullptr);
    EXPECT_EQ(board->GetGuildLine()->GetLineDesc().m_kText, "[Lions]");
    EXPECT_EQ(board->GetGuildLine()->GetLineDesc().m_uiColour, MakeColourRef(0, 255, 0));
    EXPECT_LT(board->GetGuildLine()->GetLineDesc().m_fY, 0.0f) << "above the name";
    ASSERT_TRUE(board->HasEmblemIcon());
    EXPECT_EQ(board->GetEmblemNumber(), 2);
    EXPECT_EQ(board->GetEmblemFrame(), 1);
    // The emblem's cell of its atlas hangs under the board, left of the guild line.
    const GuildEmblemIcon* icon = board->GetEmblemIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsShown());
    EXPECT_EQ(icon->GetParent(), board->GetNode());
    EXPECT_EQ(icon->GetCell(), 1);
    ASSERT_NE(icon->GetPictureTexturing(), nullptr);
    EXPECT_EQ(icon->GetPictureTexturing()->GetBaseTexture(), GetEmblemTexture("GuildEmblem002"));
    EXPECT_LT(icon->GetTranslate().x, board->GetGuildLine()->GetLineDesc().m_fX);

    float left, top, right, bottom;
    ASSERT_TRUE(board->GetEmblemRect(left, top, right, bottom));
    // Two pixels in from the corner, so the point is clearly inside. Both values are kept and used
    // again below, to show that the same point takes no click once the emblem is hidden.
    const auto x = static_cast<std::int32_t>(left) + 2;
    const auto y = static_cast<std::int32_t>(top) + 2;
    const ScreenBoardManager::BoardClick hit = m_pkBoards->GetClickedBoard(x, y);
    EXPECT_TRUE(hit.m_bClicked);
    EXPECT_TRUE(hit.m_bGuildMark);
    EXPECT_EQ(hit.m_usHandle, kPlayerHandle);
    // The name itself takes no click, nor does the emblem's right neighbour.
    const NiPoint3& anchor = board->GetScreenPoint();
    EXPECT_FALSE(m_pkBoards
                     ->GetClickedBoard(static_cast<std::int32_t>(anchor.x),
                                       static_cast<std::int32_t>(anchor.y) - 4)
                     .m_bClicked);
    EXPECT_FALSE(m_pkBoards->GetClickedBoard(static_cast<std::int32_t>(right) + 1, y).m_bClicked);

    // The server may name any cell: one past the atlas's 64 shows nothing and takes no click.
    guild->GetNameCache().SetEmblem(kGuild, static_cast<std::int16_t>(64 << 8 | 2));
    Frame();
    ASSERT_NE(Board(kPlayerHandle), nullptr);
    ASSERT_NE(Board(kPlayerHandle)->GetEmblemIcon(), nullptr);
    EXPECT_FALSE(Board(kPlayerHandle)->GetEmblemIcon()->IsShown());
    EXPECT_FALSE(Board(kPlayerHandle)->GetEmblemRect(left, top, right, bottom));
    EXPECT_FALSE(m_pkBoards->GetClickedBoard(x, y).m_bClicked);

    // In the small style no emblem shows and nothing takes the click.
    ASSERT_TRUE(m_pkBoards->SetBoardStyle(ScreenBoardManager::kSmallStyle));
    Frame();
    ASSERT_NE(Board(kPlayerHandle), nullptr);
    EXPECT_FALSE(Board(kPlayerHandle)->HasEmblemIcon());
    EXPECT_FALSE(m_pkBoards->GetClickedBoard(x, y).m_bClicked);
}

TEST_F(ScreenBoardManagerTest, GuildColourShowsWarsAndAcademyMembersStayGreen) {
    GuildTask* guild = GuildTask::New();
    // A war list reply with one entry: a result code in the first two bytes, low byte first, and
    // the entry from byte 5. The guild number, 41, fits in the entry's first byte.
    std::vector<std::uint8_t> list(5 + GuildWarEntry::kSize, 0);
    list[0] = CGuild::kSuccess & 0xFF;
    list[1] = CGuild::kSuccess >> 8;
    list[2] = 1;
    list[3] = 1;
    list[5] = kGuild;
    list[5 + GuildWarEntry::kStateOffset] = 1;
    ASSERT_EQ(guild->SetWarList(list.data(), list.size()), 1);
    m_pkPlayer->SetGuild(kGuild, 0);
    EXPECT_EQ(CharScreenBoardUserChar::GetGuildColor(m_pkPlayer), MakeColourRef(255, 0, 0))
        << "on the war list";
    // The same buffer is sent again with another state, and the new list replaces the old one:
    // state 1 gave red, state 2 gives yellow.
    list[5 + GuildWarEntry::kStateOffset] = 2;
    ASSERT_EQ(guild->SetWarList(list.data(), list.size()), 1);
    EXPECT_EQ(CharScreenBoardUserChar::GetGuildColor(m_pkPlayer), MakeColourRef(255, 255, 0))
        << "at war";
    // The war list still has the guild at war, so green here means that academy membership is
    // decided ahead of the war colours.
    m_pkPlayer->SetAcademyMember(true);
    EXPECT_EQ(CharScreenBoardUserChar::GetGuildColor(m_pkPlayer), MakeColourRef(0, 255, 0));
}

// ---- store signs -------------------------------------------------------------------------

TEST_F(ScreenBoardManagerTest, StoreSignNamesOwnerKindAndTitleLine) {
    OpenStore(m_pkPlayer, "Cheap swords", true);
    Frame();
    PrivateStoreBD* sign = m_pkBoards->FindPrivateStoreBoard(kPlayerHandle);
    ASSERT_NE(sign, nullptr);
    const std::string text = sign->GetText();
    EXPECT_EQ(text.find("Ann"), 0u) << text;
    // The title line begins with a space of its own, which is why the text searched for has one
    // after the line feed.
    EXPECT_NE(text.find("\n Cheap swords"), std::string::npos) << "the title on a line of its own";
    EXPECT_EQ(sign->GetLayout().m_iLineCount, 2);
    EXPECT_EQ(sign->GetTextColour(), PrivateStoreBD::kSellColour);

    // This call ends the sign's life, so the pointer is stale until it is looked up again. The
    // player is still in store mode, so the next pass makes a new sign from the changed data.
    m_pkBoards->RemovePrivateStoreBoard(sign);
    m_pkPlayer->SetStoreSign("", 0, false);
    Frame();
    sign = m_pkBoards->FindPrivateStoreBoard(kPlayerHandle);
    ASSERT_NE(sign, nullptr) << "the next pass draws a fresh sign";
    EXPECT_EQ(sign->GetLayout().m_iLineCount, 1) << "no title, one line";
    EXPECT_EQ(sign->GetTextColour(), PrivateStoreBD::kBuyColour);

    // Leaving store mode swaps the two in a single update: the sign goes and the name board
    // returns.
    m_pkPlayer->ChangeState(false, ScreenBoardManager::kStoreMode);
    Frame();
    EXPECT_EQ(m_pkBoards->FindPrivateStoreBoard(kPlayerHandle), nullptr) << "the store closed";
    EXPECT_NE(Board(kPlayerHandle), nullptr) << "the name board is back";
}

// Lines are cut by measured width and at line feeds, and lengths are counted in bytes. The arrays
// hold four entries, the same number as the limit passed in.
TEST_F(ScreenBoardManagerTest, SignLinesWrapAt200PixelsAndStopAtFour) {
    const FixedFont font;
    std::size_t starts[4];
    std::size_t lengths[4];
    int widest = 0;
    // 40 bytes a line at 6 pixels: 33 fit in 200.
    const std::string text =
        std::string(40, 'a') + "\n" + std::string(5, 'b') + std::string(200, 'c');
    // 33 letters take 198 pixels and a 34th would make 204. That leaves 7 letters and the line
    // feed for the second line, 5 + 28 letters for the third and 33 more for the fourth; the rest
    // of the text is dropped.
    EXPECT_EQ(BoardBox::SplitLines(text, font, 200, true, starts, lengths, 4, widest), 4);
    EXPECT_EQ(lengths[0], 33u);
    EXPECT_EQ(lengths[1], 8u) << "the rest of the first line and its line feed";
    EXPECT_EQ(lengths[2], 33u);
    EXPECT_EQ(widest, 198);
    // A double-byte character is never split across lines.
    std::string wide;
    for (int i = 0; i < 20; ++i) {
        wide += "\xB0\xA1";
    }
    EXPECT_EQ(BoardBox::SplitLines(wide, font, 200, true, starts, lengths, 4, widest), 2);
    // Sixteen characters of 12 pixels make 192 and one more would make 204, so the line ends after
    // 32 bytes, although a single byte more would still fit by width.
    EXPECT_EQ(lengths[0], 32u);
}

TEST_F(ScreenBoardManagerTest, SignUnderTheMouseTurnsGreyAndTakesTheClick) {
    OpenStore(m_pkPlayer, "Cheap swords", true);
    Frame();
    PrivateStoreBD* sign = m_pkBoards->FindPrivateStoreBoard(kPlayerHandle);
    ASSERT_NE(sign, nullptr);
    ASSERT_TRUE(sign->IsShown());
    const PrivateStoreBD::Layout& layout = sign->GetLayout();
    const auto x = static_cast<std::int32_t>(sign->GetScreenPosition().x);
    const auto y = static_cast<std::int32_t>(sign->GetScreenPosition().y);
    // The frame's edges themselves are outside.
    RkWin::ms_iMouseX = x + layout.m_iFrameLeft;
    RkWin::ms_iMouseY = y + layout.m_iFrameTop + 1;
    Frame();
    EXPECT_EQ(m_pkBoards->GetHighlightedSign(), nullptr);
    RkWin::ms_iMouseX = x + layout.m_iFrameLeft + 1;
    // The highlight is chosen during the update, so moving the mouse changes nothing until a frame
    // has run. The sign stays the same object and is drawn again in the other colour.
    Frame();
    EXPECT_EQ(m_pkBoards->GetHighlightedSign(), sign);
    EXPECT_EQ(sign->GetTextColour(), PrivateStoreBD::kHighlightColour);
    const ScreenBoardManager::BoardClick hit =
        m_pkBoards->GetClickedBoard(RkWin::ms_iMouseX, RkWin::ms_iMouseY);
    EXPECT_TRUE(hit.m_bClicked);
    EXPECT_FALSE(hit.m_bGuildMark);
    EXPECT_EQ(hit.m_usHandle, kPlayerHandle);
    // The mouse leaves: the sign is drawn in its own colour again.
    RkWin::ms_iMouseX = 0;
    RkWin::ms_iMouseY = 0;
    Frame();
    EXPECT_EQ(m_pkBoards->GetHighlightedSign(), nullptr);
    EXPECT_EQ(sign->GetTextColour(), PrivateStoreBD::kSellColour);
    EXPECT_FALSE(m_pkBoards->GetClickedBoard(0, 0).m_bClicked);
}

TEST_F(ScreenBoardManagerTest, OfTwoOverlappingSignsTheNearerTakesTheHighlight) {
    // The same x but 40 units further from the eye, so the two signs overlap on the screen and
    // differ in depth.
    Char* other = MakePlayer(kOtherHandle, "Bob", NiPoint3(-60.0f, 40.0f, 0.0f));
    ASSERT_NE(other, nullptr);
    OpenStore(m_pkPlayer, "Near", true);
    OpenStore(other, "Far", true);
    Frame();
    const PrivateStoreBD* nearSign = m_pkBoards->FindPrivateStoreBoard(kPlayerHandle);
    const PrivateStoreBD* farSign = m_pkBoards->FindPrivateStoreBoard(kOtherHandle);
    ASSERT_NE(nearSign, nullptr);
    ASSERT_NE(farSign, nullptr);
    EXPECT_NE(nearSign->GetCell(), farSign->GetCell());
    // A smaller z is nearer to the eye.
    ASSERT_LT(nearSign->GetScreenPosition().z, farSign->GetScreenPosition().z);
    // A point inside both frames.
    bool found = false;
    // Searching the screen for a shared point keeps the test independent of the frames' exact
    // sizes; both loops end at the first hit.
    for (std::int32_t y = 0; y < 768 && !found; ++y) {
        for (std::int32_t x = 0; x < 1024 && !found; ++x) {
            if (nearSign->ContainsMouse(x, y) && farSign->ContainsMouse(x, y)) {
                RkWin::ms_iMouseX = x;
                RkWin::ms_iMouseY = y;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    Frame();
    // The highlight and the click have to agree on the nearer sign, or the player would open a
    // store other than the one that lit up.
    EXPECT_EQ(m_pkBoards->GetHighlightedSign(), nearSign);
    EXPECT_EQ(m_pkBoards->GetClickedBoard(RkWin::ms_iMouseX, RkWin::ms_iMouseY).m_usHandle,
              kPlayerHandle);
    RkWin::ms_iMouseX = 0;
    RkWin::ms_iMouseY = 0;
}

TEST_F(ScreenBoardManagerTest, ClearBoardsEmptiesEverythingAndFreesTheSignCells) {
    OpenStore(m_pkPlayer, "A", true);
    Frame();
    ASSERT_FALSE(m_pkBoards->GetCharBoards().empty());
    ASSERT_EQ(m_pkBoards->GetPrivateStoreBoards().size(), 1u);
    m_pkBoards->ClearBoards();
    EXPECT_TRUE(m_pkBoards->GetCharBoards().empty());
    EXPECT_TRUE(m_pkBoards->GetPrivateStoreBoards().empty());
    Frame();
    ASSERT_NE(m_pkBoards->FindPrivateStoreBoard(kPlayerHandle), nullptr);
    // The first sign took the lowest cell. Getting that cell again shows that clearing gives the
    // cells back; had it leaked, the new sign would sit in a later one.
    EXPECT_EQ(m_pkBoards->FindPrivateStoreBoard(kPlayerHandle)->GetCell(), 0)
        << "cell 0 is free again";
}

// ---- speech bubbles ----------------------------------------------------------------------

TEST_F(ScreenBoardManagerTest, BubblesLastEightSecondsForPlayersAndTwentyForMonsters) {
    // Sets the manager's clock to 10 before anybody speaks, since a bubble's age is counted from
    // the update time when it was shown.
    m_pkBoards->Update(10.0f, m_pkCamera);
    m_pkBoards->ShowSpeech(kPlayerHandle, "Hello");
    m_pkBoards->ShowSpeech(kMobHandle, "Grr");
    m_pkBoards->ShowSpeechTimed(kOwnHandle, "Scripted", 1000000.0f);
    ASSERT_EQ(m_pkBoards->GetSpeeches().size(), 3u);
    EXPECT_EQ(m_pkBoards->FindSpeech(kPlayerHandle)->GetLifetime(), SpeechBD::kDefaultLifetime);
    EXPECT_EQ(m_pkBoards->FindSpeech(kMobHandle)->GetLifetime(), SpeechBD::kMobLifetime);
    struct Step {
        float m_fTime;
        bool m_bPlayer, m_bMob, m_bOwn;
    };
    // The lifetime's last moment still counts: a player's bubble shown at 10 is there at 18.0 and
    // gone at 18.5, and a monster's lasts through 30.0. At 5000 the scripted one is far from its
    // million seconds.
    const Step steps[] = {
        {18.0f, true, true, true},   // 8 s: still there
        {18.5f, false, true, true},  // past 8 s
        {30.0f, false, true, true},  // 20 s
        {30.5f, false, false, true}, // past 20 s
        {5000.0f, false, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.m_fTime);
        m_pkBoards->Update(step.m_fTime, m_pkCamera);
        EXPECT_EQ(m_pkBoards->FindSpeech(kPlayerHandle) != nullptr, step.m_bPlayer);
        EXPECT_EQ(m_pkBoards->FindSpeech(kMobHandle) != nullptr, step.m_bMob);
        EXPECT_EQ(m_pkBoards->FindSpeech(kOwnHandle) != nullptr, step.m_bOwn);
    }
    m_pkBoards->HideSpeech(kOwnHandle);
    // Hiding takes effect at the next update, even though the time passed is the same as before.
    m_pkBoards->Update(5000.0f, m_pkCamera);
    EXPECT_EQ(m_pkBoards->FindSpeech(kOwnHandle), nullptr) << "hidden at the next update";
    m_pkBoards->HideSpeech(kOwnHandle); // no bubble: nothing
}

// The later words go into the existing bubble, so its address and its cell must stay as they were.
TEST_F(ScreenBoardManagerTest, SpeakingAgainKeepsTheBubbleWithTheNewWordsAndAFreshStart) {
    m_pkBoards->Update(1.0f, m_pkCamera);
    m_pkBoards->ShowSpeech(kPlayerHandle, "first");
    const SpeechBD* bubble = m_pkBoards->FindSpeech(kPlayerHandle);
    ASSERT_NE(bubble, nullptr);
    m_pkBoards->Update(7.0f, m_pkCamera);
    m_pkBoards->ShowSpeech(kPlayerHandle, "second");
    m_pkBoards->ShowSpeech(kOwnHandle, "mine");
    ASSERT_EQ(m_pkBoards->GetSpeeches().size(), 2u) << "one bubble each";
    EXPECT_EQ(m_pkBoards->FindSpeech(kPlayerHandle), bubble);
    EXPECT_EQ(bubble->GetText(), "second");
    EXPECT_NE(m_pkBoards->FindSpeech(kOwnHandle)->GetCell(), bubble->GetCell());
    // By now 11 seconds have gone by since the first words but 5 since the second. Had the time
    // not started again at 7, the bubble would have ended after 9.
    m_pkBoards->Update(12.0f, m_pkCamera);
    EXPECT_EQ(m_pkBoards->FindSpeech(kPlayerHandle), bubble) << "8 s from the second line";
    ASSERT_TRUE(bubble->IsShown());
    // Over the speaker's head: its name board's point projected, 74 left and 104 up.
    const CharScreenBoardUserChar* board = Board(kPlayerHandle);
    ASSERT_NE(board, nullptr);
    EXPECT_NEAR(bubble->GetScreenPosition().x, board->GetScreenPoint().x - 74.0f, 1.0f);
    EXPECT_NEAR(bubble->GetScreenPosition().y, board->GetScreenPoint().y - 104.0f, 1.0f);
}

TEST_F(ScreenBoardManagerTest, TheThirtySeventhBubbleTakesTheOldestBubblesCell) {
    m_pkBoards->Update(1.0f, m_pkCamera);
    std::vector<std::uint16_t> speakers;
    // One speaker more than there are cells. The characters are made first and speak afterwards in
    // the same order, so the first of them holds the oldest bubble.
    for (std::uint16_t i = 0; i < SpeechBD::kCellCount + 1; ++i) {
        const std::uint16_t handle = static_cast<std::uint16_t>(100 + i);
        ASSERT_NE(MakePlayer(handle, ("P" + std::to_string(i)).c_str(),
                             NiPoint3(-200.0f + 10.0f * i, 100.0f, 0.0f)),
                  nullptr);
        speakers.push_back(handle);
    }
    for (std::uint16_t handle : speakers) {
        // The clock stands still during this loop, so times alone can't tell the bubbles apart:
        // the oldest is the one that was shown first.
        m_pkBoards->ShowSpeech(handle, "words " + std::to_string(handle));
    }
    ASSERT_EQ(m_pkBoards->GetSpeeches().size(), static_cast<std::size_t>(SpeechBD::kCellCount));
    EXPECT_EQ(m_pkBoards->FindSpeech(speakers.front()), nullptr) << "the oldest gave way";
    const SpeechBD* newest = m_pkBoards->FindSpeech(speakers.back());
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->GetCell(), 0) << "the oldest bubble's cell";
    std::vector<int> cells;
    for (const auto& bubble : m_pkBoards->GetSpeeches()) {
        cells.push_back(bubble->GetCell());
    }
    // After sorting, a cell used twice would stand beside itself, which adjacent_find reports.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end())
        << "no two bubbles draw into one cell";
}

TEST_F(ScreenBoardManagerTest, ChatColourNumbersColourTheWordsAndTheFrame) {
    m_pkBoards->Update(1.0f, m_pkCamera);
    m_pkBoards->ShowColoredSpeech(kPlayerHandle, "plain", 0, 0);
    const SpeechBD* bubble = m_pkBoards->FindSpeech(kPlayerHandle);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTextRgb(), SpeechBD::kDefaultTextRgb) << "0 keeps the colours";
    EXPECT_EQ(bubble->GetFrameRgb(), SpeechBD::kDefaultFrameRgb);
    // The demo's chat colours 1 (sky blue) and 2 (orange).
    m_pkBoards->ShowColoredSpeech(kPlayerHandle, "coloured", 1, 2);
    // Red is in the third byte here: 0x78, 0xC8, 0xFF is 120, 200, 255, the sky blue of row 1.
    EXPECT_EQ(bubble->GetTextRgb(), 0x0078C8FFu);
    EXPECT_EQ(bubble->GetFrameRgb(), 0x00FFAA3Cu);
    // Text number 99 has no row and frame number 0 asks for no change, so the bubble keeps the
    // colours of the call before.
    m_pkBoards->ShowColoredSpeech(kPlayerHandle, "unknown", 99, 0);
    EXPECT_EQ(bubble->GetTextRgb(), 0x0078C8FFu) << "a number without a row keeps the colour";
    // The words reach the page in the text colour, opaque.
    const BoardPage* page = m_pkBoards->GetSpeechPage();
    ASSERT_NE(page, nullptr);
    const SpeechBD::Layout& layout = bubble->GetLayout();
    // Bubbles share one page, laid out row by row: the remainder of the cell number gives the
    // column and the quotient the row, each times the cell's size in texels.
    const int cellX = SpeechBD::kCellWidth * (bubble->GetCell() % SpeechBD::kCellsPerRow);
    const int cellY = SpeechBD::kCellHeight * (bubble->GetCell() / SpeechBD::kCellsPerRow);
    // The frame's colour carries no alpha, so full alpha is added for the comparison with the
    // page.
    EXPECT_EQ(page->ReadTexel(cellX + layout.m_iFrameLeft + 5, cellY + layout.m_iFrameTop - 2),
              0xFF000000u | bubble->GetFrameRgb())
        << "the frame's top line";
    EXPECT_EQ(page->ReadTexel(cellX + 1, cellY + 1), 0u) << "outside the box";
}

TEST_F(ScreenBoardManagerTest, UnderState337OthersWordsAreBlanksAndOption8HidesTheBubbles) {
    m_pkBoards->Update(1.0f, m_pkCamera);
    // The state is put on the main character, the one who listens, and it changes what others
    // appear to say.
    g_pkMainChar->ApplyAbStateKind(SpeechBD::kMuteKind, false, 1);
    m_pkBoards->ShowSpeech(kPlayerHandle, "secret");
    const SpeechBD* bubble = m_pkBoards->FindSpeech(kPlayerHandle);
    ASSERT_NE(bubble, nullptr);
    // One blank for each of the six letters, so a bubble still appears but its words can't be
    // read. The blanks replace the words as they are spoken.
    EXPECT_EQ(bubble->GetText(), "      ");
    g_pkMainChar->ApplyAbStateKind(SpeechBD::kMuteKind, true, -1);
    m_pkBoards->ShowSpeech(kPlayerHandle, "heard");
    EXPECT_EQ(bubble->GetText(), "heard");

    SetOption(ScreenBoardManager::kOptionSpeech, true);
    m_pkBoards->Update(2.0f, m_pkCamera);
    EXPECT_FALSE(m_pkBoards->GetSpeechRoot()->GetAppCulled());
    // The option culls the node above the bubbles and leaves the bubbles themselves alone, so they
    // go on ageing while hidden.
    SetOption(ScreenBoardManager::kOptionSpeech, false);
    m_pkBoards->Update(3.0f, m_pkCamera);
    EXPECT_TRUE(m_pkBoards->GetSpeechRoot()->GetAppCulled());
    EXPECT_NE(m_pkBoards->FindSpeech(kPlayerHandle), nullptr) << "still made and timed";
}

TEST_F(ScreenBoardManagerTest, BoardsHangUnderTheirRootsInDrawingOrder) {
    OpenStore(m_pkPlayer, "Wares", true);
    m_pkBoards->Update(1.0f, m_pkCamera);
    m_pkBoards->ShowSpeech(kOwnHandle, "hi");
    m_pkBoards->Update(1.0f, m_pkCamera);
    NiNode* sorter = NiDynamicCast<NiNode>(m_pkBoards->GetBoardRoot()->GetAt(0));
    ASSERT_NE(sorter, nullptr);
    // The array count takes in empty slots, so 3 here means that the three roots sit in the slots
    // checked below with nothing else between or after them.
    ASSERT_EQ(sorter->GetArrayCount(), 3u);
    EXPECT_EQ(sorter->GetAt(0), m_pkBoards->GetSpeechRoot()) << "bubbles beneath";
    EXPECT_EQ(sorter->GetAt(1), m_pkBoards->GetCharBoardRoot());
    EXPECT_EQ(sorter->GetAt(2), m_pkBoards->GetStoreRoot()) << "signs on top";
    EXPECT_EQ(m_pkBoards->GetSpeechRoot()->GetChildCount(), 1u);
    EXPECT_EQ(m_pkBoards->GetStoreRoot()->GetChildCount(), 1u);
    EXPECT_EQ(m_pkBoards->GetCharBoardRoot()->GetChildCount(),
              m_pkBoards->GetCharBoards().size());
    const CharScreenBoardUserChar* own = Board(kOwnHandle);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->GetNode(), nullptr);
    EXPECT_EQ(own->GetNode()->GetParent(), m_pkBoards->GetCharBoardRoot());
    // The node stands on a whole pixel, while the board's own point keeps its fraction.
    EXPECT_EQ(own->GetNode()->GetTranslate().x, std::floor(own->GetScreenPoint().x));
    // Clearing must also take the nodes out of the scene, or the graph would go on showing boards
    // the manager no longer has.
    m_pkBoards->ClearBoards();
    EXPECT_EQ(m_pkBoards->GetSpeechRoot()->GetChildCount(), 0u);
    EXPECT_EQ(m_pkBoards->GetStoreRoot()->GetChildCount(), 0u);
    EXPECT_EQ(m_pkBoards->GetCharBoardRoot()->GetChildCount(), 0u);
}

TEST(CharScreenBoardDropItemTest, ItemNamesTakeTheColourOfTheirGrade) {
    // Grades 1 to 7 have a colour of their own choosing, with 2 and 5 alike; 0, -1 and 8 lie just
    // outside the range and fall back to white.
    const std::pair<std::int32_t, std::uint32_t> cases[] = {
        {1, MakeColourRef(0, 255, 0)},     {2, MakeColourRef(13, 194, 254)},
        {3, MakeColourRef(255, 228, 0)},   {4, MakeColourRef(253, 32, 239)},
        {5, MakeColourRef(13, 194, 254)},  {6, MakeColourRef(255, 128, 0)},
        {7, MakeColourRef(255, 0, 255)},   {0, MakeColourRef(255, 255, 255)},
        {-1, MakeColourRef(255, 255, 255)}, {8, MakeColourRef(255, 255, 255)},
    };
    for (const auto& [grade, colour] : cases) {
        EXPECT_EQ(CharScreenBoardDropItem::GetGradeColor(grade), colour) << grade;
    }
    EXPECT_EQ(CharScreenBoardDropItem::kUnknownItemColour, MakeColourRef(255, 243, 50));
}

// ---- through the game screen's hooks ---------------------------------------------------------

TEST_F(ScreenBoardManagerTest, GameScreenHooksReachTheBoards) {
    // The hooks carry no manager of their own, so they can reach this one just because it has made
    // itself the current instance.
    ASSERT_EQ(ScreenBoardManager::GetInstance(), m_pkBoards.get());
    InstallGameServiceHooks();
    GameServices& game = GetGameServices();
    ASSERT_TRUE(game.m_kUpdateBoards && game.m_kRemoveStoreSign && game.m_kTakeNameBoardClick);
    OpenStore(m_pkPlayer, "Cheap swords", true);
    game.m_kUpdateBoards(1.0f, m_pkCamera);
    PrivateStoreBD* sign = m_pkBoards->FindPrivateStoreBoard(kPlayerHandle);
    ASSERT_NE(sign, nullptr) << "the frame pass made the sign";
    // Two pixels inside the corner, because the frame's edges count as outside.
    RkWin::ms_iMouseX =
        static_cast<std::int32_t>(sign->GetScreenPosition().x) + sign->GetLayout().m_iFrameLeft + 2;
    RkWin::ms_iMouseY =
        static_cast<std::int32_t>(sign->GetScreenPosition().y) + sign->GetLayout().m_iFrameTop + 2;
    // A second pass at the same time: the first made the sign, and this one finds it under the
    // mouse. The click hook takes no position, so the mouse has to be in place already.
    game.m_kUpdateBoards(1.0f, m_pkCamera);
    GameServices::NameBoardClick click = game.m_kTakeNameBoardClick();
    EXPECT_TRUE(click.m_bClicked);
    EXPECT_EQ(click.m_usHandle, kPlayerHandle);
    EXPECT_FALSE(click.m_bGuildMark);

    game.m_kRemoveStoreSign(kPlayerHandle);
    EXPECT_EQ(m_pkBoards->FindPrivateStoreBoard(kPlayerHandle), nullptr);
    // No update runs between the removal and this call, so removing a sign has to clear the
    // highlight at once; otherwise the click would reach a sign that is gone.
    EXPECT_FALSE(game.m_kTakeNameBoardClick().m_bClicked)
        << "the dropped sign took the highlight along";
    game.m_kRemoveStoreSign(kOtherHandle); // no sign: nothing
    RkWin::ms_iMouseX = 0;
    RkWin::ms_iMouseY = 0;

    // A say line's two colour bytes and a script's timed bubble.
    ASSERT_TRUE(game.m_kShowColoredSpeech && game.m_kRenderBoards);
    game.m_kShowColoredSpeech(kOtherHandle, "nobody", 1, 2); // no such character: nothing
    game.m_kShowColoredSpeech(kPlayerHandle, "hello", 1, 2);
    const SpeechBD* bubble = m_pkBoards->FindSpeech(kPlayerHandle);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTextRgb(), 0x0078C8FFu);
    const ScriptServices& script = GetScriptServices();
    ASSERT_TRUE(script.m_kShowSpeech && script.m_kSetSpeechDuration);
    script.m_kShowSpeech(kPlayerHandle, "quest words", 1000000.0f);
    // The script's words went into the bubble that was there, and its longer lifetime replaced the
    // usual one.
    EXPECT_EQ(bubble->GetText(), "quest words");
    EXPECT_EQ(bubble->GetLifetime(), 1000000.0f);
    // With a lifetime of 0 the bubble lasts no longer than the moment it was shown at, time 1, so
    // the update at 2 removes it.
    script.m_kSetSpeechDuration(kPlayerHandle, 0.0f);
    game.m_kUpdateBoards(2.0f, m_pkCamera);
    EXPECT_EQ(m_pkBoards->FindSpeech(kPlayerHandle), nullptr);
    game.m_kRenderBoards(); // no renderer: nothing drawn, nothing breaks
}

} // namespace
