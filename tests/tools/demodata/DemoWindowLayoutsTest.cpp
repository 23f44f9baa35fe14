/*
 * Compares the window layouts in the demo data with hand-kept lists of node names.
 * ReadDemoLayoutNames loads the layout files through the engine and lists their names by path; the
 * first test builds the expected map, partly through the helpers for the creation, chat, map and
 * system windows, and compares both ways, so a lost, renamed, reordered or unlisted node or file
 * shows up. The later tests look past the names at layout descriptions and atlas pictures: texture
 * cells, positions and shared textures, with ReadDemoTga and DemoTga giving them the texels.
 */
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "tests/support/DemoDataCopy.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoWindowLayouts.h"
#include "tools/layout/LayoutDescription.h"
#include "tools/layout/LayoutWriter.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using DemoLayoutNames = std::map<std::string, std::vector<std::string>>;

// The creation screen's layouts: the names its windows look up, in file order.
std::vector<std::string> DemoCreateNames(const std::string& file) {
    // Stays empty when file matches none of the branches below, so a misspelt argument shows up
    // later as a layout that is expected to hold no names at all.
    std::vector<std::string> names;
    // Adds one name per look: the prefix Class_Fighter with the four suffixes gives
    // Class_FighterNor, Class_FighterClick, Class_FighterOver and Class_FighterDisable. It holds
    // names by reference, so it goes on working after a branch has assigned a fresh list to that
    // vector.
    auto states = [&](const std::string& prefix, std::vector<const char*> suffixes) {
        for (const char* suffix : suffixes) {
            names.push_back(prefix + suffix);
        }
    };
    // The order of the suffixes is part of the contract, because the lists are compared element by
    // element. Buttons without a disabled look pass their own list of three instead.
    const std::vector<const char*> four = {"Nor", "Click", "Over", "Disable"};
    // The argument is the bare file name, without folder or extension; the expected map below
    // pairs it with the full path.
    if (file == "CreatCharClass") {
        names = {"CreatCharClass", "Plane", "Plane_Name"};
        // Six classes with four looks each give 24 names, so this layout has 3 + 24 + 3 = 30 in
        // all.
        for (const char* c : {"Fighter", "Archer", "Cleric", "Mage", "Joker", "Sentinel"}) {
            states(std::string("Class_") + c, four);
        }
        // These three come after the class buttons in the layout, so they cannot join the opening
        // list.
        names.insert(names.end(), {"Job", "Name", "Job01"});
    } else if (file == "ClassTree") {
        names = {"ClassTree", "Plane"};
        // The tree shows each class as one small picture, so no look is added: the names run from
        // ClassSmall_Fighter to ClassSmall_Sentinel.
        for (const char* c : {"Fighter", "Archer", "Cleric", "Mage", "Joker", "Sentinel"}) {
            names.push_back(std::string("ClassSmall_") + c);
        }
        // Picture and text alternate: ClassTree01, Text01, ClassTree02, Text02 and so on to
        // Text05. Two separate loops would give the same names in an order that fails the
        // comparison.
        for (int i = 1; i <= 5; ++i) {
            names.push_back("ClassTree0" + std::to_string(i));
            names.push_back("Text0" + std::to_string(i));
        }
        // The arrows count from 0, unlike the pairs before them: arrow_00 to arrow_03.
        for (int i = 0; i < 4; ++i) {
            names.push_back("arrow_0" + std::to_string(i));
        }
        names.insert(names.end(), {"TextBox_ClassExp", "ColumnNor", "Column", "SlideBar"});
        // The scroll buttons have three looks and no Disable, hence a list of their own in place
        // of the shared four.
        states("SlideBar_UpBtn", {"Nor", "Click", "Over"});
        states("SlideBar_DnBtn", {"Nor", "Click", "Over"});
        // The sliding piece comes last and has a single look.
        names.push_back("SlideBar_SlideBtnMiddle");
    } else if (file == "CreatCharInfo") {
        names = {"CreatCharInfo", "Plane", "Plane01"};
        // Each row takes nine names: four looks of the left arrow, the row's own place, four looks
        // of the right arrow. With the three opening names the layout has 3 + 4 * 9 = 39.
        for (const char* row : {"Face", "Hair", "Color", "Gender"}) {
            states(std::string(row) + "ArrowL", four);
            // The bare name sits between the two arrows, so the call for the right arrow must stay
            // after it.
            names.push_back(row);
            states(std::string(row) + "ArrowR", four);
        }
    } else if (file == "ClassStat") {
        // The side is part of the node's name, as in Stat01_middle or Stat05_left, so moving a
        // statistic to the other side in the layout would need a change here too if its name
        // follows.
        names = {"ClassStat",     "Plane01",      "Plane02",       "Stat01_middle",
                 "Stat02_right",  "Stat03_right", "Stat04_middle", "Stat05_left",
                 "Stat06_left"};
    } else if (file == "CreatCharTurnButton") {
        names = {"CreatCharTurnButton"};
        // One root and two buttons with four looks: nine names, TurnLNor to TurnRDisable. The hair
        // shop has a layout of the same file name in another folder, with fewer looks and its own
        // list.
        states("TurnL", four);
        states("TurnR", four);
    } else if (file == "CreatCharExitButton") {
        names = {"CreatCharExitButton"};
        // Nine names again, with numbered buttons: Btn01Nor, Btn01Click, Btn01Over, Btn01Disable,
        // then the same for Btn02.
        states("Btn01", four);
        states("Btn02", four);
    }
    return names;
}

// The chat window's layout: the places, the tabs, then the buttons of three looks.
std::vector<std::string> DemoChattingNames() {
    // Fourteen single places open the list. SpamOnOff and SpamView stand here as plain places and
    // come back below as button prefixes; SpamOnOff and SpamOnOffNor are different nodes, so
    // neither entry is a duplicate.
    std::vector<std::string> names = {"Chatting",        "Panel",          "ChaBox",
                                      "CharNameEdit",    "ChaMsgView",     "ChaK",
                                      "ChaE",            "ChatCommandPanel", "SpamBlockPanel",
                                      "SpamOnOff",       "SpamView",       "SpamFiltering",
                                      "SpamBlockSlideBar", "SpamMovingPoint"};
    // Tab05 comes before Tab01 because the order is that of the layout, not of the numbers. Each
    // tab gives its Off picture first and then its On picture.
    for (const char* tab : {"Tab05", "Tab01", "Tab02", "Tab03", "Tab04"}) {
        names.push_back(std::string(tab) + "_Off");
        names.push_back(std::string(tab) + "_On");
    }
    // Three looks in the fixed order normal, pressed, mouse over. The chat window's buttons have
    // no disabled look.
    auto button = [&](const std::string& prefix) {
        for (const char* state : {"Nor", "Click", "Over"}) {
            names.push_back(prefix + state);
        }
    };
    // Eight prefixes with three looks each give 24 names, UnlockNor to DownOver.
    for (const char* prefix : {"Unlock", "Fillter", "ChatBlock", "SpamBlock", "ChatCommand", "PreUp",
                               "NextDown", "Down"}) {
        button(prefix);
    }
    // A second set of Down looks carries a number after the look instead of before it. The lambda
    // puts the look last, so it cannot build DownNor01 and the three are written out.
    names.insert(names.end(), {"DownNor01", "DownClick01", "DownOver01"});
    // These buttons follow the numbered Down set in the layout, which is why the prefixes are
    // split over two loops.
    for (const char* prefix : {"SpamOnOff", "SpamView", "SpamBlockLow", "SpamBlockHigh"}) {
        button(prefix);
    }
    // Eleven commands with three looks each close the list, which then has 14 + 10 + 24 + 3 + 12 +
    // 33 = 96 names.
    for (int i = 1; i <= 11; ++i) {
        // The number is padded to two digits and closed with an underscore: 1 gives
        // Chat_Cmd_Name01_Nor and 11 gives Chat_Cmd_Name11_Over.
        button("Chat_Cmd_Name" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "_");
    }
    return names;
}

// The layout files of the demo data (not the class models) and the names each holds,
// read back through the engine's stream as the client reads them.
DemoLayoutNames ReadDemoLayoutNames() {
    // The engine's libraries have to be up before a stream is asked to build objects from a file.
    // Animation, geometry and main are shut down in the opposite order once the loop is done.
    NiMainInit();
    NiGeometryInit();
    NiCollisionInit();
    // The sword's trail key is animation extra data.
    NiAnimationInit();
    DemoLayoutNames names;
    // The demo data is walked in memory, path and bytes together, so no file has to be written to
    // disk for this check.
    for (const DemoFile& file : DemoDataFiles()) {
        // The class models (also the select screen's copies), the damage shake, the
        // effects, the maps' models, the dropped items' and the mini house's furniture
        // models have their own tests.
        if (file.m_kPath.size() < 4 ||
            file.m_kPath.compare(file.m_kPath.size() - 4, 4, ".nif") != 0 ||
            file.m_kPath.rfind("ResChar/", 0) == 0 || file.m_kPath.rfind("ResCtrl/", 0) == 0 ||
            file.m_kPath.rfind("ResEffect/", 0) == 0 || file.m_kPath.rfind("ResMap/", 0) == 0 ||
            file.m_kPath.rfind("ResItem/GroundItem/", 0) == 0 || file.m_kPath.rfind("ResItem/MHItem/", 0) == 0 ||
            file.m_kPath.rfind("ResMenu/CharSelect/CharSelectAni/", 0) == 0 ||
            file.m_kPath.rfind("ResMenu/CharCreate/CharCreateAni/", 0) == 0) {
            // The length test comes first in the condition: with a path shorter than four
            // characters, size() - 4 would wrap round to a huge position. The rfind calls at
            // position 0 are prefix tests. Only two folders below ResItem are left out, so the
            // demo swords directly in ResItem are still checked.
            continue;
        }
        // A fresh stream for each file keeps the object count and the root of one layout from
        // mixing with those of another.
        NiStream stream;
        // The entry is made before the load is tried, so a file that fails to load still appears
        // in the map and is reported by its path. A reference into a std::map stays valid while
        // other entries are added.
        std::vector<std::string>& listed = names[file.m_kPath];
        // The three tests run left to right: the object list is looked at only after a good load,
        // and object 0 only when there is exactly one. The cast then wants that object to be a
        // node.
        if (!stream.LoadFromMemory(file.m_kBytes.data(), static_cast<unsigned int>(file.m_kBytes.size())) ||
            stream.GetObjectCount() != 1 || !NiDynamicCast<NiNode>(stream.GetObjectAt(0))) {
            // A marker that is no node name: the comparison with the expected names fails and
            // prints this text, which tells a broken file from one with a wrong node.
            listed = {"<not one scene>"};
            continue;
        }
        // The cast was already proved to succeed by the test above, so its result can be handed on
        // directly.
        listed = ListLayoutNames(NiDynamicCast<NiNode>(stream.GetObjectAt(0)));
    }
    // Only strings live on past this point. Each stream was local to its turn of the loop, so the
    // streams are gone before the libraries are shut down.
    NiAnimationShutdown();
    NiGeometryShutdown();
    NiMainShutdown();
    return names;
}

// The minimap (its round mask and rim, the map area's size, the marks, zoom, full-map
// and shortcut buttons), the full map (its area, arrows, alpha slider, grid, legend and
// map list) and the world map (its 32 regions and two position markers).
void AddMapLayoutNames(DemoLayoutNames& expected) {
    // The optional number goes after the look, which covers both naming styles of the maps: the
    // prefix Cls gives ClsNor, and ExBtn_L_ with number 01 gives ExBtn_L_Nor01. Nothing is
    // captured; the list to extend is passed in, since one function fills three lists.
    auto button = [](std::vector<std::string>& names, const std::string& prefix,
                     const std::string& number = "") {
        for (const char* state : {"Nor", "Click", "Over"}) {
            names.push_back(prefix + state + number);
        }
    };
    // Fourteen single places come first. Plane01 is one of them, so the planes behind the shortcut
    // buttons further down start at 02.
    std::vector<std::string> mini = {"Minimap",  "Frame",    "EventPanel", "WinTitle", "Map_Mask",
                                     "Map_Mask01", "Plane01", "Map_Coordinate", "ChrImg01", "NPCImg",
                                     "LinkImg",  "ParImg",   "ForceRed",   "ForceBlue"};
    // The enlarge and shrink buttons follow each other, three looks each.
    button(mini, "MaxBtn");
    button(mini, "MinBtn");
    // The shrink button's disabled state is two nodes, the backing before the picture, and neither
    // fits the pattern of the three looks.
    mini.insert(mini.end(), {"MinBtnDisableBack", "MinBtnDisable"});
    button(mini, "AllMapBtn");
    const char* const shortcuts[] = {"ScheduleBtn", "PartyMatching", "Expedition", "Product"};
    // Each turn adds a plane and then the button on it: i = 0 gives Plane02 and the three
    // ScheduleBtn looks, i = 3 gives Plane05 and the three Product looks.
    for (int i = 0; i < 4; ++i) {
        mini.push_back("Plane0" + std::to_string(i + 2));
        button(mini, shortcuts[i]);
    }
    mini.insert(mini.end(), {"NewKQuest", "GuildQuitPanel"});
    button(mini, "Cls");
    mini.push_back("HardModeFlag");
    // The list is complete with 14 + 6 + 2 + 3 + 16 + 2 + 3 + 1 = 47 names. Assigning through the
    // path adds the entry to the caller's map or replaces one that is already there.
    expected["ResMenu/Game/Minimap.nif"] = mini;

    std::vector<std::string> full = {"MinimapFull", "Frame", "Panel01", "WinTitle"};
    button(full, "Cls");
    full.insert(full.end(), {"Gride_Num", "fullmap", "Me01", "Me02", "NPCGuild", "AlphaOptBar"});
    // Low and High are the two ends of the alpha slider; each is a button of its own with three
    // looks, such as AlphaOptBarLowNor. The track AlphaOptBar comes before them and the handle
    // MovingPoint after them.
    button(full, "AlphaOptBarLow");
    button(full, "AlphaOptBarHigh");
    full.insert(full.end(), {"MovingPoint", "Panel02"});
    button(full, "Grid");
    button(full, "AllMapBtn");
    // The prefix is just Btn, so the names are BtnNor, BtnClick and BtnOver. The arrow drawn with
    // this button is the separate node that follows.
    button(full, "Btn");
    full.push_back("Btn_arrow");
    // The grid's two halves are interleaved: Grid01, Grid12, Grid02, Grid13 and so on to Grid11,
    // Grid22.
    for (int i = 1; i <= 11; ++i) {
        full.push_back("Grid" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        // i + 11 runs from 12 to 22 and so has two digits already; only the first half needs the
        // padding zero.
        full.push_back("Grid" + std::to_string(i + 11));
    }
    full.insert(full.end(), {"Panel06", "Panel05"});
    // Seventeen text places, Text01 to Text17, padded so that the numbers have two digits
    // throughout.
    for (int i = 1; i <= 17; ++i) {
        full.push_back("Text" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    // Two sets of the left arrow stand next to each other, told apart by the trailing 01 of the
    // second.
    button(full, "ExBtn_L_");
    button(full, "ExBtn_L_", "01");
    full.insert(full.end(), {"Panel07", "Panel08", "SubText02"});
    // Gives ColumnBarNor01, ColumnBarClick01 and ColumnBarOver01. The same names without a number
    // belong to the quest list and come later.
    button(full, "ColumnBar", "01");
    full.insert(full.end(), {"Column02", "SlideBar01"});
    // Up and down buttons alternate look by look: SlideBar_UpBtnNor01, SlideBar_DnBtnNor01,
    // SlideBar_UpBtnClick01 and so on. The button lambda would put the three looks of one button
    // together and so break the order.
    for (const char* state : {"Nor", "Click", "Over"}) {
        full.push_back(std::string("SlideBar_UpBtn") + state + "01");
        full.push_back(std::string("SlideBar_DnBtn") + state + "01");
    }
    // The window has two scroll bars but this name is listed once, with no number.
    full.push_back("SlideBar_SlideBtnMiddle");
    // The marks' pictures, the quest-state icons and the auto-run highlight.
    full.insert(full.end(), {"NPCLink", "NPCSoulStone", "NPCQuest", "NPCStore", "NPCKingdom", "NPCMine",
                             "NPCFurniture", "NPCSmith", "NPCSkill", "NPCHelp", "NPCTempler", "NPCItem",
                             "NPCNormal", "NPCWtitle", "NPCLinkTown", "Party", "MiniHouse",
                             "GuilWarFlag_Yellow", "GuilWarFlag_Red", "GuilWarFlag_Blue", "WarpGray",
                             "WarpRed", "WarpBlue", "ForceRed", "ForceBlue", "ChiefMonster",
                             "NormalMonster", "Broken", "RedWood", "BlueWood", "Flag", "NPCQuestING",
                             "NPCQuestEND", "NPCQuestLowLevel", "AutoRunTarget"});
    // The quest list, its numbers and the monster area's picture.
    full.insert(full.end(), {"Panel03", "Panel04", "SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver",
                             "Column03", "Column01", "SlideBar"});
    // The quest list's scroll bar follows the same alternating order as the numbered one above,
    // here without a suffix.
    for (const char* state : {"Nor", "Click", "Over"}) {
        full.push_back(std::string("SlideBar_UpBtn") + state);
        full.push_back(std::string("SlideBar_DnBtn") + state);
    }
    // The right arrows mirror the left ones: first the plain set, then the set with 01.
    button(full, "ExBtn_R_");
    button(full, "ExBtn_R_", "01");
    full.push_back("QuestListNumBall");
    // Forty numbers, QuestListNum01 to QuestListNum40. The ball behind them is the node added just
    // before.
    for (int i = 1; i <= 40; ++i) {
        full.push_back("QuestListNum" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    full.push_back("MobRange");
    expected["ResMenu/Game/MinimapFull.nif"] = full;

    // The panel Panel01 appears in two parts, told apart by :0 and :1, and Panel02 comes before
    // both. The colon is an ordinary part of the name as far as the comparison goes.
    std::vector<std::string> world = {"WorldMap", "Panel02", "Panel01:0", "Panel01:1"};
    // Thirty-two regions with three looks each give 96 names, WM01Nor to WM32Over. With four names
    // before, the close button and three after, the world map holds 106.
    for (int i = 1; i <= 32; ++i) {
        button(world, "WM" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    button(world, "Cls");
    world.insert(world.end(), {"MapName", "Avatar01", "Avatar02"});
    expected["ResMenu/Game/WorldMap.nif"] = world;

    // Written out in full, since the fields come in pairs such as CharName and CharNameInput. The
    // input's name is the label's with Input added.
    expected["ResMenu/Game/ReportWin.nif"] = {
        "ReportWin", "Frame", "Theme", "Panel01", "WinTitle", "ReportText", "CharName", "CharNameInput",
        "ReportType", "ReportTypeInput", "ReportInfo", "ReportInfoInput", "ReportProcess", "ClsNor",
        "ClsClick", "ClsOver", "OkNor", "OkClick", "OkOver", "CancelNor", "CancelClick", "CancelOver"};
}

// The system menu, the option frame and its three pages (the graphic page's outline check
// is also the popup menus' check picture) and the key remapping window.
void AddSystemLayoutNames(DemoLayoutNames& expected) {
    // The same three looks as in the map helper, without the trailing number, which none of these
    // windows needs after a look.
    auto button = [](std::vector<std::string>& names, const std::string& prefix) {
        for (const char* state : {"Nor", "Click", "Over"}) {
            names.push_back(prefix + state);
        }
    };
    // Fills a number into a printf pattern, so that a name with text on both sides of the number
    // can be built in one call: SlotMap%02dOver with 7 gives SlotMap07Over.
    auto numbered = [](const char* format, int number) {
        // Long enough for the patterns used below, whose longest result, SlotMap24Over, has 13
        // characters. snprintf never writes past the size it is given, so a longer pattern would
        // be cut and would then fail the comparison.
        char name[32];
        std::snprintf(name, sizeof(name), format, number);
        return std::string(name);
    };
    // Holds the button lambda by reference, which is fine as long as it is used only inside this
    // function, where both live.
    auto framed = [&button](const char* root) {
        // The head shared by the framed windows: root, Frame, Theme, WinTitle and the three looks
        // of the close button, seven names in all. The option pages do not use it, as they have no
        // frame of their own.
        std::vector<std::string> names = {root, "Frame", "Theme", "WinTitle"};
        button(names, "Cls");
        return names;
    };
    // Seven head names, two panels and nine buttons with three looks give 7 + 2 + 27 = 36.
    std::vector<std::string> menu = framed("SystemWin");
    menu.insert(menu.end(), {"Panel01", "Panel02"});
    // The order here is that of the layout: Help comes first and Cancel last. Each entry is a
    // prefix, so KeyRemapping stands for KeyRemappingNor, KeyRemappingClick and KeyRemappingOver.
    for (const char* name : {"Help", "Game", "Graphic", "Sound", "KeyRemapping", "SelectChar", "Logout", "Quit", "Cancel"}) {
        button(menu, name);
    }
    expected["ResMenu/Game/SystemWin.nif"] = menu;

    // Only the frame around the option pages: its head, panels, two subtitles, a text and the
    // three bottom buttons, 7 + 5 + 9 = 21 names. The contents of the pages are lists of their own
    // below.
    std::vector<std::string> common = framed("Option_common");
    common.insert(common.end(), {"Panel01", "Panel02", "SubTitle01", "SubTitle02", "Text01"});
    for (const char* name : {"Ok", "Creat", "Quit"}) {
        button(common, name);
    }
    expected["ResMenu/Game/Option_common.nif"] = common;

    // One slider takes eight names: the label, three looks of the low end, the track itself, three
    // looks of the high end. The track has no look suffix and has to stay between the two ends.
    auto bar = [&button](std::vector<std::string>& names, const std::string& label, const std::string& track) {
        names.push_back(label);
        button(names, track + "Low");
        names.push_back(track);
        button(names, track + "High");
    };
    // The handle MovingPoint is listed once for the page, not once for each slider.
    std::vector<std::string> sound = {"Option_Sound", "Panel_Sound", "MovingPoint"};
    // The track's name is the label's plus Bar. ToSdOpt gives ToSdOpt, ToSdOptBarLowNor,
    // ToSdOptBarLowClick, ToSdOptBarLowOver, ToSdOptBar and then the three ToSdOptBarHigh names.
    // Four sliders make the page 3 + 4 * 8 = 35 names long.
    for (const char* name : {"ToSdOpt", "BaGdOpt", "EfSdOpt", "EnEfOpt"}) {
        bar(sound, name, std::string(name) + "Bar");
    }
    expected["ResMenu/Game/Option_Sound.nif"] = sound;

    std::vector<std::string> graphic = {"Option_Graphic", "Panel_Graphic", "MovingPoint"};
    for (const char* name : {"LongGround", "LongObject", "ChrShadow"}) {
        bar(graphic, name, std::string(name) + "Bar");
    }
    // The text place and the button share the stem: Resolution is one node, ResolutionNor and its
    // two companions are others.
    graphic.push_back("Resolution");
    button(graphic, "Resolution");
    // Each check box has the box, the box with its mark and the label, the label carrying the bare
    // name: WindowModNor, WindowModClick, WindowMod. HideUI also has a title in front. Names are
    // compared letter for letter, so spellings such as CameraShaketClick have to agree with the
    // layout exactly.
    graphic.insert(graphic.end(), {"ChrOlineChNor", "ChrOlineChClick", "ChrOline", "WindowModNor", "WindowModClick",
                                   "WindowMod", "MultiSampleNor", "MultiSampleClick", "MultiSample", "GlowEffectNor",
                                   "GlowEffectClick", "GlowEffect", "CameraShakeNor", "CameraShaketClick",
                                   "CameraShake", "ChrAuraNor", "ChrAuraClick", "ChrAura", "HideUITitle",
                                   "HideUINor", "HideUIClick", "HideUI"});
    expected["ResMenu/Game/Option_Graphic.nif"] = graphic;

    std::vector<std::string> system = {"Option_System", "Panel_System", "MovingPoint"};
    // Label and check box need a table, because one name cannot be derived from the other:
    // MyChrName goes with MyNmCh, WisRej with WisRejCh. NamePanel3D uses the same stem for both,
    // which still gives three different nodes.
    const std::pair<const char*, const char*> switches[] = {
        {"MyChrName", "MyNmCh"},          {"OtChrName", "OtNmCh"},          {"NpcName", "NPCNmCh"},
        {"MonName", "MonNmCh"},           {"ItName", "ItNmCh"},             {"HpName", "HPNmCh"},
        {"SpName", "SPNmCh"},             {"InterfaceName", "InterfaceNmCh"}, {"SpeechName", "SpeechNmCh"},
        {"InterfacePosName", "InterfacePosCh"}, {"ChattingHideName", "ChattingHideCh"}, {"WisRej", "WisRejCh"},
        {"TrdRej", "TrdRejCh"},           {"ParRej", "ParRejCh"},           {"AgRej", "AgRejCh"},
        {"SystemMsgRej", "SystemMsgCh"},  {"OKMsgBoxRej", "OKMsgBoxCh"},    {"ChatInputRej", "ChatInputCh"},
        {"NamePanel3D", "NamePanel3D"},   {"GameTipOn", "GameTipOnCh"},     {"PlayGuideOn", "PlayGuideOnCh"},
        {"InvAutoStack", "InvAutoStackCh"}};
    // Each row of the table adds three names, the box before its label: the first gives MyNmChNor,
    // MyNmChClick, MyChrName. Twenty-two rows after the three opening names make 3 + 66 = 69.
    for (const auto& [label, check] : switches) {
        system.insert(system.end(), {std::string(check) + "Nor", std::string(check) + "Click", label});
    }
    expected["ResMenu/Game/Option_System.nif"] = system;

    // Seven head names and three more, then three tabs, 24 key slots and the buttons: 10 + 6 + 72
    // + 6 + 9 = 103.
    std::vector<std::string> keys = framed("KeyRemappingWin");
    keys.insert(keys.end(), {"Panel01", "Panel02", "Plane"});
    // The number sits in the middle of the tab's name, Tab01_Off and Tab01_On, so the names come
    // from the pattern helper and not from a prefix.
    for (int i = 1; i <= 3; ++i) {
        keys.insert(keys.end(), {numbered("Tab%02d_Off", i), numbered("Tab%02d_On", i)});
    }
    // Each key slot is a box, its picture and the picture under the mouse: SlotBox01, SlotMap01,
    // SlotMap01Over. The three of one slot stay together before the next slot begins.
    for (int i = 1; i <= 24; ++i) {
        keys.insert(keys.end(), {numbered("SlotBox%02d", i), numbered("SlotMap%02d", i), numbered("SlotMap%02dOver", i)});
    }
    button(keys, "PrePage");
    button(keys, "NextPage");
    // These buttons are laid out as normal, over, pressed, whereas the button lambda adds normal,
    // pressed, over. Using the lambda here would name the same nodes in an order that fails the
    // comparison.
    for (const char* name : {"Apply", "Default", "Cancel"}) {
        keys.insert(keys.end(), {std::string(name) + "Nor", std::string(name) + "Over", std::string(name) + "Click"});
    }
    expected["ResMenu/Game/KeyRemappingWin.nif"] = keys;
}

// The contract between the demo data and the code that reads its layouts: every node a
// reader looks up by name is there.
TEST(DemoWindowLayoutsTest, EveryLayoutHoldsTheNodesItsReadersLookUp) {
    // A button's three pictures: normal, pressed, mouse over.
    auto button = [](std::vector<std::string>& names, const std::string& normal,
                     const std::string& pressed, const std::string& over) {
        // Takes three whole names, not a prefix, because the layouts below differ in style: the
        // look can stand at the end, as in ClsNor, before a number, as in BtnNor01, or be left out
        // for the normal picture, as in Login.
        names.insert(names.end(), {normal, pressed, over});
    };
    std::vector<std::string> message = {"MessageWin", "Panel01", "Theme"};
    // Nine buttons with the number at the end: BtnNor01, BtnClick01, BtnOver01 up to BtnOver09.
    // The message window then has 3 + 27 + 3 = 33 names.
    for (const char* number : {"01", "02", "03", "04", "05", "06", "07", "08", "09"}) {
        button(message, std::string("BtnNor") + number, std::string("BtnClick") + number,
               std::string("BtnOver") + number);
    }
    message.insert(message.end(), {"LotInput", "ItemSlot", "Text01"});
    // The money dialogs: the caption (or the first message), the message places, the four
    // coins with their fields, OK and cancel.
    auto money = [&button](const char* root, const char* first, const char* second) {
        // The two dialogs differ in the root and in these two text places only; the rest of the
        // list is fixed. The caller gives the places in layout order.
        std::vector<std::string> names = {root, "Plane01", "Theme", first, second};
        // Each coin adds its picture and its field together, MyGemBtn then MyGemInput, from the
        // largest coin to the smallest. A dialog has 5 + 8 + 6 = 19 names.
        for (const char* coin : {"Gem", "Gold", "Silver", "Copper"}) {
            names.push_back(std::string("My") + coin + "Btn");
            names.push_back(std::string("My") + coin + "Input");
        }
        button(names, "OKNor", "OKClick", "OKOver");
        button(names, "CancelNor", "CancelClick", "CancelOver");
        return names;
    };
    // The two buttons of this small dialog are numbered 02 and 03. They keep those numbers, since
    // the list names nodes and does not count them.
    std::vector<std::string> input = {"AddFriendList", "Panel01", "Theme", "TextBox", "InputBox"};
    button(input, "BtnNor02", "BtnClick02", "BtnOver02");
    button(input, "BtnNor03", "BtnClick03", "BtnOver03");
    std::vector<std::string> pad = {"Calculator", "Frame", "Panel01", "Panel02", "CalTex",
                                    "CalNumInput"};
    // The keys run row by row as on the pad: 7, 8, 9 and Max, then 4, 5, 6 and Clear, then 1, 2, 3
    // and Plus, then 0, 000 and Minus.
    for (const char* key : {"CalNum07", "CalNum08", "CalNum09", "CalMax", "CalNum04", "CalNum05",
                            "CalNum06", "CalClear", "CalNum01", "CalNum02", "CalNum03", "Plus",
                            "CalNum00", "CalNum000", "Minus"}) {
        const std::string name(key);
        // Plus and Minus name their normal look PlusNor and MinusNor, while the other keys use the
        // bare name for it, as in CalNum07, CalNum07Click, CalNum07Over. Fifteen keys and two
        // buttons after six opening names make 6 + 45 + 6 = 57.
        if (name == "Plus" || name == "Minus") {
            button(pad, name + "Nor", name + "Click", name + "Over");
        } else {
            button(pad, name, name + "Click", name + "Over");
        }
    }
    button(pad, "OkNor", "OkClick", "OkOver");
    button(pad, "CancelNor", "CancelClick", "CancelOver");
    // The account screen: the background's camera, ground pieces, casters and logos; the
    // account window's boxes and buttons; the sign-up button and notice.
    const std::vector<std::string> background = {
        "LoginBackground", "LoginCamera", "Sky", "LOGIN_BG_1_C", "Object05", "Object049",
        "Object04", "dragon", "cat", "Sphere01", "logo01", "logo02"};
    // The root, the panel and the two entry boxes open the list; the four buttons follow with
    // three names each, 16 in all.
    std::vector<std::string> account = {"LoginInputPanel", "InputPanel", "ID", "Password"};
    // The normal look of Login and Quit is the bare word, while the two link buttons below use a
    // suffix of their own, so the names are passed whole.
    button(account, "Login", "LoginClick", "LoginOver");
    button(account, "Quit", "QuitClick", "QuitOver");
    button(account, "RegisterNomal", "RegisterClick", "RegisterOver");
    button(account, "ForgotPWNomal", "ForgotPWClick", "ForgotPWOver");
    // The sign-up button is a layout apart from the account window. Its normal look is RegisterNor
    // here and RegisterNomal there, so the two lists cannot share a call.
    std::vector<std::string> signUp = {"SpawnAppsButton", "Frame"};
    button(signUp, "RegisterNor", "RegisterClick", "RegisterOver");
    // The notice window has a title, a page area and one close button.
    std::vector<std::string> notice = {"SpawnAppsNotice", "Frame", "Title", "WebPage"};
    button(notice, "ClsNor", "ClsClick", "ClsOver");
    // The world selection: eight name buttons with their five load-state pictures each, the
    // select, cancel and option buttons, and the option panel.
    std::vector<std::string> worlds = {"LoginServerList", "Frame", "Panel01"};
    // Each world takes its three button looks and then five state pictures, eight names together:
    // 3 + 8 * 8 + 3 = 70 for the layout.
    for (int k = 1; k <= 8; ++k) {
        // The number goes last, after the look: for k = 1 the row is _01 and the first name
        // ServerNameNor_01. k stops at 8, so the names end with _08.
        const std::string row = (k < 10 ? "_0" : "_") + std::to_string(k);
        button(worlds, "ServerNameNor" + row, "ServerNameClick" + row, "ServerNameOver" + row);
        // One picture for each load state lies at the same world's number, for example
        // ServerConGood_01 to ServerConClosed_01.
        for (const char* state : {"Good", "Busy", "Normal", "Check", "Closed"}) {
            worlds.push_back(std::string("ServerCon") + state + row);
        }
    }
    button(worlds, "SelectNor", "SelectClick", "SelectOver");
    // The cancel button lives in a layout of its own, with a frame around it.
    std::vector<std::string> exit = {"Exit", "Frame"};
    button(exit, "CancelNor", "CancelClick", "CancelOver");
    std::vector<std::string> option = {"Option", "Frame"};
    button(option, "OptionNor", "OptionClick", "OptionOver");
    // This button has a disabled look besides the usual three, added by hand because the lambda
    // takes exactly three.
    option.push_back("OptionDisable");
    // The panel numbers do not follow directly on each other in the list: Theme stands between
    // Panel01 and Panel02, as in the layout.
    std::vector<std::string> optionSet = {"OptionSet", "Panel01", "Theme", "Panel02"};
    button(optionSet, "ResolutionNor", "ResolutionClick", "ResolutionOver");
    // The window-mode switch is a check box: the empty box, the marked one and its text, with no
    // look for the mouse.
    optionSet.insert(optionSet.end(),
                     {"ResolutionDisable", "WinModeNor", "WinModeClick", "WinModeText"});
    // Both buttons have four looks: ApplyNor, ApplyClick, ApplyOver, ApplyDisable, then the same
    // for Cls.
    for (const char* prefix : {"Apply", "Cls"}) {
        const std::string name(prefix);
        button(optionSet, name + "Nor", name + "Click", name + "Over");
        optionSet.push_back(name + "Disable");
    }
    // The character select room: its spots, each with the mark on the floor; the cameras;
    // the menu panel.
    std::vector<std::string> room = {"selectBack", "BackWall", "Floor"};
    // Six places counted from 0, the figure's anchor and then the mark: Avatar0, Spot0 up to
    // Avatar5, Spot5. The room has 3 + 12 = 15 names; the cameras are in separate layouts, one for
    // each screen shape.
    for (int i = 0; i < 6; ++i) {
        room.push_back("Avatar" + std::to_string(i));
        room.push_back("Spot" + std::to_string(i));
    }
    std::vector<std::string> panel = {"SelectPanel", "Plane01", "TextPanel"};
    // Four buttons of three looks after three opening names give 15. PrePage is the only one of
    // the page buttons in this panel.
    for (const char* prefix : {"CreatChar", "DelChar", "Start", "PrePage"}) {
        const std::string name(prefix);
        button(panel, name + "Nor", name + "Click", name + "Over");
    }
    // The hair shop: the room's camera, floor and anchors; the shop window's tabs, list
    // and 25 swatch slots; the purchase panel; the turn buttons.
    const std::vector<std::string> hairShopRoom = {"HairShopBack", "HairShopCamera", "Object33",
                                                   "Avatar01", "Avatar_Face"};
    // The list grows in layout order over the next statements: titles, shape tabs, colour tabs,
    // the list with its scroll bar, then the swatches, 52 names in the end.
    std::vector<std::string> hairShop = {"HairShopWin", "Panel01",    "Panel03",
                                         "Theme",       "WinTitle01", "WinTitle02"};
    // The shape tabs give On before Off: Shape_Tab01_On, Shape_Tab01_Off.
    for (const char* tab : {"Shape_Tab01_", "Shape_Tab02_", "Shape_Tab03_"}) {
        hairShop.push_back(std::string(tab) + "On");
        hairShop.push_back(std::string(tab) + "Off");
    }
    // The fourth shape tab behaves as a button with three looks and has an Off picture besides,
    // but no On picture, so it stays out of the loop above.
    button(hairShop, "Shape_Tab04_Nor", "Shape_Tab04_Click", "Shape_Tab04_Over");
    hairShop.push_back("Shape_Tab04_Off");
    // The colour tabs give Off before On, the other way round from the shape tabs. Joining the two
    // loops would put half of these names in the wrong order.
    for (const char* tab : {"Color_Tab01_", "Color_Tab02_", "Color_Tab03_"}) {
        hairShop.push_back(std::string(tab) + "Off");
        hairShop.push_back(std::string(tab) + "On");
    }
    hairShop.push_back("TextBox");
    button(hairShop, "ColumnBarNor", "ColumnBarClick", "ColumnBarOver");
    hairShop.push_back("Column01");
    // Twenty-five swatches, IconSlot01 to IconSlot25, with a zero in front of the numbers below
    // 10.
    for (int i = 1; i <= 25; ++i) {
        hairShop.push_back((i < 10 ? "IconSlot0" : "IconSlot") + std::to_string(i));
    }
    std::vector<std::string> shopPanel = {"ShopPanel", "Frame", "TextPanel", "Plane01"};
    // The prefixes are those of the character select panel without DelChar, and in another order.
    for (const char* prefix : {"PrePage", "CreatChar", "Start"}) {
        const std::string name(prefix);
        button(shopPanel, name + "Nor", name + "Click", name + "Over");
    }
    // The turn buttons have only a normal look, which is the bare name, and a pressed one. The
    // creation screen's layout of the same file name has four looks for each.
    const std::vector<std::string> turnButtons = {"CreatCharTurnButton", "TurnL", "TurnLClick",
                                                  "TurnR", "TurnRClick"};
    // The team score board: the round text's place, each team's digits and flags.
    std::vector<std::string> teamBoard = {"KDTeamScoreWin", "Frame", "Theme", "Panel00",
                                          "TextRound"};
    // Each team brings 25 names, first red and then blue: 2 * 25 + 5 = 55 for the board.
    for (const char* team : {"Red", "Blue"}) {
        // Tens and ones alternate digit by digit: RedTenNum0, RedOneNum0, RedTenNum1 and so on to
        // RedOneNum9.
        for (int n = 0; n < 10; ++n) {
            teamBoard.push_back(team + std::string("TenNum") + std::to_string(n));
            teamBoard.push_back(team + std::string("OneNum") + std::to_string(n));
        }
        // Five flags follow the digits, RedFlag00 to RedFlag04.
        for (int n = 0; n < 5; ++n) {
            teamBoard.push_back(team + std::string("Flag0") + std::to_string(n));
        }
    }
    // Paths are the keys and must match the demo data's spelling, capitals included, since
    // std::string compares byte by byte. The first name of a list need not be the file's:
    // SelectCam_4_3.nif starts with SelectCam and the four quest markers start with QuestMark.
    // Longer lists come from the vectors above; lists with regular numbering are added after this
    // table.
    DemoLayoutNames expected = {
        {"Misc/DecalPlane_Shadow.nif", {"DecalPlane_Shadow", "Editable Mesh"}},
        {"ResMenu/Account/Exit.nif", exit},
        {"ResMenu/Account/LoginBackground.nif", background},
        {"ResMenu/Account/LoginInputPanel.nif", account},
        {"ResMenu/Account/LoginServerList.nif", worlds},
        {"ResMenu/Account/Option.nif", option},
        {"ResMenu/Account/OptionSet.nif", optionSet},
        {"ResMenu/Account/SpawnAppsButton.nif", signUp},
        {"ResMenu/Account/SpawnAppsNotice.nif", notice},
        {"ResMenu/CharSelect/SelectCam_16_9.nif", {"SelectCam", "SelectCamera"}},
        {"ResMenu/CharSelect/SelectCam_4_3.nif", {"SelectCam", "SelectCamera"}},
        {"ResMenu/CharSelect/SelectPanel.nif", panel},
        {"ResMenu/CharSelect/selectBack.nif", room},
        {"ResMenu/Game/Chatting.nif", DemoChattingNames()},
        {"ResMenu/Game/HelpWin.nif",
         {"HelpWin", "Frame", "WinTitle", "Panel01", "ClsNor", "ClsClick", "ClsOver"}},
        {"ResMenu/Game/IconMaterial.nif", {"IconMaterial", "Plane01"}},
        {"ResMenu/Game/ItemCursor.nif", {"ItemCursor", "ItemCurser"}},
        {"ResMenu/Game/ItemPick.nif", {"ItemPick", "ItemClick", "ItemOver"}},
        {"ResMenu/Game/MessageWin.nif", message},
        {"ResMenu/Game/AddFriendList.nif", input},
        {"ResMenu/Game/Calculator.nif", pad},
        {"ResMenu/Game/KDTeamScoreWin.nif", teamBoard},
        {"ResMenu/Game/Money.nif", money("Money", "TextBox", "TextBox01")},
        {"ResMenu/Game/HolyPReward.nif", money("HolyPReward", "TextBox01", "TextBox02")},
        {"ResMenu/Game/GMCommand.nif",
         {"GMCommand", "Frame", "Panel01", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Btn01Nor",
          "Btn02Nor", "Btn03Nor", "Btn04Nor"}},
        {"ResMenu/Game/GMArrest.nif",
         {"GMArrest", "Frame", "Panel01", "WinTitle", "ID", "InputID", "Time", "InputTime", "Reason",
          "InputReason", "Editor", "ClsNor", "ClsClick", "ClsOver", "Ok", "Modif"}},
        // The kingdom-quest list window and the vote window with its reason pull-down.
        {"ResMenu/Game/NPCKDQuest.nif",
         {"NPCKDQuest", "Frame", "Panel01", "Theme", "IconSlot", "WinTitle", "Tab01Nor", "Tab01Click",
          "Tab01Over", "Tab02Nor", "Tab02Click", "Tab02Over", "Title01Nor", "Title01Click", "Title01Over",
          "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over",
          "Title04Nor", "Title04Click", "Title04Over", "SubText01", "ColumnBarNor", "ColumnBarClick",
          "ColumnBarOver", "Column01", "Column02", "Column03", "Column04", "SlideBar", "SlideBar_UpBtnNor",
          "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick",
          "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "SubText02", "ColumnBarNor01", "Column05",
          "Column06", "SlideBar01", "SlideBar_UpBtnNor01", "SlideBar_DnBtnNor01", "SlideBar_UpBtnClick01",
          "SlideBar_DnBtnClick01", "SlideBar_UpBtnOver01", "SlideBar_DnBtnOver01", "OkNor", "OkClick",
          "OkOver", "OkDisable", "CancelBtnNor", "PlayerListBtnNor", "PlayerListBtnClick",
          "PlayerListBtnOver", "panel02", "Time", "ClsNor", "ClsClick", "ClsOver"}},
        {"ResMenu/Game/KQVote.nif",
         {"KQVote", "Frame", "Panel01", "Theme", "WinTitle", "User", "Text01", "TargetName", "Text02",
          "Text04", "Text07", "ReasonPulldown", "ReasonNor", "ReasonClick", "ReasonOver", "Reason01Nor",
          "Reason01Click", "Reason01Over", "Text_ReasonList01Nor", "Text_ReasonList01Click",
          "Text_ReasonList01Over", "Text_ReasonList02Nor", "Text_ReasonList02Click", "Text_ReasonList02Over",
          "Text_ReasonList03Nor", "Text_ReasonList03Click", "Text_ReasonList03Over", "Text_ReasonList04Nor",
          "Text_ReasonList04Click", "Text_ReasonList04Over", "Btn01Nor", "Btn01Click", "Btn01Over",
          "Btn02Nor", "Btn02Click", "Btn02Over", "ClsNor", "ClsClick", "ClsOver"}},
        {"ResMenu/CharCreate/CreatBack.nif", {"CreatBack", "Floor", "Backdrop", "Wall", "Avatar01"}},
        {"ResMenu/CharCreate/CreatCam_4_3.nif", {"CreatCam", "CreatCamera"}},
        {"ResMenu/CharCreate/CreatCam_16_9.nif", {"CreatCam", "CreatCamera"}},
        {"ResMenu/CharCreate/class_stat/class_stat.nif",
         {"class_stat", "Chart0", "Bar0a", "Bar0b", "Chart1", "Bar1a", "Bar1b", "Chart2", "Bar2a",
          "Bar2b", "Chart3", "Bar3a", "Bar3b", "Chart4", "Bar4a", "Bar4b", "Chart5", "Bar5a", "Bar5b"}},
        {"ResMenu/CharCreate/CreatCharClass.nif", DemoCreateNames("CreatCharClass")},
        {"ResMenu/CharCreate/ClassTree.nif", DemoCreateNames("ClassTree")},
        {"ResMenu/CharCreate/CreatCharInfo.nif", DemoCreateNames("CreatCharInfo")},
        {"ResMenu/CharCreate/ClassStat.nif", DemoCreateNames("ClassStat")},
        {"ResMenu/CharCreate/CreatCharTurnButton.nif", DemoCreateNames("CreatCharTurnButton")},
        {"ResMenu/CharCreate/CreatCharExitButton.nif", DemoCreateNames("CreatCharExitButton")},
        {"ResMenu/shop/CreatCharTurnButton.nif", turnButtons},
        {"ResMenu/shop/HairShopBack.nif", hairShopRoom},
        {"ResMenu/shop/HairShopWin.nif", hairShop},
        {"ResMenu/shop/ShopPanel.nif", shopPanel},
        // The field scene's ground markers: each look comes from its "Plane01".
        {"ResSystem/Misc/CharSelectMark.nif", {"CharSelectMark", "Plane01"}},
        {"ResSystem/Misc/MoveTargetPoint.nif", {"MoveTargetPoint", "Plane01"}},
        {"ResSystem/Misc/SkillAreaMark.nif", {"SkillAreaMark", "Plane01"}},
        // The tutorial's mark, the same way.
        {"ResSystem/Misc/TutorialMark.nif", {"TutorialMark", "Plane01"}},
        // The NPC quest markers: a disc each.
        {"ResSystem/GetQuest.nif", {"QuestMark", "Plane01"}},
        {"ResSystem/GetQuestLowLevel.nif", {"QuestMark", "Plane01"}},
        {"ResSystem/IngQuest.nif", {"QuestMark", "Plane01"}},
        {"ResSystem/FinQuest.nif", {"QuestMark", "Plane01"}},
        // The guild dialogs of the guild stones; the sword the player can be seen to hold.
        {"ResMenu/Game/GuildChangeName.nif",
         {"GuildChangeName", "Frame", "Panel01", "Panel02", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver",
          "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Text01", "Panel03"}},
        {"ResMenu/Game/GuildChangeAttribute.nif",
         {"GuildChangeAttribute", "Frame", "Panel01", "Panel02", "Theme", "WinTitle", "ClsNor", "ClsClick",
          "ClsOver", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over",
          "RadioBox01Nor", "RadioBox01Click", "RadioBox01Over", "RadioBox02Nor", "RadioBox02Click",
          "RadioBox02Over", "Text01", "Text02", "Text03"}},
        // The guild window: its tabs, the three lists with their scroll bars, the guild's
        // buttons and the community page buttons.
        {"ResMenu/Game/GuildWin.nif",
         {"GuildWin", "Frame", "Panel01", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Text04", "Category",
          "FriendNor", "FriendClick", "FriendOver", "Friend", "MasterNor", "MasterClick", "MasterOver",
          "HolyPromise", "GuildNor", "GuildClick", "GuildOver", "Guild", "GuildAcademyNor",
          "GuildAcademyClick", "GuildAcademyOver", "GuildAcademy", "WeddingNor", "WeddingClick", "WeddingOver",
          "Wedding", "PartyMatchNor", "PartyMatchClick", "PartyMatchOver", "PartyMatch", "Tab01_Off",
          "Tab01_On", "Tab02_Off", "Tab02_On", "Tab03_Off", "Tab03_On", "Panel04", "Panel02", "Panel03",
          "Text01", "GuildEmblemDis", "GuildEmblemActive", "GuildEmblem", "Text02", "SubText02", "ColumnBarNor01",
          "Column06", "SlideBar01", "SlideBar_UpBtnNor01",
          "SlideBar_DnBtnNor01", "SlideBar_UpBtnClick01", "SlideBar_DnBtnClick01", "SlideBar_UpBtnOver01",
          "SlideBar_DnBtnOver01", "Btn05Nor", "Btn05Click", "Btn05Over", "Title01Nor", "Title01Click",
          "Title01Over", "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click",
          "Title03Over", "Title04Nor", "Title04Click", "Title04Over", "Title05Nor", "Title05Click",
          "Title05Over", "SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01",
          "Column02", "Column03", "Column04", "Column05", "SlideBar02", "SlideBar_UpBtnNor02",
          "SlideBar_DnBtnNor02", "SlideBar_UpBtnClick02", "SlideBar_DnBtnClick02", "SlideBar_UpBtnOver02",
          "SlideBar_DnBtnOver02", "TitleHis01Nor", "TitleHis02Nor", "TitleHis03Nor", "SubText03",
          "ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over", "ColumnHis01", "ColumnHis02", "ColumnHis03",
          "SlideBar03", "SlideBar_UpBtnNor03", "SlideBar_DnBtnNor03", "SlideBar_UpBtnClick03",
          "SlideBar_DnBtnClick03", "SlideBar_UpBtnOver03", "SlideBar_DnBtnOver03", "SlideBar_SlideBtnMiddle",
          "Base", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor",
          "Btn03Click", "Btn03Over"}},
        // The guild NPC's windows: the three menus' layout with seven buttons, the select
        // window, the founding dialog with its fields and option boxes, and the guild list.
        {"ResMenu/Game/GuildMenu.nif",
         {"GuildMenu", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "Panel01", "Panel02", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor",
          "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over", "Btn04Nor", "Btn04Click",
          "Btn04Over", "Btn05Nor", "Btn05Click", "Btn05Over", "Btn06Nor", "Btn06Click", "Btn06Over", "Btn07Nor",
          "Btn07Click", "Btn07Over"}},
        {"ResMenu/Game/GuildSelect.nif",
         {"GuildSelect", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "Panel01", "Panel02", "Btn01Nor", "Btn01Click", "Btn01Over", "Text01",
          "Btn02Nor", "Btn02Click", "Btn02Over", "Text02"}},
        {"ResMenu/Game/GuildCreate.nif",
         {"GuildCreate", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "Panel01", "Panel02", "Text01", "Text02", "Text03", "Text05", "Text07",
          "Text09", "Text06", "MyNmChNor", "MyNmChClick", "MyNmChNor01", "MyNmChClick01", "Text08",
          "AddFrndNor", "AddFrndClick", "AddFrndOver", "AddFrndNor01", "AddFrndClick01", "AddFrndOver01"}},
        {"ResMenu/Game/GuildList.nif",
         {"GuildList", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "Panel01", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor",
          "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor",
          "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over", "Title06Nor",
          "Title06Click", "Title06Over", "SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver",
          "Column01", "Column02", "Column03", "Column04", "Column05", "Column06", "SlideBar",
          "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor",
          "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "Count_total",
          "SearchChoiceNor", "SearchChoiceClick", "SearchChoiceOver", "Search_Input", "SearchNor",
          "SearchClick", "SearchOver", "Btn01Nor", "Btn01Click", "Btn01Over"}},
        // The guild war board: both lists with their headers and bars, the search line, the
        // refresh and declare buttons; the notice editor's field and buttons.
        {"ResMenu/Game/GuildWarMenu.nif",
         {"GuildWarMenu", "Frame", "Panel01", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "IconSlot", "GuildWarList", "Title01Nor", "Title01Click", "Title01Over",
          "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor",
          "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over", "Title06Nor", "Title06Click",
          "Title06Over", "Text01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02",
          "Column03", "Column04", "Column05", "Column06", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_DnBtnNor",
          "SlideBar_UpBtnClick", "SlideBar_DnBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnOver", "GuildList",
          "Title07Nor", "Title07Click", "Title07Over", "Title08Nor", "Title08Click", "Title08Over", "Title09Nor",
          "Title09Click", "Title09Over", "Title10Nor", "Title10Click", "Title10Over", "Title11Nor", "Title11Click",
          "Title11Over", "Text02", "ColumnBarNor01", "ColumnBarClick01", "ColumnBarOver01", "Column07", "Column08",
          "Column09", "Column10", "Column11", "SlideBar01", "SlideBar01_UpBtnNor", "SlideBar01_DnBtnNor",
          "SlideBar01_UpBtnClick", "SlideBar01_DnBtnClick", "SlideBar01_UpBtnOver", "SlideBar01_DnBtnOver",
          "SlideBar_SlideBtnMiddle", "Text03", "Search_Input", "SearchBtnNor", "SearchBtnClick", "SearchBtnOver",
          "Btn01Nor", "Btn01Click", "Btn01Over", "GuildWarApplyNor", "GuildWarApplyClick", "GuildWarApplyOver"}},
        {"ResMenu/Game/GuildEditor.nif",
         {"GuildEditor", "Frame", "Panel01", "Panel02", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick",
          "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Text01", "AddFrndNor", "AddFrndClick", "AddFrndOver",
          "AddFrndNor01", "AddFrndClick01", "AddFrndOver01"}},
        // The guild academy's list, hall of fame and ranking: their heads, sortable lists and
        // buttons.
        {"ResMenu/Game/GuildAcademySelect.nif",
         {"GuildAcademySelect", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "Plane", "Title01Nor", "Title01Click", "Title01Over",
          "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over",
          "Title04Nor", "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over",
          "Plane01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02", "Column03",
          "Column04", "Column05", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick",
          "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver",
          "SlideBar_SlideBtnMiddle", "Text01", "Search_Input", "SearchBtnNor", "SearchBtnClick",
          "SearchBtnOver", "Btn04Nor", "Btn04Click", "Btn04Over", "Btn01Nor", "Btn01Click", "Btn01Over",
          "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over"}},
        {"ResMenu/Game/GuildAcademyHonor.nif",
         {"GuildAcademyHonor", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "Panel01", "Guild01", "Title1Desc", "Guild02", "Title2Desc",
          "Guild03", "Title3Desc", "Panel03", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor",
          "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor",
          "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over", "Panel02",
          "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02", "Column03", "Column04",
          "Column05", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver",
          "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle",
          "Btn01Nor", "Btn01Click", "Btn01Over"}},
        {"ResMenu/Game/GuildAcademyRanking.nif",
         {"GuildAcademyRanking", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick",
          "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "FinalRecruitDate", "Date", "Panel03",
          "Title01Nor", "Title01Click", "Title01Over", "Title02Nor", "Title02Click", "Title02Over",
          "Title03Nor", "Title03Click", "Title03Over", "Title04Nor", "Title04Click", "Title04Over",
          "Panel02", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02", "Column03",
          "Column04", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver",
          "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle",
          "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor",
          "Btn03Click", "Btn03Over"}},
        // The sword with its weapon trail's dummies.
        {"ResItem/DemoSword.nif", {"DemoSword", "DemoSwordMesh", "AftImgDummy0", "AftImgDummy1"}},
        // The glowing sword's sheath and the flame sword's marked flame.
        {"ResItem/DemoGlowSword.nif",
         {"DemoGlowSword", "DemoGlowSwordMesh", "AftImgDummy0", "AftImgDummy1", "NOOUTLINE", "DemoGlowSwordGlow"}},
        {"ResItem/DemoFlameSword.nif",
         {"DemoFlameSword", "DemoFlameSwordMesh", "AftImgDummy0", "AftImgDummy1", "DemoFlameSwordFlame",
          "DemoFlameSwordFlame01", "FlameMesh"}},
        {"ResMenu/Game/MyHomeMouseControl.nif",
         {"MyHomeMouseControl", "TurnL", "TurnLClick", "CtrlNor", "CtrlClick", "TurnR", "TurnRClick"}},
        // The mini house's menu, entrance form and password prompt.
        {"ResMenu/Game/MiniHouseMenu.nif",
         {"MiniHouseMenu", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "Panel01", "Panel02", "RestNor", "RestClick", "RestOver", "PrivatStoreNor",
          "PrivatStoreClick", "PrivatStoreOver", "EntanceNor", "EntanceClick", "EntanceOver", "ChangeNor",
          "ChangeClick", "ChangeOver", "QuitNor", "QuitClick", "QuitOver"}},
        {"ResMenu/Game/MiniHomeEntrance.nif",
         {"MiniHomeEntrance", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Panel03", "Text01", "TextField01", "Text04",
          "TextField04", "Text02", "Text02Nor", "Text02Click", "Text02_1", "Text03", "TextField03", "Text05",
          "Text05Nor", "Text05Click", "Text05_1", "Text06", "TextField06", "OKBtnNor", "OKBTNClick", "OKBtnOver",
          "CancelBtnNor", "CancelBTNClick", "CancelBtnOver"}},
        {"ResMenu/Game/InputPassword.nif",
         {"InputPassword", "Panel01", "Text01", "TextInput01", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02",
          "BtnClick02", "BtnOver02"}},
        // The mini house's pages and its item window.
        {"ResMenu/Game/MyHomeMinButton.nif", {"MyHomeMinButton", "MyHomeBtnNor", "MyHomeBtnClick", "MyHomeBtnOver"}},
        {"ResMenu/Game/MiniHomeInfo.nif",
         {"MiniHomeInfo", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02", "BtnOver02",
          "BtnNor03", "BtnClick03", "BtnOver03", "BtnNor04", "BtnClick04", "BtnOver04", "BtnNor05", "BtnClick05",
          "BtnOver05", "BtnNor06", "BtnClick06", "BtnOver06", "Panel01", "Panel02", "Panel04", "Panel05", "Text01",
          "TextField01", "Text02", "TextField02", "Text03", "TextField03", "Text04", "TextField04", "ColumnBox",
          "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02", "SlideBar", "SlideBar_UpBtnNor",
          "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick",
          "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle"}},
        {"ResMenu/Game/MiniHomeGuestRecord.nif",
         {"MiniHomeGuestRecord", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02",
          "BtnOver02", "BtnNor03", "BtnClick03", "BtnOver03", "BtnNor04", "BtnClick04", "BtnOver04", "BtnNor05",
          "BtnClick05", "BtnOver05", "BtnNor06", "BtnClick06", "BtnOver06", "Panel01", "Panel02", "Panel04"}},
        {"ResMenu/Game/MiniHomeEdit.nif",
         {"MiniHomeEdit", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02", "BtnOver02",
          "BtnNor03", "BtnClick03", "BtnOver03", "BtnNor04", "BtnClick04", "BtnOver04", "BtnNor05", "BtnClick05",
          "BtnOver05", "BtnNor06", "BtnClick06", "BtnOver06", "Panel01", "Panel03", "Tab01_Off", "Tab01_On",
          "Tab02_Off", "Tab021_On", "Tab03_Off", "Tab03_On", "Tab04_Off", "Tab04_On", "ItemSlot01", "ItemSlot02",
          "ItemSlot03", "ItemSlot04", "ItemSlot05", "ItemSlot06", "ItemSlot07", "ItemSlot08", "ItemSlot09",
          "ItemSlot10", "ItemSlot11", "ItemSlot12", "ItemSlot13", "ItemSlot14", "ItemSlot15", "ItemSlot16",
          "ItemSlot17", "ItemSlot18", "ItemSlot19", "ItemSlot20", "ItemSlot21", "ItemSlot22", "ItemSlot23",
          "ItemSlot24", "ItemSlot25", "ItemSlot26", "ItemSlot27", "ItemSlot28", "ItemSlot29", "ItemSlot30",
          "ItemSlot31", "ItemSlot32", "ItemSlot33", "ItemSlot34", "ItemSlot35", "ItemSlot36", "ItemSlot37",
          "ItemSlot38", "ItemSlot39", "ItemSlot40", "ItemSlot41", "ItemSlot42", "ItemSlot43", "ItemSlot44",
          "ItemSlot45", "ItemSlot46", "ItemSlot47", "ItemSlot48", "ItemSlot49", "InvFitTabOn", "InvFitTabDis",
          "InvSecTabOn", "InvSecTabDis", "Panel02", "Panel04"}},
        {"ResMenu/Game/MiniHomePortalList.nif",
         {"MiniHomePortalList", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02",
          "BtnOver02", "BtnNor03", "BtnClick03", "BtnOver03", "BtnNor04", "BtnClick04", "BtnOver04", "BtnNor05",
          "BtnClick05", "BtnOver05", "BtnNor06", "BtnClick06", "BtnOver06", "Panel01", "Panel02", "Panel03",
          "Panel04", "ColumnBox", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "SlideBar",
          "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor",
          "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "OKBtnNor", "OKBTNClick",
          "OKBtnOver", "CancelBtnNor", "CancelBTNClick", "CancelBtnOver"}},
        {"ResMenu/Game/MiniHomeSetting.nif",
         {"MiniHomeSetting", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02", "BtnOver02",
          "BtnNor03", "BtnClick03", "BtnOver03", "BtnNor04", "BtnClick04", "BtnOver04", "BtnNor05", "BtnClick05",
          "BtnOver05", "BtnNor06", "BtnClick06", "BtnOver06", "Panel01", "Panel02", "Panel03", "Panel04", "Text01",
          "TextField01", "Text04", "TextField04", "Text02", "Text02Nor", "Text02Click", "Text02_1", "Text03",
          "TextField03", "Text05", "Text05Nor", "Text05Click", "Text05_1", "Text06", "TextField06", "OKBtnNor",
          "OKBTNClick", "OKBtnOver"}},
        {"ResMenu/Game/MinihouseInv.nif",
         {"MinihouseInv", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor",
          "ClsClick", "ClsOver", "Panel01", "Panel02", "MinihouseSlot", "Plane01", "EquipSlot01", "EquipSlot02",
          "EquipSlot03", "EquipSlot04", "EquipSlot05", "EquipSlot06", "EquipSlot07", "EquipSlot08", "EquipSlot09",
          "EquipSlot10", "IconSlot", "InvItemSlot001", "InvItemSlot002", "InvItemSlot003", "InvItemSlot004",
          "InvItemSlot005", "InvItemSlot006", "InvItemSlot007", "InvItemSlot008", "InvItemSlot009", "InvItemSlot010",
          "InvItemSlot011", "InvItemSlot012", "InvItemSlot013", "InvItemSlot014", "InvItemSlot015", "InvItemSlot016",
          "InvItemSlot017", "InvItemSlot018", "InvItemSlot019", "InvItemSlot020", "InvItemSlot021", "InvItemSlot022",
          "InvItemSlot023", "InvItemSlot024", "PrePageNor", "PrePageClick", "PrePageOver", "NextPageNor",
          "NextPageClick", "NextPageOver"}},
        {"ResMenu/Game/MyHomeRepairKit.nif",
         {"MyHomeRepairKit", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Plane",
          "IconSlot", "InvItemSlot001", "Text02", "TextVal02", "Text03", "TextVal03", "Btn01Nor", "Btn01Click",
          "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over"}},
        // The mini house's furniture menu: fifteen action icons and five menu buttons.
        {"ResMenu/Game/MyHomeMenu.nif",
         {"MyHomeMenu", "Frame", "WinTitle", "Panel01", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor",
          "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over", "Btn04Nor", "Btn04Click", "Btn04Over",
          "Btn05Nor", "Btn05Click", "Btn05Over", "Btn06Nor", "Btn06Click", "Btn06Over", "Btn07Nor", "Btn07Click",
          "Btn07Over", "Btn08Nor", "Btn08Click", "Btn08Over", "Btn09Nor", "Btn09Click", "Btn09Over", "Btn10Nor",
          "Btn10Click", "Btn10Over", "Btn11Nor", "Btn11Click", "Btn11Over", "Btn12Nor", "Btn12Click", "Btn12Over",
          "Btn13Nor", "Btn13Click", "Btn13Over", "Btn14Nor", "Btn14Click", "Btn14Over", "Btn15Nor", "Btn15Click",
          "Btn15Over", "MenuBtn01Nor", "MenuBtn01Click", "MenuBtn01Over", "MenuBtn02Nor", "MenuBtn02Click",
          "MenuBtn02Over", "MenuBtn03Nor", "MenuBtn03Click", "MenuBtn03Over", "MenuBtn04Nor", "MenuBtn04Click",
          "MenuBtn04Over", "MenuBtn05Nor", "MenuBtn05Click", "MenuBtn05Over"}},
        // The gamble house: the slot machine and its folded button, the money window, its folded
        // button and the balance card, and the coin exchange.
        {"ResMenu/Game/GB_ChangeCoin.nif",
         {"GB_ChangeCoin", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "CoinChangeOff",
          "CoinChangeOn", "MoneyChangeOff", "MoneyChangeOn", "Text01", "Text04", "TextCoin01", "Text02", "Text05",
          "TextCoin02", "Text03", "GemInput", "GoldInput", "SilverInput", "CopperInput", "Text06", "ChangeBtnNor",
          "ChangeBtnClick", "ChangeBtnOver", "ChangeBtnOff"}},
        {"ResMenu/Game/GB_MoneyCard.nif",
         {"GB_MoneyCard", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Text01",
          "Text03", "TextCoin01", "Text02", "Text04", "TextCoin02"}},
        {"ResMenu/Game/GB_MoneyInfoMax.nif",
         {"GB_MoneyInfoMax", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Text01",
          "Text03", "TextCoin01", "Text02", "Text04", "TextCoin02", "BtnNor", "BtnClick", "BtnOver"}},
        {"ResMenu/Game/GB_MoneyInfoMin.nif",
         {"GB_MoneyInfoMin", "MinimumNor", "MinimumClick", "MinimumOver"}},
        {"ResMenu/Game/GB_SlotMachineMain.nif",
         {"GB_SlotMachineMain", "Frame", "Panel01", "Title01", "Title02", "MinNor", "MinClick", "MinOver",
          "RankingNor", "RankingClick", "RankingOver", "HelpNor", "HelpClick", "HelpOver", "CloseNor", "CloseClick",
          "CloseOver", "ExitNor", "ExitClick", "ExitOver", "BaseSlot", "Slot01", "Slot02", "Slot03", "Slot04",
          "Slot05", "Slot06", "Slot07", "Slot08", "Slot09", "SlotHighLight01", "SlotHighLight02", "SlotHighLight03",
          "SlotHighLight04", "SlotHighLight05", "SlotHighLight06", "SlotHighLight07", "SlotHighLight08",
          "SlotHighLight09", "LineDarkLight01", "LineHighLight01", "LineDarkLight08", "LineHighLight08",
          "LineDarkLight03", "LineHighLight03", "LineDarkLight02", "LineHighLight02", "LineDarkLight07",
          "LineHighLight07", "LineDarkLight04", "LineHighLight04", "LineDarkLight06", "LineHighLight06",
          "LineDarkLight05", "LineHighLight05", "Bet01", "Bet02", "Bet03", "Bet04", "Bet05", "Bet06", "Bet07",
          "Bet08", "Bet09", "Bet10", "Bet11", "Bet12", "Bet13", "Bet14", "Bet15", "Bet16", "Bet17", "Bet18", "Bet19",
          "Bet20", "Bet21", "Bet22", "Bet23", "Bet24", "Bet25", "Bet26", "Bet27", "Bet28", "Bet29", "Bet30", "Bet31",
          "Bet32", "Button1", "Button2", "Button3", "ButtonAll", "ButtonCenter", "ButtonJackpot", "Coin", "Coin01",
          "Coin02", "Coin03", "Cooper", "Silver", "Gold", "MyMoney01", "MyMoney02", "MyMoney03", "MyMoney04",
          "MyMoney05", "MyMoney06", "MyMoney07", "MyMoney08", "MyMoney09", "MyMoney10", "MyMoney11", "MyMoney12",
          "BetCoin01", "BetCoin02", "BetCoin03", "BetCoin04", "BetCoin05", "BetCoin06", "BetCoin07", "BetCoin08",
          "ShareCoin01", "ShareCoin02", "ShareCoin03", "ShareCoin04", "ShareCoin05", "ShareCoin06", "ShareCoin07",
          "ShareCoin08", "BetOneNor", "BetOneClick", "BetOneOver", "BetOneDisable", "BetEightNor", "BetEightClick",
          "BetEightOver", "BetEightDisable", "CancelOneBetNor", "CancelOneBetClick", "CancelOneBetOver",
          "CancelOneBetDisable", "ResetNor", "ResetClick", "ResetOver", "ResetDisable", "SpinNor", "SpinClick",
          "SpinOver", "SpinDisable", "StopNor", "StopClick", "StopOver", "StopDisable"}},
        {"ResMenu/Game/GB_SlotMachineMin.nif",
         {"SlotMachineMinimised", "GB_SlotMachineMin"}},
        // The player store window: its title, name field, twenty slots, money line and buttons.
        {"ResMenu/Game/PrivateStore.nif",
         {"PrivateStore", "Frame", "Theme", "WinTitle", "Panel01", "StoreName", "StoreNameInput", "text01",
          "IconSlot", "ClsNor", "ClsClick", "ClsOver", "Slot001", "Slot002", "Slot003", "Slot004", "Slot005",
          "Slot006", "Slot007", "Slot008", "Slot009", "Slot010", "Slot011", "Slot012", "Slot013", "Slot014",
          "Slot015", "Slot016", "Slot017", "Slot018", "Slot019", "Slot020", "text03", "PriceMy", "GemBtn01",
          "GemInput01", "GoldBtn01", "GoldInput01", "SilverBtn01", "SilverInput01", "CopperBtn01", "CopperInput01",
          "OkNor", "OkClick", "OkOver", "CancelNor", "CancelClick", "CancelOver"}},
        // The player trade window, the charged item list and the market search.
        {"ResMenu/Game/UserTrade.nif",
         {"UserTrade", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "OtherName", "MyName", "OtherSlot000", "MySlot000", "OtherSlot001", "MySlot001", "OtherSlot002", "MySlot002", "OtherSlot003", "MySlot003", "OtherSlot004", "MySlot004", "OtherSlot005", "MySlot005", "OtherSlot006", "MySlot006", "OtherSlot007", "MySlot007", "OtherSlot008", "MySlot008", "OtherSlot009", "MySlot009", "OtherSlot010", "MySlot010", "OtherSlot011", "MySlot011", "OtherLockNor", "OtherLockLock", "OtherOKNor", "OtherOKOff", "MyLockNor", "MyLockClick", "MyLockOver", "MyLockLock", "OtherGemBtn", "OtherGemInput", "MyGemBtn", "MyGemInput", "OtherGoldBtn", "OtherGoldInput", "MyGoldBtn", "MyGoldInput", "OtherSilverBtn", "OtherSilverInput", "MySilverBtn", "MySilverInput", "OtherCopperBtn", "OtherCopperInput", "MyCopperBtn", "MyCopperInput", "MyOKNor", "MyOKClick", "MyOKOver", "MyOKOff", "MyCancelNor", "MyCancelClick", "MyCancelOver", "MyCancelOff"}},
        {"ResMenu/Game/ComItemWin.nif",
         {"ComItemWin", "Panel01", "Theme", "Panel02", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Slot01", "ItemTxt01", "ItemUseTerm01", "Slot02", "ItemTxt02", "ItemUseTerm02", "Slot03", "ItemTxt03", "ItemUseTerm03", "Slot04", "ItemTxt04", "ItemUseTerm04", "Panel03", "PrePageNor", "PrePageClick", "PrePageOver", "NextPageNor", "NextPageClick", "NextPageOver", "Number", "Number01"}},
        {"ResMenu/Game/MarketSearch.nif",
         {"MarketSearch", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Plane01", "Line01", "Text_ItemName", "Text_ItemNameInput", "MyNmChNor", "MyNmChClick", "MyNmChOver", "MyNmChDisable", "Text01", "Text_ItemGrade", "ItemGradeNor", "ItemGradeClick", "ItemGradeOver", "ItemGradeDisable", "ItemGrade01", "ItemGradePulldown", "Text_ItemGradeList01", "Text_ItemGradeList02", "Text_ItemGradeList03", "Text_ItemGradeList04", "Text_ItemGradeList05", "Text_ItemGradeList06", "Text_ItemGradeList07", "Text_ItemGradeList08", "SearchBtnNor", "SearchBtnClick", "SearchBtnOver", "SearchBtnDisable", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn01Disable", "Title01Nor", "Title01Click", "Title01Over", "Title01Disable", "Title02Nor", "Title02Click", "Title02Over", "Title02Disable", "Title03Nor", "Title03Click", "Title03Over", "Title03Disable", "GemBtn", "GoldBtn", "SilverBtn", "CopperBtn", "ColumnBox", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "InvItemSlot001_icon", "Column02", "Column03", "GemInput", "GoldInput", "SilverInput", "CopperInput", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle"}},
        // The kingdom-quest participant lists: one list, or two team lists with their buttons.
        {"ResMenu/Game/NPCKDQuest_TeamNone.nif",
         {"NPCKDQuest_TeamNone", "Panel03", "ClsNor01", "ClsClick01", "ClsOver01", "JoinPlayerList", "Title05Nor", "Title05Click", "Title05Over", "Column09", "Title06Nor", "Title06Click", "Title06Over", "Column07", "Title07Nor", "Title07Click", "Title07Over", "Column08", "Object01", "ColumnBarNor02", "ColumnBarClick02", "ColumnBarOver02", "SlideBar02", "SlideBar_UpBtnNor02", "SlideBar_DnBtnNor02", "SlideBar_UpBtnClick02", "SlideBar_DnBtnClick02", "SlideBar_UpBtnOver02", "SlideBar_DnBtnOver02", "SlideBar_SlideBtnMiddle", "BtnNor", "BtnClick", "BtnOver"}},
        {"ResMenu/Game/NPCKDQuest_TeamSelect.nif",
         {"NPCKDQuest_TeamSelect", "Panel03", "ClsNor01", "ClsClick01", "ClsOver01", "JoinPlayerList", "Title05Nor", "Title05Click", "Title05Over", "Column09", "Title06Nor", "Title06Click", "Title06Over", "Column07", "Title07Nor", "Title07Click", "Title07Over", "Column08", "Object01", "ColumnBarNor02", "ColumnBarClick02", "ColumnBarOver02", "SlideBar02", "SlideBar_UpBtnNor02", "SlideBar_DnBtnNor02", "SlideBar_UpBtnClick02", "SlideBar_DnBtnClick02", "SlideBar_UpBtnOver02", "SlideBar_DnBtnOver02", "SlideBar_SlideBtnMiddle", "Title08Nor", "Title08Click", "Title08Over", "Column10", "Title09Nor", "Title09Click", "Title09Over", "Column11", "Title10Nor", "Title10Click", "Title10Over", "Column12", "Object02", "ColumnBarNor03", "ColumnBarClick03", "ColumnBarOver03", "SlideBar03", "SlideBar_UpBtnNor03", "SlideBar_DnBtnNor03", "SlideBar_UpBtnClick03", "SlideBar_DnBtnClick03", "SlideBar_UpBtnOver03", "SlideBar_DnBtnOver03", "SlideBar_SlideBtnMiddle01", "BlueNor", "BlueClick", "BlueOver", "RedNor", "RedClick", "RedOver", "Blue_Select", "Red_Select", "BtnNor", "BtnClick", "BtnOver"}},
        // The loot windows: the claim roll and the question before a pick-up.
        {"ResMenu/Game/BelongDiceMain.nif",
         {"BelongDiceMain", "Panel01", "Theme", "InvItemSlot001", "TextBox01", "TextBox02", "Fill_Skill_Panel",
          "Fill_Skill", "Fill_Skill_Start", "Fill_Skill_End", "BtnNor02", "BtnClick02", "BtnOver02", "BtnNor03",
          "BtnClick03", "BtnOver03"}},
        {"ResMenu/Game/BelongDiceMsg.nif",
         {"BelongDiceMsg", "Panel01", "Theme", "InvItemSlot001", "TextBox", "BtnNor02", "BtnClick02", "BtnOver02",
          "BtnNor03", "BtnClick03", "BtnOver03"}},
        // The inventory: equipment, tabs, side buttons, bag slots, buttons and money.
        {"ResMenu/Game/ChrInv.nif",
         {"ChrInv", "Frame", "Theme", "WinTitle", "Panel02", "Plane01", "Object02", "Panel01", "Panel05",
          "ClsNor", "ClsClick", "ClsOver", "EquipSlot001", "EquipSlot002", "EquipSlot003", "EquipSlot004",
          "EquipSlot005", "EquipSlot006", "EquipSlot007", "EquipSlot008", "EquipSlot009", "EquipSlot010",
          "EquipSlot011", "EquipSlot012", "EquipSlot013", "EquipSlot014", "EquipSlot015", "EquipSlot016",
          "EquipSlot017", "EquipSlot018", "EquipSlot019", "EquipSlot020", "EquipSlot021", "EquipSlot022",
          "EquipSlot023", "EquipSlot024", "EquipSlot025", "EquipSlot026", "ChrEquipON", "ChrEquipOff",
          "ChrEquipOver", "MiniMonNor", "MiniMonClick", "MiniMonOver", "MiniMonDisable", "MiniMonON",
          "MiniMonOFF", "MiniMonAutoUseNor", "MiniMonAutoUseClick", "MiniMonAutoUseOver",
          "MiniMonAutoUseDisable", "Inv1thTabOff", "Inv1thTabOn", "Inv1thTabDis", "Num01", "Inv2thTabOff",
          "Inv2thTabOn", "Inv2thTabDis", "Num02", "Inv3thTabOff", "Inv3thTabOn", "Inv3thTabDis", "Num03",
          "Inv4thTabOff", "Inv4thTabOn", "Inv4thTabDis", "Num04", "Inv5thTabOff", "Inv5thTabOn",
          "Inv5thTabDis", "Num05", "Inv6thTabOff", "Inv6thTabOn", "Inv6thTabDis", "Num06", "PCBangOff",
          "PCBangOn", "PCBangDis", "NewItem01", "InvCommercialOff", "InvCommercialOn", "InvCommercialDis",
          "NewItem", "IconSlot", "InvItemSlot001", "InvItemSlot002", "InvItemSlot003", "InvItemSlot004",
          "InvItemSlot005", "InvItemSlot006", "InvItemSlot007", "InvItemSlot008", "InvItemSlot009",
          "InvItemSlot010", "InvItemSlot011", "InvItemSlot012", "InvItemSlot013", "InvItemSlot014",
          "InvItemSlot015", "InvItemSlot016", "InvItemSlot017", "InvItemSlot018", "InvItemSlot019",
          "InvItemSlot020", "InvItemSlot021", "InvItemSlot022", "InvItemSlot023", "InvItemSlot024",
          "AutoArrayNor", "AutoArrayClick", "AutoArrayOver", "AutoArrayDisable", "InventoryOpenNor",
          "InventoryOpenClick", "InventoryOpenOver", "InventoryOpenDisable", "PrePageNor", "PrePageClick",
          "PrePageOver", "PageNum", "NextPageNor", "NextPageClick", "NextPageOver", "Panel03", "Theme01", "Panel04",
          "GemBtn", "GemInput", "GoldBtn", "GoldInput", "SilverBtn", "SilverInput", "CopperBtn", "CopperInput"}},
        // The character sheet, the buff windows' shared file and the revive prompt.
        {"ResMenu/Game/ChrStatus.nif",
         {"ChrStatus", "Frame", "Theme", "Panel01", "Panel02", "WinTitle", "IconSlot", "ClsNor", "ClsClick",
          "ClsOver", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "SubName", "SubNameTxt", "sID", "sIDTxt", "Job", "JobTxt", "Guild", "GuildTxt", "nExp",
          "nExpVal", "honor", "honorVal", "KillPoint", "KillPointVal", "SubNameBtnNor", "SubNameBtnClick",
          "SubNameBtnOver", "FreeStatNor", "FreeStatClick", "FreeStatOver", "Strength", "StrNum", "StrUpNor",
          "StrUpClick", "StrUpOver", "StrDnNor", "StrDnClick", "StrDnOver", "Dexterity", "DexNum",
          "DexUpNor", "DexUpClick", "DexUpOver", "DexDnNor", "DexDnClick", "DexDnOver", "Constitution",
          "ConNum", "ConUpNor", "ConUpClick", "ConUpOver", "ConDnNor", "ConDnClick", "ConDnOver",
          "Intelligence", "IntNum", "IntUpNor", "IntUpClick", "IntUpOver", "IntDnNor", "IntDnClick",
          "IntDnOver", "MentalPower", "MenNum", "MenUpNor", "MenUpClick", "MenUpOver", "MenDnNor",
          "MenDnClick", "MenDnOver", "Point", "PointNum", "Point01", "PointNum01", "Btn04Nor", "Btn04Click",
          "Btn04Over", "Btn04Disable", "HP", "HPNum", "SP", "SPNum", "WeaponClass", "WPNum", "ArmorClass",
          "ACNum", "ToHit", "THNum", "ToBlock", "TBNum", "MagicAtt", "MANum", "MagicRes", "MRNum"}},
        {"ResMenu/Game/BuffDeBuffWin.nif",
         {"BuffDeBuffWin", "BuffBox", "DeBuffBox", "ChargedBuff", "CharBuffBox00", "CharDeBuffBox00",
          "ChargedBuffBox", "ReSizeBox"}},
        {"ResMenu/Common/RevivalMenu.nif",
         {"RevivalMenu", "Frame", "Panel01", "Theme", "Panel02", "TextBox", "Btn01Nor", "Btn01Click",
          "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over",
          "Btn04Nor", "Btn04Click", "Btn04Over"}},
        // The friend windows: the friend list with its finder page, the point explanation, the
        // friend call window, the holy promise window and the chat block list.
        {"ResMenu/Game/FriendList.nif",
         {"FriendList", "Frame", "Theme", "IconSlot", "WinTitle", "HelpLinkNor", "HelpLinkClick",
          "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Plane", "FindPlane", "Text01", "Category",
          "List_Tab_OffNor", "List_Tab_OffClick", "List_Tab_OffOver", "List_Tab_On", "Find_Tab_OffNor",
          "Find_Tab_OffClick", "Find_Tab_OffOver", "Find_Tab_On", "Title01Nor", "Title01Click",
          "Title01Over", "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click",
          "Title03Over", "Title04Nor", "Title04Click", "Title04Over", "MoreInfoTitle01Nor",
          "MoreInfoTitle01Click", "MoreInfoTitle01Over", "MoreInfoTitle02Nor", "MoreInfoTitle02Click",
          "MoreInfoTitle02Over", "Plane01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01",
          "Column02", "Column03", "Column04", "MoreInfoTitleColumn01", "MoreInfoTitleColumn02", "SlideBar",
          "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor",
          "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "FindTitle00Nor",
          "FindTitle00Click", "FindTitle00Over", "FindTitle01Nor", "FindTitle01Click", "FindTitle01Over",
          "FindTitle02Nor", "FindTitle02Click", "FindTitle02Over", "FindTitle03Nor", "FindTitle03Click",
          "FindTitle03Over", "FindPlane01", "FindColumnBarNor", "FindColumnBarClick", "FindColumnBarOver",
          "FindColumn00", "FindColumn01", "FindColumn02", "FindColumn03", "FindSlideBar",
          "FindSlideBar_UpBtnNor", "FindSlideBar_UpBtnClick", "FindSlideBar_UpBtnOver",
          "FindSlideBar_DnBtnNor", "FindSlideBar_DnBtnClick", "FindSlideBar_DnBtnOver", "InvitePlane",
          "InviteColumnBarNor", "InviteColumnBarClick", "InviteColumnBarOver", "InviteColumn00",
          "InviteColumn01", "InviteColumn02", "InviteColumn03", "InviteSlideBar", "InviteSlideBar_UpBtnNor",
          "InviteSlideBar_UpBtnClick", "InviteSlideBar_UpBtnOver", "InviteSlideBar_DnBtnNor",
          "InviteSlideBar_DnBtnClick", "InviteSlideBar_DnBtnOver", "FirendAddNor", "FirendAddClick",
          "FirendAddOver", "ToolTip", "AddFrndNor", "AddFrndClick", "AddFrndOver", "AddInfoBtnNor",
          "AddInfoBtnClick", "AddInfoBtnOver", "ShowAllFrndNor", "ShowAllFrndClick", "ShowAllFrndOver",
          "Btn01Nor", "Btn01Click", "Btn01Over", "Frind_Point_Text", "UseBtnNor", "UseBtnClick",
          "UseBtnOver", "FriendHelpNor", "FriendHelpClick", "FriendHelpOver", "Base", "FriendNor",
          "FriendClick", "FriendOver", "Friend", "MasterNor", "MasterClick", "MasterOver", "HolyPromise",
          "GuildNor", "GuildClick", "GuildOver", "Guild", "WeddingNor", "WeddingClick", "WeddingOver",
          "Wedding", "PartyMatchNor", "PartyMatchClick", "PartyMatchOver", "PartyMatch", "GuildAcademyNor",
          "GuildAcademyClick", "GuildAcademyOver", "GuildAcademy"}},
        {"ResMenu/Game/FriendPointTip.nif",
         {"FriendPointTip", "Panel01", "Theme", "Text00", "Text01", "Table", "BtnNor01", "BtnClick01",
          "BtnOver01"}},
        {"ResMenu/Game/CallFrnd.nif",
         {"CallFrnd", "Plane01", "Theme", "Panel01", "Panel02", "WinTitle", "HelpLinkNor", "HelpLinkClick",
          "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "ColumnBox", "ListBox", "ColumnBarNor",
          "ColumnBarClick", "ColumnBarOver", "Column01", "SlideBar", "SlideBar_UpBtnNor",
          "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick",
          "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "OkNor", "OkClick", "OkOver"}},
        {"ResMenu/Game/HolyPromis.nif",
         {"HolyPromis", "Frame", "Theme", "IconSlot", "WinTitle", "HelpLinkNor", "HelpLinkClick",
          "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Plane", "Text01", "Category", "Promis01",
          "TextBox01", "ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over", "Column01", "Column02",
          "Column03", "Column04", "Promis02", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor",
          "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor",
          "Title04Click", "Title04Over", "TextBox02", "ColumnBar02Nor", "ColumnBar02Click",
          "ColumnBar02Over", "Column05", "Column06", "Column07", "Column08", "SlideBar", "SlideBar_UpBtnNor",
          "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick",
          "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor",
          "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over", "Base", "FriendNor",
          "FriendClick", "FriendOver", "Friend", "MasterNor", "MasterClick", "MasterOver", "HolyPromise",
          "GuildNor", "GuildClick", "GuildOver", "Guild", "WeddingNor", "WeddingClick", "WeddingOver",
          "Wedding", "PartyMatchNor", "PartyMatchClick", "PartyMatchOver", "PartyMatch", "GuildAcademyNor",
          "GuildAcademyClick", "GuildAcademyOver", "GuildAcademy"}},
        {"ResMenu/Game/ChatBlockList.nif",
         {"ChatBlockList", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
          "ClsNor", "ClsClick", "ClsOver", "Panel01", "TextBox", "ColumnBarNor", "ColumnBarClick",
          "ColumnBarOver", "Column01", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick",
          "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver",
          "SlideBar_SlideBtnMiddle", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click",
          "Btn02Over"}},
    };
    // The quick-slot bar in its two forms, and the key labels of the bars.
    std::vector<std::string> quickSlot = {"QuickSlot"};
    // Each form has the same fourteen nodes, so the layout holds 1 + 2 * 14 = 29 names, form 01
    // complete before form 02 starts.
    for (const char* form : {"01", "02"}) {
        // The hash marks where the form's number goes when it stands inside the name. Names
        // without it take the number at the end.
        for (const char* node : {"Frame", "Panel", "QSlot#_1", "QSlot#_2", "QSlot#_3", "PrePanelNor", "PageNum",
                                 "NextPanelNor", "MovePanelBtn", "MovePanel", "SubPanelBtnNor", "SubPanelBtnOver",
                                 "PanelTurnBtnNor", "PanelTurnBtnOver"}) {
            std::string name = node;
            const std::size_t mark = name.find('#');
            // For form 01, QSlot#_1 becomes QSlot01_1, one character replaced by two, and Frame,
            // which has no hash, becomes Frame01. replace changes the local copy only, so the next
            // form starts again from the untouched text.
            quickSlot.push_back(mark == std::string::npos ? name + form : name.replace(mark, 1, form));
        }
    }
    // Assignment through the path adds a new entry or replaces an existing one, so the last
    // assignment to a path is the list that gets compared.
    expected["ResMenu/Game/QuickSlot.nif"] = quickSlot;
    // These node names are numbers written as text. They are compared as strings, so 48 needs no
    // padding and the order is the layout's, with 189 before 187.
    expected["ResMenu/Game/MainNumber.nif"] = {"MainNumber", "48", "49", "50", "51", "52", "53", "54",
                                               "55", "56", "57", "189", "187", "ShiftPlus", "CtrlPlus",
                                               "AltPlus", "SmallNumTrans01", "SmallNumTrans02"};
    // The skill book, the action windows, the main menu bar and the walk/run button: their
    // numbered places written out by number.
    const auto numbered = [](std::vector<std::string> names, const char* format, int first, int last) {
        // Both ends are included, and the list arrives by value, so the caller's vector stays as
        // it was. A range whose first is above its last adds nothing.
        for (int i = first; i <= last; ++i) {
            char name[32];
            // The pattern decides the padding: IconSlotBox%02d with 1 gives IconSlotBox01,
            // IconSlot%03d gives IconSlot001. snprintf keeps within the 32 bytes, and the longest
            // names made here are well below that.
            std::snprintf(name, sizeof(name), format, i);
            names.emplace_back(name);
        }
        return names;
    };
    const auto withTail = [](std::vector<std::string> names, const std::vector<std::string>& tail) {
        // Joins two lists and returns the result. The first is a copy, which lets shared heads
        // such as the gem windows' be used again and again. Nested calls read from the inside out:
        // the innermost list comes first in the layout.
        names.insert(names.end(), tail.begin(), tail.end());
        return names;
    };
    // The bar has its root, eleven buttons with two looks and the new-item sign: 1 + 22 + 1 = 24
    // names.
    std::vector<std::string> menu{"Menu"};
    // The loop's own variable hides the button lambda of this test. That suits the bar, whose
    // buttons have a normal and an over look but no pressed one, so the lambda could not be used
    // anyway.
    for (const char* button : {"System", "MiniHouse", "Action", "Comu", "Quest", "Skill", "Inventory", "ItemMall",
                               "Status", "PanelBtn01", "PanelBtn02"}) {
        menu.push_back(std::string(button) + "Nor");
        menu.push_back(std::string(button) + "Over");
    }
    menu.emplace_back("NewItem");
    expected["ResMenu/Game/Menu.nif"] = menu;
    // The question button is a layout by itself and, like the bar's buttons, has no pressed look.
    expected["ResMenu/Game/Menu01.nif"] = {"Menu01", "QuestionNor", "QuestionOver"};
    // The normal look is spelt BtnNormal in this layout, unlike the BtnNor of most other windows.
    expected["ResMenu/Game/RunButton.nif"] = {"RunButton", "Panel01", "BtnNormal", "BtnClick", "BtnOver"};
    // The eight slot boxes lie between the tab buttons and the rest, so the numbered names are
    // built on the head and the remaining ones are hung on afterwards: 17 + 8 + 26 = 51. Swapping
    // the two calls would put the slots last.
    expected["ResMenu/Game/ChrSkill.nif"] = withTail(
        numbered({"ChrSkill", "Frame", "Theme", "WinTitle", "Panel01", "ClsNor", "ClsClick", "ClsOver", "ActSkNor",
                  "ActSkClick", "ActSkOver", "PasSkNor", "PasSkClick", "PasSkOver", "ProSkNor", "ProSkClick",
                  "ProSkOver"},
                 "IconSlotBox%02d", 1, 8),
        {"IconSlot00", "IconTxtPro", "IconLevelPro", "ImPowerNor", "ImPowerClick", "ImPowerOver", "PreLevelNor",
         "PreLevelClick", "PreLevelOver", "NextLevelNor", "NextLevelClick", "NextLevelOver", "Text01", "Number",
         "Number01", "SPwrPt", "SPwrPtBox", "SPwrPt01", "SPwrPtBox01", "PrePageNor", "PrePageClick", "PrePageOver",
         "NextPageNor", "NextPageClick", "NextPageOver", "PBtn"});
    // The root is left out of this shared head, since the two action windows have different ones;
    // it is put in front by the inner call.
    const std::vector<std::string> actionHead{"Frame",   "Theme",    "WinTitle", "ClsNor",  "ClsClick",
                                              "ClsOver", "Tab00Off", "Tab00On",  "Tab01Off", "Tab01On"};
    // Root, ten head names, two titles and 36 slots numbered with three digits: 49 names, ending
    // with IconSlot036.
    expected["ResMenu/Game/ActionWin.nif"] =
        numbered(withTail(withTail({"ActionWin"}, actionHead), {"Title01", "Title02"}), "IconSlot%03d", 1, 36);
    // The premium window differs in three points: its root, a single title in place of two, and 42
    // slots in place of 36.
    expected["ResMenu/Game/ActionWin_Premium.nif"] =
        numbered(withTail(withTail({"ActionWin_Premium"}, actionHead), {"Title01"}), "IconSlot%03d", 1, 42);
    // The helpers write into the same map, so their windows are part of the comparison below like
    // those listed here.
    AddMapLayoutNames(expected);
    AddSystemLayoutNames(expected);
    // The HUD windows: the main gauges, the target frames, the head bars and the progress bars.
    expected["ResMenu/Game/CastingBar.nif"] = {"CastingBar", "Panel01", "Panel02", "Fill_HP", "Fill_HP_Start", "Fill_HP_End"};
    // Each gauge is several nodes, and their order is the layout's and not that of the numbers:
    // Fill_SP_03 and Fill_SP_01 come before Fill_HP_01, Fill_HP_03 and only then Fill_SP_02. The
    // experience steps Exp01 to Exp09 are in order.
    expected["ResMenu/Game/MainGauge.nif"] = {"MainGauge", "Frame", "Face_panel", "FaceCut_Mask", "FaceCut_Mon", "Panel01", "Chief_Party", "Num_Level", "CharName", "Exp01", "Exp02", "Exp03", "Exp04", "Exp05", "Exp06", "Exp07", "Exp08", "Exp09", "SPground", "SP_Panel", "SPLight", "HP_Panel", "HPLight", "Panel02", "Fill_SP_03", "Fill_SP_01", "Fill_HP_01", "Fill_HP_03", "Fill_SP_02", "Fill_HP_02", "LPground", "Fill_LP_03", "Fill_LP_01", "Fill_LP_02", "Num_SP", "Num_HP"};
    // The filling part of this bar has the same names as the casting bar's, including the two
    // nodes that mark its start and end; PickPoint is the one addition.
    expected["ResMenu/Game/ProductBar.nif"] = {"ProductBar", "Panel01", "Panel02", "Fill_HP", "Fill_HP_Start", "Fill_HP_End", "PickPoint"};
    expected["ResMenu/Game/PtyWin.nif"] = {"PtyWin", "HPground01", "Fill_HP", "SPground01", "Fill_SP", "LPground01", "Fill_LP"};
    // The NPC slot windows: frame, theme, title, close and help buttons, panels and numbered
    // slots; then the item shop's tabs and page row, or the storage's tabs, money row and
    // money buttons.
    auto shopHead = [&](const std::string& root, int slots) {
        // The head shared by the NPC slot windows. Their root differs from window to window, as
        // does the number of slots; with 13 fixed names a window of 42 slots starts with 55.
        std::vector<std::string> names = {root, "Frame", "Theme", "WinTitle"};
        // The close button comes before the help button here. The heads of the production windows
        // have them the other way round, so the two helpers are not interchangeable.
        button(names, "ClsNor", "ClsClick", "ClsOver");
        button(names, "HelpLinkNor", "HelpLinkClick", "HelpLinkOver");
        names.insert(names.end(), {"Panel01", "Panel02", "IconSlot"});
        // The slots count from 1 and have three digits, IconSlot001 to IconSlot042 for the item
        // shop. IconSlot without a number is a node of its own, added before them.
        for (int i = 1; i <= slots; ++i) {
            char node[32];
            std::snprintf(node, sizeof(node), "IconSlot%03d", i);
            names.push_back(node);
        }
        return names;
    };
    std::vector<std::string> npcItem = shopHead("NPCItem", 42);
    // The loop variable is a std::string so that tab + "Nor" joins text; with a plain character
    // pointer that expression would not compile.
    for (const std::string tab : {"Wea", "Arm", "Acc", "Repurchase"}) {
        button(npcItem, tab + "Nor", tab + "Click", tab + "Over");
    }
    // The page row is previous button, the two number places, next button, in that order. The item
    // shop ends with it: 55 + 12 + 3 + 2 + 3 = 75 names.
    button(npcItem, "PrePageNor", "PrePageClick", "PrePageOver");
    npcItem.insert(npcItem.end(), {"Number", "Number01"});
    button(npcItem, "NextPageNor", "NextPageClick", "NextPageOver");
    expected["ResMenu/Game/NPCItem.nif"] = npcItem;
    // The storage shows 36 slots, so its head has 49 names. Four tabs, the money row and two
    // buttons bring it to 49 + 16 + 8 + 6 = 79, and there is no page row.
    std::vector<std::string> npcBank = shopHead("NPCBank", 36);
    for (int i = 1; i <= 4; ++i) {
        // The patterns put the number inside the name: tab 1 gives Tab01_Off, Tab01_Dis, Tab01_On
        // and Num01, all four before tab 2 begins.
        for (const char* part : {"Tab%02d_Off", "Tab%02d_Dis", "Tab%02d_On", "Num%02d"}) {
            char node[32];
            std::snprintf(node, sizeof(node), part, i);
            npcBank.push_back(node);
        }
    }
    // Picture and field of a coin stay together, GemBtn then GemInput. These have no My in front,
    // unlike the fields of the money dialogs.
    for (const std::string coin : {"Gem", "Gold", "Silver", "Copper"}) {
        npcBank.insert(npcBank.end(), {coin + "Btn", coin + "Input"});
    }
    button(npcBank, "PayNor", "PayClick", "PayOver");
    button(npcBank, "DrawNor", "DrawClick", "DrawOver");
    expected["ResMenu/Game/NPCBank.nif"] = npcBank;
    // The special shops: the title and general shop's tab pairs, the soul-stone buttons.
    std::vector<std::string> npcWTitle = shopHead("NPCWTitle", 42);
    // Four tabs of three looks, as in the item shop, but under other names; the page row and the
    // number of slots are the same, so this window too has 75 names.
    for (const std::string tab : {"WTitle", "Enchant", "General", "Repurchase"}) {
        button(npcWTitle, tab + "Nor", tab + "Click", tab + "Over");
    }
    button(npcWTitle, "PrePageNor", "PrePageClick", "PrePageOver");
    npcWTitle.insert(npcWTitle.end(), {"Number", "Number01"});
    button(npcWTitle, "NextPageNor", "NextPageClick", "NextPageOver");
    expected["ResMenu/Game/NPCWTitle.nif"] = npcWTitle;
    // The soul-stone shop has no tabs. The head is followed directly by its own buttons and then
    // the page row: 55 + 2 + 3 + 3 + 2 + 3 = 68 names.
    std::vector<std::string> npcSoul = shopHead("NPCSoul", 42);
    // These two buttons have only a normal look; the third one, added next, has all three.
    npcSoul.insert(npcSoul.end(), {"HPSoulNor", "SPSoulNor"});
    button(npcSoul, "PwrSoulNor", "PwrSoulClick", "PwrSoulOver");
    button(npcSoul, "PrePageNor", "PrePageClick", "PrePageOver");
    npcSoul.insert(npcSoul.end(), {"Number", "Number01"});
    button(npcSoul, "NextPageNor", "NextPageClick", "NextPageOver");
    expected["ResMenu/Game/NPCSoul.nif"] = npcSoul;
    // The skill shop uses 36 slots, like the storage, and adds three skill-kind tabs and six job
    // tabs before the page row.
    std::vector<std::string> npcSkill = shopHead("NPCSkill", 36);
    for (const std::string kind : {"ActSk", "PasSk", "ProSk"}) {
        button(npcSkill, kind + "Nor", kind + "Click", kind + "Over");
    }
    // Each job tab gives its off picture and then its on picture: JobTabOff01, JobTabOn01 up to
    // JobTabOn06. The head, kinds, jobs and page row add up to 49 + 9 + 12 + 8 = 78 names.
    for (int i = 1; i <= 6; ++i) {
        char off[32], on[32];
        std::snprintf(off, sizeof(off), "JobTabOff%02d", i);
        std::snprintf(on, sizeof(on), "JobTabOn%02d", i);
        npcSkill.insert(npcSkill.end(), {off, on});
    }
    button(npcSkill, "PrePageNor", "PrePageClick", "PrePageOver");
    npcSkill.insert(npcSkill.end(), {"Number", "Number01"});
    button(npcSkill, "NextPageNor", "NextPageClick", "NextPageOver");
    expected["ResMenu/Game/NPCSkill.nif"] = npcSkill;
    std::vector<std::string> vault = {"MysteryVault", "Plane01", "Btn01_Nor", "Btn01_Click", "Btn01_Over",
                                      "Plane02"};
    // The key numbers run digit by digit: Num00, then Num01 and Num10, Num02 and Num20, up to
    // Num09 and Num90.
    for (int digit = 0; digit < 10; ++digit) {
        vault.push_back("Num0" + std::to_string(digit));
        // Digit 0 has one name only. Without this test Num00 would be listed twice, once from each
        // expression. That leaves 10 + 9 = 19 digits after the six opening names.
        if (digit > 0) {
            vault.push_back("Num" + std::to_string(digit) + "0");
        }
    }
    expected["ResMenu/Game/MysteryVault.nif"] = vault;
    // The glow is a layout of its own and not a node of the vault window.
    expected["ResMenu/Game/MysteryVaultEffect.nif"] = {"MysteryVaultEffect", "Glow"};
    // Three buttons with three looks each follow the usual framed head; the number stands before
    // the look, as in Btn01Nor.
    expected["ResMenu/Game/MallMenu.nif"] = {
        "MallMenu",  "Frame",     "Theme",       "WinTitle",   "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
        "ClsNor",    "ClsClick",  "ClsOver",     "Panel01",    "Panel02",     "Btn01Nor",      "Btn01Click",
        "Btn01Over", "Btn02Nor",  "Btn02Click",  "Btn02Over",  "Btn03Nor",    "Btn03Click",    "Btn03Over"};
    // This window has a head and two panels and no node for a page or an entry, so its list ends
    // after eleven names.
    expected["ResMenu/Game/ItemMall.nif"] = {"ItemMall",  "Frame",    "WinTitle", "HelpLinkNor", "HelpLinkClick",
                                             "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver",     "Panel01",
                                             "Panel02"};
    // A reduced target frame: one health gauge of three parts, a level with its overlay and a
    // name, without the buff boxes and soul marks of the full frame.
    expected["ResMenu/Game/TargetOppositeWin.nif"] = {"TargetOppositeWin", "Frame", "Face_Mask", "FaceCut_Mask", "FaceCut_Mon", "Panel01", "Fill_HP_02", "Fill_HP_01", "Fill_HP_03", "Level", "CharName", "Level_over"};
    // Two runs of fifteen boxes, CharBuffBox00 to 14 and CharDBuffBox00 to 14, count from 0. The
    // seven soul marks count from 1, the Off pictures as a block before the On pictures. The
    // health parts are listed 02, 03, 01, whereas the reduced frame has 02, 01, 03.
    expected["ResMenu/Game/TargetWin.nif"] = {"TargetWin", "Frame", "Face_Mask", "FaceCut_Mask", "MonLevelRed", "MonLevelOrange", "MonLevelYellow", "MonLevelGreen", "MonLevelGray", "FaceCut_Mon", "Panel01", "SPground", "LPground", "Fill_HP_02", "Fill_HP_03", "Fill_HP_01", "Fill_SP_02", "Fill_SP_01", "Fill_SP_03", "Fill_LP_02", "Fill_LP_01", "Fill_LP_03", "CharBuffBox00", "CharBuffBox01", "CharBuffBox02", "CharBuffBox03", "CharBuffBox04", "CharBuffBox05", "CharBuffBox06", "CharBuffBox07", "CharBuffBox08", "CharBuffBox09", "CharBuffBox10", "CharBuffBox11", "CharBuffBox12", "CharBuffBox13", "CharBuffBox14", "CharDBuffBox00", "CharDBuffBox01", "CharDBuffBox02", "CharDBuffBox03", "CharDBuffBox04", "CharDBuffBox05", "CharDBuffBox06", "CharDBuffBox07", "CharDBuffBox08", "CharDBuffBox09", "CharDBuffBox10", "CharDBuffBox11", "CharDBuffBox12", "CharDBuffBox13", "CharDBuffBox14", "CharName", "MonLev_Mask", "MonClass_Mask", "Level", "Level_over", "SoulOff01", "SoulOff02", "SoulOff03", "SoulOff04", "SoulOff05", "SoulOff06", "SoulOff07", "SoulOn01", "SoulOn02", "SoulOn03", "SoulOn04", "SoulOn05", "SoulOn06", "SoulOn07", "MinBtnNor", "MinBtnClick", "MinBtnOver", "MaxBtnNor", "MaxBtnClick", "MaxBtnOver"};
    // The quest window and the epic quest window.
    expected["ResMenu/Game/EpicQuestWin.nif"] = {"EpicQuestWin", "Frame", "Panel01", "Panel02", "Theme", "IconSlot", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Title01Nor", "SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column03", "Column01", "Column02", "SlideBar01", "SlideBar_UpBtnNor01", "SlideBar_DnBtnNor01", "SlideBar_UpBtnClick01", "SlideBar_DnBtnClick01", "SlideBar_UpBtnOver01", "SlideBar_DnBtnOver01", "SlideBar_SlideBtnMiddle", "SubText02", "ColumnBar02Nor", "Column04", "SlideBar02", "SlideBar_UpBtnNor02", "SlideBar_DnBtnNor02", "SlideBar_UpBtnClick02", "SlideBar_DnBtnClick02", "SlideBar_UpBtnOver02", "SlideBar_DnBtnOver02", "BtnNor", "BtnOver", "BtnClick", "BtnDisable", "IconQstNor", "IconQstEpic", "IconQstJob", "IconQstEvent", "IconQstInDun"};
    // The list's columns begin with Column02 and end with Column01, as the layout has them. Two
    // scroll bars share one SlideBar_SlideBtnMiddle. The quest marks from IconQstNor to
    // IconQstInDun, the new-quest text and the auto-run button are looked at again by the test of
    // the quest marks' pictures further down.
    expected["ResMenu/Game/QuestWin.nif"] = {"QuestWin", "Frame", "Panel01", "Theme", "IconSlot", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Tab01_Off", "Tab01_On", "Tab02_Off", "Tab02_On", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor", "Title04Click", "Title04Over", "SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column02", "Column03", "Column04", "Column01", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "SubText02", "ColumnBar01Nor", "Column05", "SlideBar01", "SlideBar_UpBtnNor01", "SlideBar_DnBtnNor01", "SlideBar_UpBtnClick01", "SlideBar_DnBtnClick01", "SlideBar_UpBtnOver01", "SlideBar_DnBtnOver01", "AutoRunNor", "AutoRunClick", "AutoRunOver", "AutoRunDisable", "GiveupNor", "GiveupClick", "GiveupOver", "GiveupDisable", "EpicQuestNor", "EpicQuestClick", "EpicQuestOver", "EpicQuestDisable", "Btn01Nor", "Btn01Over", "Btn01Click", "NewQuest_ready", "IconQstNor", "IconQstEpic", "IconQstJob", "IconQstEvent", "IconQstDaily", "IconQstInDun", "NewQuest_Text"};
    // The NPC dialogue: the speech bubble's pieces (each corner with its two arrow looks),
    // the dialogue buttons, the face picture's place and the NPC's quest list.
    expected["ResMenu/Game/SpeechBubbleWin.nif"] = {
        "SpeechBubbleWin", "Frame", "Corner01Nor", "Corner01ArrowUp", "Corner01ArrowLeft01", "Corner02Nor",
        "Corner02ArrowUp", "Corner02ArrowRight01", "Corner03Nor", "Corner03ArrowDown", "Corner03ArrowLeft01",
        "Corner04Nor", "Corner04ArrowDown", "Corner04ArrowRight01", "Middle_Up", "Middle_Left", "Middle_Down",
        "Middle_Right", "Center"};
    // A button is made of a left, a right and a middle piece, and the second set with 01 repeats
    // the three pieces in the same order.
    expected["ResMenu/Game/DialogBtn.nif"] = {"DialogBtn", "BtnNor",    "BtnClick",   "BtnOver",    "Line",       "BtnLeft",
                                              "BtnRight",  "BtnMiddle", "BtnLeft01", "BtnRight01", "BtnMiddle01"};
    // The first name here is NPCFaceCut although the file is NPCFace.nif, and NPCFace is the
    // second node. The list follows the nodes, not the path.
    expected["ResMenu/Game/NPCFace.nif"] = {"NPCFaceCut", "NPCFace"};
    // The only header is Title01Nor without pressed and over looks, and the column bar has a
    // normal and a pressed look, so neither could be written with the three-look helper.
    expected["ResMenu/Game/QuestList.nif"] = {
        "QuestList", "Frame", "Theme", "WinTitle", "Panel01", "Panel02", "IconSlot", "Title01Nor", "SubText01",
        "ColumnBarNor", "ColumnBarClick", "Column01", "SlideBar01", "SlideBar_UpBtnNor01", "SlideBar_UpBtnClick01",
        "SlideBar_UpBtnOver01", "SlideBar_DnBtnNor01", "SlideBar_DnBtnClick01", "SlideBar_DnBtnOver01", "ClsNor",
        "ClsClick", "ClsOver"};
    expected["ResMenu/Game/TargetOppositeWin.nif"] = {"TargetOppositeWin", "Frame", "Face_Mask", "FaceCut_Mask", "FaceCut_Mon", "Panel01", "Fill_HP_02", "Fill_HP_01", "Fill_HP_03", "Level", "CharName", "Level_over"};
    expected["ResMenu/Game/TargetWin.nif"] = {"TargetWin", "Frame", "Face_Mask", "FaceCut_Mask", "MonLevelRed", "MonLevelOrange", "MonLevelYellow", "MonLevelGreen", "MonLevelGray", "FaceCut_Mon", "Panel01", "SPground", "LPground", "Fill_HP_02", "Fill_HP_03", "Fill_HP_01", "Fill_SP_02", "Fill_SP_01", "Fill_SP_03", "Fill_LP_02", "Fill_LP_01", "Fill_LP_03", "CharBuffBox00", "CharBuffBox01", "CharBuffBox02", "CharBuffBox03", "CharBuffBox04", "CharBuffBox05", "CharBuffBox06", "CharBuffBox07", "CharBuffBox08", "CharBuffBox09", "CharBuffBox10", "CharBuffBox11", "CharBuffBox12", "CharBuffBox13", "CharBuffBox14", "CharDBuffBox00", "CharDBuffBox01", "CharDBuffBox02", "CharDBuffBox03", "CharDBuffBox04", "CharDBuffBox05", "CharDBuffBox06", "CharDBuffBox07", "CharDBuffBox08", "CharDBuffBox09", "CharDBuffBox10", "CharDBuffBox11", "CharDBuffBox12", "CharDBuffBox13", "CharDBuffBox14", "CharName", "MonLev_Mask", "MonClass_Mask", "Level", "Level_over", "SoulOff01", "SoulOff02", "SoulOff03", "SoulOff04", "SoulOff05", "SoulOff06", "SoulOff07", "SoulOn01", "SoulOn02", "SoulOn03", "SoulOn04", "SoulOn05", "SoulOn06", "SoulOn07", "MinBtnNor", "MinBtnClick", "MinBtnOver", "MaxBtnNor", "MaxBtnClick", "MaxBtnOver"};
    // The party panels (whose full layout also holds the head bars' nodes) and the loot rules.
    const auto partyStates = [&](std::vector<std::string> names) {
        // Adds the boxes in two runs counted from 0: CharBuffBox00 to CharBuffBox14, then
        // CharDBuffBox00 to CharDBuffBox14. The inner call runs first, so the buff boxes come
        // before the debuff boxes.
        names = numbered(numbered(names, "CharBuffBox%02d", 0, 14), "CharDBuffBox%02d", 0, 14);
        // The two buttons that open out the rows close the list. Both party panels end with the
        // same 15 + 15 + 6 = 36 names.
        return withTail(names, {"BuffExtendNor", "BuffExtendClick", "BuffExtendOver", "DeBuffExtendNor",
                                "DeBuffExtendClick", "DeBuffExtendOver"});
    };
    // Three gauges in the order health, spirit, life points as named, each as start, end and then
    // the filling piece. In the casting bar the filling piece comes first, so that order is not
    // shared.
    const std::vector<std::string> partyGauges{"Fill_HP_Start", "Fill_HP_End", "Fill_HP", "Fill_SP_Start",
                                               "Fill_SP_End",   "Fill_SP",     "Fill_LP_Start", "Fill_LP_End",
                                               "Fill_LP"};
    // The member's name, the leader's sign and the class with its panel; the full and the small
    // panel both have these four just before the states.
    const std::vector<std::string> partyName{"CharName", "Chief_Party", "Panel_job", "Char_Job"};
    // Read from the inside out: twelve places of the panel itself, nine gauge nodes, four more
    // places, the four name nodes and the 36 states, 65 in all. The three FaceCut nodes for a
    // member elsewhere, logged off or in the mini house are checked for their pictures by a later
    // test.
    expected["ResMenu/Game/PtyWin.nif"] = partyStates(withTail(
        withTail(withTail({"PtyWin", "Panel03", "EventPanel", "FaceCut_Mask", "FaceCut_Mon", "FaceCut_OtherMap",
                           "FaceCut_LogOff", "FaceCut_MiniHouse", "Panel04", "HPground", "SPground", "LPground"},
                          partyGauges),
                 {"Num_Level", "HPground01", "SPground01", "LPground01"}),
        partyName));
    // The small panel has no face and no level, so its own places shrink to six; gauges, name and
    // states are the same, which gives 6 + 9 + 4 + 36 = 55 names.
    expected["ResMenu/Game/PtyWin_Mini.nif"] = partyStates(withTail(
        withTail({"PtyWin_Mini", "Panel01", "EventPanel", "Panel02", "SPground", "LPground"}, partyGauges),
        partyName));
    // Three rules, each with a label and a text, then a three-look button for each rule in the
    // same order. The raid window below has only the first two of them.
    expected["ResMenu/Game/PartyRootOption.nif"] = {
        "PartyRootOption", "Frame", "Theme", "Panel01", "Panel02", "WinTitle", "GainMethod", "GainMethod_Text",
        "ItemGrade", "ItemGrade_Text", "RootSelect", "RootSelect_Text", "GainMethodNor", "GainMethodClick",
        "GainMethodOver", "ItemGradeNor", "ItemGradeClick", "ItemGradeOver", "RootSelectNor", "RootSelectClick",
        "RootSelectOver", "ClsNor", "ClsClick", "ClsOver"};
    // Grows in place through the loops: 9 names here, 58 for each of four parties, then 10 for the
    // rules, 12 for the OK buttons and 6 at the end, 269 altogether.
    std::vector<std::string> raid{"RaidWin", "Frame",  "Theme",   "WinTitle", "Plane",
                                  "Plane01", "Chief01", "Chief02", "Rooter"};
    // A party is its own button and then its five members, all together before the next party
    // starts.
    for (int p = 1; p <= 4; ++p) {
        char party[32];
        // For 1 to 4 the remainder changes nothing; it keeps the number at two digits, whatever
        // the loop's limit, so the text is sure to fit the buffer.
        std::snprintf(party, sizeof(party), "Party%02d", p % 100);
        raid = withTail(raid, {std::string(party) + "Nor", std::string(party) + "Click", std::string(party) + "Over"});
        // Each member takes eleven names, so a party has 3 + 5 * 11 = 58.
        for (int m = 1; m <= 5; ++m) {
            char cell[48];
            std::snprintf(cell, sizeof(cell), "Party%02dMember%02d", p % 100, m % 100);
            // A std::string, so that the suffixes can be joined with a plus sign; a char array
            // could not be added to a literal.
            const std::string c = cell;
            // The cell comes first, then the six class pictures, the leader's sign, level, name
            // and looting sign: Party01Member01, Party01Member01ClassFighter and so on to
            // Party01Member01Root.
            raid = withTail(raid, {c, c + "ClassFighter", c + "ClassCleric", c + "ClassArcher", c + "ClassMage",
                                   c + "ClassJoker", c + "ClassSentinel", c + "Chief", c + "Level", c + "Name",
                                   c + "Root"});
        }
    }
    // Both labels and texts come before both buttons, as in the party's loot rules.
    raid = withTail(raid, {"GainMethod", "GainMethod_Text", "ItemGrade", "ItemGrade_Text", "GainMethodNor",
                           "GainMethodClick", "GainMethodOver", "ItemGradeNor", "ItemGradeClick", "ItemGradeOver"});
    // Three OK buttons with four looks each and the number at the end: OKNor01, OKClick01,
    // OKOver01, OKDisable01.
    for (const char* n : {"01", "02", "03"}) {
        raid = withTail(raid, {std::string("OKNor") + n, std::string("OKClick") + n, std::string("OKOver") + n,
                               std::string("OKDisable") + n});
    }
    // The close and option buttons are hung on last. raid is copied into the call, and the
    // finished list is what the map keeps.
    expected["ResMenu/Game/RaidWin.nif"] =
        withTail(raid, {"ClsNor", "ClsClick", "ClsOver", "RootOptionNor", "RootOptionClick", "RootOptionOver"});
    // The expedition's party windows and loot windows, the party finder and the shout window.
    expected["ResMenu/Game/PartyMatching.nif"] = {"PartyMatching", "Frame", "Theme", "IconSlot", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Text02", "Category", "CharName", "Title", "Text01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "CharName01", "Title01", "PrePageNor", "PrePageClick", "PrePageOver", "NextPageNor", "NextPageClick", "NextPageOver", "TextInput", "TextInput01", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn01Disable", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn02Disable", "Btn03Nor", "Btn03Click", "Btn03Over", "Btn03Disable", "Btn04Nor", "Btn04Click", "Btn04Over", "Btn04Disable", "Base", "FriendNor", "FriendClick", "FriendOver", "Friend", "MasterNor", "MasterClick", "MasterOver", "HolyPromise", "GuildNor", "GuildClick", "GuildOver", "Guild", "WeddingNor", "WeddingClick", "WeddingOver", "Wedding", "PartyMatchNor", "PartyMatchClick", "PartyMatchOver", "PartyMatch", "GuildAcademyNor", "GuildAcademyClick", "GuildAcademyOver", "GuildAcademy"};
    // The text node of the first member stands right behind the root, apart from the other member
    // nodes. The six HP_ nodes carry class names, and each of the five members is listed as its
    // name place and then its cell.
    expected["ResMenu/Game/RaidPartyWin.nif"] = {"RaidPartyWin", "Party01Member01NameText", "Panel01", "HP_Fighter", "HP_Cleric", "HP_Archer", "HP_Mage", "HP_Joker", "HP_Sentinel", "Party01Nor", "Party01Click", "Party01Over", "MinNor", "MinClick", "MinOver", "MaxNor", "MaxClick", "MaxOver", "ClsNor", "ClsClick", "ClsOver", "Party01Member01Name", "Party01Member01", "Party01Member02Name", "Party01Member02", "Party01Member03Name", "Party01Member03", "Party01Member04Name", "Party01Member04", "Party01Member05Name", "Party01Member05"};
    // Five loot entries, each made of its text and a three-look button: RootItemText01,
    // RootItem01Nor, RootItem01Click, RootItem01Over, and the same up to 05.
    expected["ResMenu/Game/RaidRootOption.nif"] = {"RaidRootOption", "Frame", "Theme", "Panel01", "Panel02", "WinTitle", "RootName", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "RootItemText01", "RootItem01Nor", "RootItem01Click", "RootItem01Over", "RootItemText02", "RootItem02Nor", "RootItem02Click", "RootItem02Over", "RootItemText03", "RootItem03Nor", "RootItem03Click", "RootItem03Over", "RootItemText04", "RootItem04Nor", "RootItem04Click", "RootItem04Over", "RootItemText05", "RootItem05Nor", "RootItem05Click", "RootItem05Over", "BtnNor", "BtnClick", "BtnOver"};
    // The scroll bar's middle button comes directly after the bar here and before the arrow
    // buttons, whereas most lists in this test have it after them.
    expected["ResMenu/Game/RaidRootSelect.nif"] = {"RaidRootSelect", "Frame", "Theme", "Panel01", "WinTitle", "Textbox", "Column", "SlideBar", "SlideBar_SlideBtnMiddle", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "ClsNor", "ClsClick", "ClsOver"};
    // The number order of the text boxes is reversed, TestBox01 before TestBox, and the second
    // button carries 01 after the look.
    expected["ResMenu/Game/Roar.nif"] = {"Roar", "Frame", "Theme", "Panel01", "Panel02", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "Slot00", "TestBox01", "TestBox", "TestBox_count", "BtnNor", "BtnClick", "BtnOver", "BtnNor01", "BtnClick01", "BtnOver01"};
    // The gem windows of one to three rows, their socket panel, and the HUD's clocks and
    // system message panel.
    const std::vector<std::string> gemHead{"EnchantWin", "Panel01", "Theme", "WinTitle", "ClsNor", "ClsClick",
                                           "ClsOver", "Panel02", "NPCText", "ItemName", "TgetSlot", "Panel03"};
    // One gem row with its number at the end of seven names: 01 gives Slot01, TitleName01, four
    // looks of the register button and RegCancelBtnNor01.
    const auto gemRow = [](const std::string& n) {
        // The looks are listed as normal, over, pressed and locked, so this is not the order of
        // the button helper.
        return std::vector<std::string>{"Slot" + n,         "TitleName" + n,   "RegBtnNor" + n,
                                        "RegBtnOver" + n,   "RegBtnClick" + n, "RegBtnLock" + n,
                                        "RegCancelBtnNor" + n};
    };
    // The quit button closes all three windows, after however many rows there are.
    const std::vector<std::string> gemQuit{"QuitBtnNor", "QuitBtnClick", "QuitBtnOver"};
    // The three files share the head and with it the first name EnchantWin, which has no number
    // although the paths do. One row makes 12 + 7 + 3 = 22 names.
    expected["ResMenu/Game/EnchantWin01.nif"] = withTail(withTail(gemHead, gemRow("01")), gemQuit);
    // A second row adds seven names, 29 in all; the rest is the same as for one row.
    expected["ResMenu/Game/EnchantWin02.nif"] =
        withTail(withTail(withTail(gemHead, gemRow("01")), gemRow("02")), gemQuit);
    // Three rows also need Panel04, which belongs between the head and the first row: 12 + 1 + 21
    // + 3 = 37 names. gemHead itself is not changed by this, as withTail works on a copy.
    expected["ResMenu/Game/EnchantWin03.nif"] = withTail(
        withTail(withTail(withTail(withTail(gemHead, {"Panel04"}), gemRow("01")), gemRow("02")), gemRow("03")),
        gemQuit);
    // The socket panel repeats three of the seven names of a gem row for each of three rows, the
    // slot, its title and the cancel button's normal look, and so does not use the row helper.
    expected["ResMenu/Game/EnchantToolTip.nif"] = {
        "EnchantToolTip", "Panel01", "Panel02", "Panel03", "Slot01", "TitleName01", "RegCancelBtnNor01",
        "Slot02", "TitleName02", "RegCancelBtnNor02", "Slot03", "TitleName03", "RegCancelBtnNor03", "Text01"};
    // A frame with two places, for the time and the day.
    expected["ResMenu/Game/PrisonTime.nif"] = {"PrisonTime", "Frame", "Time", "Day"};
    // The mount status windows (the riding pet's and the mover's).
    expected["ResMenu/Game/PetFace.nif"] = {"PetFace", "Frame", "Panel04", "FaceCut_Mon", "Panel03", "Panel02", "Fill_HP", "Fill_HP_Start", "Fill_HP_End", "CharName", "Num_Hungry", "Num_Velocity", "Picking01"};
    // The first four buttons and the plain Down button have the same prefixes as in the chat
    // window, but there is no numbered Down set here, and a report button follows.
    expected["ResMenu/Game/SystemMessage.nif"] = {
        "SystemMessage", "Frame", "ChaBox", "UnlockNor", "UnlockClick", "UnlockOver", "FillterNor", "FillterClick",
        "FillterOver", "PreUpNor", "PreUpClick", "PreUpOver", "NextDownNor", "NextDownClick", "NextDownOver",
        "DownNor", "DownClick", "DownOver", "ReportNor", "ReportClick", "ReportOver"};
    // The lock is a switch of two pictures, open and locked, not a button of three looks.
    expected["ResMenu/Game/Timeserver.nif"] = {"Timeserver", "Panel01", "TimeLockNor", "TimeLockLock"};
    // The quest notices (finish, news, a quest item's quest) with their flashes, and the NPC
    // quest window.
    expected["ResMenu/Game/NewQuest.nif"] = {"NewQuest", "Plane04", "Picking"};
    // The flash of the news notice; its Mark node is followed up by the test of the quest-news
    // picture further down.
    expected["ResMenu/Game/NewQuestEffect02.nif"] = {"NewQuestEffect02", "Mark"};
    // The flash of the finish notice, one Glow node under the root.
    expected["ResMenu/Game/QuestFinishEffect.nif"] = {"QuestFinishEffect", "Glow"};
    // Ten numbered quest places, Quest01 to Quest10, come after the face. The face has two
    // three-look groups, the panel's with underscores, Face_Panel_Nor, and the picture's without,
    // NPCFaceNor.
    expected["ResMenu/Game/QuestFinishWin.nif"] = {"QuestFinishWin", "Plane01", "NPCFaceBack", "Face_Mask", "Face_Panel_Nor", "Face_Panel_Click", "Face_Panel_Over", "NPCFaceNor", "NPCFaceClick", "NPCFaceOver", "Quest01", "Quest02", "Quest03", "Quest04", "Quest05", "Quest06", "Quest07", "Quest08", "Quest09", "Quest10"};
    // The two buttons at the end alternate look by look, GiveupNor, EpicQuestNor, GiveupClick and
    // so on, just as the scroll buttons before them do.
    expected["ResMenu/Game/QuestWin_QuickStart.nif"] = {"QuestWin_QuickStart", "Frame", "Panel01", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "SubText02", "ColumnBar01Nor", "Column04", "SlideBar01", "SlideBar_UpBtnNor01", "SlideBar_DnBtnNor01", "SlideBar_UpBtnClick01", "SlideBar_DnBtnClick01", "SlideBar_UpBtnOver01", "SlideBar_DnBtnOver01", "SlideBar_SlideBtnMiddle", "GiveupNor", "EpicQuestNor", "GiveupClick", "EpicQuestClick", "GiveupOver", "EpicQuestOver"};
    {
        // The braces around this part keep reward to it.
        std::vector<std::string> reward = {"RewardWin", "Panel01", "RewardTxt", "RewardSelectTxt"};
        // Ten rewards and ten choices, slot by slot: IconSlot001, SelectIconSlot001 up to
        // SelectIconSlot010. With the four opening names that makes 24.
        for (int i = 1; i <= 10; ++i) {
            // Two zeros before one digit and one zero before two digits give three digits
            // throughout: 001, 009, 010.
            const std::string number = (i < 10 ? "00" : "0") + std::to_string(i);
            reward.push_back("IconSlot" + number);
            reward.push_back("SelectIconSlot" + number);
        }
        // The map takes its own copy, so the local list may end with the braces.
        expected["ResMenu/Game/RewardWin.nif"] = reward;
    }
    expected["ResMenu/NpcQuestWin.nif"] = {"NpcQuestWin", "Frame", "panel", "line", "title1", "title2", "tab1", "tab1On", "tab2", "tab2On", "CloseButton", "CloseButtonClick", "button1", "button1Click"};
    // The skill power-up window, production and the trade choice and reset windows: the
    // head they share, then each one's places.
    const auto prodHead = [](const char* root, const char* frame) {
        // Ten names that open the production, title and item-work windows. The frame node is a
        // parameter because it is called Frame in some, Plane01 in others and Panel01 in the
        // weapon title window.
        return std::vector<std::string>{root,          frame,     "Theme",   "WinTitle", "HelpLinkNor",
                                        "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver"};
    };
    // The scroll bar of the production windows: the bar, three looks up, three looks down and the
    // sliding piece. Up and down do not alternate here, unlike in the map's list.
    const std::vector<std::string> prodBar{"SlideBar",           "SlideBar_UpBtnNor",   "SlideBar_UpBtnClick",
                                           "SlideBar_UpBtnOver", "SlideBar_DnBtnNor",   "SlideBar_DnBtnClick",
                                           "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle"};
    std::vector<std::string> power = withTail(prodHead("ChrSkillPwr", "Plane01"),
                                              {"Plane02", "PwrTgetSlot", "SelectionName", "Plane03"});
    // Four power rows of nine names each. Together with the 14 names before them, the help and
    // column nodes, the scroll bar and two buttons, the window has 14 + 36 + 4 + 8 + 6 = 68.
    for (const std::string n : {"1", "2", "3", "4"}) {
        // Two numbering styles meet in one row: the slot and titles take the bare digit, PwrSlot1
        // and Title1Name, while the buttons have a zero in front, PwrUpNor01 and PwrDnNor01.
        power = withTail(power, {"PwrSlot" + n, "Title" + n + "Name", "Title" + n + "Desc", "PwrUpNor0" + n,
                                 "PwrUpClick0" + n, "PwrUpOver0" + n, "PwrDnNor0" + n, "PwrDnClick0" + n,
                                 "PwrDnOver0" + n});
    }
    // Four parts in layout order, column nodes, scroll bar and buttons after the rows; the
    // innermost call is the one that comes first.
    power = withTail(withTail(withTail(power, {"Help", "ColumnBarNor01", "Column01", "Column02"}), prodBar),
                     {"OkNor", "OkClick", "OkOver", "CancelNor", "CancelClick", "CancelOver"});
    expected["ResMenu/Game/ChrSkillPwr.nif"] = power;
    // The list is cut around the scroll bar, which comes from the shared eight names: 10 of the
    // head, 12 places, the bar, then 5 places of the product, 35 so far.
    std::vector<std::string> product = withTail(
        withTail(withTail(prodHead("ProductWin", "Frame"),
                          {"Panel01", "IconSlot", "ProductSkill", "Fill_Skill_Panel", "Fill_Skill_Back", "Fill_Skill",
                           "ColumnBox", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column",
                           "ProductSkillTab"}),
                 prodBar),
        {"Product", "TargetSlot", "ProductName", "ProductItemIntro", "Material"});
    // Ten materials of three names follow: MaterialSlot01, MaterialIntro01, MaterialIntroNum01 and
    // so on to number 10, which brings the list to 65.
    for (int i = 1; i <= 10; ++i) {
        char n[8];
        std::snprintf(n, sizeof(n), "%02d", i);
        product = withTail(product, {std::string("MaterialSlot") + n, std::string("MaterialIntro") + n,
                                     std::string("MaterialIntroNum") + n});
    }
    // The counter is a text place, Num, between its two page buttons. With the product and cancel
    // buttons it adds 13 names for a total of 78.
    expected["ResMenu/Game/ProductWin.nif"] =
        withTail(product, {"PreNumNor", "PreNumClick", "PreNumOver", "Num", "NextNumNor", "NextNumClick",
                           "NextNumOver", "ProductNor", "ProductClick", "ProductOver", "CancelNor", "CancelClick",
                           "CancelOver"});
    // The first two skills are written out because they differ from the rest: their texts
    // IconTxt01 and IconTxt02 have no second node with an underscore. The slots start at 00, one
    // behind the boxes that start at 01.
    std::vector<std::string> choice = withTail(prodHead("ProductSkillSelect", "Frame"),
                                               {"Panel01", "IconSlot", "Plane", "IconSlotBox01", "IconSlot00",
                                                "IconTxt01", "IconSlotBox02", "IconSlot01", "IconTxt02"});
    // The other five skills, boxes 03 to 07.
    for (int i = 0; i < 5; ++i) {
        char box[24], slot[24], text[24];
        // Box and text count one ahead of the slot: i = 0 gives IconSlotBox03, IconSlot02 and
        // IconTxt03, i = 4 gives IconSlotBox07, IconSlot06 and IconTxt07. Using one number for all
        // three would miss the slots.
        std::snprintf(box, sizeof(box), "IconSlotBox%02d", i + 3);
        std::snprintf(slot, sizeof(slot), "IconSlot%02d", i + 2);
        std::snprintf(text, sizeof(text), "IconTxt%02d", i + 3);
        // The text appears twice, the second time with an underscore at the end: IconTxt03 and
        // IconTxt03_.
        choice = withTail(choice, {box, slot, text, std::string(text) + "_"});
    }
    // Both the choice and the reset window end with these two buttons.
    const std::vector<std::string> prodButtons{"Btn01Nor", "Btn01Click", "Btn01Over",
                                               "Btn02Nor", "Btn02Click", "Btn02Over"};
    // The choice window has 10 + 9 + 5 * 4 + 6 = 45 names.
    expected["ResMenu/Game/ProductSkillSelect.nif"] = withTail(choice, prodButtons);
    // The reset window shows a single skill, and its underscored text IconTxt01_ comes before the
    // box here instead of after the text.
    expected["ResMenu/Game/ProductSkillReload.nif"] =
        withTail(withTail(prodHead("ProductSkillReload", "Frame"),
                          {"Panel01", "IconSlot", "Plane", "IconTxt01_", "IconSlotBox01", "IconSlot01", "IconTxt01"}),
                 prodButtons);
    // The character sheet's title and stat title windows.
    expected["ResMenu/Game/CharTitle.nif"] = withTail(
        withTail(withTail(prodHead("CharTitle", "Plane01"),
                          {"Panel01", "ColumnBox", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01"}),
                 prodBar),
        {"PrePageNor", "PrePageClick", "PrePageOver", "NextPageNor", "NextPageClick", "NextPageOver", "Panel02",
         "Panel03", "Panel04", "OkNor", "OkClick", "OkOver"});
    // Ten head names and three more; the selected title's icon and name come before the list of
    // titles.
    std::vector<std::string> statTitles =
        withTail(prodHead("StatTitle", "Plane01"), {"Plane02", "SelectIcon", "SelectionName"});
    // The first title has no number suffix, the other three have 01 to 03, so the suffix runs one
    // behind the number in the name.
    for (const std::string s : {"", "01", "02", "03"}) {
        // The empty suffix stands for title 1 and is caught before the conversion, since std::stoi
        // throws on empty text. Suffix 01 gives 1 + 1 = 2, so the stem is Title2.
        const std::string n = "Title" + std::to_string(s.empty() ? 1 : std::stoi(s) + 1);
        // Only the icon goes without the suffix. The first title gives Title1Icon and Title1Name,
        // the second Title2Icon and Title2Name01. Six names for each of four titles make 24.
        statTitles = withTail(statTitles, {n + "Icon", n + "Name" + s, n + "Rank" + s, n + "Desc" + s,
                                           n + "NextTxt" + s, n + "NextDesc" + s});
    }
    // The two buttons bring the window to 13 + 24 + 6 = 43 names.
    expected["ResMenu/Game/StatTitle.nif"] =
        withTail(statTitles, {"OkNor", "OkClick", "OkOver", "CancelNor", "CancelClick", "CancelOver"});
    // The play guide: the search bar, the list rows, the scroll bar and the page view; its
    // small button.
    std::vector<std::string> guide = {"PlayGuideWin", "Frame", "Panel01", "WinTitle", "ClsNor", "ClsClick",
                                      "ClsOver", "Panel02", "GuideSerchText", "ListBtnNor", "ListBtnClick",
                                      "ListBtnOver", "Theme"};
    // Fourteen rows counted from 0, each a text button with three looks: TextList00Nor to
    // TextList13Over.
    for (int i = 0; i < 14; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        guide = withTail(guide, {"TextList" + n + "Nor", "TextList" + n + "Click", "TextList" + n + "Over"});
    }
    // After the rows come the scroll bar, whose up button stands before the bar itself, the page
    // view and the two page buttons. The page number lies between the buttons 00 and 01. The total
    // is 13 + 42 + 18 = 73 names.
    expected["ResMenu/Game/PlayGuideWin.nif"] = withTail(
        guide, {"SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar", "SlideBar_DnBtnNor",
                "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "GuideTitle", "GuideImage",
                "GuideExplanation", "GuidePage_Nor00", "GuidePage_Click00", "GuidePage_Over00", "GuidePageNumText",
                "GuidePage_Nor01", "GuidePage_Click01", "GuidePage_Over01"});
    // The guide's small form has the same three looks as the folded money window of the gamble
    // house, under another root.
    expected["ResMenu/Game/PlayGuideMin.nif"] = {"PlayGuideMin", "MinimumNor", "MinimumClick", "MinimumOver"};
    // The weapon title windows' shared file.
    std::vector<std::string> weaponTitles =
        withTail(prodHead("WTitleWin", "Panel01"), {"Panel02", "NPCText", "TgetSlot", "ItemName", "Panel03"});
    // Four rows, of which the last has buttons only. The names come to 15 + 3 * 2 + 4 * 8 + 5 = 58
    // with the head and the closing five.
    for (const std::string n : {"01", "02", "03", "04"}) {
        // Row 04 has neither a slot nor a title, so only its two buttons are expected. The test
        // compares text, the rows being strings.
        if (n != "04") {
            weaponTitles = withTail(weaponTitles, {"Slot" + n, "TitleName" + n});
        }
        // Both buttons have four looks with the number at the end: RegBtnNor01, RegBtnClick01,
        // RegBtnOver01, RegBtnLock01, then the same for RegCancelBtn. In the gem rows the cancel
        // button has a normal look only.
        for (const std::string p : {"RegBtn", "RegCancelBtn"}) {
            weaponTitles = withTail(weaponTitles, {p + "Nor" + n, p + "Click" + n, p + "Over" + n, p + "Lock" + n});
        }
    }
    expected["ResMenu/Game/WTitleWin.nif"] = withTail(
        weaponTitles, {"MakerNameText", "MakerName", "QuitBtnNor", "QuitBtnClick", "QuitBtnOver"});
    // The item working windows (DemoItemWork.cpp): the upgrade ring, its confirmation, the
    // random option rows and the Karis slot.
    std::vector<std::string> upgrade = withTail(prodHead("ItemUpgrade", "Frame"), {"Panel01", "Object01"});
    // The ring's nine slots, ForgeSlot01 to ForgeSlot09. One fixed zero is enough as the loop ends
    // before 10.
    for (int i = 1; i <= 9; ++i) {
        upgrade.push_back("ForgeSlot0" + std::to_string(i));
    }
    // Slots 10 to 12 lie on the second panel and so come after Panel02, not in the loop. The
    // window has 12 + 9 + 4 + 11 = 36 names.
    expected["ResMenu/Game/ItemUpgrade.nif"] =
        withTail(withTail(upgrade, {"Panel02", "ForgeSlot10", "ForgeSlot11", "ForgeSlot12"}),
                 {"Panel03", "ForgeText", "IconSlot", "SlotOn", "SlotBomb", "OkNor", "OkClick", "OkOver", "CancelNor",
                  "CancelClick", "CancelOver"});
    // The confirmation has a text above and another below its second panel, on which the three
    // named places lie.
    expected["ResMenu/Game/ItemUpgradeMsg.nif"] = {"ItemUpgradeMsg", "Panel01", "Theme", "Text01", "Panel02",
                                                   "RedEye", "BlueMile", "GoldNine", "Text02", "Btn01Nor",
                                                   "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over"};
    // Text03 is not among these: it belongs to the third panel and comes after the rows.
    std::vector<std::string> options = withTail(prodHead("RandomOptionWin", "Frame"),
                                                {"Panel01", "ForgeSlot", "IconSlot", "Text01", "Text02", "Text04",
                                                 "Panel02"});
    // Fifteen option rows, each with its text, the value before and the value after: ItemText01,
    // BeforeCount01, AfterCount01. The window has 17 + 45 + 5 = 67 names.
    for (int i = 1; i <= 15; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        options = withTail(options, {"ItemText" + n, "BeforeCount" + n, "AfterCount" + n});
    }
    expected["ResMenu/Game/RandomOptionWin.nif"] =
        withTail(options, {"Panel03", "Text03", "OkNor", "OkClick", "OkOver"});
    // Path and root are in lower case, and both are compared as they are written. ForgeText01
    // comes before the plain ForgeText.
    expected["ResMenu/Game/makekaris.nif"] =
        withTail(prodHead("makekaris", "Frame"),
                 {"Panel01", "ImageBack01", "Panel02", "IconSlot", "ForgeSlot01", "ForgeSlot02", "ForgeText01",
                  "ForgeText", "OkNor", "OkClick", "OkOver", "CancelNor", "CancelClick", "CancelOver"});
    // The mix, mount upgrade, term extension, option recovery and automatic use windows.
    expected["ResMenu/Game/ItemMix.nif"] = {"ItemMix", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Plan01", "Panel01", "IconSlot", "MixItemSlot01", "MaterialSlot", "MixItemSlot02", "CplMixItem", "OkNor", "OkClick", "OkOver", "OkDisable"};
    // The amount field MyGoldInput lies between a lower and a raise button named FrontPage and
    // NextPage, as a page number would in other windows.
    expected["ResMenu/Game/MessageWin03.nif"] = {"MessageWin03", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "ItemSlot", "Text01", "FrontPageNor", "FrontPageClick", "FrontPageOver", "MyGoldInput", "NextPageNor", "NextPageClick", "NextPageOver", "Text02", "Text03", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over"};
    // Two groups built alike, one with Buff and one with Charged in front: an icon, a tip text, a
    // three-look button and twelve slots numbered from 01.
    expected["ResMenu/Game/Minimon_AutoItemUse.nif"] = {"Minimon_AutoItemUse", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "BuffIcon", "BuffTipText", "BuffBtnNor", "BuffBtnClick", "BuffBtnOver", "BuffSlot01", "BuffSlot02", "BuffSlot03", "BuffSlot04", "BuffSlot05", "BuffSlot06", "BuffSlot07", "BuffSlot08", "BuffSlot09", "BuffSlot10", "BuffSlot11", "BuffSlot12", "ChargedIcon", "ChargedTipText", "ChargedBtnNor", "ChargedBtnClick", "ChargedBtnOver", "ChargedSlot01", "ChargedSlot02", "ChargedSlot03", "ChargedSlot04", "ChargedSlot05", "ChargedSlot06", "ChargedSlot07", "ChargedSlot08", "ChargedSlot09", "ChargedSlot10", "ChargedSlot11", "ChargedSlot12", "TipText", "CancelNor", "CancelClick", "CancelOver"};
    // Two slots with a text each, MainSlot and SubSlot with MainText and SubText; slots come
    // before texts.
    expected["ResMenu/Game/MoverUpgrade.nif"] = {"MoverUpgrade", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Panel03", "IconSlot", "MainSlot", "SubSlot", "MainText", "SubText", "Text01", "OkNor", "OkClick", "OkOver", "CancelNor", "CancelClick", "CancelOver"};
    // The OK button has a disabled look and the cancel button has none, so the two groups differ
    // in length.
    expected["ResMenu/Game/TermExtendWin.nif"] = {"TermExtendWin", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Panel03", "IconSlot", "MainSlot", "NoticeText01", "NoticeText02", "NoticeText03", "OkNor", "OkClick", "OkOver", "OkDisable", "CancelNor", "CancelClick", "CancelOver"};
    // The guild emblem picker: the colour slots, the 8 x 8 symbol slots, the preview, the
    // page, help and OK buttons; its icons' highlights.
    std::vector<std::string> emblem = {"GuildEmblemWin", "Frame", "Theme", "Panel01", "Panel02",
                                       "Panel03", "IconSlot", "WinTitle", "ClsNor", "ClsClick",
                                       "ClsOver", "OutlineText", "SymbolText01", "NoticeText00"};
    // Eight colour slots counted from 0, OutlineColorSlot00 to OutlineColorSlot07. The count stays
    // below 10, so the zero is always in front.
    for (int i = 0; i < 8; ++i) {
        emblem.push_back((i < 10 ? "OutlineColorSlot0" : "OutlineColorSlot") + std::to_string(i));
    }
    // The 64 symbols are numbered straight through from SymbolEmblemSlot00 to SymbolEmblemSlot63,
    // not by row and column: slot 10 is the first with no zero in front.
    for (int i = 0; i < 64; ++i) {
        emblem.push_back((i < 10 ? "SymbolEmblemSlot0" : "SymbolEmblemSlot") + std::to_string(i));
    }
    // The preview and the buttons come after all the slots, which makes 14 + 8 + 64 + 13 = 99
    // names. The page buttons are a pair numbered 00 and 01.
    emblem = withTail(emblem, {"EmblemSlot", "OutlinePage_Nor00", "OutlinePage_Click00",
                               "OutlinePage_Over00", "OutlinePage_Nor01", "OutlinePage_Click01",
                               "OutlinePage_Over01", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver",
                               "OkNor", "OkClick", "OkOver"});
    expected["ResMenu/Game/GuildEmblemWin.nif"] = emblem;
    // The highlights are a layout apart from the picker: its first name and two nodes for the
    // pressed and the over look.
    expected["ResMenu/Game/GuildEmblemPick.nif"] = {"GuildEmblemPick", "GuildEmblemPickClick",
                                                    "GuildEmblemPickOver"};
    // The travel dialogs (DemoTravel.cpp): the nodes their windows look up, in the order
    // the writer puts them.
    expected["ResMenu/Game/ChatColorSpin.nif"] = {"ChatColorSpin", "Frame",  "Panel01",  "Theme",
                                                  "WinTitle",      "ClsNor", "ClsClick", "ClsOver",
                                                  "BaseSlot",      "Slot01", "Deco01",   "Effect01",
                                                  "Text01",        "OkNor",  "OkClick",  "OkOver"};
    // Eleven classes have two emblem nodes each, the plain name and the same with 01, side by
    // side. Four coins with picture and field, the reward text, a scroll bar with the usual looks
    // and two buttons follow.
    expected["ResMenu/Game/ClassChangeWin.nif"] = {"ClassChangeWin",
                                                   "Frame",
                                                   "Theme",
                                                   "WinTitle",
                                                   "ClsNor",
                                                   "ClsClick",
                                                   "ClsOver",
                                                   "Panel01",
                                                   "Panel02",
                                                   "ClassChangeImage",
                                                   "ArrowIcon",
                                                   "ClassEmblemGladiator",
                                                   "ClassEmblemGladiator01",
                                                   "ClassEmblemKnight",
                                                   "ClassEmblemKnight01",
                                                   "ClassEmblemHolyknight",
                                                   "ClassEmblemHolyknight01",
                                                   "ClassEmblemGuardian",
                                                   "ClassEmblemGuardian01",
                                                   "ClassEmblemSharpshooter",
                                                   "ClassEmblemSharpshooter01",
                                                   "ClassEmblemRanger",
                                                   "ClassEmblemRanger01",
                                                   "ClassEmblemWarlock",
                                                   "ClassEmblemWarlock01",
                                                   "ClassEmblemWizard",
                                                   "ClassEmblemWizard01",
                                                   "ClassEmblemCloser",
                                                   "ClassEmblemCloser01",
                                                   "ClassEmblemAssassin",
                                                   "ClassEmblemAssassin01",
                                                   "ClassEmblemSentinel",
                                                   "ClassEmblemSentinel01",
                                                   "ClassNameText01",
                                                   "ClassNameText02",
                                                   "GemBtn",
                                                   "GemInput",
                                                   "GoldBtn",
                                                   "GoldInput",
                                                   "SilverBtn",
                                                   "SilverInput",
                                                   "CopperBtn",
                                                   "CopperInput",
                                                   "IconSlot",
                                                   "RecompenseText",
                                                   "Text01",
                                                   "SlideBar",
                                                   "SlideBar_UpBtnNor",
                                                   "SlideBar_UpBtnClick",
                                                   "SlideBar_UpBtnOver",
                                                   "SlideBar_DnBtnNor",
                                                   "SlideBar_DnBtnClick",
                                                   "SlideBar_DnBtnOver",
                                                   "SlideBar_SlideBtnMiddle",
                                                   "CautionText",
                                                   "OkNor",
                                                   "OkClick",
                                                   "OkOver",
                                                   "CancelNor",
                                                   "CancelClick",
                                                   "CancelOver"};
    // One text and three three-look buttons, with neither a title nor a close button in the list.
    expected["ResMenu/Game/GateChannel.nif"] = {
        "GateChannel", "Panel01",    "Theme",    "Textbox",    "Btn01Nor",
        "Btn01Click",  "Btn01Over",  "Btn02Nor", "Btn02Click", "Btn02Over",
        "Btn03Nor",    "Btn03Click", "Btn03Over"};
    // The buttons appear in the order 02, 01, 03. The numbers are names and not positions, so they
    // must not be sorted.
    expected["ResMenu/Game/GoddessWing.nif"] = {
        "GoddessWing", "Frame",      "Panel01",     "WinTitle", "ClsNor",     "ClsClick",
        "ClsOver",     "Slot00",     "Textbox_Exp", "ListNor",  "ListClick",  "ListOver",
        "BtnNor02",    "BtnClick02", "BtnOver02",   "BtnNor01", "BtnClick01", "BtnOver01",
        "BtnNor03",    "BtnClick03", "BtnOver03"};
    // This layout writes an underscore before the look throughout, Cls_Nor and MapSlot01_Nor. The
    // page buttons put the number after the look, Page_Nor00, while the map slots have it before.
    expected["ResMenu/Game/MapLinkGate.nif"] = {
        "MapLinkGate",     "Panel01",        "Panel02",         "Cls_Nor",         "Cls_Click",
        "Cls_Over",        "MapSlot01_Nor",  "MapSlot01_Click", "MapSlot01_Over",  "MapSlot02_Nor",
        "MapSlot02_Click", "MapSlot02_Over", "MapSlot03_Nor",   "MapSlot03_Click", "MapSlot03_Over",
        "Text01",          "Text02",         "Page_Nor00",      "Page_Click00",    "Page_Over00",
        "Page_Nor01",      "Page_Click01",   "Page_Over01"};
    // The guild tournament's bracket, battle boards, dice and capture flag.
    expected["ResMenu/Game/GuildTBattleStatus.nif"] = {"GuildTBattleStatus", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "MinNor", "MinClick", "MinOver", "Panel01", "Panel02", "GuildName01", "Score01", "Score02", "GuildName02", "Tab01", "Tab01Text", "Tab02", "Tab02Text", "Tab03", "Tab03Text", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor", "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over", "Title06Nor", "Title06Click", "Title06Over", "Title07Nor", "Title07Click", "Title07Over", "SubText01", "ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over", "Column01", "Column02", "Column03", "Column04", "Column05", "Column06", "Column07", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle"};
    // The small board has a Max button where the full one has a Min button, and a flag for each
    // guild in place of the tabs and the list. Each guild's name, score and flag stay together.
    expected["ResMenu/Game/GuildTBattleStatusMin.nif"] = {"GuildTBattleStatusMin", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "MaxNor", "MaxClick", "MaxOver", "Panel01", "Panel02", "Text01", "Text02", "Text03", "GuildName01", "Score01", "Flag01", "GuildName02", "Score02", "Flag02"};
    // Twelve dice pictures, Dice01 to Dice12. The panel numbers jump from 03 to 05, as the nodes
    // do.
    expected["ResMenu/Game/GuildTDiceWin.nif"] = {"GuildTDiceWin", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Panel03", "Panel05", "Text01", "Text02", "Dice01", "Dice02", "Dice03", "Dice04", "Dice05", "Dice06", "Dice07", "Dice08", "Dice09", "Dice10", "Dice11", "Dice12", "BtnNor", "BtnClick", "BtnOver"};
    // The capture flag is a single plane, like the field scene's ground markers.
    expected["ResMenu/Game/GuildTFlag.nif"] = {"GuildTFlag", "Plane01"};
    // The guild tournament storage and the team skills with their small form.
    expected["ResMenu/Game/GuildTStore.nif"] = {"GuildTStore", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "IconSlot", "IconSlot001", "IconSlot002", "IconSlot003", "IconSlot004", "IconSlot005", "IconSlot006", "IconSlot007", "IconSlot008", "IconSlot009", "IconSlot010", "IconSlot011", "IconSlot012", "IconSlot013", "IconSlot014", "IconSlot015", "IconSlot016", "IconSlot017", "IconSlot018", "IconSlot019", "IconSlot020", "IconSlot021", "IconSlot022", "IconSlot023", "IconSlot024", "IconSlot025", "IconSlot026", "IconSlot027", "IconSlot028", "IconSlot029", "IconSlot030", "IconSlot031", "IconSlot032", "IconSlot033", "IconSlot034", "IconSlot035", "IconSlot036", "Tab01_Off", "Tab01_Dis", "Tab01_On", "Num01", "GemBtn", "GemInput", "GoldBtn", "GoldInput", "SilverBtn", "SilverInput", "CopperBtn", "CopperInput", "Text01", "DrawNor", "DrawClick", "DrawOver"};
    // Nine skill slots, each followed by its own counter, IconSlot001 then DeathCount01. The slots
    // have three digits and the counters two. DeathCount10 stands in front of them, apart from the
    // pairs.
    expected["ResMenu/Game/GuildSkill.nif"] = {"GuildSkill", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "IconSlot", "Tab01_Off", "Tab01_On", "Tab02_Off", "Tab02_On", "Text01", "DeathCount10", "IconSlot001", "DeathCount01", "IconSlot002", "DeathCount02", "IconSlot003", "DeathCount03", "IconSlot004", "DeathCount04", "IconSlot005", "DeathCount05", "IconSlot006", "DeathCount06", "IconSlot007", "DeathCount07", "IconSlot008", "DeathCount08", "IconSlot009", "DeathCount09", "PrePageNor", "PrePageClick", "PrePageOver", "NextPageNor", "NextPageClick", "NextPageOver"};
    // The small form shows one slot and one counter. Its slot is the plain IconSlot without a
    // number.
    expected["ResMenu/Game/GuildSkill_Min.nif"] = {"GuildSkill_Min", "Frame", "IconSlot", "DeathCount01"};
    // The bracket halves from step to step: 16 cells in Step1, then 8, 4, 2 and a single one in
    // Step5, 31 cells with three looks each, 93 names. The number before the underscore is the
    // step, the one after it the cell within that step.
    expected["ResMenu/Game/GuildTornament.nif"] = {"GuildTornament", "Panel01", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel02", "Text01", "Text03", "Step1_01Nor", "Step1_01Click", "Step1_01Over", "Step1_02Nor", "Step1_02Click", "Step1_02Over", "Step1_03Nor", "Step1_03Click", "Step1_03Over", "Step1_04Nor", "Step1_04Click", "Step1_04Over", "Step1_05Nor", "Step1_05Click", "Step1_05Over", "Step1_06Nor", "Step1_06Click", "Step1_06Over", "Step1_07Nor", "Step1_07Click", "Step1_07Over", "Step1_08Nor", "Step1_08Click", "Step1_08Over", "Step1_09Nor", "Step1_09Click", "Step1_09Over", "Step1_10Nor", "Step1_10Click", "Step1_10Over", "Step1_11Nor", "Step1_11Click", "Step1_11Over", "Step1_12Nor", "Step1_12Click", "Step1_12Over", "Step1_13Nor", "Step1_13Click", "Step1_13Over", "Step1_14Nor", "Step1_14Click", "Step1_14Over", "Step1_15Nor", "Step1_15Click", "Step1_15Over", "Step1_16Nor", "Step1_16Click", "Step1_16Over", "Step2_01Nor", "Step2_01Click", "Step2_01Over", "Step2_02Nor", "Step2_02Click", "Step2_02Over", "Step2_03Nor", "Step2_03Click", "Step2_03Over", "Step2_04Nor", "Step2_04Click", "Step2_04Over", "Step2_05Nor", "Step2_05Click", "Step2_05Over", "Step2_06Nor", "Step2_06Click", "Step2_06Over", "Step2_07Nor", "Step2_07Click", "Step2_07Over", "Step2_08Nor", "Step2_08Click", "Step2_08Over", "Step3_01Nor", "Step3_01Click", "Step3_01Over", "Step3_02Nor", "Step3_02Click", "Step3_02Over", "Step3_03Nor", "Step3_03Click", "Step3_03Over", "Step3_04Nor", "Step3_04Click", "Step3_04Over", "Step4_01Nor", "Step4_01Click", "Step4_01Over", "Step4_02Nor", "Step4_02Click", "Step4_02Over", "Step5_01Nor", "Step5_01Click", "Step5_01Over", "Panel03"};
    // The card collection's windows (the collection, its small and large cards, the two
    // choices and the notice banner).
    expected["ResMenu/Game/Collect_BCard.nif"] = {"Collect_BCard", "Frame", "Panel01", "SCardBack", "SCard", "ACardBack", "ACard", "BCardBack", "BCard", "CCardBack", "CCard", "Star01", "Star02", "Star03", "Star04", "Star05", "Star06", "Star07", "Star08", "Star09", "AT_Normal", "AT_Chief", "AT_Boss", "AT_Hero", "AT_Elite", "MT_Human", "MT_Magiclife", "MT_Spirit", "MT_Beast", "MT_Elemental", "MT_Undead", "SerialNumber", "Unidentified", "Title", "Text"};
    // The four ranks S, A, B and C are three-look buttons; below them are four card places and a
    // page row with first, previous, five numbered pages, next and last.
    expected["ResMenu/Game/Collect_CardChoice.nif"] = {"Collect_CardChoice", "Frame", "Panel01", "SRankNor", "SRankClick", "SRankOver", "ARankNor", "ARankClick", "ARankOver", "BRankNor", "BRankClick", "BRankOver", "CRankNor", "CRankClick", "CRankOver", "SelectCard01", "SelectCard02", "SelectCard03", "SelectCard04", "FirstPageNor", "FirstPageClick", "FirstPageOver", "FrontPageNor", "FrontPageClick", "FrontPageOver", "PageBtn01", "PageBtn02", "PageBtn03", "PageBtn04", "PageBtn05", "NextPageNor", "NextPageClick", "NextPageOver", "LastPageNor", "LastPageClick", "LastPageOver", "OkBtnNor", "OkBtnClick", "OkBtnOver", "CancelBtnNor", "CancelBtnClick", "CancelBtnOver"};
    // The banner is built from a middle, a left and a right piece, whose names do not follow one
    // pattern: BtnMiddle, Left, BtnRight.
    expected["ResMenu/Game/Collect_GetPopup.nif"] = {"Collect_GetPopup", "Panel01", "ClsNor", "ClsClick", "ClsOver", "BtnMiddle", "Left", "BtnRight", "Text"};
    // Twelve cards, each with its place and its button, Card01 then CardBtn01. The ranks appear
    // twice: first as three-look buttons, later as a trio of unselected, selected and gauge, with
    // AllRank in front of the four.
    expected["ResMenu/Game/Collect_Main.nif"] = {"Collect_Main", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "MainNor", "MainClick", "MainOver", "MyListNor", "MyListClick", "MyListOver", "SRankNor", "SRankClick", "SRankOver", "ARankNor", "ARankClick", "ARankOver", "BRankNor", "BRankClick", "BRankOver", "CRankNor", "CRankClick", "CRankOver", "Panel01", "Panel02", "Panel03", "Panel04", "Card01", "CardBtn01", "Card02", "CardBtn02", "Card03", "CardBtn03", "Card04", "CardBtn04", "Card05", "CardBtn05", "Card06", "CardBtn06", "Card07", "CardBtn07", "Card08", "CardBtn08", "Card09", "CardBtn09", "Card10", "CardBtn10", "Card11", "CardBtn11", "Card12", "CardBtn12", "CardBtnNor", "CardBtnClick", "CardBtnOver", "Text02", "Panel07", "Text01", "AllRankNonSelect", "AllRankSelect", "AllRankGauge", "SRankNonSelect", "SRankSelect", "SRankGauge", "ARankNonSelect", "ARankSelect", "ARankGauge", "BRankNonSelect", "BRankSelect", "BRankGauge", "CRankNonSelect", "CRankSelect", "CRankGauge", "Text03", "RwAll", "Reward02Able", "Reward02Disable", "Reward02Effect", "RwGaugeBar", "RwGauge", "RwFrontNor", "RwFrontClick", "RwFrontOver", "RwNextNor", "RwNextClick", "RwNextOver", "Panel05", "Panel06", "FirstPageNor", "FirstPageClick", "FirstPageOver", "FrontPageNor", "FrontPageClick", "FrontPageOver", "PageBtn01", "PageBtn02", "PageBtn03", "PageBtn04", "PageBtn05", "NextPageNor", "NextPageClick", "NextPageOver", "LastPageNor", "LastPageClick", "LastPageOver", "Panel08", "Text04", "Reward02Able01", "Reward02Disable01", "Reward02Effect01", "Text06", "Text05", "Text07"};
    // Five rewards to choose from; the OK button has a disabled look, the cancel button does not.
    expected["ResMenu/Game/Collect_RwChoice.nif"] = {"Collect_RwChoice", "Frame", "TextWin", "Reward01", "Reward02", "Reward03", "Reward04", "Reward05", "OkBtnNor", "OkBtnClick", "OkBtnOver", "OkBtnDisable", "CancelBtnNor", "CancelBtnClick", "CancelBtnOver"};
    // The small card has a back and a front for each rank, the back first, and one picture for a
    // card not yet identified. The large card above holds the same eight names among its stars and
    // types.
    expected["ResMenu/Game/Collect_SCard.nif"] = {"Collect_SCard", "SmallImage", "SCardBack", "SCard", "ACardBack", "ACard", "BCardBack", "BCard", "CCardBack", "CCard", "Unidentified"};
    // Three numbered groups stand in a row: six AtbTab nodes, twenty slots and ten tabs. Tab01 and
    // AtbTab01 are separate nodes.
    expected["ResMenu/Game/MonsterCardInventory.nif"] = {"MonsterCardInventory", "Panel01", "Panel02", "MonFace", "SubText01", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02", "BtnOver02", "Panel04", "AtbTab01", "AtbTab02", "AtbTab03", "AtbTab04", "AtbTab05", "AtbTab06", "IconSlot01", "IconSlot02", "IconSlot03", "IconSlot04", "IconSlot05", "IconSlot06", "IconSlot07", "IconSlot08", "IconSlot09", "IconSlot10", "IconSlot11", "IconSlot12", "IconSlot13", "IconSlot14", "IconSlot15", "IconSlot16", "IconSlot17", "IconSlot18", "IconSlot19", "IconSlot20", "Tab01", "Tab02", "Tab03", "Tab04", "Tab05", "Tab06", "Tab07", "Tab08", "Tab09", "Tab10", "Panel03", "ListBox", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle"};
    // Three numbered buttons and a quit button, each with three looks.
    expected["ResMenu/Game/ModeIDWin.nif"] = {"ModeIDWin", "Panel01", "Theme", "Textbox", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over", "QuitBtnNor", "QuitBtnClick", "QuitBtnOver"};
    // The message has two texts and two buttons, while the window above has one text; the spelling
    // differs too, TextBox01 here and Textbox there.
    expected["ResMenu/Game/ModeIDMsg.nif"] = {"ModeIDMsg", "Panel01", "Theme", "TextBox01", "TextBox02", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over"};
    // The academy page, its money and item rewards: heads, lists, fields and slots.
    expected["ResMenu/Game/GuildAcademyGift.nif"] = {"GuildAcademyGift", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "GuildInfoText", "Panel02", "GemInput11", "GoldInput11", "SilverInput11", "CopperInput11", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over", "Level01", "GemInput01", "GoldInput01", "SilverInput01", "CopperInput01", "Level02", "GemInput02", "GoldInput02", "SilverInput02", "CopperInput02", "Level03", "GemInput03", "GoldInput03", "SilverInput03", "CopperInput03", "Level04", "GemInput04", "GoldInput04", "SilverInput04", "CopperInput04", "Level05", "GemInput05", "GoldInput05", "SilverInput05", "CopperInput05", "Level06", "GemInput06", "GoldInput06", "SilverInput06", "CopperInput06", "Level07", "GemInput07", "GoldInput07", "SilverInput07", "CopperInput07", "Level08", "GemInput08", "GoldInput08", "SilverInput08", "CopperInput08", "Level09", "GemInput09", "GoldInput09", "SilverInput09", "CopperInput09", "Level10", "GemInput10", "GoldInput10", "SilverInput10", "CopperInput10"};
    // Fifty levels, each with its slot and count: Level01, IconSlot01, Count01 up to Count50. Slot
    // 51 follows without a level, between Count53 and Count51, and Count52 stands before the first
    // level, so the count numbers are not in one run.
    expected["ResMenu/Game/GuildAcademyItemGift.nif"] = {"GuildAcademyItemGift", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "GuildInfoText", "Panel02", "GemInput01", "GoldInput01", "SilverInput01", "CopperInput01", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over", "Count52", "Level01", "IconSlot01", "Count01", "Level02", "IconSlot02", "Count02", "Level03", "IconSlot03", "Count03", "Level04", "IconSlot04", "Count04", "Level05", "IconSlot05", "Count05", "Level06", "IconSlot06", "Count06", "Level07", "IconSlot07", "Count07", "Level08", "IconSlot08", "Count08", "Level09", "IconSlot09", "Count09", "Level10", "IconSlot10", "Count10", "Level11", "IconSlot11", "Count11", "Level12", "IconSlot12", "Count12", "Level13", "IconSlot13", "Count13", "Level14", "IconSlot14", "Count14", "Level15", "IconSlot15", "Count15", "Level16", "IconSlot16", "Count16", "Level17", "IconSlot17", "Count17", "Level18", "IconSlot18", "Count18", "Level19", "IconSlot19", "Count19", "Level20", "IconSlot20", "Count20", "Level21", "IconSlot21", "Count21", "Level22", "IconSlot22", "Count22", "Level23", "IconSlot23", "Count23", "Level24", "IconSlot24", "Count24", "Level25", "IconSlot25", "Count25", "Level26", "IconSlot26", "Count26", "Level27", "IconSlot27", "Count27", "Level28", "IconSlot28", "Count28", "Level29", "IconSlot29", "Count29", "Level30", "IconSlot30", "Count30", "Level31", "IconSlot31", "Count31", "Level32", "IconSlot32", "Count32", "Level33", "IconSlot33", "Count33", "Level34", "IconSlot34", "Count34", "Level35", "IconSlot35", "Count35", "Level36", "IconSlot36", "Count36", "Level37", "IconSlot37", "Count37", "Level38", "IconSlot38", "Count38", "Level39", "IconSlot39", "Count39", "Level40", "IconSlot40", "Count40", "Level41", "IconSlot41", "Count41", "Level42", "IconSlot42", "Count42", "Level43", "IconSlot43", "Count43", "Level44", "IconSlot44", "Count44", "Level45", "IconSlot45", "Count45", "Level46", "IconSlot46", "Count46", "Level47", "IconSlot47", "Count47", "Level48", "IconSlot48", "Count48", "Level49", "IconSlot49", "Count49", "Level50", "IconSlot50", "Count50", "Count53", "IconSlot51", "Count51"};
    // Each group of the community bar is three looks and then a plain node: GuildNor, GuildClick,
    // GuildOver, Guild. The group Master is the exception, as its plain node is HolyPromise. Three
    // lists follow with scroll bars 01, 02 and 03, which share one middle piece.
    expected["ResMenu/Game/GuildAcademyWin.nif"] = {"GuildAcademyWin", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Text03", "Category", "FriendNor", "FriendClick", "FriendOver", "Friend", "MasterNor", "MasterClick", "MasterOver", "HolyPromise", "GuildNor", "GuildClick", "GuildOver", "Guild", "GuildAcademyNor", "GuildAcademyClick", "GuildAcademyOver", "GuildAcademy", "WeddingNor", "WeddingClick", "WeddingOver", "Wedding", "PartyMatchNor", "PartyMatchClick", "PartyMatchOver", "PartyMatch", "Tab01_Off", "Tab01_On", "Tab02_Off", "Tab02_On", "Tab03_Off", "Tab03_On", "Panel04", "Panel02", "Panel03", "Text01", "SubText02", "ColumnBarNor01", "Column06", "SlideBar01", "SlideBar_UpBtnNor01", "SlideBar_DnBtnNor01", "SlideBar_UpBtnClick01", "SlideBar_DnBtnClick01", "SlideBar_UpBtnOver01", "SlideBar_DnBtnOver01", "Btn05Nor", "Btn05Click", "Btn05Over", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor", "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over", "SubText01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02", "Column03", "Column04", "Column05", "SlideBar02", "SlideBar_UpBtnNor02", "SlideBar_DnBtnNor02", "SlideBar_UpBtnClick02", "SlideBar_DnBtnClick02", "SlideBar_UpBtnOver02", "SlideBar_DnBtnOver02", "TitleHis01Nor", "TitleHis01Click", "TitelHis01Over", "TitleHis02Nor", "TitleHis02Click", "TitelHis02Over", "TitleHis03Nor", "TitleHis03Click", "TitelHis03Over", "SubText03", "ColumnBar01Nor", "ColumnBar01Click", "ColumnBar01Over", "ColumnHis01", "ColumnHis02", "ColumnHis03", "SlideBar03", "SlideBar_UpBtnNor03", "SlideBar_DnBtnNor03", "SlideBar_UpBtnClick03", "SlideBar_DnBtnClick03", "SlideBar_UpBtnOver03", "SlideBar_DnBtnOver03", "SlideBar_SlideBtnMiddle", "Base", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "Btn03Nor", "Btn03Click", "Btn03Over"};
    // The kingdom quest's and the events' windows: the timer row, the two-sided score, the
    // event ranking, the result and live rankings.
    expected["ResMenu/Game/KDScoreRealTime.nif"] = {"KDScoreRealTime", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Plane", "Title01Nor", "Title01Click", "Title01Over", "Title02Nor", "Title02Click", "Title02Over", "Title03Nor", "Title03Click", "Title03Over", "Title04Nor", "Title04Click", "Title04Over", "Title05Nor", "Title05Click", "Title05Over", "Win", "Lose", "Plane01", "ColumnBarNor", "Column01", "Column02", "Column03", "Column04", "Column05"};
    // Two guilds, listed by kind and not by side: both names first, then both scores.
    expected["ResMenu/Game/KQScoreWin.nif"] = {"KQScoreWin", "Panel01", "Theme", "Panel02", "Text01", "Text02", "GuildName01", "GuildName02", "Score01", "Score02"};
    // The counter has an off and an on picture, and the lives are five separate nodes, Life01 to
    // Life05.
    expected["ResMenu/Game/QuestTime.nif"] = {"QuestTime", "Frame", "Panel01", "KillCount_Off", "KillCount_On", "Reward", "Time", "Life01", "Life02", "Life03", "Life04", "Life05"};
    // The six column titles have a normal and an over look only, unlike the titles of the live
    // score above them, which also have a pressed one.
    expected["ResMenu/Game/RankingWin.nif"] = {"RankingWin", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "IconSlot", "Txt02", "Txt01", "Title01Nor", "Title01Over", "Title02Nor", "Title02Over", "Title03Nor", "Title03Over", "Title04Nor", "Title04Over", "Title05Nor", "Title05Over", "Title06Nor", "Title06Over", "Text01", "ColumnBarNor", "ColumnBarClick", "ColumnBarOver", "Column01", "Column02", "Column03", "Column04", "Column05", "Column06", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "Btn01Nor", "Btn01Click", "Btn01Over"};
    // Three columns under fixed texts, so there are no title buttons; the two buttons at the end
    // carry their number after the look.
    expected["ResMenu/Game/RankingWin_Olympic.nif"] = {"RankingWin_Olympic", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Plane", "Text01", "Text02", "Text03", "TextBox02", "ColumnBarNor", "Column01", "Column02", "Column03", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "BtnNor01", "BtnClick01", "BtnOver01", "BtnNor02", "BtnClick02", "BtnOver02"};
    // The wedding's dialogs and the community panel's wedding page.
    expected["ResMenu/Game/WeddingEntry.nif"] = {"WeddingEntry", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Text01", "Text01_Field", "Text02", "Text02_Field", "Text03", "Text03_Field", "Text04", "Text04_Field", "Panel02", "Text05", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over"};
    // The wedding page ends with the same six groups of the community bar as the friend, promise
    // and party finder windows. Each group adds four names, and Base comes before them.
    expected["ResMenu/Game/WeddingInfo.nif"] = {"WeddingInfo", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "IconSlot", "Plane", "Text04", "Category", "Text01", "Text01_Field", "Text02", "Text02_Field", "Text03", "Text03_Field", "Base", "FriendNor", "FriendClick", "FriendOver", "Friend", "MasterNor", "MasterClick", "MasterOver", "HolyPromise", "GuildNor", "GuildClick", "GuildOver", "Guild", "WeddingNor", "WeddingClick", "WeddingOver", "Wedding", "PartyMatchNor", "PartyMatchClick", "PartyMatchOver", "PartyMatch", "GuildAcademyNor", "GuildAcademyClick", "GuildAcademyOver", "GuildAcademy"};
    // The proposal has one field and one button; each of its three panels is listed just before
    // the nodes that belong after it.
    expected["ResMenu/Game/WeddingProposeInput.nif"] = {"WeddingProposeInput", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Text01", "Panel02", "Text01_Field", "Panel03", "Btn01Nor", "Btn01Click", "Btn01Over"};
    // The received proposal has two fields and two buttons and no close button, so the Cls looks
    // are not expected here, unlike in its two sister windows.
    expected["ResMenu/Game/WeddingProposeOutput.nif"] = {"WeddingProposeOutput", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "Panel01", "Text01", "Panel02", "Text01_Field", "Text02", "Panel03", "Text02_Field", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over"};
    // Text02 and its field come before the field of Text01, the reverse of the window above.
    expected["ResMenu/Game/WeddingProposeResult.nif"] = {"WeddingProposeResult", "Frame", "Theme", "WinTitle", "HelpLinkNor", "HelpLinkClick", "HelpLinkOver", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Text02", "Panel02", "Text02_Field", "Panel03", "Text01_Field", "Btn01Nor", "Btn01Click", "Btn01Over"};
    // The attendance calendar, its button and message, the stop-watch, the friend counter.
    expected["ResMenu/Game/AttendButton.nif"] = {"AttendButton", "InertNor", "InertClick", "ActiveNor", "AcctiveClick"};
    // Both the close and the OK button have Btn inside their names, CloseBtnNor and OkBtnNor, a
    // style the older windows with ClsNor and OkNor do not use.
    expected["ResMenu/Game/AttendMsg.nif"] = {"AttendMsg", "Frame", "Title", "CloseBtnNor", "CloseBtnClick", "CloseBtnOver", "Panel01", "Text01", "IconSlot", "Image", "Text02", "OkBtnNor", "OkBtnClick", "OkBtnOver"};
    // One day of the calendar: a base with its success and fail stamps, the date in three nodes,
    // and the gift button. The button's disabled look comes before the date, apart from its other
    // two.
    expected["ResMenu/Game/AttendStamp.nif"] = {"AttendStamp", "BaseStamp", "SuccessStamp", "FailStamp", "GiftDisableBtn", "Month", "Slash", "Day", "GiftBtnNor", "GiftBtnClick", "MissonComplete"};
    // Start is a single node between the two texts. The stamps are not nodes of this window but
    // have the layout above to themselves.
    expected["ResMenu/Game/AttendWin.nif"] = {"AttendWin", "Frame", "Panel01", "WinTitle", "CloseBtnNor", "CloseBtnClick", "CloseBtnOver", "Text02", "Start", "Text01"};
    // Only a root, a panel and a theme: a plain message box without buttons.
    expected["ResMenu/Game/MessageWin02.nif"] = {"MessageWin02", "Panel01", "Theme"};
    // Four digit places with one node for each digit they can show. The first and third run from 0
    // to 5 and the second and fourth from 0 to 9, which gives 6 + 10 + 6 + 10 = 32 digit nodes.
    expected["ResMenu/Game/StopWatch.nif"] = {"StopWatch", "Panel01", "Panel02", "Num01_0", "Num01_1", "Num01_2", "Num01_3", "Num01_4", "Num01_5", "Num02_0", "Num02_1", "Num02_2", "Num02_3", "Num02_4", "Num02_5", "Num02_6", "Num02_7", "Num02_8", "Num02_9", "Num03_0", "Num03_1", "Num03_2", "Num03_3", "Num03_4", "Num03_5", "Num04_0", "Num04_1", "Num04_2", "Num04_3", "Num04_4", "Num04_5", "Num04_6", "Num04_7", "Num04_8", "Num04_9"};
    // The dice table's board and side windows.
    expected["ResMenu/Game/DiceGameHallOfFame.nif"] = {"DiceGameHallOfFame", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Panel03", "Plane01", "JobTabOff01", "JobTabOn01", "JobTabOff02", "JobTabOn02", "Text01", "Text02", "Text03", "TextBox", "ColumnBarNor", "ColumnBarOver", "Column01", "Column02", "Column03", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "Rank_Gold", "Rank_Silver", "Rank_Bronze", "Btn01Nor", "Btn01Click", "Btn01Over"};
    // A single column with its scroll bar and one button, which is numbered 02.
    expected["ResMenu/Game/DiceGameHelp.nif"] = {"DiceGameHelp", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Panel02", "Plane01", "Column01", "SlideBar", "SlideBar_UpBtnNor", "SlideBar_UpBtnClick", "SlideBar_UpBtnOver", "SlideBar_DnBtnNor", "SlideBar_DnBtnClick", "SlideBar_DnBtnOver", "SlideBar_SlideBtnMiddle", "Btn02Nor", "Btn02Click", "Btn02Over"};
    // The betting table has 52 fields with four nodes each, such as bet_EVENNor, bet_EVENNor02,
    // bet_EVENNor03 and bet_EVENNor04. Nodes like bet_Gold02 also start with bet_ but belong to
    // the stake's digits, in pairs with Share_Gold02. The one-picture test further down sorts out
    // the fields by these names and counts them.
    expected["ResMenu/Game/DiceGameMain.nif"] = {"DiceGameMain", "Frame", "Title", "Panel01", "Panel02", "Panel03", "Panel04", "Panel_dice", "TimmerFill", "TimmerFillBack", "Timmer", "ResultLight01", "ResultLight02", "ResultLight03", "ResultLight04", "ResultLight05", "ResultLight06", "ResultLight07", "ResultLight08", "ResultLight09", "ResultLight10", "ResultLight11", "ResultLight12", "ResultLight13", "ResultLight14", "ResultLight15", "ResultLight16", "ResultLight17", "ResultLight18", "ResultLight19", "ResultLight20", "ResultLight21", "ResultLight22", "ResultLight23", "ResultLight24", "ResultLight25", "ResultLight26", "ResultLight27", "ResultLight28", "ResultLight29", "ResultLight30", "ResultLight31", "ResultLight32", "TextBox_DiceResult", "ResultDice01", "ResultDice02", "ResultDice03", "ResultDiceNum01", "History_dice01", "ResultDiceNum02", "History_dice02", "ResultDiceNum03", "History_dice03", "ResultDiceNum04", "History_dice04", "ResultDiceNum05", "History_dice05", "ResultDiceNum06", "History_dice06", "History1_1", "History1_2", "History1_3", "History2_1", "History2_2", "History2_3", "History3_1", "History3_2", "History3_3", "History4_1", "History4_2", "History4_3", "History5_1", "History5_2", "History5_3", "History6_1", "History6_2", "History6_3", "History7_1", "History7_2", "History7_3", "Num00", "BetMoneyNum00", "Num01", "BetMoneyNum01", "Num02", "BetMoneyNum02", "Num03", "BetMoneyNum03", "Num04", "BetMoneyNum04", "Num05", "BetMoneyNum05", "Num06", "BetMoneyNum06", "Num07", "BetMoneyNum07", "Num08", "BetMoneyNum08", "Num09", "BetMoneyNum09", "MyMoney_Gem03", "MyMoney_Gem02", "MyMoney_Gem01", "MyMoney_Gold02", "MyMoney_Gold01", "MyMoney_Silver03", "MyMoney_Silver02", "MyMoney_Silver01", "MyMoney_Cooper03", "MyMoney_Cooper02", "MyMoney_Cooper01", "bet_Gold02", "Share_Gold02", "bet_Gold01", "Share_Gold01", "bet_Silver03", "Share_Silver03", "bet_Silver02", "Share_Silver02", "bet_Silver01", "Share_Silver01", "bet_Cooper03", "Share_Cooper03", "bet_Cooper02", "Share_Cooper02", "bet_Cooper01", "Share_Cooper01", "Tip_Betting", "Tip_Share", "Tip_InvenMoney", "RankingNor", "RankingClick", "RankingOver", "HelpNor", "HelpClick", "HelpOver", "ExitNor", "ExitClick", "ExitOver", "MinNor", "MinClick", "MinOver", "ClsNor", "ClsClick", "ClsOver", "bet_EVENNor", "bet_EVENNor02", "bet_EVENNor03", "bet_EVENNor04", "bet_ODDNor", "bet_ODDNor02", "bet_ODDNor03", "bet_ODDNor04", "bet_BIGNor", "bet_BIGNor02", "bet_BIGNor03", "bet_BIGNor04", "bet_SMALLNor", "bet_SMALLNor02", "bet_SMALLNor03", "bet_SMALLNor04", "bet_Dice11Nor", "bet_Dice11Nor02", "bet_Dice11Nor03", "bet_Dice11Nor04", "bet_Dice22Nor", "bet_Dice22Nor02", "bet_Dice22Nor03", "bet_Dice22Nor04", "bet_Dice33Nor", "bet_Dice33Nor02", "bet_Dice33Nor03", "bet_Dice33Nor04", "bet_Dice44Nor", "bet_Dice44Nor02", "bet_Dice44Nor03", "bet_Dice44Nor04", "bet_Dice55Nor", "bet_Dice55Nor02", "bet_Dice55Nor03", "bet_Dice55Nor04", "bet_Dice66Nor", "bet_Dice66Nor02", "bet_Dice66Nor03", "bet_Dice66Nor04", "bet_Dice111Nor", "bet_Dice111Nor02", "bet_Dice111Nor03", "bet_Dice111Nor04", "bet_Dice222Nor", "bet_Dice222Nor02", "bet_Dice222Nor03", "bet_Dice222Nor04", "bet_Dice333Nor", "bet_Dice333Nor02", "bet_Dice333Nor03", "bet_Dice333Nor04", "bet_Dice444Nor", "bet_Dice444Nor02", "bet_Dice444Nor03", "bet_Dice444Nor04", "bet_Dice555Nor", "bet_Dice555Nor02", "bet_Dice555Nor03", "bet_Dice555Nor04", "bet_Dice666Nor", "bet_Dice666Nor02", "bet_Dice666Nor03", "bet_Dice666Nor04", "bet_AnyTripleNor", "bet_AnyTripleNor02", "bet_AnyTripleNor03", "bet_AnyTripleNor04", "bet_Num4Nor", "bet_Num4Nor02", "bet_Num4Nor03", "bet_Num4Nor04", "bet_Num5Nor", "bet_Num5Nor02", "bet_Num5Nor03", "bet_Num5Nor04", "bet_Num6Nor", "bet_Num6Nor02", "bet_Num6Nor03", "bet_Num6Nor04", "bet_Num7Nor", "bet_Num7Nor02", "bet_Num7Nor03", "bet_Num7Nor04", "bet_Num8Nor", "bet_Num8Nor02", "bet_Num8Nor03", "bet_Num8Nor04", "bet_Num9Nor", "bet_Num9Nor02", "bet_Num9Nor03", "bet_Num9Nor04", "bet_Num10Nor", "bet_Num10Nor02", "bet_Num10Nor03", "bet_Num10Nor04", "bet_Num11Nor", "bet_Num11Nor02", "bet_Num11Nor03", "bet_Num11Nor04", "bet_Num12Nor", "bet_Num12Nor02", "bet_Num12Nor03", "bet_Num12Nor04", "bet_Num13Nor", "bet_Num13Nor02", "bet_Num13Nor03", "bet_Num13Nor04", "bet_Num14Nor", "bet_Num14Nor02", "bet_Num14Nor03", "bet_Num14Nor04", "bet_Num15Nor", "bet_Num15Nor02", "bet_Num15Nor03", "bet_Num15Nor04", "bet_Num16Nor", "bet_Num16Nor02", "bet_Num16Nor03", "bet_Num16Nor04", "bet_Num17Nor", "bet_Num17Nor02", "bet_Num17Nor03", "bet_Num17Nor04", "bet_Dice12Nor", "bet_Dice12Nor02", "bet_Dice12Nor03", "bet_Dice12Nor04", "bet_Dice13Nor", "bet_Dice13Nor02", "bet_Dice13Nor03", "bet_Dice13Nor04", "bet_Dice14Nor", "bet_Dice14Nor02", "bet_Dice14Nor03", "bet_Dice14Nor04", "bet_Dice15Nor", "bet_Dice15Nor02", "bet_Dice15Nor03", "bet_Dice15Nor04", "bet_Dice16Nor", "bet_Dice16Nor02", "bet_Dice16Nor03", "bet_Dice16Nor04", "bet_Dice23Nor", "bet_Dice23Nor02", "bet_Dice23Nor03", "bet_Dice23Nor04", "bet_Dice24Nor", "bet_Dice24Nor02", "bet_Dice24Nor03", "bet_Dice24Nor04", "bet_Dice25Nor", "bet_Dice25Nor02", "bet_Dice25Nor03", "bet_Dice25Nor04", "bet_Dice26Nor", "bet_Dice26Nor02", "bet_Dice26Nor03", "bet_Dice26Nor04", "bet_Dice34Nor", "bet_Dice34Nor02", "bet_Dice34Nor03", "bet_Dice34Nor04", "bet_Dice35Nor", "bet_Dice35Nor02", "bet_Dice35Nor03", "bet_Dice35Nor04", "bet_Dice36Nor", "bet_Dice36Nor02", "bet_Dice36Nor03", "bet_Dice36Nor04", "bet_Dice45Nor", "bet_Dice45Nor02", "bet_Dice45Nor03", "bet_Dice45Nor04", "bet_Dice46Nor", "bet_Dice46Nor02", "bet_Dice46Nor03", "bet_Dice46Nor04", "bet_Dice56Nor", "bet_Dice56Nor02", "bet_Dice56Nor03", "bet_Dice56Nor04", "bet_ONENor", "bet_ONENor02", "bet_ONENor03", "bet_ONENor04", "bet_TWONor", "bet_TWONor02", "bet_TWONor03", "bet_TWONor04", "bet_THREENor", "bet_THREENor02", "bet_THREENor03", "bet_THREENor04", "bet_FOURNor", "bet_FOURNor02", "bet_FOURNor03", "bet_FOURNor04", "bet_FIVENor", "bet_FIVENor02", "bet_FIVENor03", "bet_FIVENor04", "bet_SIXNor", "bet_SIXNor02", "bet_SIXNor03", "bet_SIXNor04", "ChipPatternA01", "ChipPatternA02", "ChipPatternA03", "ChipPatternA04", "ChipPatternA05", "100CopperNor", "100CopperClick", "100CopperOver", "1SiverNor", "1SiverClick", "1SiverOver", "10SiverNor", "10SiverClick", "10SiverOver", "10SiverDisable", "100SiverNor", "100SiverClick", "100SiverOver", "100SiverDisable", "GoldNor", "GoldClick", "GoldOver", "GoldDisable", "MaxNor", "MaxClick", "MaxOver"};
    // The same board with coins in place of money: the digits are MyMoney01 to 12, BetCoin01 to 07
    // and ShareCoin01 to 07, and the chips are Coin01 to Coin04 and CoinMax. The 52 fields and
    // their four looks are named exactly as on the money board, so the later test can treat both
    // alike.
    expected["ResMenu/Game/GB_DiceGameMain.nif"] = {"GB_DiceGameMain", "Frame", "Title", "Panel01", "Panel02", "Panel03", "Panel04", "Panel_dice", "TimmerFill", "TimmerFillBack", "Timmer", "ResultLight01", "ResultLight02", "ResultLight03", "ResultLight04", "ResultLight05", "ResultLight06", "ResultLight07", "ResultLight08", "ResultLight09", "ResultLight10", "ResultLight11", "ResultLight12", "ResultLight13", "ResultLight14", "ResultLight15", "ResultLight16", "ResultLight17", "ResultLight18", "ResultLight19", "ResultLight20", "ResultLight21", "ResultLight22", "ResultLight23", "ResultLight24", "ResultLight25", "ResultLight26", "ResultLight27", "ResultLight28", "ResultLight29", "ResultLight30", "ResultLight31", "ResultLight32", "TextBox_DiceResult", "ResultDice01", "ResultDice02", "ResultDice03", "ResultDiceNum01", "History_dice01", "ResultDiceNum02", "History_dice02", "ResultDiceNum03", "History_dice03", "ResultDiceNum04", "History_dice04", "ResultDiceNum05", "History_dice05", "ResultDiceNum06", "History_dice06", "History1_1", "History1_2", "History1_3", "History2_1", "History2_2", "History2_3", "History3_1", "History3_2", "History3_3", "History4_1", "History4_2", "History4_3", "History5_1", "History5_2", "History5_3", "History6_1", "History6_2", "History6_3", "History7_1", "History7_2", "History7_3", "Num00", "BetMoneyNum00", "Num01", "BetMoneyNum01", "Num02", "BetMoneyNum02", "Num03", "BetMoneyNum03", "Num04", "BetMoneyNum04", "Num05", "BetMoneyNum05", "Num06", "BetMoneyNum06", "Num07", "BetMoneyNum07", "Num08", "BetMoneyNum08", "Num09", "BetMoneyNum09", "MyMoney01", "MyMoney02", "MyMoney03", "MyMoney04", "MyMoney05", "MyMoney06", "MyMoney07", "MyMoney08", "MyMoney09", "MyMoney10", "MyMoney11", "MyMoney12", "BetCoin01", "BetCoin02", "BetCoin03", "BetCoin04", "BetCoin05", "BetCoin06", "BetCoin07", "ShareCoin01", "ShareCoin02", "ShareCoin03", "ShareCoin04", "ShareCoin05", "ShareCoin06", "ShareCoin07", "Tip_Betting", "Tip_Share", "Tip_InvenMoney", "RankingNor", "RankingClick", "RankingOver", "HelpNor", "HelpClick", "HelpOver", "ExitNor", "ExitClick", "ExitOver", "MinNor", "MinClick", "MinOver", "ClsNor", "ClsClick", "ClsOver", "bet_EVENNor", "bet_EVENNor02", "bet_EVENNor03", "bet_EVENNor04", "bet_ODDNor", "bet_ODDNor02", "bet_ODDNor03", "bet_ODDNor04", "bet_BIGNor", "bet_BIGNor02", "bet_BIGNor03", "bet_BIGNor04", "bet_SMALLNor", "bet_SMALLNor02", "bet_SMALLNor03", "bet_SMALLNor04", "bet_Dice11Nor", "bet_Dice11Nor02", "bet_Dice11Nor03", "bet_Dice11Nor04", "bet_Dice22Nor", "bet_Dice22Nor02", "bet_Dice22Nor03", "bet_Dice22Nor04", "bet_Dice33Nor", "bet_Dice33Nor02", "bet_Dice33Nor03", "bet_Dice33Nor04", "bet_Dice44Nor", "bet_Dice44Nor02", "bet_Dice44Nor03", "bet_Dice44Nor04", "bet_Dice55Nor", "bet_Dice55Nor02", "bet_Dice55Nor03", "bet_Dice55Nor04", "bet_Dice66Nor", "bet_Dice66Nor02", "bet_Dice66Nor03", "bet_Dice66Nor04", "bet_Dice111Nor", "bet_Dice111Nor02", "bet_Dice111Nor03", "bet_Dice111Nor04", "bet_Dice222Nor", "bet_Dice222Nor02", "bet_Dice222Nor03", "bet_Dice222Nor04", "bet_Dice333Nor", "bet_Dice333Nor02", "bet_Dice333Nor03", "bet_Dice333Nor04", "bet_Dice444Nor", "bet_Dice444Nor02", "bet_Dice444Nor03", "bet_Dice444Nor04", "bet_Dice555Nor", "bet_Dice555Nor02", "bet_Dice555Nor03", "bet_Dice555Nor04", "bet_Dice666Nor", "bet_Dice666Nor02", "bet_Dice666Nor03", "bet_Dice666Nor04", "bet_AnyTripleNor", "bet_AnyTripleNor02", "bet_AnyTripleNor03", "bet_AnyTripleNor04", "bet_Num4Nor", "bet_Num4Nor02", "bet_Num4Nor03", "bet_Num4Nor04", "bet_Num5Nor", "bet_Num5Nor02", "bet_Num5Nor03", "bet_Num5Nor04", "bet_Num6Nor", "bet_Num6Nor02", "bet_Num6Nor03", "bet_Num6Nor04", "bet_Num7Nor", "bet_Num7Nor02", "bet_Num7Nor03", "bet_Num7Nor04", "bet_Num8Nor", "bet_Num8Nor02", "bet_Num8Nor03", "bet_Num8Nor04", "bet_Num9Nor", "bet_Num9Nor02", "bet_Num9Nor03", "bet_Num9Nor04", "bet_Num10Nor", "bet_Num10Nor02", "bet_Num10Nor03", "bet_Num10Nor04", "bet_Num11Nor", "bet_Num11Nor02", "bet_Num11Nor03", "bet_Num11Nor04", "bet_Num12Nor", "bet_Num12Nor02", "bet_Num12Nor03", "bet_Num12Nor04", "bet_Num13Nor", "bet_Num13Nor02", "bet_Num13Nor03", "bet_Num13Nor04", "bet_Num14Nor", "bet_Num14Nor02", "bet_Num14Nor03", "bet_Num14Nor04", "bet_Num15Nor", "bet_Num15Nor02", "bet_Num15Nor03", "bet_Num15Nor04", "bet_Num16Nor", "bet_Num16Nor02", "bet_Num16Nor03", "bet_Num16Nor04", "bet_Num17Nor", "bet_Num17Nor02", "bet_Num17Nor03", "bet_Num17Nor04", "bet_Dice12Nor", "bet_Dice12Nor02", "bet_Dice12Nor03", "bet_Dice12Nor04", "bet_Dice13Nor", "bet_Dice13Nor02", "bet_Dice13Nor03", "bet_Dice13Nor04", "bet_Dice14Nor", "bet_Dice14Nor02", "bet_Dice14Nor03", "bet_Dice14Nor04", "bet_Dice15Nor", "bet_Dice15Nor02", "bet_Dice15Nor03", "bet_Dice15Nor04", "bet_Dice16Nor", "bet_Dice16Nor02", "bet_Dice16Nor03", "bet_Dice16Nor04", "bet_Dice23Nor", "bet_Dice23Nor02", "bet_Dice23Nor03", "bet_Dice23Nor04", "bet_Dice24Nor", "bet_Dice24Nor02", "bet_Dice24Nor03", "bet_Dice24Nor04", "bet_Dice25Nor", "bet_Dice25Nor02", "bet_Dice25Nor03", "bet_Dice25Nor04", "bet_Dice26Nor", "bet_Dice26Nor02", "bet_Dice26Nor03", "bet_Dice26Nor04", "bet_Dice34Nor", "bet_Dice34Nor02", "bet_Dice34Nor03", "bet_Dice34Nor04", "bet_Dice35Nor", "bet_Dice35Nor02", "bet_Dice35Nor03", "bet_Dice35Nor04", "bet_Dice36Nor", "bet_Dice36Nor02", "bet_Dice36Nor03", "bet_Dice36Nor04", "bet_Dice45Nor", "bet_Dice45Nor02", "bet_Dice45Nor03", "bet_Dice45Nor04", "bet_Dice46Nor", "bet_Dice46Nor02", "bet_Dice46Nor03", "bet_Dice46Nor04", "bet_Dice56Nor", "bet_Dice56Nor02", "bet_Dice56Nor03", "bet_Dice56Nor04", "bet_ONENor", "bet_ONENor02", "bet_ONENor03", "bet_ONENor04", "bet_TWONor", "bet_TWONor02", "bet_TWONor03", "bet_TWONor04", "bet_THREENor", "bet_THREENor02", "bet_THREENor03", "bet_THREENor04", "bet_FOURNor", "bet_FOURNor02", "bet_FOURNor03", "bet_FOURNor04", "bet_FIVENor", "bet_FIVENor02", "bet_FIVENor03", "bet_FIVENor04", "bet_SIXNor", "bet_SIXNor02", "bet_SIXNor03", "bet_SIXNor04", "ChipPatternA01", "ChipPatternA02", "ChipPatternA03", "ChipPatternA04", "ChipPatternA05", "Coin01Nor", "Coin01Click", "Coin01Over", "Coin02Nor", "Coin02Click", "Coin02Over", "Coin03Nor", "Coin03Click", "Coin03Over", "Coin03Disable", "Coin04Nor", "Coin04Click", "Coin04Over", "Coin04Disable", "CoinMaxNor", "CoinMaxClick", "CoinMaxOver"};
    // The folded table shows one button, under the same names as the smallest chip of the full
    // board.
    expected["ResMenu/Game/DiceGameMainMin.nif"] = {"DiceGameMainMin", "100CopperNor", "100CopperClick", "100CopperOver"};
    // Fifteen rows of case and rate, Text_case01 next to Text_rate01, after four menu texts.
    // Text_caseNum stands alone behind them.
    expected["ResMenu/Game/DiceGameRateSheet.nif"] = {"DiceGameRateSheet", "Frame", "Theme", "WinTitle", "ClsNor", "ClsClick", "ClsOver", "Panel01", "Plane02", "Text_menu01", "Text_menu02", "Text_menu03", "Text_menu04", "Text_case01", "Text_rate01", "Text_case02", "Text_rate02", "Text_case03", "Text_rate03", "Text_case04", "Text_rate04", "Text_case05", "Text_rate05", "Text_case06", "Text_rate06", "Text_case07", "Text_rate07", "Text_case08", "Text_rate08", "Text_case09", "Text_rate09", "Text_case10", "Text_rate10", "Text_case11", "Text_rate11", "Text_case12", "Text_rate12", "Text_case13", "Text_rate13", "Text_case14", "Text_rate14", "Text_case15", "Text_rate15", "Text_caseNum", "Btn01Nor", "Btn01Click", "Btn01Over"};
    // The four coins use the fields of the money dialogs, MyGemBtn and MyGemInput, and there are
    // two numbered buttons besides OK.
    expected["ResMenu/Game/DiceGameReport.nif"] = {"DiceGameReport", "Plane01", "TextBox", "MyGemBtn", "MyGemInput", "MyGoldBtn", "MyGoldInput", "MySilverBtn", "MySilverInput", "MyCopperBtn", "MyCopperInput", "TextBox01", "Btn01Nor", "Btn01Click", "Btn01Over", "Btn02Nor", "Btn02Click", "Btn02Over", "OKNor", "OKClick", "OKOver"};
    // Layout by layout, so that a failure names the file that differs.
    const auto actual = ReadDemoLayoutNames();
    // First direction: each expected path must exist and hold exactly these names in this order.
    // Expectations are used and not assertions, so one run reports all the layouts that differ.
    for (const auto& [path, names] : expected) {
        const auto found = actual.find(path);
        EXPECT_TRUE(found != actual.end()) << path << " is not written";
        // An absent path has already failed above; this keeps the end iterator from being
        // dereferenced and lets the loop go on to the next layout.
        if (found != actual.end()) {
            EXPECT_EQ(found->second, names) << path;
        }
    }
    // Second direction: a layout that was written without a list here. Without this loop a new
    // window could be added to the demo data and never be held to its names.
    for (const auto& [path, names] : actual) {
        std::string listed;
        for (const std::string& name : names) {
            // Each name is put in quotes, so that the failure text can be copied into the list of
            // expected names. The text is built for each layout but shown only when the check
            // fails.
            listed += " \"" + name + "\"";
        }
        EXPECT_TRUE(expected.count(path) != 0) << path << " is written but not expected; its nodes:" << listed;
    }
}

// A full party panel shows a stand-in face for a member out of sight, logged off or in the
// mini house: each is a picture of its own (a flat square tells the player nothing), a
// 32 x 32 cell of "PartyFaces.tga" that the panel layout names.
// A 32-bit TGA picture of the demo data: its size and its BGRA texels, rows counted from
// the top whatever order the file keeps them in. Null texels when the file is missing or
// not a whole 32-bit picture.
struct DemoTga {
    // Width and height can be set while the texels are still null, when the file is too short for
    // its own size. Callers therefore test the pointer and not these.
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bTopFirst = false;
    // Points into the bytes of the demo data and owns nothing, so it is good only as long as those
    // bytes stay where they are.
    const std::uint8_t* m_pucTexels = nullptr;
    const std::uint8_t* At(int x, int y) const {
        // A picture kept from the bottom up is turned over here: with a height of 32, row 0 from
        // the top is row 31 in the file.
        const int row = m_bTopFirst ? y : m_iHeight - 1 - y;
        // Four bytes a texel, rows without padding. Neither the pointer nor x and y are checked,
        // so callers assert the pointer and keep within width and height first.
        return m_pucTexels + (static_cast<std::size_t>(row) * m_iWidth + x) * 4;
    }
};

// Reads the header by hand instead of using the engine's reader, which leaves the texels in the
// order and place the file has them.
DemoTga ReadDemoTga(const std::string& path) {
    DemoTga picture;
    for (const DemoFile& file : DemoDataFiles()) {
        const std::vector<std::uint8_t>& tga = file.m_kBytes;
        // The length is tested before byte 16 is read, as a TGA header has 18 bytes. Byte 16 is
        // the number of bits in a texel; only 32 fits the four-byte steps of At.
        if (file.m_kPath != path || tga.size() < 18 || tga[16] != 32) {
            continue;
        }
        // Sizes are stored low byte first, and the shift binds tighter than the bitwise or: bytes
        // 0 and 2 give 0 | 2 << 8 = 512.
        picture.m_iWidth = tga[12] | tga[13] << 8;
        picture.m_iHeight = tga[14] | tga[15] << 8;
        // Bit 5 of the descriptor byte says that the first row in the file is the top one.
        picture.m_bTopFirst = (tga[17] & 0x20) != 0;
        // Header, the id text whose length is byte 0, and four bytes for each texel must all be
        // there. A 96 x 32 picture with no id text needs 18 + 96 * 32 * 4 = 12306 bytes. With
        // fewer the texels stay null. The cast comes first so that the product is worked out in
        // size_t.
        if (tga.size() >= 18u + tga[0] + static_cast<std::size_t>(picture.m_iWidth) * picture.m_iHeight * 4) {
            // The id text lies between the header and the texels and has to be skipped, otherwise
            // each texel would be read from the wrong place.
            picture.m_pucTexels = tga.data() + 18 + tga[0];
        }
    }
    return picture;
}

TEST(DemoWindowLayoutsTest, ThePartyPanelsStandInFacesArePicturesOfTheirOwn) {
    const DemoTga picture = ReadDemoTga("ResMenu/Game/PartyFaces.tga");
    // Has to be an assertion: the loops below read through this pointer.
    ASSERT_NE(picture.m_pucTexels, nullptr);
    const int width = picture.m_iWidth;
    const int height = picture.m_iHeight;
    std::vector<std::vector<std::uint32_t>> cells;
    // The three cells lie side by side in the top row: cell 0 starts at x = 0, cell 1 at 32 and
    // cell 2 at 64.
    for (int cell = 0; cell < 3; ++cell) {
        std::vector<std::uint32_t> colours;
        // The limits of the picture are part of both loops, so a picture that is too small is not
        // read past its end. Its cells then come out short or empty and fail the count of colours
        // instead.
        for (int y = 0; y < 32 && y < height; ++y) {
            for (int x = 32 * cell; x < 32 * cell + 32 && x < width; ++x) {
                const std::uint8_t* t = picture.At(x, y);
                // Packs the four bytes into one number, blue lowest and alpha highest, so that a
                // texel can be compared and put in a set as a whole. Alpha is cast first, because
                // 255 shifted by 24 does not fit a signed int.
                colours.push_back(t[0] | t[1] << 8 | t[2] << 16 | static_cast<std::uint32_t>(t[3]) << 24);
            }
        }
        // Adds the cell's number to the failures reported in the rest of this turn.
        SCOPED_TRACE(cell);
        // A set keeps one of each colour, so its size is the number of different colours. A flat
        // square would count 1.
        EXPECT_GE(std::set<std::uint32_t>(colours.begin(), colours.end()).size(), 8u);
        // Compares with the earlier cells only. The cell is added after the loop, so it is never
        // compared with itself, and each pair is looked at once.
        for (const std::vector<std::uint32_t>& other : cells) {
            EXPECT_NE(colours, other);
        }
        cells.push_back(colours);
    }
    std::string panel;
    // The descriptions are the text from which the layouts are made, and they tell where a picture
    // comes from, which the list of node names does not. If no path matches, panel stays empty and
    // the next check fails.
    for (const DemoWindowLayout& layout : DemoPartyLayouts()) {
        if (std::string(layout.m_pcPath) == "ResMenu/Game/PtyWin.nif") {
            panel = layout.m_kDescription;
        }
    }
    EXPECT_NE(panel.find("texture faces file \"PartyFaces.tga\""), std::string::npos);
    // The order ties each face to its cell: OtherMap to the first, LogOff to the second and
    // MiniHouse to the third.
    const char* faces[] = {"FaceCut_OtherMap", "FaceCut_LogOff", "FaceCut_MiniHouse"};
    for (int i = 0; i < 3; ++i) {
        // The blank after the name closes it, so that a longer name with the same beginning is not
        // found in its place.
        const std::size_t at = panel.find(std::string("quad ") + faces[i] + " ");
        ASSERT_NE(at, std::string::npos) << faces[i];
        // Cuts out the one line of this quad, so that the cell of a neighbouring quad cannot
        // satisfy the check. In a last line without a line break the count becomes very large, and
        // substr then stops at the end of the text.
        const std::string line = panel.substr(at, panel.find('\n', at) - at);
        // Left edge, top, width and height: for i = 1 the line must hold uv 32 0 32 32, the same
        // cell whose texels were compared above.
        EXPECT_NE(line.find("texture faces uv " + std::to_string(32 * i) + " 0 32 32"), std::string::npos)
            << line;
    }
}

// The slot machine shows the coin of its own bet unit (10 copper, 100 silver, 500 gold)
// and hides the others: each coin stands beside the row of the pay table that its unit's
// amount fills (500 on the first, 100 on the second, 10 on the third).
TEST(DemoWindowLayoutsTest, TheSlotMachinesCoinsStandBesideTheirUnitsRows) {
    // Stays empty if the path is not among the layouts; the checks on the parsed places below then
    // have nothing to find.
    std::string text;
    for (const DemoWindowLayout& layout : DemoGambleLayouts()) {
        if (std::string(layout.m_pcPath) == "ResMenu/Game/GB_SlotMachineMain.nif") {
            text = layout.m_kDescription;
        }
    }
    LayoutDescription description;
    std::string error;
    // The parser's message is shown on a failure; without an assertion the test would go on with a
    // description that may be half filled.
    ASSERT_TRUE(ParseLayoutDescription(text, description, error)) << error;
    std::map<std::string, LayoutRect> places;
    for (const LayoutElement& element : description.m_kElements) {
        // Places by name, for the lookups below. If a name came twice the later element would win.
        places[element.m_kName] = element.m_kRect;
    }
    // Gold with the first row, silver with the second and copper, spelt Cooper, with the third.
    const std::pair<const char*, const char*> pairs[] = {{"Gold", "Coin01"}, {"Silver", "Coin02"}, {"Cooper", "Coin03"}};
    for (const auto& [coin, row] : pairs) {
        // Tested before the square brackets below, which would otherwise add an empty place for an
        // unknown name and compare that.
        ASSERT_TRUE(places.count(coin) && places.count(row)) << coin;
        const LayoutRect& c = places[coin];
        const LayoutRect& r = places[row];
        // The two checks together say that coin and row overlap in height: the coin begins above
        // the row's lower edge and ends below its upper edge. A coin at y 100 with height 20 meets
        // a row at 110 with height 16, since 100 < 126 and 120 > 110. Edges that only touch do not
        // count.
        EXPECT_LT(c.m_fY, r.m_fY + r.m_fH) << coin;
        EXPECT_GT(c.m_fY + c.m_fH, r.m_fY) << coin;
        // Across the screen the coin must end before the row begins; touching is allowed here.
        EXPECT_LE(c.m_fX + c.m_fW, r.m_fX) << coin << " stands left of its row";
    }
}

// A sprite's frames are drawn with the one picture of its first frame: every frame the
// dice boards build from several nodes (a bet button's normal, staked, lost and glow
// looks; the share marks, the digits and the dice faces) must lie in that one picture, or
// the frame shows another part of it (the glow showed the whole row of bet buttons
// squeezed into the button under the mouse).
TEST(DemoWindowLayoutsTest, TheDiceBoardsSpritesTakeEveryFrameFromOnePicture) {
    // Builds the frames' names with at least two digits: the stem Num from 0 to 9 gives Num00 to
    // Num09, and bet_EVENNor from 2 to 4 gives bet_EVENNor02 to bet_EVENNor04.
    const auto numbered = [](const std::string& stem, int first, int last) {
        std::vector<std::string> names;
        for (int i = first; i <= last; ++i) {
            char name[64];
            std::snprintf(name, sizeof(name), "%s%.2d", stem.c_str(), i);
            names.push_back(name);
        }
        return names;
    };
    for (const DemoWindowLayout& layout : DemoDiceWindowLayouts()) {
        const std::string path = layout.m_pcPath;
        // Only the two full boards have these sprites; the other dice windows in the list are
        // passed over.
        if (path != "ResMenu/Game/DiceGameMain.nif" && path != "ResMenu/Game/GB_DiceGameMain.nif") {
            continue;
        }
        SCOPED_TRACE(path);
        LayoutDescription description;
        std::string error;
        ASSERT_TRUE(ParseLayoutDescription(layout.m_kDescription, description, error)) << error;
        std::map<std::string, int> textures;
        for (const LayoutElement& element : description.m_kElements) {
            // Keeps the texture's index for each node. Two frames share a picture exactly when
            // their indices are equal, so no picture has to be opened.
            textures[element.m_kName] = element.m_iTexture;
        }
        // The sprites with plain numbers come first. Their ranges are those of the name lists
        // above: five chip patterns, ten digits twice, six dice faces.
        std::vector<std::vector<std::string>> sprites = {numbered("ChipPatternA", 1, 5), numbered("Num", 0, 9),
                                                         numbered("BetMoneyNum", 0, 9),
                                                         numbered("ResultDiceNum", 1, 6)};
        std::size_t bets = 0;
        for (const auto& [name, texture] : textures) {
            // Picks the first frame of each betting field: it starts with bet_ and ends with Nor.
            // bet_EVENNor02 ends with a number and is left out, and so is bet_Gold02. The length
            // test keeps size() - 3 from wrapping round.
            if (name.rfind("bet_", 0) == 0 && name.size() > 3 && name.compare(name.size() - 3, 3, "Nor") == 0) {
                // The first frame has no number, so the numbered ones start at 02.
                std::vector<std::string> frames = numbered(name, 2, 4);
                // Goes to the front, since the checks below measure the other frames against
                // frames[0].
                frames.insert(frames.begin(), name);
                sprites.push_back(frames);
                ++bets;
            }
        }
        // Guards the search by name, which would otherwise pass with nothing found. Even, odd, big
        // and small are 4, doubles and triples 12, any triple 1, the sums 4 to 17 are 14, the
        // mixed pairs 15 and the single faces 6: 4 + 12 + 1 + 14 + 15 + 6 = 52.
        EXPECT_EQ(bets, 52u);
        for (const std::vector<std::string>& frames : sprites) {
            // Comes before the square brackets, which would add an unknown name with index 0 and
            // let it pass for a real texture.
            ASSERT_TRUE(textures.count(frames[0])) << frames[0];
            // Equal indices alone would also hold if every frame had the same negative one, so the
            // first must be a real index.
            EXPECT_GE(textures[frames[0]], 0) << frames[0];
            for (const std::string& frame : frames) {
                ASSERT_TRUE(textures.count(frame)) << frame;
                // The first frame is compared with itself as well, which changes nothing; any
                // other frame with a different index is named in the failure.
                EXPECT_EQ(textures[frame], textures[frames[0]]) << frame << " is drawn with " << frames[0] << "'s picture";
            }
        }
    }
}

// The quest-news notice shows a mark a player can see on its dark panel: the effect's
// "Mark" takes the atlas cell painted for it, gold texels on clear ones.
TEST(DemoWindowLayoutsTest, TheQuestNewsMarkIsAPictureOnClearTexels) {
    std::string effect;
    for (const DemoWindowLayout& layout : DemoQuestLayouts()) {
        if (std::string(layout.m_pcPath) == "ResMenu/Game/NewQuestEffect02.nif") {
            effect = layout.m_kDescription;
        }
    }
    // The description's quad lines name the node right after the word quad; the blank behind Mark
    // keeps a longer name from matching.
    const std::size_t at = effect.find("quad Mark ");
    ASSERT_NE(at, std::string::npos);
    // Searches only the Mark's own line, up to the line break. The cell comes from the constant
    // that the atlas and the layout code share, so the test does not repeat its numbers.
    EXPECT_NE(effect.substr(at, effect.find('\n', at) - at).find(std::string("uv ") + kDemoAtlasQuestNewsUv),
              std::string::npos);
    const DemoTga atlas = ReadDemoTga("ResMenu/Game/MainInterface.tga");
    ASSERT_NE(atlas.m_pucTexels, nullptr);
    // Both assertions keep the 16 x 16 cell inside the atlas, because At does no checking of its
    // own.
    ASSERT_LE(kDemoAtlasQuestNewsX + 16, atlas.m_iWidth);
    ASSERT_LE(kDemoAtlasQuestNewsY + 16, atlas.m_iHeight);
    int gold = 0;
    int clear = 0;
    for (int y = kDemoAtlasQuestNewsY; y < kDemoAtlasQuestNewsY + 16; ++y) {
        for (int x = kDemoAtlasQuestNewsX; x < kDemoAtlasQuestNewsX + 16; ++x) {
            const std::uint8_t* t = atlas.At(x, y); // BGRA
            // A comparison adds 0 or 1, so this counts the texels whose alpha is 0.
            clear += t[3] == 0;
            // Gold means fully opaque with much red, a good deal of green and little blue: blue
            // 60, green 200, red 240 and alpha 255 counts, white with blue 255 does not.
            gold += t[3] == 255 && t[2] > 200 && t[1] > 150 && t[0] < 120;
        }
    }
    // The cell has 256 texels. At least 12 gold ones show that a mark is there, and at least 100
    // clear ones show that it does not fill the cell as a block.
    EXPECT_GE(gold, 12);
    EXPECT_GE(clear, 100);
}

// Each quest kind, the new-quest label and the auto-run button show a picture of their own:
// the quest window's quads name their mark's cell, and every cell holds an opaque picture
// on clear texels that differs from every other.
TEST(DemoWindowLayoutsTest, TheQuestMarksArePicturesOfTheirOwn) {
    // The text of the quest window's layout; if the path were not found it would stay empty and
    // the first search below would fail.
    std::string window;
    for (const DemoWindowLayout& layout : DemoQuestLayouts()) {
        if (std::string(layout.m_pcPath) == "ResMenu/Game/QuestWin.nif") {
            window = layout.m_kDescription;
        }
    }
    // Pairs each quad with the mark it must show. The auto-run button needs two entries, as its
    // normal and its lit look have different marks.
    const struct {
        const char* m_pcQuad;
        DemoQuestMark m_eMark;
    } kQuads[] = {{"IconQstNor", kQuestMarkNormal},   {"IconQstEpic", kQuestMarkEpic},
                  {"IconQstJob", kQuestMarkJob},      {"IconQstEvent", kQuestMarkEvent},
                  {"IconQstDaily", kQuestMarkDaily},  {"IconQstInDun", kQuestMarkInDungeon},
                  {"NewQuest_Text", kQuestMarkNew},   {"AutoRunNor", kQuestMarkAutoRun},
                  {"AutoRunOver", kQuestMarkAutoRunLit}};
    for (const auto& quad : kQuads) {
        // The search includes the word quad and the blank after the name, so IconQstNor is found
        // as a node's full name and not as part of another text.
        const std::size_t at = window.find(std::string("quad ") + quad.m_pcQuad + " ");
        ASSERT_NE(at, std::string::npos) << quad.m_pcQuad;
        // Compares with the cell worked out for that mark, within the quad's own line. A quad that
        // took its neighbour's cell would fail here, even though all the node names were right.
        EXPECT_NE(window.substr(at, window.find('\n', at) - at).find("uv " + DemoQuestMarkUv(quad.m_eMark)),
                  std::string::npos)
            << quad.m_pcQuad;
    }
    const DemoTga atlas = ReadDemoTga("ResMenu/Game/MainInterface.tga");
    ASSERT_NE(atlas.m_pucTexels, nullptr);
    // The marks lie next to each other in one row of 16-texel cells, so the atlas must be at least
    // 16 * kQuestMarkCount wide. The texels are read without further checks below.
    ASSERT_LE(16 * kQuestMarkCount, atlas.m_iWidth);
    ASSERT_LE(kDemoAtlasQuestMarksV + 16, atlas.m_iHeight);
    std::vector<std::vector<std::uint8_t>> cells;
    for (int mark = 0; mark < kQuestMarkCount; ++mark) {
        // The new cell is filled through a reference into the vector. That is good for this turn
        // only, since the next emplace_back may move the cells.
        std::vector<std::uint8_t>& cell = cells.emplace_back();
        int opaque = 0;
        int clear = 0;
        for (int y = kDemoAtlasQuestMarksV; y < kDemoAtlasQuestMarksV + 16; ++y) {
            // Mark 0 covers x 0 to 15, mark 1 covers 16 to 31, and so on along the row.
            for (int x = 16 * mark; x < 16 * mark + 16; ++x) {
                const std::uint8_t* t = atlas.At(x, y);
                // Copies the four bytes of the texel, so a finished cell has 16 * 16 * 4 = 1024
                // bytes and two cells can be compared as a whole.
                cell.insert(cell.end(), t, t + 4);
                opaque += t[3] == 255;
                clear += t[3] == 0;
            }
        }
        // Both kinds of texel are needed: 30 opaque ones for a picture that can be seen and 30
        // clear ones so that it is not a filled square. Texels with an alpha in between count for
        // neither.
        EXPECT_GE(opaque, 30) << mark;
        EXPECT_GE(clear, 30) << mark;
        // Each cell is compared with those before it, which covers every pair once and never a
        // cell with itself.
        for (int other = 0; other < mark; ++other) {
            EXPECT_NE(cells[static_cast<std::size_t>(other)], cell) << other << " and " << mark;
        }
    }
}

} // namespace
