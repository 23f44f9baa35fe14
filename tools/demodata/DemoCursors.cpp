// The demo data's mouse cursors ("ResMenu\cursor\*.cur"), written by the cursor writer:
// the normal cursor is a monochrome arrow, every other shape a 32-bit arrow of its own
// colour, so a shape can be told from the others by its picture.

#include "tools/cur/CurWriter.h"
#include "tools/demodata/DemoTables.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct DemoCursor {
    const char* m_pcFile;
    std::uint8_t m_aucColour[3];
};

// The files the client loads, in its shape order (the repair cursor serves two shapes).
constexpr DemoCursor kDemoCursors[] = {
    {"NorCursor.cur", {255, 255, 255}},     {"AtkCursor.cur", {230, 40, 40}},
    {"DropCursor.cur", {240, 200, 40}},     {"DropCursor2.cur", {200, 160, 20}},
    {"NonCastCursor.cur", {120, 120, 120}}, {"CastCursor.cur", {80, 120, 255}},
    {"NpcCursor.cur", {60, 220, 90}},       {"MiningCursor.cur", {160, 110, 60}},
    {"CollectCursor.cur", {120, 200, 60}},  {"QuestCursor.cur", {255, 170, 0}},
    {"Scroll.cur", {200, 200, 255}},        {"repairCursor.cur", {180, 180, 200}},
    {"Enchant.cur", {200, 80, 255}},        {"RecoverCusror.cur", {40, 220, 220}},
    {"PutOnClear.cur", {255, 120, 180}},
};

// A 32 x 32 arrow with its tip at (0, 0): a black outline around the colour.
CurPicture DemoArrow(const std::uint8_t* pucColour) {
    CurPicture kPicture;
    kPicture.m_uiWidth = 32;
    kPicture.m_uiHeight = 32;
    kPicture.m_kRgba.assign(32 * 32 * 4, 0);
    for (int y = 0; y < 20; ++y) {
        const int iWidth = y < 14 ? y + 1 : 14 - (y - 14) * 2;
        for (int x = 0; x < iWidth; ++x) {
            std::uint8_t* p = &kPicture.m_kRgba[(std::size_t(y) * 32 + std::size_t(x)) * 4];
            const bool bEdge = x == 0 || x == iWidth - 1 || y == 19;
            p[0] = bEdge ? 0 : pucColour[0];
            p[1] = bEdge ? 0 : pucColour[1];
            p[2] = bEdge ? 0 : pucColour[2];
            p[3] = 255;
        }
    }
    return kPicture;
}

} // namespace

void BuildDemoCursors(DemoTables& tables) {
    bool bFirst = true;
    for (const DemoCursor& kCursor : kDemoCursors) {
        const CurPicture kPicture = DemoArrow(kCursor.m_aucColour);
        std::vector<std::uint8_t> kBytes =
            bFirst ? WriteMonochromeCur(kPicture) : WriteColorCur(kPicture);
        bFirst = false;
        if (kBytes.empty()) {
            std::fprintf(stderr, "demodata: cursor %s not written\n", kCursor.m_pcFile);
            std::abort();
        }
        tables.AddFile(std::string("ResMenu/cursor/") + kCursor.m_pcFile, std::move(kBytes));
    }
}
