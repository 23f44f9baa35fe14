// Window layout files come from the data folder: whatever their bytes, building a frame
// window and its sprites from them either fails cleanly (no window left registered) or
// gives windows whose sizes, frames and hit tests stay inside their sprite data.
//
// Input: a NIF file. The window takes its background from "Frame" (or "Panel01"), child
// sprites from "Icon" and "Bar", and extra frames from "Btn", "BtnClick" and "BtnOver".

#include "engine/core/NiMainLibrary.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

namespace sprite_layout_target {

namespace {

using fuzzing::Check;

class FuzzLayoutWin : public RkWinFrame {
public:
    using RkWinFrame::Create;
    virtual bool Create(NiNode* pkRoot) {
        if (!CreateFrameFromLayout(pkRoot, "Frame", nullptr, "FuzzLayoutWin") &&
            !CreateFrameFromLayout(pkRoot, "Panel01", nullptr, "FuzzLayoutWin")) {
            return false;
        }
        for (const char* pcName : {"Icon", "Bar"}) {
            AddLayoutSprite(pkRoot, pcName, 1);
        }
        std::int32_t x = 0;
        std::int32_t y = 0;
        RkSprDataPtr spButton = CreateSprDataFromLayout(pkRoot, "Btn", x, y);
        if (spButton) {
            spButton->AddFrame(pkRoot, "BtnClick");
            spButton->AddFrame(pkRoot, "BtnOver");
            m_pkButton = RkWinSpr::New(x, y, spButton, this, "Btn", 2);
        }
        return true;
    }
    RkWinSpr* m_pkButton = nullptr;
};

void CheckSprite(RkWinSpr& kWin) {
    RkSprData* pkData = kWin.GetSprData();
    Check(kWin.GetWidth() >= 0 && kWin.GetHeight() >= 0);
    for (std::int32_t i = -5; i < 300; i += 7) {
        kWin.IsInside(i, i / 2);
    }
    const std::uint32_t uiFrames = pkData ? pkData->GetFrameCount() : 0;
    for (std::uint32_t f = 0; f <= uiFrames; ++f) {
        Check(kWin.SetFrame(f) == (f < uiFrames || !pkData));
        kWin.SetSprWidthCut(3, f % 2 == 0);
        kWin.SetSprHeightCut(2, f % 2 == 1);
        kWin.SetSprWidth(7);
        kWin.ResetSprWidth();
        kWin.ResetSprHeight();
        kWin.IsInside(kWin.GetX() + 1, kWin.GetY() + 1);
    }
}

} // namespace

// Longest input: a layout file of many objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static RkWinMgr* pkMgr = [] {
        // Files the objects name (textures, palettes) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiRegisterMainLibrary();
        NiMainInit();
        NiGeometryInit();
        auto* pkNew = new RkWinMgr;
        pkNew->Init();
        return pkNew;
    }();

    NiNodePtr spRoot;
    if (!RkWinFrame::LoadLayoutFromMemory(data, static_cast<std::uint32_t>(size), spRoot)) {
        Check(spRoot == nullptr);
        return 0;
    }
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    if (GetLayoutNodeRect(spRoot, "Frame", x, y, w, h)) {
        Check(w >= 0 && h >= 0);
    }
    const std::uint32_t uiRegistered = pkMgr->GetRegisteredCount();
    FuzzLayoutWin* pkWin = RkWinFrame::NewWindow<FuzzLayoutWin>(spRoot.Get());
    if (!pkWin) {
        Check(pkMgr->GetRegisteredCount() == uiRegistered);
        return 0;
    }
    pkMgr->Open(pkWin);
    CheckSprite(*pkWin);
    if (pkWin->m_pkButton) {
        CheckSprite(*pkWin->m_pkButton);
    }
    pkWin->MoveSnapped(5, 5);
    pkWin->PlaceAtScreenRatio(1024, 768, 0.5f, 0.5f);
    pkMgr->Destroy(pkWin);
    Check(pkMgr->GetRegisteredCount() == uiRegistered);
    return 0;
}

} // namespace sprite_layout_target
