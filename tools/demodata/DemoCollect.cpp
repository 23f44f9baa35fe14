// The card collection of the demo data: five tables (22 cards: 2 of grade S, 3 of A, 4 of
// B and 13 of C, so that grade C fills a second list page), the rewards (every grade
// together, grade C, S and A; B has none), a title card, the windows' layouts, a small and
// a large picture of every card (our own: the grade's colour and the card's name) and the
// texts.

#include "engine/devices/NiPNGWriter.h"
#include "tools/demodata/DemoPicture.h"
#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds the demo's card collection in two independent parts: DemoCollectLayouts returns the
// window layouts as text, and BuildDemoCollect puts table rows, pictures and texts into the
// DemoTables it is given. The parts meet in one shared picture: CollectArt paints each piece at a
// place set by the position constants and helpers, and the layout functions cut out the same
// rectangle through ArtQuad, so a piece has to move on both sides at once. A card's grade, 0 to 3,
// picks its colour, letter, badge and back, while categories and groups are the grade plus 1. The
// source data is constant and nothing is kept between calls.
struct DemoCard {
    const char* m_pcName;    // inx name and picture name
    const char* m_pcDisplay; // UTF-8
    std::uint32_t m_uiGrade;
    const char* m_pcMob; // MobInfo inx name ("" none)
};

// In table order; ids 1-22.
const DemoCard kDemoCards[] = {
    {"CardDragon", "드래곤", 0, "Kebing"},  {"CardLich", "리치", 0, ""},
    {"CardTroll", "트롤", 1, ""},           {"CardOgre", "오우거", 1, ""},
    {"CardGolem", "골렘", 1, ""},           {"CardBear", "곰", 2, ""},
    {"CardBoar", "멧돼지", 2, ""},          {"CardHarpy", "하피", 2, ""},
    {"CardImp", "임프", 2, ""},             {"CardWolf", "늑대", 3, "Wolf"},
    {"CardRat", "쥐", 3, ""},               {"CardBat", "박쥐", 3, ""},
    {"CardSlime", "슬라임", 3, "Slime"},    {"CardSpider", "거미", 3, ""},
    {"CardBee", "벌", 3, ""},               {"CardCrab", "게", 3, "Kebing"},
    {"CardFrog", "개구리", 3, ""},          {"CardSnake", "뱀", 3, ""},
    {"CardCrow", "까마귀", 3, "Bowman"},    {"CardMole", "두더지", 3, ""},
    {"CardBeetle", "딱정벌레", 3, ""},      {"CardMoth", "나방", 3, ""},
};

// m_uiCategory is 0 for all grades together, otherwise the grade plus 1, so 4 means C. The rows of
// one reward repeat its id, category and required count and must agree: reward 2 has six rows,
// each with 0 and 7. Reward 4 asks for 13 cards, exactly the number of C cards in kDemoCards, so
// taking one C card away puts it out of reach.
struct DemoCardReward {
    std::uint16_t m_usId;
    std::uint32_t m_uiCategory;
    std::uint16_t m_usRequired;
    const char* m_pcItem;
    std::uint16_t m_usCount;
};

// One row per item; the rows of a reward follow one another.
const DemoCardReward kDemoCardRewards[] = {
    {1, 0, 3, "CardRewardGem", 1},    {1, 0, 3, "CardRewardRing", 1},   {1, 0, 3, "CardRewardScroll", 2},
    {2, 0, 7, "CardRewardGem", 2},    {2, 0, 7, "CardRewardRing", 1},   {2, 0, 7, "CardRewardScroll", 3},
    {2, 0, 7, "CardRewardPotion", 5}, {2, 0, 7, "CardRewardMedal", 1},  {2, 0, 7, "CardRewardKey", 1},
    {3, 4, 5, "CardRewardPotion", 3}, {3, 4, 5, "CardRewardMedal", 1},  {4, 4, 13, "CardRewardKey", 1},
    {5, 1, 2, "CardRewardMedal", 2},  {6, 2, 1, "CardRewardGem", 1},
};

// The grades' colours: S gold, A purple, B blue, C green.
const DemoColour kGradeColours[4] = {{230, 180, 60, 255}, {170, 90, 210, 255}, {70, 130, 220, 255}, {80, 170, 90, 255}};

// The size is written again as text in kCollectTextures ("size 512 256"); change both together, or
// the uv rectangles no longer fit the picture. The pieces already reach x 504 (third tab: 336 + 3
// * 56) and y 246 (group tabs: 230 + 16), so there is little room left.
constexpr int kArtW = 512;
constexpr int kArtH = 256;
// The small card's size serves three uses that must stay equal: the Min pictures, the card slots
// in the layouts and the card backs in the shared picture.
constexpr int kMinW = 56;
constexpr int kMinH = 76;
// The large card's size is both that of the Max pictures and of the large card window's frame.
constexpr int kMaxW = 220;
constexpr int kMaxH = 330;

// The rectangle is in pixels, as left, top, width and height rather than two corners.
std::string Uv(int u, int v, int w, int h) {
    return "uv " + std::to_string(u) + " " + std::to_string(v) + " " + std::to_string(w) + " " + std::to_string(h);
}

// A quad showing a region of the collection's picture.
std::string ArtQuad(const std::string& name, int x, int y, int w, int h, int u, int v, int uw, int vh) {
    // The size on the window and the size in the picture are separate, so a piece can be
    // stretched: the 8 x 8 gauge patch is shown at 240 x 14.
    return DemoQuad(name, x, y, w, h, "texture art " + Uv(u, v, uw, vh) + " alpha");
}

// The three looks of a button side by side in the picture from (u, v), each uw x vh.
std::string ArtButton(const std::string& prefix, int x, int y, int w, int h, int u, int v, int uw, int vh) {
    // All three quads stand on the same place of the window; only the source moves right by uw.
    // For the second tab, u is 168 and the looks are read at 168, 224 and 280.
    return ArtQuad(prefix + "Nor", x, y, w, h, u, v, uw, vh) + ArtQuad(prefix + "Click", x, y, w, h, u + uw, v, uw, vh) +
           ArtQuad(prefix + "Over", x, y, w, h, u + 2 * uw, v, uw, vh);
}

// Where the picture keeps its pieces.
constexpr int kTabW = 56, kTabH = 20;
// The categories start under the two rows of tabs (2 * 20 = 40). Their own two rows end at 40 + 2
// * 18 = 76, just above the arrows at 80.
constexpr int kCatW = 72, kCatH = 18, kCatV = 40;
constexpr int kArrowW = 20, kArrowH = 16, kArrowV = 80;
// Four arrows of three looks end at 4 * 3 * 20 = 240 and the page button's patch takes 240 to 260.
// The add button's three looks then run from 264 to 336 and down to 104, clear of the row at 108.
constexpr int kAddU = 264, kAddSide = 24;
constexpr int kBackV = 108;
// The row at kBackV is packed from left to right: backs to 224, badges to 280, star to 292,
// unknown mark to 316, three reward looks to 424 and two gauge patches to 440. Each start is the
// end of the piece before it, so widening one moves all those to its right.
constexpr int kBadgeU = 224, kBadgeSide = 14;
constexpr int kStarU = 280, kStarSide = 12;
constexpr int kUnknownU = 292, kUnknownSide = 24;
constexpr int kRewardU = 316, kRewardSide = 36;
constexpr int kGaugeU = 424;
// The card backs end at 108 + 76 = 184, so this row is free from 188. The notice banner shares it
// at x 0 to 32 and is 24 high, which is why the tabs below begin at 214.
constexpr int kIconV = 188, kIconSide = 16;
constexpr int kMonTabV = 214, kMonTabH = 16, kPageTabW = 26, kGroupTabW = 44;
// The two general tabs come first, so the tab of grade g has index g + 2; the card choice window
// counts on that.
const char* const kTabNames[6] = {"Main", "MyList", "SRank", "ARank", "BRank", "CRank"};
const char* const kTabCaptions[6] = {"메인", "앨범", "S 등급", "A 등급", "B 등급", "C 등급"};
// With "All" in front, the index is the grade plus 1, the same numbering as a reward's category.
const char* const kCategoryNames[5] = {"All", "S", "A", "B", "C"};
const char* const kCategoryCaptions[5] = {"전체", "S", "A", "B", "C"};
const char* const kArrowNames[4] = {"First", "Front", "Next", "Last"};
const char* const kArrowCaptions[4] = {"<<", "<", ">", ">>"};
const char* const kGradeLetters[4] = {"S", "A", "B", "C"};

// Three tabs fit in a row, each taking three looks of width. Tab 4 (B) has column 1 and row 1, so
// it starts at u 168, v 20.
int TabU(int tab) {
    return (tab % 3) * 3 * kTabW;
}
int TabV(int tab) {
    return (tab / 3) * kTabH;
}
// A category has two looks, not three, so the step is 2 * kCatW. Category 4 (C) starts at u 144, v
// 58.
int CatU(int i) {
    return (i % 3) * 2 * kCatW;
}
int CatV(int i) {
    return kCatV + (i / 3) * kCatH;
}

// The pieces do not overlap, so they can be painted in any order; only within a piece must the
// caption come after its panel, or the panel would cover it.
std::vector<std::uint8_t> CollectArt() {
    DemoPicture art(kArtW, kArtH);
    for (int t = 0; t < 6; ++t) {
        // The looks have to lie in the order ArtButton reads them: normal, click, over. Korean
        // captions pass through DemoText first, while the plain ASCII ones of the arrows go in as
        // they are.
        art.Button(TabU(t), TabV(t), kTabW, kTabH, DemoText(kTabCaptions[t]), 3, kDemoButtonLooks, 12);
    }
    for (int i = 0; i < 5; ++i) {
        art.Panel(CatU(i), CatV(i), kCatW, kCatH, 1, {40, 42, 60, 255}, {90, 94, 120, 255});
        art.Caption(CatU(i), CatV(i), kCatW, kCatH, DemoText(kCategoryCaptions[i]), {200, 200, 210, 255}, 12);
        // The selected look lies directly right of the plain one, where CollectMainLayout finds it
        // at CatU(k) + kCatW.
        art.Panel(CatU(i) + kCatW, CatV(i), kCatW, kCatH, 1, {120, 126, 170, 255}, {230, 220, 150, 255});
        art.Caption(CatU(i) + kCatW, CatV(i), kCatW, kCatH, DemoText(kCategoryCaptions[i]), {255, 255, 255, 255}, 12,
                    true);
    }
    for (int k = 0; k < 4; ++k) {
        art.Button(k * 3 * kArrowW, kArrowV, kArrowW, kArrowH, kArrowCaptions[k], 3, kDemoButtonLooks, 11);
    }
    // One plain patch serves all five page buttons. Its place, 240, is written out again in
    // PageStrip.
    art.Fill(240, kArrowV, kArrowW, kArrowH, {60, 60, 80, 255});
    art.Button(kAddU, kArrowV, kAddSide, kAddSide, "+", 3, kDemoButtonLooks, 18);
    for (int g = 0; g < 4; ++g) {
        // The fill has alpha 0, so only the edge in the grade's colour is left and the card's
        // picture can show through the back.
        art.Panel(g * kMinW, kBackV, kMinW, kMinH, 3, {0, 0, 0, 0}, kGradeColours[g]);
        art.Panel(kBadgeU + g * kBadgeSide, kBackV, kBadgeSide, kBadgeSide, 1, kGradeColours[g], {250, 250, 250, 255});
        art.Caption(kBadgeU + g * kBadgeSide, kBackV, kBadgeSide, kBadgeSide, kGradeLetters[g], {20, 20, 20, 255}, 11,
                    true);
    }
    // The star is a plus of two bars, 10 x 4 and 4 x 10, which leaves one clear pixel on each side
    // of its 12 x 12 cell.
    art.Fill(kStarU + 1, kBackV + 4, 10, 4, {255, 220, 60, 255});
    art.Fill(kStarU + 4, kBackV + 1, 4, 10, {255, 220, 60, 255});
    art.Panel(kUnknownU, kBackV, kUnknownSide, kUnknownSide, 2, {30, 30, 40, 220}, {200, 200, 200, 255});
    art.Caption(kUnknownU, kBackV, kUnknownSide, kUnknownSide, "?", {255, 255, 255, 255}, 16, true);
    art.Panel(kRewardU, kBackV, kRewardSide, kRewardSide, 2, {150, 100, 50, 255}, {240, 210, 120, 255});
    art.Caption(kRewardU, kBackV, kRewardSide, kRewardSide, DemoText("보상"), {255, 255, 255, 255}, 12, true);
    // The second reward look is read as "Disable" and the third as "Effect" by RewardButton, so
    // the order able, locked, effect must stay.
    art.Fill(kRewardU + kRewardSide, kBackV, kRewardSide, kRewardSide, {10, 10, 10, 150});
    art.Caption(kRewardU + kRewardSide, kBackV, kRewardSide, kRewardSide, DemoText("잠김"), {220, 220, 220, 255}, 11);
    art.Panel(kRewardU + 2 * kRewardSide, kBackV, kRewardSide, kRewardSide, 3, {0, 0, 0, 0}, {255, 240, 90, 255});
    art.Fill(kGaugeU, kBackV, 8, 8, {90, 200, 120, 255});
    art.Fill(kGaugeU + 8, kBackV, 8, 8, {20, 20, 28, 255});
    // The letters follow the order of the AT_ and MT_ names in CollectLargeCardLayout. Both sides
    // also write out the starts 40 and 120: the first five icons end at 40 + 5 * 16 = 120, where
    // the other six begin.
    const char* const attack[5] = {"N", "C", "B", "H", "E"};
    const char* const kind[6] = {"H", "M", "S", "B", "E", "U"};
    for (int i = 0; i < 5; ++i) {
        art.Panel(40 + i * kIconSide, kIconV, kIconSide, kIconSide, 1, {150, 60, 50, 255}, {250, 250, 250, 255});
        art.Caption(40 + i * kIconSide, kIconV, kIconSide, kIconSide, attack[i], {255, 255, 255, 255}, 11, true);
    }
    for (int i = 0; i < 6; ++i) {
        art.Panel(120 + i * kIconSide, kIconV, kIconSide, kIconSide, 1, {50, 90, 150, 255}, {250, 250, 250, 255});
        art.Caption(120 + i * kIconSide, kIconV, kIconSide, kIconSide, kind[i], {255, 255, 255, 255}, 11, true);
    }
    // The notice banner: its caps and middle.
    art.Fill(0, kIconV, 12, 24, {120, 90, 30, 230});
    art.Fill(12, kIconV, 8, 24, {60, 50, 30, 220});
    art.Fill(20, kIconV, 12, 24, {120, 90, 30, 230});
    // The monster card inventory's page tabs (1-10) and group tabs (A-F).
    for (int i = 0; i < 10; ++i) {
        art.Panel(i * kPageTabW, kMonTabV, kPageTabW, kMonTabH, 1, {52, 60, 92, 255}, {150, 160, 200, 255});
        art.Caption(i * kPageTabW, kMonTabV, kPageTabW, kMonTabH, std::to_string(i + 1), {255, 255, 255, 255}, 11,
                    true);
    }
    for (int i = 0; i < 6; ++i) {
        // The second character is the terminating zero that makes a single letter a C string; i =
        // 5 gives "F".
        const char letter[2] = {static_cast<char>('A' + i), 0};
        art.Panel(i * kGroupTabW, kMonTabV + kMonTabH, kGroupTabW, kMonTabH, 1, {92, 62, 52, 255},
                  {210, 170, 120, 255});
        art.Caption(i * kGroupTabW, kMonTabV + kMonTabH, kGroupTabW, kMonTabH, letter, {255, 255, 255, 255}, 11, true);
    }
    return art.ToTga();
}

// These lines are shared by every layout of the collection, and the quads refer to the textures by
// the names given here. The last line break matters: the first quad is appended straight after it
// and needs a line of its own.
const char* const kCollectTextures = R"(texture iface file "MainInterface.tga" size 256 256
texture art file "CollectArt.tga" size 512 256
texture theme color 120 140 220 40 size 8 8
texture panel color 30 32 44 225 size 8 8
texture panel2 color 46 50 70 235 size 8 8
texture slot color 16 16 22 255 size 8 8
texture blank color 0 0 0 0 size 8 8
texture black color 0 0 0 255 size 8 8
)";

std::string Head(const char* root) {
    return std::string("root ") + root + "\n" + kCollectTextures;
}

// The page strip: First, Front, five page buttons, Next, Last from x on the row y.
std::string PageStrip(int x, int y) {
    // The strip is 220 wide (the last arrow starts at x + 200 and is 20 wide). Callers centre it
    // by hand: 110 in the 440 wide main window, 40 in the 300 wide choice window.
    std::string d = ArtButton("FirstPage", x, y, kArrowW, kArrowH, 0, kArrowV, kArrowW, kArrowH);
    d += ArtButton("FrontPage", x + 22, y, kArrowW, kArrowH, 3 * kArrowW, kArrowV, kArrowW, kArrowH);
    for (int i = 0; i < 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "PageBtn%02d", i + 1);
        // Page buttons are single quads without the Nor, Click and Over endings, and their names
        // count from 01 although i counts from 0.
        d += ArtQuad(name, x + 46 + 26 * i, y, kArrowW, kArrowH, 240, kArrowV, kArrowW, kArrowH);
    }
    d += ArtButton("NextPage", x + 178, y, kArrowW, kArrowH, 6 * kArrowW, kArrowV, kArrowW, kArrowH);
    d += ArtButton("LastPage", x + 200, y, kArrowW, kArrowH, 9 * kArrowW, kArrowV, kArrowW, kArrowH);
    return d;
}

// The three states lie on top of one another at one place. The suffix keeps names apart when a
// window has two such buttons: "" gives Reward02Able, "01" gives Reward02Able01.
std::string RewardButton(const std::string& suffix, int x, int y) {
    return ArtQuad("Reward02Able" + suffix, x, y, kRewardSide, kRewardSide, kRewardU, kBackV, kRewardSide, kRewardSide) +
           ArtQuad("Reward02Disable" + suffix, x, y, kRewardSide, kRewardSide, kRewardU + kRewardSide, kBackV,
                   kRewardSide, kRewardSide) +
           ArtQuad("Reward02Effect" + suffix, x, y, kRewardSide, kRewardSide, kRewardU + 2 * kRewardSide, kBackV,
                   kRewardSide, kRewardSide);
}

// Six cards to a row: card 7 (i = 6) goes back to x 28 and down to y 170. The twelve places make
// one list page, so the 13 C cards need a second.
int CardX(int i) {
    return 28 + 64 * (i % 6);
}
int CardY(int i) {
    return 86 + 84 * (i / 6);
}

// The main page and the list page use the same area, so their nodes overlap on purpose: the second
// row of cards (y 170 to 246) lies across the main page's line at 170 and its rank rows, but fits
// the list page's Panel05 (80 to 250).
std::string CollectMainLayout() {
    std::string d = Head("Collect_Main");
    d += DemoQuad("Frame", 0, 0, 440, 420, "texture iface uv 64 0 64 64");
    d += DemoQuad("Theme", 4, 4, 432, 20, "texture theme alpha");
    d += DemoQuad("WinTitle", 12, 5, 300, 18);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 398, 6, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 418, 6, 16, 16, "iface", kDemoAtlasButtonV);
    for (int t = 0; t < 6; ++t) {
        // The tabs are shown 8 pixels wider than they are painted; the last ends at 12 + 350 + 64
        // = 426, inside the 440 wide frame.
        d += ArtButton(kTabNames[t], 12 + 70 * t, 30, kTabW + 8, kTabH, TabU(t), TabV(t), kTabW, kTabH);
    }
    d += DemoQuad("Panel01", 8, 54, 424, 358, "texture panel alpha");
    d += DemoQuad("Panel02", 12, 58, 416, 350, "texture panel2 alpha");
    d += DemoQuad("Panel03", 16, 62, 408, 342, "texture blank alpha");
    d += DemoQuad("Panel04", 16, 62, 408, 342, "texture blank alpha");
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Card%02d", i + 1);
        d += DemoQuad(name, CardX(i), CardY(i), kMinW, kMinH, "texture slot");
        std::snprintf(name, sizeof(name), "CardBtn%02d", i + 1);
        // The offsets centre the 24 x 24 button on a 56 x 76 card: (56 - 24) / 2 = 16 and (76 -
        // 24) / 2 = 26.
        d += DemoQuad(name, CardX(i) + 16, CardY(i) + 26, kAddSide, kAddSide, "texture blank alpha");
    }
    // The looks exist once, at 0, 0, while the blank CardBtn01 to CardBtn12 above mark places of
    // the same size on the slots.
    d += ArtButton("CardBtn", 0, 0, kAddSide, kAddSide, kAddU, kArrowV, kAddSide, kAddSide);
    // The main page.
    d += DemoQuad("Text02", 24, 64, 240, 20);
    d += DemoQuad("Panel07", 20, 170, 400, 2, "texture theme alpha");
    d += DemoQuad("Text01", 24, 174, 240, 18);
    const char* const gauges[5] = {"AllRank", "SRank", "ARank", "BRank", "CRank"};
    for (int k = 0; k < 5; ++k) {
        // Both looks of a category stand on the same place. The five rows end at 194 + 88 + 18 =
        // 300, just above Text03 at 306.
        d += ArtQuad(std::string(kCategoryNames[k]) + "RankNonSelect", 24, 194 + 22 * k, kCatW, kCatH, CatU(k), CatV(k),
                     kCatW, kCatH);
        d += ArtQuad(std::string(kCategoryNames[k]) + "RankSelect", 24, 194 + 22 * k, kCatW, kCatH, CatU(k) + kCatW,
                     CatV(k), kCatW, kCatH);
        // The patch has one colour, so stretching it to any length shows no distortion.
        d += ArtQuad(std::string(gauges[k]) + "Gauge", 104, 196 + 22 * k, 240, 14, kGaugeU, kBackV, 8, 8);
    }
    d += DemoQuad("Text03", 24, 306, 200, 18);
    d += DemoQuad("RwAll", 24, 326, kCatW, kCatH, "texture panel alpha");
    d += RewardButton("", 104, 344);
    d += ArtQuad("RwGaugeBar", 150, 338, 200, 14, kGaugeU + 8, kBackV, 8, 8);
    // Same place and size as RwGaugeBar: the dark patch is the empty bar, the green one the filled
    // part.
    d += ArtQuad("RwGauge", 150, 338, 200, 14, kGaugeU, kBackV, 8, 8);
    d += ArtButton("RwFront", 360, 337, kArrowW, kArrowH, 3 * kArrowW, kArrowV, kArrowW, kArrowH);
    d += ArtButton("RwNext", 384, 337, kArrowW, kArrowH, 6 * kArrowW, kArrowV, kArrowW, kArrowH);
    // The list page.
    d += DemoQuad("Panel05", 20, 80, 400, 170, "texture panel alpha");
    d += DemoQuad("Panel06", 20, 252, 400, 20, "texture panel alpha");
    d += PageStrip(110, 254);
    d += DemoQuad("Panel08", 20, 276, 400, 126, "texture panel alpha");
    d += DemoQuad("Text04", 24, 280, 160, 18);
    d += RewardButton("01", 28, 302);
    d += DemoQuad("Text06", 72, 302, 340, 36);
    d += DemoQuad("Text05", 24, 342, 160, 18);
    d += DemoQuad("Text07", 24, 362, 392, 36);
    return d;
}

std::string CollectSmallCardLayout() {
    std::string d = Head("Collect_SCard");
    d += DemoQuad("SmallImage", 0, 0, kMinW, kMinH, "texture black");
    for (int g = 0; g < 4; ++g) {
        d += ArtQuad(std::string(kGradeLetters[g]) + "CardBack", 0, 0, kMinW, kMinH, g * kMinW, kBackV, kMinW, kMinH);
        // The badge sits in the lower right corner, 2 pixels from both edges: x is 56 - 14 - 2 =
        // 40 and y is 76 - 14 - 2 = 60.
        d += ArtQuad(std::string(kGradeLetters[g]) + "Card", kMinW - kBadgeSide - 2, kMinH - kBadgeSide - 2, kBadgeSide,
                     kBadgeSide, kBadgeU + g * kBadgeSide, kBackV, kBadgeSide, kBadgeSide);
    }
    d += ArtQuad("Unidentified", 16, 26, kUnknownSide, kUnknownSide, kUnknownU, kBackV, kUnknownSide, kUnknownSide);
    return d;
}

std::string CollectLargeCardLayout() {
    std::string d = Head("Collect_BCard");
    d += DemoQuad("Frame", 0, 0, kMaxW, kMaxH, "texture black");
    d += DemoQuad("Panel01", 4, 200, kMaxW - 8, kMaxH - 204, "texture panel alpha");
    for (int g = 0; g < 4; ++g) {
        // The back is the small card's 56 x 76 piece stretched to 220 x 330, so its edge grows
        // about four times thicker.
        d += ArtQuad(std::string(kGradeLetters[g]) + "CardBack", 0, 0, kMaxW, kMaxH, g * kMinW, kBackV, kMinW, kMinH);
        d += ArtQuad(std::string(kGradeLetters[g]) + "Card", kMaxW - 26, 6, 20, 20, kBadgeU + g * kBadgeSide, kBackV,
                     kBadgeSide, kBadgeSide);
    }
    for (int i = 0; i < 9; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Star%02d", i + 1);
        d += ArtQuad(name, 10 + 14 * i, 182, kStarSide, kStarSide, kStarU, kBackV, kStarSide, kStarSide);
    }
    // These names must keep the order of the letters painted by CollectArt (N, C, B, H, E and H,
    // M, S, B, E, U), because the icon is found by index alone.
    const char* const attack[5] = {"AT_Normal", "AT_Chief", "AT_Boss", "AT_Hero", "AT_Elite"};
    const char* const kind[6] = {"MT_Human", "MT_Magiclife", "MT_Spirit", "MT_Beast", "MT_Elemental", "MT_Undead"};
    for (int i = 0; i < 5; ++i) {
        // All five icons share one spot, and the six of the next loop share another 20 pixels to
        // the right, so two of one kind shown together would cover each other.
        d += ArtQuad(attack[i], 176, 180, kIconSide, kIconSide, 40 + i * kIconSide, kIconV, kIconSide, kIconSide);
    }
    for (int i = 0; i < 6; ++i) {
        d += ArtQuad(kind[i], 196, 180, kIconSide, kIconSide, 120 + i * kIconSide, kIconV, kIconSide, kIconSide);
    }
    d += DemoQuad("SerialNumber", 10, 206, 200, 16);
    d += ArtQuad("Unidentified", 98, 86, kUnknownSide, kUnknownSide, kUnknownU, kBackV, kUnknownSide, kUnknownSide);
    d += DemoQuad("Title", 8, 6, 180, 20);
    d += DemoQuad("Text", 10, 226, 200, 96);
    return d;
}

std::string CollectRewardChoiceLayout() {
    std::string d = Head("Collect_RwChoice");
    d += DemoQuad("Frame", 0, 0, 300, 150, "texture iface uv 64 0 64 64");
    d += DemoQuad("TextWin", 10, 10, 280, 22);
    for (int i = 0; i < 5; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Reward%02d", i + 1);
        d += DemoQuad(name, 34 + 48 * i, 50, 34, 34, "texture slot");
    }
    d += DemoAtlasButton("OkBtn", 50, 106, 90, 26);
    // Lies exactly over OkBtn, so it can stand in for the button without moving anything.
    d += DemoQuad("OkBtnDisable", 50, 106, 90, 26, "texture slot");
    d += DemoAtlasButton("CancelBtn", 160, 106, 90, 26);
    return d;
}

std::string CollectCardChoiceLayout() {
    std::string d = Head("Collect_CardChoice");
    d += DemoQuad("Frame", 0, 0, 300, 262, "texture iface uv 64 0 64 64");
    d += DemoQuad("Panel01", 8, 34, 284, 112, "texture panel alpha");
    for (int g = 0; g < 4; ++g) {
        // g + 2 skips the "Main" and "MyList" tabs, so S reads tab 2 and C reads tab 5.
        d += ArtButton(std::string(kGradeLetters[g]) + "Rank", 12 + 70 * g, 8, kTabW + 8, kTabH, TabU(g + 2), TabV(g + 2),
                       kTabW, kTabH);
    }
    for (int i = 0; i < 4; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "SelectCard%02d", i + 1);
        d += DemoQuad(name, 16 + 68 * i, 42, 64, 96, "texture slot");
    }
    d += PageStrip(40, 156);
    d += DemoAtlasButton("OkBtn", 50, 222, 90, 26);
    d += DemoAtlasButton("CancelBtn", 160, 222, 90, 26);
    return d;
}

std::string CollectPopupLayout() {
    std::string d = Head("Collect_GetPopup");
    d += DemoQuad("Panel01", 0, 0, 320, 40, "texture blank alpha");
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 300, 12, 16, 16, "iface", kDemoAtlasButtonV);
    // The middle stands at the banner's centre: the text widens it both ways.
    d += ArtQuad("BtnMiddle", 160, 8, 8, 24, 12, kIconV, 8, 24);
    // The caps touch the middle: the left one ends at 148 + 12 = 160 and the right one starts at
    // 160 + 8 = 168. The source numbers 0, 12 and 20 repeat the banner's fills in CollectArt.
    d += ArtQuad("Left", 148, 8, 12, 24, 0, kIconV, 12, 24);
    d += ArtQuad("BtnRight", 168, 8, 12, 24, 20, kIconV, 12, 24);
    d += DemoQuad("Text", 20, 8, 280, 24);
    return d;
}

// The monster card inventory: the portrait (the unknown card's picture until a click) with
// its caption and buttons, the group tabs over twenty icon slots, the page tabs under them,
// and the foldable list of item ids at the right (its slide bar nodes stand 5 pixels right
// of and 25 below the place the window moves the bar to).
std::string MonsterCardInventoryLayout() {
    std::string d = Head("MonsterCardInventory");
    d += DemoQuad("Panel01", 0, 0, 470, 330, "texture iface uv 64 0 64 64");
    d += DemoQuad("Panel02", 8, 8, 300, 84, "texture panel alpha");
    d += ArtQuad("MonFace", 16, 14, 72, 72, kUnknownU, kBackV, kUnknownSide, kUnknownSide);
    d += DemoQuad("SubText01", 96, 18, 206, 20);
    d += DemoNumberedButton(1, 96, 58, 110, 24, "iface", kDemoAtlasButtonV);
    d += DemoNumberedButton(2, 212, 58, 90, 24, "iface", kDemoAtlasButtonV);
    d += DemoQuad("Panel04", 8, 98, 300, 224, "texture panel2 alpha");
    for (int i = 0; i < 6; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "AtbTab%02d", i + 1);
        d += ArtQuad(name, 14 + 48 * i, 104, kGroupTabW, kMonTabH, i * kGroupTabW, kMonTabV + kMonTabH, kGroupTabW,
                     kMonTabH);
    }
    for (int i = 0; i < 20; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "IconSlot%02d", i + 1);
        // Five slots to a row, four rows; the last row ends at 128 + 120 + 34 = 282, above the
        // page tabs at 294.
        d += DemoQuad(name, 26 + 56 * (i % 5), 128 + 40 * (i / 5), 34, 34, "texture slot");
    }
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "Tab%02d", i + 1);
        d += ArtQuad(name, 14 + 29 * i, 294, kPageTabW, kMonTabH, i * kPageTabW, kMonTabV, kPageTabW, kMonTabH);
    }
    d += DemoQuad("Panel03", 316, 8, 146, 314, "texture panel alpha");
    d += DemoQuad("ListBox", 322, 14, 116, 180, "texture slot");
    d += DemoQuad("ColumnBarNor", 322, 14, 116, 18, "texture blank alpha");
    d += DemoQuad("ColumnBarClick", 322, 14, 116, 18, "texture theme alpha");
    d += DemoQuad("ColumnBarOver", 322, 14, 116, 18, "texture theme alpha");
    d += DemoQuad("Column", 326, 15, 108, 16);
    d += DemoAtlasQuad("SlideBar", 445, 51, 12, 156, "0 64 64 16");
    // The bar's parts join without gaps: the upper button ends at 39 + 12 = 51, where the bar
    // starts, and the bar ends at 51 + 156 = 207, where the lower button starts.
    d += DemoAtlasButton("SlideBar_UpBtn", 445, 39, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 445, 207, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 445, 51, 12, 24, "64 0 64 64");
    return d;
}

// A card's picture: the grade's colour, a frame, a monster's outline and the name.
std::vector<std::uint8_t> CardPicture(const DemoCard& card, int w, int h) {
    DemoPicture picture(static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
    // A grade of 4 or more would read past the four colours, so it gets grey instead.
    // BuildDemoCollect relies on this for AncientStonie01, which is given grade 4.
    const DemoColour fill = card.m_uiGrade < 4 ? kGradeColours[card.m_uiGrade] : DemoColour{120, 120, 120, 255};
    // The frame grows with the picture: 56 / 20 + 1 = 3 for the small one, 220 / 20 + 1 = 12 for
    // the large. Inside it the grade's colour is darkened to a third.
    picture.Panel(0, 0, w, h, w / 20 + 1, {static_cast<std::uint8_t>(fill.r / 3), static_cast<std::uint8_t>(fill.g / 3),
                                           static_cast<std::uint8_t>(fill.b / 3), 255},
                  fill);
    // Halving before adding 60 keeps each channel in a byte: even 255 gives only 187.
    picture.Fill(w / 4, h / 5, w / 2, h / 3, {static_cast<std::uint8_t>(fill.r / 2 + 60),
                                              static_cast<std::uint8_t>(fill.g / 2 + 60),
                                              static_cast<std::uint8_t>(fill.b / 2 + 60), 255});
    picture.Caption(0, h / 2, w, h / 4, DemoText(card.m_pcDisplay), {255, 255, 255, 255}, w > 100 ? 24 : 11, true);
    std::vector<std::uint8_t> bytes = NiEncodePNGRgba(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h),
                                                      picture.GetPixels());
    // An empty result counts as failure, and the tool stops here rather than add an empty picture
    // to the data.
    if (bytes.empty()) {
        std::fprintf(stderr, "demodata: a card picture cannot be encoded\n");
        std::abort();
    }
    return bytes;
}

// One text with the table file it goes to and the id it is stored under.
struct CollectText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// The ids are the keys of the texts and are kept as they are. Equal words may stand under two ids
// and are still separate texts, as with the two "수집 현황" rows. Where a text holds %s or %d, keep
// their number, kind and order when rewording it.
const CollectText kCollectTexts[] = {
    {"TextData2.zrn", 0x73A0CCBB, "No.%d %s등급 %s%02d-%04d"},
    {"TextData2.zrn", 0xFF43606C, "S"},
    {"TextData2.zrn", 0xFF434E6C, "A"},
    {"TextData2.zrn", 0xFF434F6C, "B"},
    {"TextData2.zrn", 0xFF43506C, "C"},
    {"TextData2.zrn", 0x305A715C, "%s (미등록)"},
    {"TextData2.zrn", 0x1F34296C, "%s  %s  별 %d개"},
    {"TextData2.zrn", 0x879E788A, "다른 플레이어의 카드"},
    {"TextData2.zrn", 0x29B78270, "수집 현황"},
    {"TextData2.zrn", 0x09402D28, "나의 앨범"},
    {"TextData2.zrn", 0xCCF8BD24, "S 등급 카드"},
    {"TextData2.zrn", 0xBAF8BD24, "A 등급 카드"},
    {"TextData2.zrn", 0xBBF8BD24, "B 등급 카드"},
    {"TextData2.zrn", 0xBCF8BD24, "C 등급 카드"},
    {"TextData2.zrn", 0x61ACD297, "전체 등급 보상"},
    {"TextData2.zrn", 0x5DA17B46, "S 등급 보상"},
    {"TextData2.zrn", 0x5D8F7B46, "A 등급 보상"},
    {"TextData2.zrn", 0x5D907B46, "B 등급 보상"},
    {"TextData2.zrn", 0x5D917B46, "C 등급 보상"},
    {"TextData2.zrn", 0x284C2907, "전체"},
    {"TextData2.zrn", 0x2659160A, "S 등급"},
    {"TextData2.zrn", 0x1459160A, "A 등급"},
    {"TextData2.zrn", 0x1559160A, "B 등급"},
    {"TextData2.zrn", 0x1659160A, "C 등급"},
    {"TextData2.zrn", 0x42B25CC8, "수집 현황"},
    {"TextData2.zrn", 0x0153107C, "최근 등록한 카드"},
    {"TextData2.zrn", 0xC9F6430B, "수집 보상"},
    {"TextData2.zrn", 0x14398459, "이미 받은 보상입니다."},
    {"TextData2.zrn", 0x1FAC8854, "카드 %d/%d장: 더 모으면 받을 수 있습니다."},
    {"TextData2.zrn", 0x80AA90B8, "보상을 받을 수 있습니다."},
    {"TextData2.zrn", 0xFC3B2029, "카드 목록"},
    {"TextData2.zrn", 0xAFC80C0E, "다음 보상"},
    {"TextData2.zrn", 0xF9331D62, "앨범에 카드 넣기"},
    {"TextData2.zrn", 0x94ACCDC3, "카드 바꾸기"},
    {"TextData2.zrn", 0xA0C6C4D8, "카드 빼기"},
    {"TextData2.zrn", 0xCA4E0B0B, "이 등급의 카드를 %d장 모으면 보상을 받습니다."},
    {"TextData2.zrn", 0x6C8A69A3, "칭호 '%s'을(를) 얻는 카드입니다."},
    {"TextData2.zrn", 0x58935FB7, "등록하면 칭호를 얻는 카드입니다."},
    {"TextData2.zrn", 0xD6502307, "칭호가 없는 카드입니다."},
    {"TextData2.zrn", 0x0C42803F, "받을 보상을 하나 고르세요."},
    {"TextData2.zrn", 0x58826C81, "앨범에 넣을 카드를 고르세요."},
    {"TextData2.zrn", 0xCB311722, "새 수집 보상이 생겼습니다!"},
    {"TextData2.zrn", 0xB443281E, "이미 보고 있는 카드입니다."},
    {"TextData2.zrn", 0xC6F2DFC5, "카드 창을 더 열 수 없습니다."},
    {"TextData2.zrn", 0xC2C6B60F, "카드를 여는 중입니다."},
    {"TextData2.zrn", 0x5BAE6CCC, "지금은 카드를 열 수 없습니다."},
    {"TextData2.zrn", 0x78E5D9D9, "%s 카드를 등록했습니다."},
    {"TextData2.zrn", 0xB5E1DDDF, "앨범에서 카드를 뺐습니다."},
    {"TextData2.zrn", 0x4C7F8F8C, "앨범에 카드를 넣었습니다."},
    {"TextData2.zrn", 0xACFBB5B0, "수집 보상을 받았습니다."},
    {"TextData2.zrn", 0xC644301E, "이 카드를 등록하시겠습니까?"},
    {"TextData2.zrn", 0x004B7C71, "별이 더 많은 카드가 등록되어 있습니다. 그래도 등록하시겠습니까?"},
    {"TextData2.zrn", 0x00516870, "별이 같은 카드가 등록되어 있습니다. 등록하시겠습니까?"},
    {"TextData2.zrn", 0x182F3381, "별이 더 적은 카드가 등록되어 있습니다. 이 카드로 바꾸시겠습니까?"},
    {"TextData2.zrn", 0xFEAD796C, "미확인 카드: %s"},
    {"TextData.zrn", 0x023B3846, "일반 몬스터"},
    {"TextData.zrn", 0xFB2A3C41, "대장 몬스터"},
    {"TextData.zrn", 0xF0003D4D, "보스 몬스터"},
    {"TextData.zrn", 0xE606394C, "영웅 몬스터"},
    {"TextData.zrn", 0xFF2B4B41, "정예 몬스터"},
    {"TextData.zrn", 0xA9F5E9F8, "인간형"},
    {"TextData.zrn", 0xE134373B, "마법 생물"},
    {"TextData.zrn", 0xF8FBFAF4, "정령"},
    {"TextData.zrn", 0x99F5FBEC, "야수"},
    {"TextData.zrn", 0xEE353644, "원소"},
    {"TextData.zrn", 0xE6F5EDEF, "언데드"},
};

} // namespace

// The layouts name their picture just "CollectArt.tga"; BuildDemoCollect adds that file to the
// same ResMenu/Game folder the layouts go to.
std::vector<DemoWindowLayout> DemoCollectLayouts() {
    return {
        {"ResMenu/Game/Collect_Main.nif", CollectMainLayout()},
        {"ResMenu/Game/Collect_SCard.nif", CollectSmallCardLayout()},
        {"ResMenu/Game/Collect_BCard.nif", CollectLargeCardLayout()},
        {"ResMenu/Game/Collect_RwChoice.nif", CollectRewardChoiceLayout()},
        {"ResMenu/Game/Collect_CardChoice.nif", CollectCardChoiceLayout()},
        {"ResMenu/Game/Collect_GetPopup.nif", CollectPopupLayout()},
        {"ResMenu/Game/MonsterCardInventory.nif", MonsterCardInventoryLayout()},
    };
}

// Each row is taken from NewRow, filled and then handed back with Add under the same table name; a
// row that is not added would be lost.
void BuildDemoCollect(DemoTables& tables) {
    for (std::size_t i = 0; i < std::size(kDemoCards); ++i) {
        const DemoCard& card = kDemoCards[i];
        // The id is the position plus 1, so inserting a card in the middle of kDemoCards renumbers
        // those after it. Append new cards at the end to keep the ids.
        const auto id = static_cast<std::uint16_t>(i + 1);
        ZrnRowBuilder row = tables.NewRow("CollectCard.zrn");
        // The name field takes bytes 2 to 33, so the grade follows at 34. The value at 38 is the
        // grade plus 1 and matches the ids written to CollectCardGroupDesc.zrn below: an S card
        // has grade 0 and group 1.
        row.U16(0, id).Text(2, 32, card.m_pcName).U32(34, card.m_uiGrade).U32(38, card.m_uiGrade + 1);
        tables.Add("CollectCard.zrn", row);
        ZrnRowBuilder view = tables.NewRow("CollectCardView.zrn");
        const std::string desc = DemoText(std::string(card.m_pcDisplay) + "의 모습이 담긴 카드. 수집첩에 등록하면 "
                                          "수집 현황에 더해집니다.");
        // The fields follow one another without gaps: 2 + 32 = 34, 34 + 64 = 98, 98 + 256 = 354,
        // 354 + 32 = 386. Changing one length shifts all the later offsets. The cast in the last
        // field holds the number only up to 255 cards.
        view.U16(0, id)
            .Text(2, 32, card.m_pcName)
            .Text(34, 64, DemoText(std::string(card.m_pcDisplay) + " 카드"))
            .Text(98, 256, desc)
            .Text(354, 32, card.m_pcMob)
            .U8(386, static_cast<std::uint8_t>(i + 1));
        tables.Add("CollectCardView.zrn", view);
        // The picture files are named after the card's inx name, so renaming a card renames its
        // two pictures with it.
        tables.AddFile(std::string("ResMenu/Collect/Min/") + card.m_pcName + ".png", CardPicture(card, kMinW, kMinH));
        tables.AddFile(std::string("ResMenu/Collect/Max/") + card.m_pcName + ".png", CardPicture(card, kMaxW, kMaxH));
    }
    // The large card window's first picture.
    tables.AddFile("ResMenu/Collect/Max/AncientStonie01.png", CardPicture({"AncientStonie01", "카드", 4, ""}, kMaxW, kMaxH));
    // One description per grade, in the order S, A, B, C.
    const char* const groups[4] = {"전설 속의 괴물", "강력한 괴물", "숲의 짐승", "흔한 몬스터"};
    for (std::uint32_t g = 0; g < 4; ++g) {
        ZrnRowBuilder row = tables.NewRow("CollectCardGroupDesc.zrn");
        row.U32(0, g + 1).Text(4, 72, DemoText(groups[g]));
        tables.Add("CollectCardGroupDesc.zrn", row);
    }
    for (const DemoCardReward& reward : kDemoCardRewards) {
        ZrnRowBuilder row = tables.NewRow("CollectCardReward.zrn");
        // Every item becomes its own row, so reward 2 adds six rows with the same id.
        row.U16(0, reward.m_usId)
            .U32(2, reward.m_uiCategory)
            .U16(6, reward.m_usRequired)
            .Text(8, 64, reward.m_pcItem)
            .U16(72, reward.m_usCount);
        tables.Add("CollectCardReward.zrn", row);
    }
    ZrnRowBuilder title = tables.NewRow("CollectCardTitle.zrn");
    // The title refers to its card by name, so this text must match an entry of kDemoCards
    // exactly.
    title.U8(0, 1).Text(4, 32, "CardDragon");
    tables.Add("CollectCardTitle.zrn", title);
    tables.AddFile("ResMenu/Game/CollectArt.tga", CollectArt());
    for (const CollectText& text : kCollectTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
