/*
 * Holds the steps that build an instance dungeon level window and the lookups that name its map. A
 * window first calls OpenIndunLevelFrame, which prepares the builder, and then passes that same
 * builder to MakeIndunLevelButton. For the text, FindIndunMap yields a row that the two naming
 * functions turn into strings.
 */
#include "windows/quest/IndunLevelParts.h"

#include "data/CheckedFormat.h"
#include "data/RowScanTables.h"
#include "data/TextData.h"
#include "game/GameFrameWork.h"
#include "ui/DialogLayout.h"
#include "ui/RkLayoutGeometry.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinFrame.h"
#include "ui/RkWinText.h"
#include "ui/UIUtil.h"

#include <cstring>

namespace {

// TextData2: "go to %s?" with the map's shown name.
constexpr std::uint32_t kIndunDungeonText = 0x2F51786B;
constexpr std::size_t kIndunMapNameAt = 14;
constexpr std::size_t kIndunMapNameSize = 32;
constexpr std::size_t kIndunMapKeySize = 12;
constexpr int kIndunCaptionAlign = 5;

} // namespace

bool OpenIndunLevelFrame(RkWinFrame& kWin, const char* pcLayoutFile, const char* pcName, IDirectMessenger* pkOwner,
                         UIUtil& kBuilder) {
    NiNodePtr spLayout;
    std::int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    // The panel's rectangle is read along with the layout because its corner becomes the builder's
    // origin below.
    if (!RkWinFrame::LoadLayout(pcLayoutFile, spLayout) || !GetLayoutNodeRect(spLayout, "Panel01", fx, fy, fw, fh) ||
        !kWin.CreateFrameFromLayout(spLayout, "Panel01", pkOwner, pcName, nullptr)) {
        return false;
    }
    kBuilder.SetLayout(spLayout);
    kBuilder.SetParent(&kWin);
    kBuilder.SetOrigin(fx, fy);
    return AddDialogTheme(spLayout, &kWin) != nullptr;
}

RkWinBut* MakeIndunLevelButton(UIUtil& kBuilder, const char* pcPrefix, std::int32_t iCommand, const char* pcLabel,
                               RkWinText** ppkCaption) {
    const std::string kPrefix(pcPrefix);
    // The three node names come from the prefix: "Btn01" gives Btn01Nor, Btn01Click and Btn01Over.
    RkWinBut* pkButton = kBuilder.CreateBut(iCommand, (kPrefix + "Nor").c_str(), (kPrefix + "Click").c_str(),
                                            (kPrefix + "Over").c_str(), nullptr, nullptr);
    RkWinText* pkCaption = pkButton ? kBuilder.CreateCaption(pkButton, pcLabel ? pcLabel : "",
                                                             NiColorA(1.0f, 1.0f, 1.0f, 1.0f), kIndunCaptionAlign)
                                    : nullptr;
    if (ppkCaption) {
        *ppkCaption = pkCaption;
    }
    // A button whose caption could not be made is reported as a failure too. The caller's caption
    // pointer has been written by then, with null in that case.
    return pkCaption ? pkButton : nullptr;
}

std::string IndunMapDisplayName(const DataRow& kMap) {
    // An empty row gives an empty name instead of being read.
    return kMap ? std::string(kMap.Text(kIndunMapNameAt, kIndunMapNameSize)) : std::string();
}

std::string IndunDungeonLine(const DataRow& kMap) {
    // Kept in a local because the format argument is built from its character pointer.
    const std::string kName = IndunMapDisplayName(kMap);
    return FormatChecked(TextData2::GetText(kIndunDungeonText), {FormatArg(kName.c_str())});
}

DataRow FindIndunMap(const char* pcMap) {
    // The length stops at 12 bytes, so a name that fills its field without a terminating zero is
    // not read past its end. A null name gives an empty row.
    return pcMap ? FindMapInfoRow(std::string_view(pcMap, strnlen(pcMap, kIndunMapKeySize))) : DataRow();
}

GameFrameWork* IndunLevelGame(const RkWinFrame& kWin) {
    // The cast gives null when the owner is another kind of framework, so callers test the result
    // before sending.
    return dynamic_cast<GameFrameWork*>(kWin.GetOwnerFrameWork());
}
