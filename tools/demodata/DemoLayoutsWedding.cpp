// The layouts and texts of the wedding windows: the proposal, its answer and result, the
// offer to enter the wedding, and the community panel's wedding page.

#include "tools/demodata/DemoTables.h"
#include "tools/demodata/DemoWindowLayouts.h"

#include <cstdint>
#include <string>

namespace {

// Builds the text descriptions of five wedding windows and supplies the strings that go with them.
// Each layout builder calls DemoWeddingHead first for the root, texture, frame and title strip,
// then appends its own panels, fields and buttons at fixed positions. DemoWeddingLayouts collects
// the results with their window paths. Separately, BuildDemoWeddingTexts walks a constant table
// and adds each entry to the text tables the caller passes in. The two entry points do not depend
// on each other and can run in either order.
constexpr const char* kWeddingFrameUv = "0 0 64 64";
constexpr const char* kWeddingPanelUv = "64 0 64 64";
constexpr const char* kWeddingDarkUv = "128 0 64 32";
constexpr const char* kWeddingFieldUv = "0 64 64 16";

// The frame, the theme strip, the title, the help link (when asked) and the close button
// (when asked).
std::string DemoWeddingHead(const char* root, int w, int h, bool help, bool close) {
    // The root and texture lines open the string, so a builder must start from this result and
    // append to it, not put nodes in front of it.
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad("Frame", 0, 0, w, h, kWeddingFrameUv);
    d += DemoAtlasQuad("Theme", 4, 4, w - 8, 18, kWeddingDarkUv);
    // The title stops 6 before the help link: at a width of 300 it ends at 252 and the link begins
    // at 258. The width stays the same when either button is left out.
    d += DemoQuad("WinTitle", 12, 5, w - 60, 16);
    // Both buttons are placed from the right edge, independently of each other. Without a close
    // button the help link keeps its place at w - 42 and the corner stays empty.
    if (help) {
        d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", w - 42, 5, 16, 16, "iface", kDemoAtlasButtonV);
    }
    if (close) {
        d += DemoButton("ClsNor", "ClsClick", "ClsOver", w - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    }
    return d;
}

// The proposal: a label over a many-line field and the send button.
std::string DemoWeddingProposeInputLayout() {
    std::string d = DemoWeddingHead("WeddingProposeInput", 300, 190, true, true);
    d += DemoAtlasQuad("Panel01", 6, 26, 288, 158, kWeddingPanelUv);
    d += DemoQuad("Text01", 16, 32, 268, 18);
    // The field node is set 4 inside this panel on all sides (18, 58, 264 by 76 within 14, 54, 272
    // by 84). The panel supplies the background, so the two must be moved and resized together.
    d += DemoAtlasQuad("Panel02", 14, 54, 272, 84, kWeddingDarkUv);
    d += DemoQuad("Text01_Field", 18, 58, 264, 76);
    // Lies over the lower end of Panel01, both ending at y 184, and carries the send button. The
    // button is centred: 100 free on either side of its 100 width.
    d += DemoAtlasQuad("Panel03", 6, 144, 288, 40, kWeddingPanelUv);
    d += DemoAtlasButton("Btn01", 100, 150, 100, 26);
    return d;
}

// The answer: the proposer's line over the received text, the answer field, accept and
// decline (no close button).
std::string DemoWeddingProposeOutputLayout() {
    // The last two arguments ask for the help link but no close button, which leaves Btn01 and
    // Btn02 as the window's own buttons for answering.
    std::string d = DemoWeddingHead("WeddingProposeOutput", 300, 250, true, false);
    d += DemoAtlasQuad("Panel01", 6, 26, 288, 218, kWeddingPanelUv);
    d += DemoQuad("Text01", 16, 32, 268, 18);
    d += DemoAtlasQuad("Panel02", 14, 54, 272, 84, kWeddingDarkUv);
    d += DemoQuad("Text01_Field", 18, 58, 264, 76);
    d += DemoQuad("Text02", 16, 146, 268, 18);
    // A single-line answer field, 24 high against 84 for the received text above; the text node
    // inside it spans 172 to 190 of the panel's 168 to 192.
    d += DemoAtlasQuad("Panel03", 14, 168, 272, 24, kWeddingDarkUv);
    d += DemoQuad("Text02_Field", 18, 172, 264, 18);
    d += DemoAtlasButton("Btn01", 40, 208, 100, 26);
    d += DemoAtlasButton("Btn02", 160, 208, 100, 26);
    return d;
}

// The result: the answer line, the result message and OK.
std::string DemoWeddingProposeResultLayout() {
    std::string d = DemoWeddingHead("WeddingProposeResult", 300, 220, true, true);
    d += DemoAtlasQuad("Panel01", 6, 26, 288, 188, kWeddingPanelUv);
    // Here the Text02 pair stands above Text01_Field, and there is no Text01 label. The numbers in
    // the names therefore do not give the order from top to bottom.
    d += DemoQuad("Text02", 16, 32, 90, 18);
    d += DemoAtlasQuad("Panel02", 106, 32, 180, 20, kWeddingDarkUv);
    d += DemoQuad("Text02_Field", 110, 32, 174, 20);
    d += DemoAtlasQuad("Panel03", 14, 60, 272, 100, kWeddingDarkUv);
    d += DemoQuad("Text01_Field", 18, 64, 264, 92);
    d += DemoAtlasButton("Btn01", 100, 178, 100, 26);
    return d;
}

// The entry offer: four labelled values, the notice line, enter and cancel.
std::string DemoWeddingEntryLayout() {
    std::string d = DemoWeddingHead("WeddingEntry", 320, 230, false, true);
    d += DemoAtlasQuad("Panel01", 6, 26, 308, 122, kWeddingPanelUv);
    // Labels run from Text01 to Text04, at y 32, 60, 88 and 116; the last row ends at 138 inside a
    // panel ending at 148. The notice below takes the next number, Text05, so a fifth row would
    // need both more height and another name for the notice.
    for (int i = 0; i < 4; ++i) {
        const std::string label = "Text0" + std::to_string(i + 1);
        d += DemoQuad(label, 16, 32 + 28 * i, 100, 22);
        // The field brings its own background here, unlike the proposal windows, where a plain
        // field node lies on a separate panel.
        d += DemoAtlasQuad(label + "_Field", 120, 32 + 28 * i, 184, 22, kWeddingDarkUv);
    }
    d += DemoAtlasQuad("Panel02", 6, 152, 308, 72, kWeddingPanelUv);
    d += DemoQuad("Text05", 16, 156, 288, 20);
    // Enter and cancel cover 50 to 150 and 170 to 270, leaving 50 free at either side of the 320
    // wide window.
    d += DemoAtlasButton("Btn01", 50, 188, 100, 26);
    d += DemoAtlasButton("Btn02", 170, 188, 100, 26);
    return d;
}

// The community panel's wedding page: the partner's details, the status and the wedding
// date, the six page buttons along the bottom.
std::string DemoWeddingInfoLayout() {
    std::string d = DemoWeddingHead("WeddingInfo", 420, 470, true, true);
    d += DemoAtlasQuad("IconSlot", 8, 5, 16, 16, kWeddingFieldUv);
    d += DemoAtlasQuad("Plane", 6, 50, 408, 380, kWeddingPanelUv);
    d += DemoQuad("Text04", 10, 26, 120, 18);
    d += DemoQuad("Category", 140, 26, 120, 18);
    d += DemoQuad("Text01", 16, 60, 120, 18);
    d += DemoAtlasQuad("Text01_Field", 16, 82, 388, 70, kWeddingDarkUv);
    d += DemoQuad("Text02", 16, 166, 120, 18);
    d += DemoAtlasQuad("Text02_Field", 140, 166, 264, 20, kWeddingDarkUv);
    d += DemoQuad("Text03", 16, 196, 120, 18);
    d += DemoAtlasQuad("Text03_Field", 140, 196, 264, 20, kWeddingDarkUv);
    // The strip behind the page buttons, from 434 to 460, starting 4 below the end of the page's
    // panel at 430.
    d += DemoAtlasQuad("Base", 6, 434, 408, 26, kWeddingFieldUv);
    const char* tabs[][2] = {{"Friend", "Friend"},   {"Master", "HolyPromise"},   {"Guild", "Guild"},
                             {"Wedding", "Wedding"}, {"PartyMatch", "PartyMatch"}, {"GuildAcademy", "GuildAcademy"}};
    // The first name of each pair goes to the button, the second to the label on it. They are kept
    // apart because they can differ: the button "Master" carries the label "HolyPromise". Steps of
    // 68 put the sixth button at 8 + 68 * 5 = 348, ending at 412, just inside the strip's end at
    // 414.
    for (int i = 0; i < 6; ++i) {
        d += DemoAtlasButton(tabs[i][0], 8 + 68 * i, 436, 64, 22);
        d += DemoQuad(tabs[i][1], 10 + 68 * i, 440, 60, 16);
    }
    return d;
}

// One string with the table file and the number it is filed under. The pointers refer to string
// literals, which live as long as the program, so nothing has to be freed.
struct DemoWeddingText {
    const char* m_pcFile;
    std::uint32_t m_uiId;
    const char* m_pcText;
};

// An entry is found by file and number together, and the entries are spread over three table
// files, so keep both when rewording. Placeholders belong to the text as well: the guest count
// takes %d, names, times and places take %s, and the date entry is a strftime pattern. Swapping %s
// and %d would make a printf-style call read its argument as the wrong type.
const DemoWeddingText kDemoWeddingTexts[] = {
    // The proposal, its answer and result.
    {"TextData.zrn", 0x84C0B9CA, "청혼"},
    {"TextData.zrn", 0x20440A48, "청혼의 말을 적어 주세요."},
    {"TextData.zrn", 0xA6BE8DE4, "확인"},
    {"TextData.zrn", 0xE8F3BFE1, "청혼할 상대를 먼저 선택하세요."},
    {"TextData.zrn", 0x1F64505F, "%s 님의 청혼"},
    {"TextData.zrn", 0x020ADDDE, "대답"},
    {"TextData.zrn", 0xFC131F1F, "거절하기"},
    {"TextData.zrn", 0x94C274D7, "청혼 결과"},
    {"TextData.zrn", 0x1C624F72, "%s 님이 청혼을 받아들였습니다."},
    {"TextData.zrn", 0xEE51F60D, "%s 님이 청혼을 거절했습니다."},
    // The entry offer.
    {"TextData.zrn", 0xE3FEFE20, "결혼식 입장"},
    {"TextData.zrn", 0x2D51287F, "신랑"},
    {"TextData.zrn", 0xDE02D6EB, "신부"},
    {"TextData.zrn", 0x274B5F5B, "입장 시작"},
    {"TextData.zrn", 0x86E6B8C0, "결혼식 시작"},
    {"TextData.zrn", 0x759FEBE9, "결혼식장에 입장하시겠습니까?"},
    {"TextData.zrn", 0xE71DE12C, "입장"},
    {"TextData.zrn", 0xDF01DB26, "취소"},
    // The wedding page.
    {"TextData.zrn", 0x3EC0776D, "배우자 정보"},
    {"TextData.zrn", 0xD912252F, "결혼 상태"},
    {"TextData.zrn", 0x2F5A867E, "결혼 날짜"},
    {"TextData.zrn", 0xF60E213E, "청혼 가능"},
    {"TextData.zrn", 0xFD10DFDA, "결혼"},
    {"TextData.zrn", 0xED0D2825, "이혼 대기"},
    {"TextData.zrn", 0xA503DADA, "배우자 : %s"},
    {"TextData.zrn", 0xEF03E3DE, "하객 수 : %d"},
    {"TextData.zrn", 0x3B71153C, "결혼식 : %s"},
    {"TextData.zrn", 0xDF0C2F2B, "진행 중"},
    {"TextData.zrn", 0x41482147, "장소 : %s"},
    {"TextData2.zrn", 0x49121793, "%Y-%m-%d %H:%M"},
    // The server's notices.
    {"TextData.zrn", 0x7AFED2CE, "결혼식이 %s 에 잡혔습니다."},
    {"TextData.zrn", 0x8908C0D3, "결혼식이 %s 로 바뀌었습니다."},
    {"TextData.zrn", 0xEE1DE136, "지금은 결혼식에 입장할 수 없습니다."},
    {"TextData3.zrn", 0x80703D5D, "결혼식 시간이 올바르지 않습니다."},
    {"TextData.zrn", 0x69B4ABA3, "결혼식이 끝났습니다."},
    {"TextData.zrn", 0xCAEDDB1D, "결혼식을 취소하시겠습니까?"},
    {"TextData.zrn", 0x0A6E6E51, "상대가 결혼식 취소를 원합니다."},
    {"TextData.zrn", 0x7CBCC7B9, "결혼식이 취소되었습니다."},
    {"TextData.zrn", 0x1030E51D, "이혼했습니다."},
    {"TextData2.zrn", 0x89C0CDB9, "결혼 반지를 잃어버렸습니다."},
};

} // namespace

std::vector<DemoWindowLayout> DemoWeddingLayouts() {
    // The strings are built anew on every call and returned by value, so the caller owns them.
    // Each root name passed to DemoWeddingHead equals the file name here without its ending; keep
    // the two alike when adding a window.
    return {
        {"ResMenu/Game/WeddingProposeInput.nif", DemoWeddingProposeInputLayout()},
        {"ResMenu/Game/WeddingProposeOutput.nif", DemoWeddingProposeOutputLayout()},
        {"ResMenu/Game/WeddingProposeResult.nif", DemoWeddingProposeResultLayout()},
        {"ResMenu/Game/WeddingEntry.nif", DemoWeddingEntryLayout()},
        {"ResMenu/Game/WeddingInfo.nif", DemoWeddingInfoLayout()},
    };
}

// Adds to the caller's tables without clearing them first, so texts from other builders can be
// gathered in the same object. Each literal goes through DemoText before it is stored, and a new
// row in the table above is picked up without any change here.
void BuildDemoWeddingTexts(DemoTables& tables) {
    for (const DemoWeddingText& text : kDemoWeddingTexts) {
        AddDemoText(tables, text.m_pcFile, text.m_uiId, DemoText(text.m_pcText));
    }
}
