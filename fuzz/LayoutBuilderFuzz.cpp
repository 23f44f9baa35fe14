// Window layout files come from the data folder: whatever scene they hold, the layout
// builder, the scroll bar and the multi-column list either make their controls or make
// nothing, and taking the window down leaves the manager as it was.
//
// Input: a NIF file. The controls read the conventional names ("Node", "Btn", "SlideBar",
// "ColumnNor", "TextBox", ...); any of them may be missing or be something odd. The seeds
// are scenes of the NIF-stream and sprite-layout corpora and layouts written by
// layouttool (tools/layout) that hold those names.

#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "ui/ColumnBut.h"
#include "ui/FontSlots.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFrame.h"
#include "ui/SlideBar.h"
#include "ui/SlideListWin.h"
#include "ui/UIUtil.h"

#include <cstdint>

namespace layout_builder_target {

namespace {

using fuzzing::Check;

class LayoutFuzzIconMaker : public UIUtil::IconMaker {
public:
    RkWinLRBut* Create(std::int32_t x, std::int32_t y, NiNode* pkParent) override {
        return RkWinLRBut::NewSized(x, y, 32, 32, pkParent, 0, 0);
    }
};

// The accepted gap of the prefix buttons; the input's size picks it.
std::int32_t g_iLayoutFuzzGap = 0;

void BuildEveryEntry(NiNode* pkScene, RkWin* pkParent) {
    const NiColorA kWhite(1, 1, 1, 1);
    LayoutFuzzIconMaker kMaker;
    UIUtil kBuilder;
    kBuilder.SetLayout(pkScene);
    kBuilder.SetParent(pkParent);
    kBuilder.SetOrigin(3, 4);
    kBuilder.CreateSpr("Node", nullptr);
    kBuilder.CreateBut(1, "Btn", "BtnClick", "BtnOver", nullptr, nullptr);
    kBuilder.CreateButSized(2, "Area");
    kBuilder.CreateCloseBut("Close", "CloseClick", nullptr);
    kBuilder.CreateButByPrefix(3, "Ok", nullptr, g_iLayoutFuzzGap);
    kBuilder.CreateColumnButByPrefix(4, "Tab", nullptr, 2);
    kBuilder.CreateCaption(pkParent, "Caption", kWhite, 0);
    kBuilder.CreateTextAtNode("Text", "Text", kWhite, 0);
    kBuilder.CreateTextAtNodeOffset("Text", "Text", kWhite, 0, 1, 1);
    kBuilder.CreateSprWithText("Panel", "Text", 2, kWhite, 0, nullptr, 1, 1);
    kBuilder.CreateSprWithAbbrevText("Panel", "A longer text", 2, kWhite, 0, nullptr, true);
    kBuilder.CreateBar("Bar", nullptr);
    kBuilder.CreateIconSlot("Slot", 5, 6, 7, kMaker);
}

void BuildScrollBar(NiNode* pkScene, RkWin* pkParent) {
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spSlider = CreateSprDataFromLayout(pkScene, "SlideBar_SlideBtnMiddle", x, y);
    SlideBar* pkBar = SlideBar::New(pkScene, "SlideBar", "SlideBar_UpBtn", "SlideBar_DnBtn",
                                    spSlider, 0, pkParent);
    if (!pkBar) {
        return;
    }
    for (std::int32_t iOrientation : {0, 1, 7}) {
        pkBar->SetOrientation(iOrientation);
        pkBar->SetRange(9);
        pkBar->SetPos(5);
        Check(pkBar->GetScrollPos() == 5);
        pkBar->StepDown();
        pkBar->TrackMouse();
        Check(pkBar->GetScrollPos() >= 0 && pkBar->GetScrollPos() < 9);
    }
}

void BuildList(NiNode* pkScene, RkWin* pkParent) {
    SLWCreateInfo kInfo;
    SLWCreateInfo::Item* pkRow = kInfo.AddItem();
    pkRow->m_iKind = SLWCreateInfo::KIND_ROW;
    pkRow->m_pkLayout = pkScene;
    pkRow->m_kNames = {"ColumnNor", "ColumnClick", "ColumnOver"};
    SLWCreateInfo::Item* pkColumn = kInfo.AddItem();
    pkColumn->m_iKind = SLWCreateInfo::KIND_COLUMN;
    pkColumn->m_pkLayout = pkScene;
    pkColumn->m_kNames = {"Column"};
    pkColumn->m_kControlNames = {{0, "Node"}, {1, "Tab"}, {2, "Text"}};
    pkColumn->m_kControlKinds = {{"Node", SLWCreateInfo::CONTROL_SPRITE},
                                 {"Tab", SLWCreateInfo::CONTROL_COLUMN_BUTTON},
                                 {"Text", SLWCreateInfo::CONTROL_TEXT}};
    if (!kInfo.Resolve(nullptr)) {
        return;
    }
    std::int32_t x = 0, y = 0;
    RkSprDataPtr spBox = CreateSprDataFromLayout(pkScene, "TextBox", x, y);
    SlideListWin* pkList =
        spBox ? SlideListWin::New(x, y, spBox, pkParent, kInfo, 1, true) : nullptr;
    if (!pkList) {
        return;
    }
    Check(pkList->GetVisibleRows() == pkList->GetRowControlCount());
    for (const char* pcText : {"3", "1", "nan", "2", "10"}) {
        pkList->AddRow(pcText);
    }
    pkList->SortByColumn(0, false, true);
    pkList->SortByColumn(3, true, false);
    pkList->SetFirstVisible(1);
    pkList->Refresh();
    pkList->OnCommand(SlideListWin::kLeftSelect, 0);
    Check(pkList->GetSelectedRow() == -1 || pkList->GetSelectedRow() == 1);
}

} // namespace

// Longest input: window layouts of a few dozen sprite nodes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static RkWinMgr* pkMgr = [] {
        // Files the scenes name (textures) are looked for in an empty folder, not among the
        // programs beside this one.
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        auto* pkNew = new RkWinMgr;
        pkNew->Init();
        // The fonts are made once, not per input.
        for (int iSlot : {UIUtil::kCaptionFontSlot, UIUtil::kTextFontSlot}) {
            GetFontByIndex(iSlot);
        }
        return pkNew;
    }();

    NiNodePtr spScene;
    if (!RkWinFrame::LoadLayoutFromMemory(data, static_cast<std::uint32_t>(size), spScene)) {
        return 0;
    }
    g_iLayoutFuzzGap = static_cast<std::int32_t>(size % 4);
    const std::uint32_t uiRegistered = pkMgr->GetRegisteredCount();
    // One parent window per group keeps each window tree small (every attach updates
    // the parent's tree).
    for (void (*pfnBuild)(NiNode*, RkWin*) : {&BuildEveryEntry, &BuildScrollBar, &BuildList}) {
        RkWin* pkParent = RkWin::New(0, 0, 400, 400, nullptr, "LayoutFuzz", 0);
        Check(pkParent != nullptr);
        pkMgr->Open(pkParent);
        pfnBuild(spScene, pkParent);
        pkMgr->ProcessRequests();
        pkMgr->Destroy(pkParent);
    }
    Check(pkMgr->GetRegisteredCount() == uiRegistered);
    return 0;
}

} // namespace layout_builder_target
