// The icon base: atlas cells, pick highlights, the cool-time list fed by key and by
// item-action group, the finish flash, and the material helpers.

#include "ui/IconWin.h"

#include "client/ServiceHooks.h"
#include "effects/EffectMgr.h"
#include "effects/SpriteEffect.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiVertexColorProperty.h"
#include "tests/ui/IconTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Icons are built at 32 by 32 and driven by hand, without a frame loop, so a test makes the input
// and update calls it needs itself. A cool time goes from the two feeding functions through a
// static list to the matching icons, which start their own shadows; once a shadow has run out, the
// icon's next Update starts the finish flash. The list and the two highlight templates are shared
// between icons, so the tests also check what destroying an icon through the manager does to them.
// The base fixture's teardown releases both after each test.
class IconWinTest : public IconTest {
protected:
    // A check that ends the test cannot stand in a function that returns a value, so a failed
    // creation is only reported here and the null still reaches the caller.
    IconWin* MakeIcon(std::int32_t x = 0, std::int32_t y = 0) {
        IconWin* pkIcon = IconWin::New(x, y, 32, 32, nullptr);
        EXPECT_NE(pkIcon, nullptr);
        return pkIcon;
    }
    static NiTexture* Atlas() { return GetMenuIconTexture(kIconWinAtlas); }
    static constexpr const char* kIconWinAtlas = "ItemIcon01"; // 256 x 256
};

TEST_F(IconWinTest, CellsAreCutFromTheAtlasByRows) {
    IconWin* pkIcon = MakeIcon();
    ASSERT_NE(Atlas(), nullptr);
    ASSERT_EQ(Atlas()->GetWidth(), 256u);
    struct Case {
        std::int32_t m_iCell;
        float m_fX, m_fY;
    };
    // 256 / 32 gives eight cells to a row, so the column is cell % 8 and the row is cell / 8. Cell
    // 9 is column 1, row 1, at (32, 32); cell 15 ends that row at (224, 32); cell 63 is the last
    // one, at (224, 224).
    for (const Case& c : {Case{0, 0, 0}, Case{9, 32, 32}, Case{15, 224, 32}, Case{63, 224, 224}}) {
        pkIcon->SetPicture(Atlas(), c.m_iCell, 32, 32);
        float x, y, w, h;
        TexelRect(pkIcon->GetPicture(), 256, 256, x, y, w, h);
        EXPECT_FLOAT_EQ(x, c.m_fX) << "cell " << c.m_iCell;
        EXPECT_FLOAT_EQ(y, c.m_fY) << "cell " << c.m_iCell;
        EXPECT_FLOAT_EQ(w, 32.0f);
        EXPECT_FLOAT_EQ(h, 32.0f);
        EXPECT_EQ(pkIcon->GetPictureTexturing()->GetBaseTexture(), Atlas());
    }
}

TEST_F(IconWinTest, TheSameCellKeepsTheRectangleAndMinusOneIsRemembered) {
    IconWin* pkIcon = MakeIcon();
    pkIcon->SetPicture(Atlas(), 9, 32, 32);
    NiTexture* pkOther = GetMenuIconTexture("VarItem000");
    ASSERT_NE(pkOther, nullptr);
    // Only the atlas changes while the cell number stays 9: the new texture must be bound even
    // though the rectangle needs no new cut.
    pkIcon->SetPicture(pkOther, 9, 32, 32);
    float x, y, w, h;
    TexelRect(pkIcon->GetPicture(), 256, 256, x, y, w, h);
    EXPECT_EQ(pkIcon->GetPictureTexturing()->GetBaseTexture(), pkOther);
    EXPECT_FLOAT_EQ(x, 32.0f);
    // GetCell reports -1 afterwards, but the quad still shows the texels of cell 9, since -1 names
    // no place in the atlas.
    pkIcon->SetPicture(Atlas(), -1, 32, 32);
    TexelRect(pkIcon->GetPicture(), 256, 256, x, y, w, h);
    EXPECT_EQ(pkIcon->GetCell(), -1);
    EXPECT_FLOAT_EQ(x, 32.0f) << "-1 leaves the rectangle";
    // A null texture is accepted and unbinds the old atlas instead of leaving it on the quad.
    pkIcon->SetPicture(nullptr, -1, 32, 32);
    EXPECT_EQ(pkIcon->GetPictureTexturing()->GetBaseTexture(), nullptr);
}

TEST_F(IconWinTest, PickHighlightsFollowTheMouseOnlyWhenMarked) {
    IconWin* pkIcon = MakeIcon(100, 100);
    ASSERT_NE(pkIcon->GetOverHighlight(), nullptr) << "cloned from Game\\ItemPick.nif";
    ASSERT_NE(pkIcon->GetClickHighlight(), nullptr);
    // Each icon shows and hides its own copy, so culling one highlight cannot affect the template
    // or another icon.
    EXPECT_NE(pkIcon->GetOverHighlight(), IconWin::GetOverTemplate());
    struct Case {
        bool m_bMarked;
        std::int32_t m_iX;
        bool m_bHeld;
        bool m_bOver, m_bClick;
    };
    // The icon covers 100 to 131 on both axes, so x 110 is inside and x 50 is outside. An unmarked
    // icon shows nothing under the mouse; a marked one shows the over highlight, and holding the
    // button swaps it for the click highlight, so the two are not shown together.
    const Case kCases[] = {
        {false, 110, false, false, false}, {true, 110, false, true, false},
        {true, 110, true, false, true},    {true, 50, false, false, false},
    };
    for (const Case& c : kCases) {
        ResetWinInput(c.m_iX, 110);
        RkWin::ms_kLButtonDown.Reset(c.m_bHeld);
        pkIcon->SetMarked(c.m_bMarked);
        bool bTook = false;
        pkIcon->ProcessInput(bTook);
        EXPECT_EQ(Shown(pkIcon->GetOverHighlight()), c.m_bOver);
        EXPECT_EQ(Shown(pkIcon->GetClickHighlight()), c.m_bClick);
    }
    pkIcon->OnMouseLeave();
    EXPECT_FALSE(Shown(pkIcon->GetOverHighlight()));
    // The pressed look can be forced without any mouse input. The icon is still marked from the
    // last case, and taking the mark away must hide the highlight at once, without another
    // ProcessInput.
    pkIcon->ShowPressedHighlight();
    EXPECT_TRUE(Shown(pkIcon->GetClickHighlight()));
    pkIcon->SetMarked(false);
    EXPECT_FALSE(Shown(pkIcon->GetClickHighlight()));
}

// The templates live as long as some icon does: destroying the first of two keeps them, destroying
// the second releases both.
TEST_F(IconWinTest, TheSharedTemplatesGoWithTheLastIcon) {
    IconWin* pkFirst = MakeIcon();
    IconWin* pkSecond = MakeIcon();
    ASSERT_NE(IconWin::GetClickTemplate(), nullptr);
    m_kMgr.Destroy(pkFirst);
    EXPECT_NE(IconWin::GetClickTemplate(), nullptr);
    m_kMgr.Destroy(pkSecond);
    EXPECT_EQ(IconWin::GetClickTemplate(), nullptr);
    EXPECT_EQ(IconWin::GetOverTemplate(), nullptr);
}

TEST_F(IconWinTest, CoolTimeByKeyReachesShownIconsOfTheKey) {
    IconWin* pkShown = MakeIcon();
    IconWin* pkHidden = MakeIcon();
    IconWin* pkOtherKey = MakeIcon();
    for (IconWin* pkIcon : {pkShown, pkHidden, pkOtherKey}) {
        IconWin::AddCoolTimeIcon(pkIcon);
        pkIcon->SetCoolTimeKey(1201);
    }
    IconWin::AddCoolTimeIcon(pkShown); // listed once
    EXPECT_EQ(IconWin::GetCoolTimeIcons().size(), 3u);
    // The hidden icon keeps the matching key 1201, so being hidden is the only reason it is passed
    // over; the third icon is shown but now has another key.
    pkHidden->Show(false);
    pkOtherKey->SetCoolTimeKey(1202);
    SetIconCoolTimeByKey(1201, 50.0f, 10.0f, 2.0f);
    ASSERT_TRUE(pkShown->IsCoolTimeRunning());
    // The last argument is the time already elapsed, so the shadow starts in the past: 50 - 2 =
    // 48.
    EXPECT_FLOAT_EQ(pkShown->GetCoolTimeShadow()->GetStart(), 48.0f);
    EXPECT_FALSE(pkShown->GetCoolTimeShadow()->IsEnabled());
    EXPECT_FALSE(pkHidden->IsCoolTimeRunning());
    EXPECT_FALSE(pkOtherKey->IsCoolTimeRunning());
    // A new key stops and hides the running shadow at once.
    pkShown->SetCoolTimeKey(7);
    EXPECT_FALSE(pkShown->IsCoolTimeRunning());
    EXPECT_FALSE(pkShown->GetCoolTimeShadow()->IsShown());
}

TEST_F(IconWinTest, CoolTimeByGroupSharesNonZeroGroupsOnly) {
    // Demo item actions: 0 (no group), 1 and 2 (group 1), 3 (group 2).
    struct Case {
        std::uint16_t m_usGiven;
        std::vector<bool> m_kRunning; // icons of item actions 0, 1, 2, 3
    };
    // The given item action is looked up for its group, and the icons whose item actions share
    // that group start. Giving 1 or 2 finds group 1 and starts both. Giving 0 finds no group, so
    // it starts only the icon of item action 0 itself.
    const Case kCases[] = {
        {1, {false, true, true, false}},
        {2, {false, true, true, false}},
        {0, {true, false, false, false}},
        {3, {false, false, false, true}},
        {9, {false, false, false, false}}, // no such item action
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("item action " + std::to_string(c.m_usGiven));
        std::vector<IconWin*> kIcons;
        for (std::int16_t sAction = 0; sAction < 4; ++sAction) {
            IconWin* pkIcon = MakeIcon();
            // The value passed is an item action's number, not a group number; the group comes
            // from the item-action table.
            pkIcon->SetCoolTimeGroup(sAction);
            IconWin::AddCoolTimeIcon(pkIcon);
            kIcons.push_back(pkIcon);
        }
        SetIconCoolTimeByGroup(c.m_usGiven, 10.0f, 3.0f, 0.0f);
        for (std::size_t i = 0; i < kIcons.size(); ++i) {
            EXPECT_EQ(kIcons[i]->IsCoolTimeRunning(), c.m_kRunning[i]) << "icon " << i;
            // Destroying the icons inside the loop takes them off the static list, so the next
            // case starts with only its own four.
            m_kMgr.Destroy(kIcons[i]);
        }
        EXPECT_TRUE(IconWin::GetCoolTimeIcons().empty());
    }
}

TEST_F(IconWinTest, ADestroyedIconLeavesTheCoolTimeList) {
    IconWin* pkKept = MakeIcon();
    IconWin* pkGone = MakeIcon();
    for (IconWin* pkIcon : {pkKept, pkGone}) {
        pkIcon->SetCoolTimeKey(5);
        IconWin::AddCoolTimeIcon(pkIcon);
    }
    m_kMgr.Destroy(pkGone);
    // Destroying must unlist the icon, because the list holds plain pointers and the feeding calls
    // below would otherwise reach a deleted one.
    ASSERT_EQ(IconWin::GetCoolTimeIcons(), std::vector<IconWin*>{pkKept});
    // Feeding the list afterwards touches only the living icon.
    SetIconCoolTimeByKey(5, 1.0f, 2.0f, 0.0f);
    SetIconCoolTimeByGroup(1, 1.0f, 2.0f, 0.0f);
    EXPECT_TRUE(pkKept->IsCoolTimeRunning());
}

TEST_F(IconWinTest, TheFinishFlashPlaysWhenACoolTimeEnds) {
    EffectMgr kEffects;
    ASSERT_TRUE(kEffects.Initialize());
    const std::filesystem::path kEffectFile =
        DemoDataRoot::Use().Root() / "ResEffect" / "WeaponTitle.nif";
    std::filesystem::create_directories(kEffectFile.parent_path());
    std::string kError;
    ASSERT_TRUE(WriteLayoutFile("root WeaponTitle\nquad Flash 0 0 32 32\n", kEffectFile.string(),
                                kError))
        << kError;
    // The effect file was written after the data folder may have been listed, so the cached
    // listings are dropped to let the resolver find it.
    platform::PathResolver::Instance().ForgetListings();

    // The flash runs on the application clock, as the frames' times do.
    float fNow = 0.0f;
    // The lambda holds fNow by reference, so assigning fNow later moves the application clock.
    GetDataServices().m_kApplicationTime = [&] { return fNow; };
    // The icons' effects come from the effect manager through the client's services.
    InstallUiServiceHooks();
    IconWin* pkIcon = MakeIcon();
    pkIcon->SetCoolTime(0.0f, 2.0f, 0.0f);
    // The shadow is updated before the icon, because the icon's Update reacts to the state its
    // shadow has reached. At 1.0 a cool time of 2 seconds from 0 is still running; at 2.5 it is
    // over.
    pkIcon->GetCoolTimeShadow()->Update(1.0f);
    pkIcon->Update(1.0f);
    EXPECT_EQ(pkIcon->GetFinishEffect(), nullptr) << "nothing while the cool time runs";
    fNow = 2.5f;
    pkIcon->GetCoolTimeShadow()->Update(2.5f);
    pkIcon->Update(2.5f);
    auto* pkFlash = dynamic_cast<SpriteEffect*>(pkIcon->GetFinishEffect());
    ASSERT_NE(pkFlash, nullptr);
    ASSERT_NE(pkFlash->GetRoot(), nullptr);
    EXPECT_NE(pkFlash->GetRoot(), kEffects.GetEffectNif("WeaponTitle")) << "a clone plays";
    pkIcon->Update(3.0f);
    EXPECT_EQ(pkFlash->GetRoot()->GetParent(), nullptr) << "the flash ran out and left";
    // A second cool time plays the same flash again when it ends.
    pkIcon->SetCoolTime(10.0f, 1.0f, 0.0f);
    pkIcon->Update(10.0f);
    fNow = 11.0f;
    pkIcon->GetCoolTimeShadow()->Update(11.0f);
    pkIcon->Update(11.0f);
    // The icon keeps its one effect object and uses it again, so the pointer taken after the first
    // flash is still valid.
    EXPECT_EQ(pkIcon->GetFinishEffect(), pkFlash);
    // The icon goes first, while the effect manager that supplied its flash is still alive.
    m_kMgr.Destroy(pkIcon);
    std::filesystem::remove_all(kEffectFile.parent_path());
    // The folder is gone again, so listings that still name the effect file must not carry over
    // into later tests.
    platform::PathResolver::Instance().ForgetListings();
    kEffects.ClearLists();
}

TEST_F(IconWinTest, DimmingAndMaterialColourLightByEmission) {
    NiNodePtr spNode = new NiNode;
    // A bare node has neither property, so the call has to attach both. Vertex colours are ignored
    // and only emission lights the node, which makes the emittance the brightness seen: 0.4
    // dimmed, 1.0 normal.
    SetDimmed(spNode, true);
    auto* pkMaterial =
        NiDynamicCast<NiMaterialProperty>(spNode->GetProperty(NiProperty::MATERIAL));
    auto* pkVertexColor =
        NiDynamicCast<NiVertexColorProperty>(spNode->GetProperty(NiProperty::VERTEX_COLOR));
    ASSERT_NE(pkMaterial, nullptr);
    ASSERT_NE(pkVertexColor, nullptr);
    EXPECT_EQ(pkVertexColor->GetSourceMode(), NiVertexColorProperty::SOURCE_IGNORE);
    EXPECT_EQ(pkVertexColor->GetLightingMode(), NiVertexColorProperty::LIGHTING_E);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.4f, 0.4f, 0.4f));
    // The revision number tells the renderer that a material has changed, so a new colour has to
    // raise it.
    const auto uiRevision = pkMaterial->GetRevisionID();
    SetDimmed(spNode, false);
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_GT(pkMaterial->GetRevisionID(), uiRevision);
    // Dimming and colouring write the same emittance, so the later call wins.
    SetMaterialColor(spNode, 0.2f, 0.5f, 0.9f);
    EXPECT_EQ(NiDynamicCast<NiMaterialProperty>(spNode->GetProperty(NiProperty::MATERIAL)),
              pkMaterial)
        << "the material is reused";
    EXPECT_EQ(pkMaterial->GetEmittance(), NiColor(0.2f, 0.5f, 0.9f));
}

} // namespace
