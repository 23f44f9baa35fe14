// The layouts of the friend list, friend finder, friend call, name input, holy promise, chat
// block list, party finder and shout windows.

#include "tools/demodata/DemoWindowLayouts.h"

#include <string>

namespace {

// The interface atlas regions these windows draw with (the kingdom-quest window's).
constexpr const char* kFriendsFrameUv = "0 0 64 64";
// The four numbers are the region's left, top, width and height in the 256 by 256 atlas: this one
// starts at 64, 0 and is 64 pixels wide and high.
constexpr const char* kFriendsPanelUv = "64 0 64 64";
constexpr const char* kFriendsDarkUv = "128 0 64 32";
constexpr const char* kFriendsFieldUv = "0 64 64 16";

// Starts a layout's text, so its result must come first and the other helpers append to it. The
// outer quad's name is a parameter because the windows differ in it: "Frame" by default, "Panel01"
// or "Plane01" in others.
std::string FriendsHead(const char* root, int w, int h, const char* frame = "Frame") {
    // The texture line gives the atlas the name "iface", which the DemoButton calls below pass as
    // their texture.
    std::string d = std::string("root ") + root + "\ntexture iface file \"MainInterface.tga\" size 256 256\n";
    d += DemoAtlasQuad(frame, 0, 0, w, h, kFriendsFrameUv);
    // The strip keeps a margin of 4 pixels on both sides: a window 420 wide gets one of 412.
    d += DemoAtlasQuad("Theme", 4, 4, w - 8, 18, kFriendsDarkUv);
    return d;
}

// A title line, the close button and the help link at the frame's top.
std::string FriendsTitle(int w) {
    std::string d = DemoAtlasQuad("IconSlot", 8, 5, 16, 16, kFriendsFieldUv);
    // Ends at w - 52, ten pixels before the help link. With w = 420 the title covers 28 to 368,
    // the help link starts at 378 and the close button covers 398 to 414.
    d += DemoQuad("WinTitle", 28, 5, w - 80, 18);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", w - 42, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", w - 22, 5, 16, 16, "iface", kDemoAtlasButtonV);
    return d;
}

// A list box with its header frames (`bar` + Nor / Click / Over), its columns (name, x,
// width) and its scroll bar (`track`, its buttons, and the slider when named).
std::string FriendsList(const std::string& box, const std::string& bar, int x, int y, int w, int h,
                        std::initializer_list<std::pair<std::string, std::pair<int, int>>> columns,
                        const std::string& track, const char* slider) {
    // The box takes x, y, w and h as given, but the scroll bar stands outside it: the whole list
    // is w + 14 wide, and the caller must leave that room in its panel.
    std::string d = DemoAtlasQuad(box, x, y, w, h, kFriendsDarkUv);
    d += DemoButton(bar + "Nor", bar + "Click", bar + "Over", x, y, w, 18, "iface", kDemoAtlasButtonV);
    for (const auto& [name, place] : columns) {
        // The column's x counts from the window's edge, not from the box; only its y follows the
        // list. Moving a list sideways therefore means changing its columns as well.
        d += DemoQuad(name, place.first, y + 2, place.second, 14);
    }
    // The track fills the height between two buttons of 12 pixels, hence h - 24. For y = 74 and h
    // = 266 the upper button covers 74 to 86, the track 86 to 328 and the lower button 328 to 340.
    d += DemoAtlasQuad(track, x + w + 2, y + 12, 12, h - 24, kFriendsFieldUv);
    d += DemoAtlasButton(track + "_UpBtn", x + w + 2, y, 12, 12);
    d += DemoAtlasButton(track + "_DnBtn", x + w + 2, y + h - 12, 12, 12);
    // Callers pass nullptr for a list without a slider; the test also keeps a null pointer from
    // being made into a string.
    if (slider) {
        d += DemoAtlasQuad(slider, x + w + 2, y + 12, 12, 24, kFriendsPanelUv);
    }
    return d;
}

// The six community tabs along the bottom with their label places.
std::string FriendsTabs(int y) {
    // The places are fixed for windows 420 wide: the sixth tab starts at 8 + 68 * 5 = 348 and ends
    // at 412, just inside this base, which ends at 414.
    std::string d = DemoAtlasQuad("Base", 6, y - 2, 408, 26, kFriendsFieldUv);
    // First the button's name, then the name of its label's quad. They are the same except for
    // "Master", whose label is "HolyPromise". The loop's bound of 6 must follow the number of
    // pairs.
    const char* tabs[][2] = {{"Friend", "Friend"},   {"Master", "HolyPromise"},   {"Guild", "Guild"},
                             {"Wedding", "Wedding"}, {"PartyMatch", "PartyMatch"}, {"GuildAcademy", "GuildAcademy"}};
    for (int i = 0; i < 6; ++i) {
        d += DemoAtlasButton(tabs[i][0], 8 + 68 * i, y, 64, 22);
        d += DemoQuad(tabs[i][1], 10 + 68 * i, y + 4, 60, 16);
    }
    return d;
}

std::string DemoFriendListLayout() {
    std::string d = FriendsHead("FriendList", 420, 470);
    d += FriendsTitle(420);
    // The friend page and the finder page use the same rectangle, and the elements of both are
    // always written. The layout text doesn't say which page shows.
    d += DemoAtlasQuad("Plane", 6, 50, 408, 346, kFriendsPanelUv);
    d += DemoAtlasQuad("FindPlane", 6, 50, 408, 346, kFriendsPanelUv);
    d += DemoQuad("Text01", 10, 26, 120, 18);
    d += DemoQuad("Category", 140, 26, 120, 18);
    // Each tab has an Off button and an On picture on the same place, so the two must be moved
    // together.
    d += DemoAtlasButton("List_Tab_Off", 270, 26, 68, 20);
    d += DemoAtlasQuad("List_Tab_On", 270, 26, 68, 20, kFriendsFieldUv);
    d += DemoAtlasButton("Find_Tab_Off", 342, 26, 68, 20);
    d += DemoAtlasQuad("Find_Tab_On", 342, 26, 68, 20, kFriendsFieldUv);
    d += DemoAtlasButton("Title01", 12, 54, 130, 18);
    d += DemoAtlasButton("Title02", 144, 54, 100, 18);
    d += DemoAtlasButton("Title03", 246, 54, 60, 18);
    d += DemoAtlasButton("Title04", 308, 54, 84, 18);
    // The two wide titles cover the same span as Title02 to Title04, from 144 to 392, as another
    // heading for the same rows.
    d += DemoAtlasButton("MoreInfoTitle01", 144, 54, 140, 18);
    d += DemoAtlasButton("MoreInfoTitle02", 286, 54, 106, 18);
    // One list carries both sets of columns. Each column lies 2 pixels inside its title button:
    // Title02 starts at 144 and is 100 wide, so Column02 starts at 146 and is 96 wide.
    d += FriendsList("Plane01", "ColumnBar", 12, 74, 380, 266,
                     {{"Column01", {14, 126}}, {"Column02", {146, 96}}, {"Column03", {248, 56}},
                      {"Column04", {310, 80}}, {"MoreInfoTitleColumn01", {146, 136}},
                      {"MoreInfoTitleColumn02", {288, 102}}},
                     "SlideBar", "SlideBar_SlideBtnMiddle");
    d += DemoAtlasButton("FindTitle00", 12, 54, 130, 18);
    d += DemoAtlasButton("FindTitle01", 144, 54, 100, 18);
    d += DemoAtlasButton("FindTitle02", 246, 54, 60, 18);
    d += DemoAtlasButton("FindTitle03", 308, 54, 84, 18);
    // Shorter than the friend list to leave room for the invitations below: it ends at 74 + 190 =
    // 264, the invite list covers 270 to 310, and the buttons start at 346.
    d += FriendsList("FindPlane01", "FindColumnBar", 12, 74, 380, 190,
                     {{"FindColumn00", {14, 126}}, {"FindColumn01", {146, 96}}, {"FindColumn02", {248, 56}},
                      {"FindColumn03", {310, 80}}},
                     "FindSlideBar", nullptr);
    d += FriendsList("InvitePlane", "InviteColumnBar", 12, 270, 380, 40,
                     {{"InviteColumn00", {14, 126}}, {"InviteColumn01", {146, 96}}, {"InviteColumn02", {248, 56}},
                      {"InviteColumn03", {310, 80}}},
                     "InviteSlideBar", nullptr);
    d += DemoButton("FirendAddNor", "FirendAddClick", "FirendAddOver", 0, 0, 40, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("ToolTip", 394, 26, 16, 16, kFriendsFieldUv);
    // AddFrnd and AddInfoBtn share one place in the button row.
    d += DemoAtlasButton("AddFrnd", 12, 346, 96, 22);
    d += DemoAtlasButton("AddInfoBtn", 12, 346, 96, 22);
    d += DemoAtlasButton("ShowAllFrnd", 112, 346, 96, 22);
    d += DemoAtlasButton("Btn01", 212, 346, 96, 22);
    d += DemoQuad("Frind_Point_Text", 12, 372, 200, 18);
    d += DemoAtlasButton("UseBtn", 216, 370, 96, 22);
    d += DemoAtlasButton("FriendHelp", 316, 370, 22, 22);
    d += FriendsTabs(440);
    return d;
}

// The point explanation: two lines, a table and a close button.
std::string DemoFriendPointTipLayout() {
    std::string d = FriendsHead("FriendPointTip", 300, 200, "Panel01");
    d += DemoQuad("Text00", 12, 28, 276, 40);
    d += DemoQuad("Text01", 12, 72, 276, 40);
    d += DemoAtlasQuad("Table", 12, 116, 276, 40, kFriendsFieldUv);
    // The number follows the state in these names (BtnNor01), so the three names are written out
    // instead of being built from one prefix.
    d += DemoButton("BtnNor01", "BtnClick01", "BtnOver01", 110, 166, 80, 24, "iface", kDemoAtlasButtonV);
    return d;
}

std::string DemoCallFriendLayout() {
    // The title, help link and close button below are written singly because this window has no
    // IconSlot, which FriendsTitle would add. Their places match its sums for w = 300: 300 - 42 =
    // 258 and 300 - 22 = 278.
    std::string d = FriendsHead("CallFrnd", 300, 320, "Plane01");
    d += DemoAtlasQuad("Panel01", 6, 26, 288, 240, kFriendsPanelUv);
    d += DemoAtlasQuad("Panel02", 6, 270, 288, 44, kFriendsPanelUv);
    d += DemoQuad("WinTitle", 28, 5, 220, 18);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 258, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 278, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoQuad("ColumnBox", 12, 30, 276, 18);
    // The scroll bar starts at 12 + 260 + 2 = 274 and ends at 286, inside Panel01, which ends at
    // 294.
    d += FriendsList("ListBox", "ColumnBar", 12, 52, 260, 208, {{"Column01", {14, 256}}}, "SlideBar",
                     "SlideBar_SlideBtnMiddle");
    d += DemoAtlasButton("Ok", 100, 280, 100, 24);
    return d;
}

std::string DemoHolyPromiseLayout() {
    std::string d = FriendsHead("HolyPromis", 420, 470);
    d += FriendsTitle(420);
    d += DemoAtlasQuad("Plane", 6, 50, 408, 380, kFriendsPanelUv);
    d += DemoQuad("Text01", 10, 26, 120, 18);
    d += DemoQuad("Category", 140, 26, 120, 18);
    d += DemoAtlasQuad("Promis01", 12, 54, 380, 18, kFriendsFieldUv);
    d += DemoAtlasQuad("TextBox01", 12, 74, 380, 38, kFriendsDarkUv);
    d += DemoButton("ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over", 12, 76, 380, 18, "iface",
                    kDemoAtlasButtonV);
    // Pairs of x and width, used by both tables of this window so that their columns line up. Each
    // pair lies 2 pixels inside the matching title button: Title02 at 144 with width 80 gives 146
    // and 76.
    const int columns[][2] = {{14, 126}, {146, 76}, {226, 50}, {280, 110}};
    for (int i = 0; i < 4; ++i) {
        d += DemoQuad("Column0" + std::to_string(i + 1), columns[i][0], 78, columns[i][1], 14);
    }
    d += DemoAtlasQuad("Promis02", 12, 118, 380, 18, kFriendsFieldUv);
    d += DemoAtlasButton("Title01", 12, 138, 130, 18);
    d += DemoAtlasButton("Title02", 144, 138, 80, 18);
    d += DemoAtlasButton("Title03", 226, 138, 52, 18);
    d += DemoAtlasButton("Title04", 280, 138, 112, 18);
    d += DemoAtlasQuad("TextBox02", 12, 158, 380, 228, kFriendsDarkUv);
    d += DemoButton("ColumnBar02Nor", "ColumnBar02Click", "ColumnBar02Over", 12, 158, 380, 18, "iface",
                    kDemoAtlasButtonV);
    for (int i = 0; i < 4; ++i) {
        // The lower table goes on counting, from Column05 to Column08. The fixed "0" in front is
        // right only up to 9.
        d += DemoQuad("Column0" + std::to_string(i + 5), columns[i][0], 160, columns[i][1], 14);
    }
    // Placed by the same sums as in FriendsList: beside a box at x = 12, 380 wide, the bar stands
    // at 394, and for y = 158 and h = 228 the track starts at 170, is 204 high and meets the lower
    // button at 374. A change to TextBox02 must be carried over here by hand.
    d += DemoAtlasQuad("SlideBar", 394, 170, 12, 204, kFriendsFieldUv);
    d += DemoAtlasButton("SlideBar_UpBtn", 394, 158, 12, 12);
    d += DemoAtlasButton("SlideBar_DnBtn", 394, 374, 12, 12);
    d += DemoAtlasQuad("SlideBar_SlideBtnMiddle", 394, 170, 12, 24, kFriendsPanelUv);
    d += DemoAtlasButton("Btn01", 12, 396, 120, 24);
    d += DemoAtlasButton("Btn02", 142, 396, 120, 24);
    d += DemoAtlasButton("Btn03", 272, 396, 120, 24);
    d += FriendsTabs(440);
    return d;
}

// The party finder: the registered players' list, the pages, the message box and the four
// buttons (each with a disabled look).
std::string DemoPartyMatchingLayout() {
    std::string d = FriendsHead("PartyMatching", 420, 560);
    d += FriendsTitle(420);
    d += DemoAtlasQuad("Panel01", 6, 48, 408, 372, kFriendsPanelUv);
    d += DemoAtlasQuad("Panel02", 6, 422, 408, 100, kFriendsPanelUv);
    d += DemoQuad("Text02", 10, 26, 120, 18);
    d += DemoQuad("Category", 140, 26, 120, 18);
    d += DemoQuad("CharName", 14, 52, 120, 16);
    d += DemoQuad("Title", 138, 52, 266, 16);
    // Twenty rows of 16 pixels (the row bar and a pixel between rows).
    d += DemoAtlasQuad("Text01", 12, 70, 396, 322, kFriendsDarkUv);
    // Only the first row's bar and columns are written. Its 15 pixels and the gap of one make the
    // step of 16, and twenty steps take 320 of the box's 322.
    d += DemoButton("ColumnBarNor", "ColumnBarClick", "ColumnBarOver", 12, 70, 396, 15, "iface", kDemoAtlasButtonV);
    d += DemoQuad("CharName01", 14, 71, 120, 13);
    d += DemoQuad("Title01", 138, 71, 266, 13);
    d += DemoAtlasButton("PrePage", 150, 396, 50, 20);
    d += DemoAtlasButton("NextPage", 220, 396, 50, 20);
    d += DemoQuad("TextInput", 12, 430, 90, 20);
    d += DemoAtlasQuad("TextInput01", 106, 430, 302, 20, kFriendsFieldUv);
    const char* buttons[] = {"Btn01", "Btn02", "Btn03", "Btn04"};
    for (int i = 0; i < 4; ++i) {
        d += DemoAtlasButton(buttons[i], 12 + 100 * i, 470, 94, 24);
        // The disabled look must keep the button's rectangle exactly. The fourth pair starts at 12
        // + 300 = 312 and ends at 406, inside Panel02, which ends at 414.
        d += DemoAtlasQuad(std::string(buttons[i]) + "Disable", 12 + 100 * i, 470, 94, 24, kFriendsDarkUv);
    }
    // This window is 560 high, so the tabs sit at 530 instead of 440; their base ends at 528 + 26
    // = 554.
    d += FriendsTabs(530);
    return d;
}

// The shout window: the item's slot, the explanation, the text box with its counter, and
// the send and cancel buttons.
std::string DemoRoarLayout() {
    std::string d = FriendsHead("Roar", 300, 250);
    d += DemoAtlasQuad("Panel01", 6, 26, 288, 60, kFriendsPanelUv);
    d += DemoAtlasQuad("Panel02", 6, 90, 288, 120, kFriendsPanelUv);
    d += DemoQuad("WinTitle", 28, 5, 220, 18);
    // There is no close button here, so the help link stands near the right edge, where other
    // windows of this width have theirs.
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 276, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Slot00", 14, 36, 36, 36, kFriendsFieldUv);
    d += DemoQuad("TestBox01", 58, 32, 228, 48);
    d += DemoAtlasQuad("TestBox", 14, 98, 272, 84, kFriendsFieldUv);
    // Ends at 286 like the text box above it (14 + 272), so the counter's place lines up with the
    // box's right edge.
    d += DemoQuad("TestBox_count", 186, 186, 100, 18);
    d += DemoButton("BtnNor", "BtnClick", "BtnOver", 50, 216, 90, 24, "iface", kDemoAtlasButtonV);
    d += DemoButton("BtnNor01", "BtnClick01", "BtnOver01", 160, 216, 90, 24, "iface", kDemoAtlasButtonV);
    return d;
}

std::string DemoChatBlockListLayout() {
    std::string d = FriendsHead("ChatBlockList", 260, 340);
    d += DemoQuad("WinTitle", 10, 5, 200, 18);
    d += DemoButton("HelpLinkNor", "HelpLinkClick", "HelpLinkOver", 218, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoButton("ClsNor", "ClsClick", "ClsOver", 238, 5, 16, 16, "iface", kDemoAtlasButtonV);
    d += DemoAtlasQuad("Panel01", 6, 26, 248, 270, kFriendsPanelUv);
    // The box is 222 wide so that the scroll bar, from 236 to 248, still fits into Panel01, which
    // ends at 254.
    d += FriendsList("TextBox", "ColumnBar", 12, 32, 222, 256, {{"Column01", {16, 214}}}, "SlideBar",
                     "SlideBar_SlideBtnMiddle");
    d += DemoAtlasButton("Btn01", 20, 304, 100, 24);
    d += DemoAtlasButton("Btn02", 140, 304, 100, 24);
    return d;
}

} // namespace

// Builds all the texts anew on each call. In every entry the file's base name equals the root name
// given to FriendsHead, such as "HolyPromis" or "CallFrnd", so a new window should keep the two
// alike.
std::vector<DemoWindowLayout> DemoFriendsLayouts() {
    return {{"ResMenu/Game/FriendList.nif", DemoFriendListLayout()},
            {"ResMenu/Game/FriendPointTip.nif", DemoFriendPointTipLayout()},
            {"ResMenu/Game/CallFrnd.nif", DemoCallFriendLayout()},
            {"ResMenu/Game/HolyPromis.nif", DemoHolyPromiseLayout()},
            {"ResMenu/Game/ChatBlockList.nif", DemoChatBlockListLayout()},
            {"ResMenu/Game/PartyMatching.nif", DemoPartyMatchingLayout()},
            {"ResMenu/Game/Roar.nif", DemoRoarLayout()}};
}
