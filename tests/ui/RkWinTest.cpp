// The window base class: sizes and positions, alignment, alpha and scale, the child
// window walks, tooltips, the drawing order and the per-frame mouse step.

#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiVisibleArray.h"
#include "tests/ui/WinTestSupport.h"
#include "ui/RkWinBut.h"

#include <cmath>
#include <functional>

namespace {

// A plain button (no sprite data, not registered).
using TestBut = RkWinBut;

// One row of inputs (position, scale, unscaled width) and the whole-pixel results. The right edge
// is inclusive, x + width - 1, so a window of width 0 at x 0 ends at -1.
struct SizeCase {
    float fX;
    float fScale;
    std::uint32_t uiWidth;
    std::int32_t iX;
    std::int32_t iWidth;
    std::int32_t iRight;
};

TEST(RkWin, SizesArePositionsTruncatedTowardZeroAndScaled) {
    // Worked rows: -7.9 truncates to -7, and with width 10 the right edge is -7 + 10 - 1 = 2. At
    // scale 0.5 a width of 101 gives 50.5, cut to 50. The scale of -2 is held at 0, which leaves
    // no width at all.
    const SizeCase akCases[] = {
        {10.9f, 1.0f, 20, 10, 20, 29}, {-0.5f, 1.0f, 20, 0, 20, 19}, {-7.9f, 1.0f, 10, -7, 10, 2},
        {0.0f, 0.5f, 101, 0, 50, 49},  {0.0f, -2.0f, 101, 0, 0, -1}, {3.0f, 2.0f, 5, 3, 10, 12},
    };
    for (const SizeCase& kCase : akCases) {
        RkWinPtr spWin = new RkWin();
        spWin->SetWidth(kCase.uiWidth);
        spWin->SetScale(kCase.fScale);
        // Only x is replaced; the translation is read back first so that y and z keep their
        // values.
        NiPoint3 kPos = spWin->GetTranslate();
        kPos.x = kCase.fX;
        spWin->SetTranslate(kPos);
        EXPECT_EQ(spWin->GetX(), kCase.iX) << kCase.fX;
        EXPECT_EQ(spWin->GetWidth(), kCase.iWidth) << kCase.fScale;
        EXPECT_EQ(spWin->GetRight(), kCase.iRight) << kCase.fX << " " << kCase.fScale;
        EXPECT_GE(spWin->GetScale(), 0.0f);
    }
}

// Area size, window size and the two ratios go in; iX and iY are the expected top left corner.
struct CentreCase {
    std::uint32_t uiAreaW, uiAreaH, uiW, uiH;
    float fx, fy;
    std::int32_t iX, iY;
};

TEST(RkWin, CentredPositionsAreClampedIntoTheArea) {
    // The ratio is applied to the last pixel of the area, not to its size: 1023 * 0.5 gives 511,
    // less half of 200 is 411. Likewise 767 * 0.5 gives 383, less 50 is 333. The clamp comes
    // afterwards, so a window as large as the area ends at 0 although 399 - 400 is negative.
    const CentreCase akCases[] = {
        {1024, 768, 200, 100, 0.5f, 0.5f, 411, 333},
        {1024, 768, 200, 100, 1.0f, 0.5f, 824, 333}, // 923 clamped to 1024 - 200
        {1024, 768, 200, 100, 0.0f, 0.0f, 0, 0},     // -100 raised to 0
        {1024, 768, 201, 101, 0.5f, 1.0f, 411, 667}, // odd sizes halve downwards
        {800, 600, 800, 600, 0.5f, 0.5f, 0, 0},
    };
    for (const CentreCase& k : akCases) {
        std::int32_t x = -1;
        std::int32_t y = -1;
        CalcCenteredPosByRatio(k.uiAreaW, k.uiAreaH, k.uiW, k.uiH, k.fx, k.fy, x, y);
        EXPECT_EQ(x, k.iX) << k.uiW << " " << k.fx;
        EXPECT_EQ(y, k.iY) << k.uiH << " " << k.fy;
    }
    // Bytes are divided by 255 and alpha comes last: 51 / 255 is 0.2 and 102 / 255 is 0.4.
    const NiColorA kColour = ColorFromBytes(255, 0, 51, 102);
    EXPECT_FLOAT_EQ(kColour.r, 1.0f);
    EXPECT_FLOAT_EQ(kColour.b, 0.2f);
    EXPECT_FLOAT_EQ(kColour.a, 0.4f);
}

TEST(RkWin, ScreenPositionsWalkWindowAncestorsOnly) {
    // plain node (50, 50) > outer (10, 20) > inner (5, 6), 30 x 40
    NiNodePtr spPlain = new NiNode();
    spPlain->SetTranslate(NiPoint3(50.0f, 50.0f, 0.0f));
    RkWinPtr spOuter = new RkWin();
    spOuter->Create(10, 20, 100, 100, spPlain, "outer", 1);
    RkWinPtr spInner = new RkWin();
    spInner->Create(5, 6, 30, 40, spOuter, "inner", 2);
    ASSERT_EQ(spInner->GetParentWin(), spOuter);
    // The parent here is a plain node, so there is no parent window and the walk to the screen
    // ends at the outer window.
    EXPECT_EQ(spOuter->GetParentWin(), nullptr);

    std::int32_t x = 0;
    std::int32_t y = 0;
    spInner->GetScreenPos(x, y);
    // 10 + 5 and 20 + 6: the plain node's 50, 50 is not added.
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 26);
    RECT kRect;
    spInner->GetScreenRect(kRect);
    EXPECT_EQ(kRect.left, 15);
    EXPECT_EQ(kRect.top, 26);
    // Right and bottom are the last pixels inside, 15 + 30 - 1 and 26 + 40 - 1, not one past the
    // end as is usual for a RECT.
    EXPECT_EQ(kRect.right, 44);
    EXPECT_EQ(kRect.bottom, 65);

    x = 20;
    y = 30;
    // Both conversions work in place on x and y: 20 - 15 = 5 and 30 - 26 = 4, and the way back
    // must restore the starting point exactly.
    spInner->ScreenToClient(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
    spInner->ClientToScreen(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);

    // The edges: 0 <= x < width.
    EXPECT_TRUE(spInner->IsInside(15, 26));
    EXPECT_TRUE(spInner->IsInside(44, 65));
    EXPECT_FALSE(spInner->IsInside(45, 65));
    EXPECT_FALSE(spInner->IsInside(44, 66));
    EXPECT_FALSE(spInner->IsInside(14, 30));

    std::int32_t px = -1;
    std::int32_t py = -1;
    EXPECT_TRUE(spInner->HitTest(20, 30, &px, &py));
    EXPECT_EQ(px, 5);
    EXPECT_EQ(py, 4);
    EXPECT_FALSE(spInner->HitTest(0, 0, &px, &py));
    // The local coordinates are optional; a caller that only wants the yes or no passes null for
    // both.
    EXPECT_TRUE(spInner->HitTest(20, 30, nullptr, nullptr));

    // A window far off the screen never wraps into it.
    spOuter->SetX(2147483000);
    EXPECT_FALSE(spInner->IsInside(-2147483000, 30));
}

TEST(RkWin, BoundsUniteChildWindowsAndCentreTheWhole) {
    RkWinPtr spWin = new RkWin();
    spWin->Create(0, 0, 100, 50, nullptr, "box", 0);
    RkWinPtr spLeft = new RkWin();
    spLeft->Create(-20, 10, 10, 10, spWin, "left", 0);
    RkWinPtr spDeep = new RkWin();
    spDeep->Create(0, 60, 5, 5, spLeft, "deep", 0); // at (-20, 70) in the box
    RkWinRect kBounds;
    // The union covers descendants at any depth. The left edge comes from the child at -20, the
    // right edge from the box itself (0 + 100 - 1), and the bottom from the grandchild, 70 + 5 - 1
    // = 74.
    spWin->GetBoundsRect(kBounds);
    EXPECT_EQ(kBounds.m_iLeft, -20);
    EXPECT_EQ(kBounds.m_iRight, 99);
    EXPECT_EQ(kBounds.m_iTop, 0);
    EXPECT_EQ(kBounds.m_iBottom, 74);

    // 120 x 75 centred in 1024 x 768.
    spWin->AlignInParentOffset(1024, 768, 0.5f, 0.5f);
    // The size that is centred is that of the bounds, not the box's own 100 x 50: 120 / 2 = 60 and
    // 75 / 2 = 37 after rounding down.
    EXPECT_EQ(spWin->GetX(), 511 - 60);
    EXPECT_EQ(spWin->GetY(), 383 - 37);
    // Only x is computed from a ratio here and y is taken as given. 1023 - 60 = 963 would run over
    // the edge, so x is clamped to 1024 - 120 = 904.
    spWin->AlignInParentX(1024, 768, 1.0f, 7);
    EXPECT_EQ(spWin->GetX(), 1024 - 120);
    EXPECT_EQ(spWin->GetY(), 7);
    // The mirrored case: x is taken as given, and ratio 0 would put y at -37, which is raised to
    // 0.
    spWin->AlignInParentY(1024, 768, 3, 0.0f);
    EXPECT_EQ(spWin->GetX(), 3);
    EXPECT_EQ(spWin->GetY(), 0);
}

TEST(RkWin, AttachingAChildPlacesItsWholeSubtreeAndLeavesTheSiblingsAlone) {
    // top (100, 50) scaled 2 > first (10, 5); then a built branch (20, 30) > leaf (1, 2)
    RkWinPtr spTop = new RkWin();
    spTop->Create(100, 50, 400, 300, nullptr, "top", 0);
    spTop->SetScale(2.0f);
    RkWinPtr spFirst = new RkWin();
    spFirst->Create(10, 5, 50, 50, spTop, "first", 0);
    // The parent's scale multiplies the child's offset: 100 + 2 * 10 = 120 and 50 + 2 * 5 = 60.
    EXPECT_EQ(spFirst->GetWorldTranslate(), NiPoint3(120.0f, 60.0f, 0.0f));

    // The top moves and the first child shifts without an update of their own: attaching
    // the branch takes the top's new place, but no other child of the top is touched.
    spTop->SetX(200);
    spFirst->SetX(11);
    RkWinPtr spBranch = new RkWin();
    spBranch->Create(20, 30, 40, 40, nullptr, "branch", 0);
    RkWinPtr spLeaf = new RkWin();
    spLeaf->Create(1, 2, 5, 5, spBranch, "leaf", 0);
    spTop->AttachChildWin(spBranch);
    // Built from the top's new x: 200 + 2 * 20 = 240 and 50 + 2 * 30 = 110. The leaf follows from
    // the branch, 240 + 2 * 1 and 110 + 2 * 2, which shows that the update went down the whole
    // branch.
    EXPECT_EQ(spBranch->GetWorldTranslate(), NiPoint3(240.0f, 110.0f, 0.0f));
    EXPECT_EQ(spLeaf->GetWorldTranslate(), NiPoint3(242.0f, 114.0f, 0.0f));
    EXPECT_FLOAT_EQ(spLeaf->GetWorldScale(), 2.0f);
    // Still the old world position. SetX changes only the local translation, so code that reads
    // world positions after it needs an update first.
    EXPECT_EQ(spFirst->GetWorldTranslate(), NiPoint3(120.0f, 60.0f, 0.0f));

    // With no child the whole window is updated, the first child too.
    spTop->AttachChildWin(nullptr);
    // Both pending moves arrive together: 200 + 2 * 11 = 222.
    EXPECT_EQ(spFirst->GetWorldTranslate(), NiPoint3(222.0f, 60.0f, 0.0f));
    EXPECT_EQ(spLeaf->GetWorldTranslate(), NiPoint3(242.0f, 114.0f, 0.0f));
}

TEST(RkWin, AlphaScaleAndRotationKeepTheirLimits) {
    RkWinPtr spWin = new RkWin();
    // This has to be checked before the first GetAlpha: the material is made on demand, and asking
    // for the alpha is enough to create it and attach it as a property.
    EXPECT_EQ(spWin->GetMaterial(), nullptr);
    EXPECT_FLOAT_EQ(spWin->GetAlpha(), 1.0f);
    NiMaterialProperty* pkMaterial = spWin->GetMaterial();
    ASSERT_NE(pkMaterial, nullptr);
    EXPECT_EQ(spWin->GetProperty(NiProperty::MATERIAL), pkMaterial);
    // Pairs of the value set and the value read back. Values outside 0 to 1 are clamped, and NaN,
    // which fails every ordered comparison, must end as 0 and not slip through the limits.
    const float afAlphas[][2] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& kAlpha : afAlphas) {
        spWin->SetAlpha(kAlpha[0]);
        EXPECT_FLOAT_EQ(spWin->GetAlpha(), kAlpha[1]) << kAlpha[0];
    }
    EXPECT_EQ(spWin->GetMaterial(), pkMaterial) << "one material per window";

    spWin->SetScale(-3.0f);
    EXPECT_EQ(spWin->GetScale(), 0.0f);
    spWin->SetScale(2.0f);
    EXPECT_EQ(spWin->GetWorldScale(), 2.0f) << "a changed scale updates the node";

    spWin->SetRotation(static_cast<float>(M_PI / 2));
    const NiMatrix3& kRot = spWin->GetRotate();
    // A quarter turn puts +sin in row 0, column 1 and -sin in row 1, column 0; swapped signs would
    // turn windows the other way.
    EXPECT_NEAR(kRot.GetEntry(0, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(kRot.GetEntry(1, 0), -1.0f, 1e-6f);
}

TEST(RkWin, ChildWalksSkipEmptySlotsAndOtherObjects) {
    RkWinPtr spWin = new RkWin();
    RkWinPtr spA = new RkWin();
    RkWinPtr spB = new RkWin();
    RkWinPtr spC = new RkWin();
    spA->SetName("a");
    spB->SetName("b");
    spC->SetName("c");
    spWin->AttachChildWin(spA);
    spWin->AttachChild(new NiNode()); // geometry holder: not a window
    spWin->AttachChildWin(spB);
    spWin->AttachChildWin(spC);
    spWin->DetachChild(spB); // leaves an empty slot
    // Attaching null takes no slot, so the array stays at four: a, the plain node, the empty slot
    // and c.
    spWin->AttachChildWin(nullptr);

    std::string kForward;
    std::int32_t index = 0;
    // GetNextChildWin moves the index past the window it returns, so the loop body must not
    // advance it as well.
    while (RkWin* pkChild = spWin->GetNextChildWin(index)) {
        kForward += pkChild->GetName();
    }
    EXPECT_EQ(kForward, "ac");

    std::string kBackward;
    std::int32_t iBack = 0;
    // The backward walk has a different contract: the index is left on the window found, and the
    // caller steps it down before asking for the previous one. Without the decrement the same
    // window would come back again.
    for (RkWin* pkChild = spWin->GetLastChildWin(iBack); pkChild;
         pkChild = (--iBack, spWin->GetPrevChildWin(iBack))) {
        kBackward += pkChild->GetName();
    }
    EXPECT_EQ(kBackward, "ca");

    RkWinPtr spEmpty = new RkWin();
    // The index starts beyond the end of an empty array on purpose; both calls must answer null
    // and read no slot.
    std::int32_t iNone = 5;
    EXPECT_EQ(spEmpty->GetLastChildWin(iNone), nullptr);
    EXPECT_EQ(spEmpty->GetPrevChildWin(iNone), nullptr);

    // Compaction only above the threshold; order kept.
    EXPECT_EQ(spWin->GetArrayCount(), 4u);
    // One slot is empty. One is not above a threshold of 1, so nothing moves; it is above 0, so
    // the next call closes the gap and c goes from slot 3 to slot 2.
    spWin->CompactChildren(1);
    EXPECT_EQ(spWin->GetArrayCount(), 4u);
    spWin->CompactChildren(0);
    EXPECT_EQ(spWin->GetArrayCount(), 3u);
    EXPECT_EQ(spWin->GetAt(0), spA);
    EXPECT_EQ(spWin->GetAt(2), spC);
    // Compaction moves the child without detaching it, so its parent link survives.
    EXPECT_EQ(spC->GetParent(), spWin);
}

TEST(RkWin, ChildButtonsAreDisabledAtAnyDepthOthersKeepTheirState) {
    RkWinPtr spWin = new RkWin();
    RkWinPtr spPanel = new RkWin();
    RkWinPtr spDeepBut = new TestBut();
    RkWinPtr spTopBut = new TestBut();
    RkWinPtr spLabel = new RkWin();
    spWin->AttachChildWin(spPanel);
    spWin->AttachChildWin(spTopBut);
    spPanel->AttachChildWin(spDeepBut);
    spPanel->AttachChildWin(spLabel);

    // The panel is not a button and stays enabled, yet the walk has to go through it to reach the
    // button inside.
    spWin->EnableChildButtons(false);
    EXPECT_FALSE(spTopBut->IsEnabled());
    EXPECT_FALSE(spDeepBut->IsEnabled());
    EXPECT_TRUE(spPanel->IsEnabled());
    EXPECT_TRUE(spLabel->IsEnabled());
    EXPECT_TRUE(spWin->IsEnabled());

    // Here the kind of child no longer matters, so the panel and the label become disabled too;
    // the window the call is made on is left out.
    spWin->EnableChildren(false);
    EXPECT_FALSE(spPanel->IsEnabled());
    EXPECT_FALSE(spLabel->IsEnabled());
    EXPECT_TRUE(spWin->IsEnabled());
}

TEST(RkWin, TooltipTextIsCopiedAndAnEmptyTextClearsIt) {
    RkWinPtr spWin = new RkWin();
    char acText[] = "Sword";
    spWin->SetTooltipText(acText);
    // Overwriting the caller's buffer shows that the text was copied: a stored pointer would now
    // read "Xword".
    acText[0] = 'X';
    EXPECT_STREQ(spWin->GetTooltipText(), "Sword");
    // Null and the empty string differ: null leaves the current text in place, while "" removes
    // it, after which the getter returns null.
    spWin->SetTooltipText(nullptr);
    EXPECT_STREQ(spWin->GetTooltipText(), "Sword");
    spWin->SetTooltipText("");
    EXPECT_EQ(spWin->GetTooltipText(), nullptr);
}

TEST(RkWin, VisibilityFollowsTheAncestorsAndTheCapture) {
    RkWinPtr spParent = new RkWin();
    RkWinPtr spChild = new RkWin();
    spParent->AttachChildWin(spChild);
    EXPECT_TRUE(spChild->IsActive());
    spParent->Show(false);
    // IsShown reads the window's own flag only. IsShownWithParents and IsActive also depend on the
    // ancestors, so hiding the parent switches them off without touching the child.
    EXPECT_TRUE(spChild->IsShown());
    EXPECT_FALSE(spChild->IsShownWithParents());
    EXPECT_FALSE(spChild->IsActive());
    spParent->Show(true);

    RkWinPtr spOther = new RkWin();
    // The capture is one static pointer shared by all windows. While it is set, a window outside
    // the capture is not active even though it is shown.
    RkWin::ms_pkCaptureWin = spOther;
    EXPECT_FALSE(spChild->IsActive());
    EXPECT_TRUE(spOther->IsActive());
    spOther = nullptr; // the destructor gives the capture up
    EXPECT_EQ(RkWin::ms_pkCaptureWin, nullptr);
    EXPECT_TRUE(spChild->IsActive());
}

// Records the order in which a culling pass reaches the objects.
class OrderCuller : public NiCullingProcess {
public:
    OrderCuller() : NiCullingProcess(nullptr) {}
    // Logs the object without any visibility test and then calls OnVisible, which carries the pass
    // on to the children. Without that call the log would end at the root.
    void TestObject(NiAVObject* pkObject) override {
        // An unnamed object is noted as "?" because a std::string must not be built from a null
        // pointer.
        m_kOrder.emplace_back(pkObject->GetName() ? pkObject->GetName() : "?");
        pkObject->OnVisible(*this);
    }
    std::vector<std::string> m_kOrder;
};

TEST(RkWin, OwnGeometryIsDrawnBeneathChildWindows) {
    RkWinPtr spWin = new RkWin();
    spWin->SetName("win");
    RkWinPtr spChildWin = new RkWin();
    spChildWin->SetName("child");
    NiNodePtr spPicture = new NiNode();
    spPicture->SetName("picture");
    NiNodePtr spHidden = new NiNode();
    spHidden->SetName("hidden");
    spHidden->SetAppCulled(true);
    // The child window is attached before the picture, so plain slot order would draw it first and
    // let the picture cover it.
    spWin->AttachChildWin(spChildWin);
    spWin->AttachChild(spPicture);
    spWin->AttachChild(spHidden);
    NiNodePtr spText = new NiNode();
    spText->SetName("text");
    spChildWin->AttachChild(spText);

    OrderCuller kCuller;
    spWin->Cull(kCuller);
    // The window's own picture comes first and then the child window with everything below it. The
    // culled node is never reached.
    EXPECT_EQ(kCuller.m_kOrder, (std::vector<std::string>{"win", "picture", "child", "text"}));
}

TEST(RkWin, NewRefusesWithoutAManager) {
    // A manager left over from another test would let New succeed, so its absence is checked
    // first. Constructing a window directly needs no manager.
    ASSERT_EQ(RkWinMgr::GetInstance(), nullptr);
    EXPECT_EQ(RkWin::New(0, 0, 10, 10, nullptr, "lonely", 1), nullptr);
    RkWinPtr spWin = new RkWin();
    EXPECT_EQ(spWin->GetId(), RkWin::kNoId);
}

using RkWinInMgr = WinMgrTest;

TEST_F(RkWinInMgr, NewRegistersCreatesAndShows) {
    RkWin* pkParent = Make("parent", 100, 100, 200, 200);
    RkWin* pkWin = RkWin::New(10, 20, 30, 40, pkParent, "made", 7);
    ASSERT_NE(pkWin, nullptr);
    EXPECT_TRUE(m_kMgr.IsRegistered(pkWin));
    EXPECT_EQ(m_kMgr.FindWindowByName("made"), pkWin);
    // The name must match as a whole; a leading part of it finds nothing.
    EXPECT_EQ(m_kMgr.FindWindowByName("mad"), nullptr);
    EXPECT_EQ(pkWin->GetId(), 7);
    EXPECT_EQ(pkWin->GetParentWin(), pkParent);
    EXPECT_TRUE(pkWin->IsShown());
    // 100 + 10, already valid when New returns, with no update call from the test.
    EXPECT_EQ(pkWin->GetWorldTranslate().x, 110.0f) << "the parent updated its subtree";
}

// What the base step leaves in took (the caller's value may already be true: overrides
// pass theirs along): a shown and enabled window reports whether the mouse is over it,
// even under a hidden parent; any other leaves took as it was. Over a hidden window a
// press still sends its messages.
TEST_F(RkWinInMgr, TheBaseStepReportsTheMouseOnlyForShownEnabledWindows) {
    struct Case {
        const char* pcName;
        bool bInside, bShown, bEnabled, bParentShown;
        bool bTook;
        std::vector<std::string> kLog;
    };
    // In the rows that log messages, message 4 goes to the child and on to its parent before
    // message 2 takes the same way. The outside rows log none.
    const Case akCases[] = {
        {"outside", false, true, true, true, false, {}},
        {"outside, under a hidden parent", false, true, true, false, false, {}},
        {"outside, hidden", false, false, true, true, true, {}},
        {"outside, disabled", false, true, false, true, true, {}},
        {"inside", true, true, true, true, true, {"child:msg4", "parent:msg4", "child:msg2", "parent:msg2"}},
        {"inside, under a hidden parent", true, true, true, false, true, {"child:msg4", "parent:msg4", "child:msg2", "parent:msg2"}},
        {"inside, hidden", true, false, true, true, true, {"child:msg4", "parent:msg4", "child:msg2", "parent:msg2"}},
    };
    LogWin* pkParent = Make("parent", 100, 100, 200, 200);
    LogWin* pkChild = Make("child", 10, 10, 50, 50, pkParent);
    m_kMgr.Open(pkParent);
    for (const Case& kCase : akCases) {
        pkParent->Show(kCase.bParentShown);
        pkChild->Show(kCase.bShown);
        pkChild->Enable(kCase.bEnabled);
        // The child covers 110 to 159 on the screen in both directions, so x 120 is inside it and
        // x 20 is outside. Input is set up again for each row because the step may consume the
        // press.
        ResetWinInput(kCase.bInside ? 120 : 20, 120);
        PressLeft();
        m_kLog.clear();
        // Starting from true separates the two outcomes outside the window: false means the step
        // wrote its answer, true means it left the value alone.
        bool bTook = true;
        pkChild->ProcessInput(bTook);
        EXPECT_EQ(bTook, kCase.bTook) << kCase.pcName;
        // The log holds other kinds of entries as well, so only the message entries are compared,
        // in their order.
        std::vector<std::string> kMessages;
        for (const std::string& kEntry : m_kLog) {
            if (kEntry.find(":msg") != std::string::npos) {
                kMessages.push_back(kEntry);
            }
        }
        EXPECT_EQ(kMessages, kCase.kLog) << kCase.pcName;
    }
}

TEST_F(RkWinInMgr, PressInsideAChildPostsToTheParentAndIsConsumed) {
    LogWin* pkParent = Make("parent", 100, 100, 200, 200);
    LogWin* pkChild = Make("child", 10, 10, 50, 50, pkParent);
    m_kMgr.Open(pkParent);
    ResetWinInput(120, 120);
    PressLeft();

    bool bTook = false;
    pkChild->ProcessInput(bTook);
    EXPECT_TRUE(bTook);
    // Consuming the press clears both flags, so the parent's own step afterwards finds no press to
    // handle a second time.
    EXPECT_FALSE(RkWin::ms_kLButtonPressed.IsSet());
    EXPECT_FALSE(RkWin::ms_kLButtonDown.IsSet());
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), pkChild);

    m_kLog.clear();
    bool bParentTook = false;
    pkParent->ProcessInput(bParentTook);
    EXPECT_TRUE(bParentTook) << "the mouse is inside the parent too";
    // What the child sent is only queued at this point. The parent's handlers do not run during
    // the input step, which is why its log is still empty.
    EXPECT_EQ(m_kMgr.GetRequests().Count(), 2u) << "left held and left pressed";
    EXPECT_TRUE(m_kLog.empty()) << "the parent saw no press itself";

    m_kMgr.ProcessRequests();
    // Each queued request yields a child notice followed by an event, and the requests are
    // delivered in the order they were posted, 0 before 1.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"parent:child0:child", "parent:event7/0",
                                                "parent:child1:child", "parent:event7/1"}));
}

TEST_F(RkWinInMgr, ACapturedMouseLeavesOtherWindowsReportingButNotHandling) {
    LogWin* pkWin = Make("win", 0, 0, 100, 100);
    LogWin* pkHolder = Make("holder", 200, 200, 10, 10);
    m_kMgr.Open(pkWin);
    ResetWinInput(50, 50);
    PressLeft();
    // With the capture held elsewhere the window under the mouse still answers that it took the
    // mouse, but it neither consumes the press nor becomes the mouse-over window.
    RkWin::ms_pkCaptureWin = pkHolder;
    bool bTook = false;
    pkWin->ProcessInput(bTook);
    EXPECT_TRUE(bTook);
    EXPECT_TRUE(RkWin::ms_kLButtonPressed.IsSet()) << "nothing consumed";
    EXPECT_EQ(m_kMgr.GetMouseOverWin(), nullptr);

    // Disabled: neither took nor handled.
    RkWin::ms_pkCaptureWin = nullptr;
    // The capture is released first so that the disabled state alone decides the result. The press
    // from above is still pending, as nothing consumed it, so no new one is needed.
    pkWin->Enable(false);
    bTook = false;
    pkWin->ProcessInput(bTook);
    EXPECT_FALSE(bTook);
    EXPECT_TRUE(RkWin::ms_kLButtonPressed.IsSet());
}

TEST_F(RkWinInMgr, TheCloseSoundOfAWindowTreePlaysOnce) {
    LogWin* pkWin = Make("win", 0, 0, 100, 100);
    for (int i = 0; i < 10; ++i) {
        Make(("child" + std::to_string(i)).c_str(), i, i, 5, 5, pkWin);
    }
    LogWin* pkOther = Make("other", 0, 0, 10, 10);
    m_kMgr.Open(pkWin);
    m_kMgr.Open(pkOther);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 0u) << "not armed outside the game";

    RkWin::SetOpenSoundArmed(true);
    RkWin::SetCloseSoundArmed(true);
    // The closed window and its ten children count as one sound, and the flag reads armed again
    // once Close returns. The count is never reset in this test, so each check below builds on the
    // one before.
    m_kMgr.Close(pkWin);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 1u) << "eleven windows heard OnClose";
    EXPECT_EQ(m_kSound.GetLastInterfaceSound(), RkWin::kOpenCloseSound);
    EXPECT_TRUE(RkWin::ms_bCloseSoundArmed) << "the next closed window is heard too";
    m_kMgr.Close(pkOther);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 2u);
    m_kMgr.Open(pkWin);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 3u);

    // The switch belongs to this window alone. On close its children still bring the sound, 3 to
    // 4; on open they do not, so the count stays at 4.
    pkWin->SetPlaySound(false);
    m_kMgr.Close(pkWin);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 4u) << "a child still plays it";
    m_kMgr.Open(pkWin);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 4u) << "the silent window opens silently";

    // Opening and closing are armed separately: the open below adds the fifth sound, the close
    // adds none, and closing a window does not arm the flag again.
    RkWin::SetCloseSoundArmed(false); // the game screen stopped
    m_kMgr.Open(pkOther);
    m_kMgr.Close(pkOther);
    EXPECT_EQ(m_kSound.GetInterfaceSoundCount(), 5u) << "only the open";
    EXPECT_FALSE(RkWin::ms_bCloseSoundArmed);
}

// A window that notes its input step and the drops routed to it.
class WalkLogWin : public LogWin {
public:
    using LogWin::LogWin;
    // Only notes the visit and reports that the mouse was not taken, without running the base
    // step, so the log shows the walk and nothing else.
    void ProcessInput(bool& bTook) override {
        Log("input");
        bTook = false;
    }
    // Declines every drop, so the parent goes on to offer it to the next child.
    bool RouteDrop(RkWinDrop*, std::int32_t, std::int32_t) override {
        Log("drop");
        return false;
    }
};

// Side by side children (no empty slot between them) are each visited once, front to
// back, by the input step, the mouse-leave walk and the drop routing.
TEST_F(RkWinInMgr, EveryChildWindowIsWalkedFrontToBack) {
    RkWin* pkParent = Make("parent", 0, 0, 100, 100);
    for (const char* pcName : {"a", "b", "c", "d"}) {
        WalkLogWin* pkChild = new WalkLogWin(&m_kLog, pcName);
        ASSERT_TRUE(m_kMgr.Register(pkChild));
        pkChild->Create(0, 0, 10, 10, pkParent, pcName, 0);
    }
    // Drops whatever the set-up logged. The child attached last is the front one, so every walk
    // below begins with d.
    m_kLog.clear();
    pkParent->ProcessChildInput();
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"d:input", "c:input", "b:input", "a:input"}));

    m_kLog.clear();
    pkParent->MouseLeave();
    // The parent comes last, after all its children have been told.
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"d:leave", "c:leave", "b:leave", "a:leave",
                                                "parent:leave"}));

    m_kLog.clear();
    RkWinDrop kDrag;
    EXPECT_FALSE(pkParent->RouteDropToChildren(&kDrag, 5, 5));
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"d:drop", "c:drop", "b:drop", "a:drop"}));
}

// A window whose input step changes its parent's child array while the parent walks it.
class ChangingWin : public WalkLogWin {
public:
    using WalkLogWin::WalkLogWin;
    // The visit is logged before the change is made, so the handler's own window is in the log
    // even when the change detaches it.
    void ProcessInput(bool& bTook) override {
        WalkLogWin::ProcessInput(bTook);
        // Most windows here have no handler, and calling an empty std::function would throw.
        if (m_kChange) {
            m_kChange();
        }
    }
    std::function<void()> m_kChange;
};

// The walks read the child array as it is at each step: a window detached by an earlier
// handler is not visited, one put in a slot not yet reached is, and geometry swapped in
// or out between the windows changes nothing of the order.
TEST_F(RkWinInMgr, ChildWalksFollowChangesMadeDuringTheWalk) {
    // One change made in the middle of a walk, and the visits expected in that same walk.
    struct Case {
        const char* pcName;
        // What the handler of "c" (the second visited) does to the parent's children,
        // given the four windows a..d at slots 0, 2, 4, 6 with geometry between them.
        std::function<void(RkWin&, std::vector<ChangingWin*>&)> kChange;
        std::vector<std::string> kVisited;
    };
    // The walk runs from slot 6 down to 0, and the change happens at slot 4. Emptying slot 2 or
    // putting geometry there therefore skips b, a window put in slot 1 is met between b and a, and
    // one appended at slot 7 lies behind the walk and is not seen.
    const Case akCases[] = {
        {"nothing", [](RkWin&, std::vector<ChangingWin*>&) {},
         {"d:input", "c:input", "b:input", "a:input"}},
        {"detach the next",
         [](RkWin& kParent, std::vector<ChangingWin*>& kWins) { kParent.DetachChild(kWins[1]); },
         {"d:input", "c:input", "a:input"}},
        {"detach itself and the last",
         [](RkWin& kParent, std::vector<ChangingWin*>& kWins) {
             kParent.DetachChild(kWins[2]);
             kParent.DetachChild(kWins[0]);
         },
         {"d:input", "c:input", "b:input"}},
        {"a window replaces geometry not yet reached",
         [this](RkWin& kParent, std::vector<ChangingWin*>&) {
             kParent.SetAt(1, new WalkLogWin(&m_kLog, "e"));
         },
         {"d:input", "c:input", "b:input", "e:input", "a:input"}},
        {"geometry replaces the next window",
         [](RkWin& kParent, std::vector<ChangingWin*>&) { kParent.SetAt(2, new NiNode()); },
         {"d:input", "c:input", "a:input"}},
        {"a window appended behind the walk",
         [this](RkWin& kParent, std::vector<ChangingWin*>&) {
             kParent.AttachChild(new WalkLogWin(&m_kLog, "f"));
         },
         {"d:input", "c:input", "b:input", "a:input"}},
    };
    for (const Case& kCase : akCases) {
        RkWinPtr spParent = new RkWin();
        std::vector<ChangingWin*> kWins;
        for (const char* pcName : {"a", "b", "c", "d"}) {
            ChangingWin* pkChild = new ChangingWin(&m_kLog, pcName);
            // A plain node goes in before each window except the first, which puts the windows on
            // the even slots 0, 2, 4 and 6.
            if (!kWins.empty()) {
                spParent->AttachChild(new NiNode());
            }
            spParent->AttachChild(pkChild);
            kWins.push_back(pkChild);
        }
        RkWin& kParent = *spParent;
        // Window c is the second one visited, so the change falls between visits already made and
        // visits still to come. The captures are references to this pass of the loop, so the
        // handler may run only within it.
        kWins[2]->m_kChange = [&kParent, &kWins, &kCase] { kCase.kChange(kParent, kWins); };
        m_kLog.clear();
        spParent->ProcessChildInput();
        EXPECT_EQ(m_kLog, kCase.kVisited) << kCase.pcName;
    }
    // The window put in slot 1 is walked by the next frame; so is the one appended.
    RkWinPtr spParent = new RkWin();
    spParent->AttachChild(new WalkLogWin(&m_kLog, "a"));
    spParent->AttachChild(new NiNode());
    // Replaces the plain node in its slot, so e keeps its place between a and f.
    spParent->SetAt(1, new WalkLogWin(&m_kLog, "e"));
    spParent->AttachChild(new WalkLogWin(&m_kLog, "f"));
    m_kLog.clear();
    spParent->ProcessChildInput();
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"f:input", "e:input", "a:input"}));
}

TEST_F(RkWinInMgr, TooltipStandsAboveTheOwnerFacingTheScreenMiddle) {
    struct TipWin : public LogWin {
        using LogWin::LogWin;
        // Keeps the text handed over by ShowTooltip so that the test can read it back.
        void SetTooltipString(const char* pcText) override { m_kText = pcText; }
        std::string m_kText;
    };
    TipWin* pkTip = new TipWin(&m_kLog, "tip");
    m_kMgr.Register(pkTip);
    pkTip->Create(0, 0, 100, 30, nullptr, "tip", 0);
    m_kMgr.Open(pkTip);
    // Hidden again after opening, so that the shown state checked below can only come from
    // ShowTooltip.
    pkTip->Show(false);

    LogWin* pkLeft = Make("left", 100, 200, 40, 40);
    pkLeft->SetTooltipWin(pkTip);
    pkLeft->SetTooltipText("Left");
    pkLeft->ShowTooltip();
    EXPECT_EQ(pkTip->m_kText, "Left");
    EXPECT_TRUE(pkTip->IsShown());
    // The tip starts at the owner's last column, 100 + 40 - 1 = 139, and its bottom meets the
    // owner's top: 200 - 30 = 170.
    EXPECT_EQ(pkTip->GetX(), 139) << "right of an owner in the left half";
    EXPECT_EQ(pkTip->GetY(), 170);
    EXPECT_EQ(pkTip->GetTooltipOwner(), nullptr);
    EXPECT_EQ(m_kMgr.GetShownTooltipWin(), pkTip);

    LogWin* pkRight = Make("right", 900, 10, 40, 40);
    pkRight->SetTooltipWin(pkTip);
    pkRight->ShowTooltip();
    EXPECT_EQ(pkTip->m_kText, "Left") << "no text of its own: the tip keeps its text";
    // On this side the tip ends where the owner begins, 900 - 100 = 800. Its y would be 10 - 30 =
    // -20 and is raised to 0.
    EXPECT_EQ(pkTip->GetX(), 800) << "left of an owner in the right half";
    EXPECT_EQ(pkTip->GetY(), 0) << "never above the screen";

    // This owner has neither a tooltip window nor a text, and the call must simply return.
    LogWin* pkNoTip = Make("none", 0, 0, 10, 10);
    pkNoTip->ShowTooltip(); // nothing to show
}

} // namespace
