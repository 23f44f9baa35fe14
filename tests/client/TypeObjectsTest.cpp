// The program's type tree: 305 type objects, their direct bases as the table gives them,
// and kind tests over them.

#include "client/TypeObjects.h"
#include "client/StaticObjects.h"
#include "engine/core/NiInit.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"
#include "game/GameFrameWork.h"
#include "ui/RkCursor.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace {

// The classes not built yet: their rows hold a type object of the table's own. A class
// that is built takes its row over and leaves this list, which can only shrink.
const std::set<std::string> kWaitingClasses = {
    // No part of the program describes it beyond its name.
    "RkWinScaleCtrl",
    // Renderer classes.
    "NiDX9Direct3DTexture",
    "NiDX9SwapChainBufferData",
    "NiDX9SwapChainDepthStencilBufferData",
    // The effect kinds.
    "ExpEffect",
    "StretchEffect",
    "WeddingEffect",
};

// The type object a class defines for itself (its static member ms_RTTI), looked up by
// the member's symbol in the program and its libraries; null for a class not built.
const NiRTTI* OwnTypeObject(std::string_view name) {
    std::string symbol = "_ZN";
    while (!name.empty()) {
        const std::size_t end = name.find("::");
        const std::string_view part = name.substr(0, end);
        symbol += std::to_string(part.size());
        symbol += part;
        name = end == std::string_view::npos ? std::string_view() : name.substr(end + 2);
    }
    symbol += "7ms_RTTIE";
    return static_cast<const NiRTTI*>(dlsym(RTLD_DEFAULT, symbol.c_str()));
}

const NiRTTI* Type(const char* name) {
    const NiRTTI* type = FindTypeObject(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

bool KindOf(const char* name, const char* kind) {
    return Type(name)->IsKindOf(Type(kind));
}

TEST(TypeObjectsTest, TableHas305UniqueClassesWithElevenRoots) {
    const auto rows = GetTypeObjectTable();
    ASSERT_EQ(rows.size(), 305u);
    std::set<std::string> names;
    std::set<const NiRTTI*> objects;
    std::set<std::string> roots;
    for (const TypeObjectRow& row : rows) {
        EXPECT_TRUE(names.insert(row.m_pcName).second) << row.m_pcName;
        ASSERT_NE(row.m_pkType, nullptr) << row.m_pcName;
        EXPECT_TRUE(objects.insert(row.m_pkType).second) << "one type object per class";
        EXPECT_STREQ(row.m_pkType->GetName(), row.m_pcName);
        if (!row.m_pcBase) {
            roots.insert(row.m_pcName);
        }
    }
    const std::set<std::string> expected = {
        "NiObject",           "NiShader",         "RkFrameWork",
        "NiCursor",           "IJqShader",        "Effect",
        "CPostProcessEffect", "NiInputSystem",    "NiInputSystem::CreateParams",
        "NiInputDevice",      "NiDX92DBufferData"};
    EXPECT_EQ(roots, expected);
    std::map<std::uint32_t, int> perSubsystem;
    for (const TypeObjectRow& row : rows) {
        ++perSubsystem[row.m_uiSubsystem];
    }
    const std::map<std::uint32_t, int> counts = {{1, 69},  {2, 4},   {4, 7},   {5, 6},   {6, 1},
                                                 {8, 26},  {9, 71},  {11, 4},  {12, 17}, {13, 8},
                                                 {14, 17}, {15, 59}, {16, 15}, {18, 1}};
    EXPECT_EQ(perSubsystem, counts);
}

TEST(TypeObjectsTest, EveryBaseIsTheNearestListedAncestor) {
    std::set<const NiRTTI*> listed;
    for (const TypeObjectRow& row : GetTypeObjectTable()) {
        listed.insert(row.m_pkType);
    }
    std::set<std::string> between;
    for (const TypeObjectRow& row : GetTypeObjectTable()) {
        const NiRTTI* base = row.m_pkType->GetBaseRTTI();
        // Classes of our own between two listed ones (helpers no file names) are allowed.
        while (base && !listed.count(base)) {
            between.insert(base->GetName());
            base = base->GetBaseRTTI();
        }
        if (row.m_pcBase) {
            ASSERT_NE(base, nullptr) << row.m_pcName;
            EXPECT_STREQ(base->GetName(), row.m_pcBase) << row.m_pcName;
            EXPECT_EQ(base, FindTypeObject(row.m_pcBase)) << row.m_pcName;
        } else {
            EXPECT_EQ(base, nullptr) << row.m_pcName;
        }
    }
    EXPECT_EQ(between, (std::set<std::string>{"NiSkinBinding"}));
}

// Every class that is built answers with its own type object: its row holds that
// object, and an object made by its name through the stream carries it. Only the classes
// still waiting hold one of the table's own.
TEST(TypeObjectsTest, EveryBuiltClassHasItsOwnTypeObjectInTheTable) {
    ASSERT_EQ(OwnTypeObject("NiNode"), &NiNode::ms_RTTI) << "the program's symbols can be read";
    ASSERT_EQ(OwnTypeObject("NiInputSystem::CreateParams"),
              FindTypeObject("NiInputSystem::CreateParams"));

    std::set<std::string> waiting;
    for (const TypeObjectRow& row : GetTypeObjectTable()) {
        const NiRTTI* own = OwnTypeObject(row.m_pcName);
        if (own) {
            EXPECT_EQ(row.m_pkType, own) << row.m_pcName << " has a second type object";
        } else {
            waiting.insert(row.m_pcName);
        }
    }
    EXPECT_EQ(waiting, kWaitingClasses);

    RegisterEngineLibraries();
    NiInit();
    int made = 0;
    for (const TypeObjectRow& row : GetTypeObjectTable()) {
        NiObjectPtr object = NiStream::CreateObjectByName(row.m_pcName);
        if (!object) {
            continue;
        }
        ++made;
        // The abstract audio names answer the audio system's existing objects, which are
        // of the derived classes.
        const std::string name = row.m_pcName;
        if (name == "NiAudioListener" || name == "NiAudioSystem") {
            EXPECT_TRUE(IsKindOf(row.m_pkType, object.Get())) << row.m_pcName;
        } else {
            EXPECT_EQ(object->GetTypeObject(), row.m_pkType) << row.m_pcName;
        }
    }
    NiShutdown();
    EXPECT_GT(made, 100);
}

TEST(TypeObjectsTest, BuiltClassesAnswerWithTheirOwnTypeObject) {
    EXPECT_EQ(FindTypeObject("NiNode"), &NiNode::ms_RTTI);
    EXPECT_EQ(FindTypeObject("GameFrameWork"), &GameFrameWork::ms_RTTI);
    EXPECT_EQ(FindTypeObject("RkFrameWork"), &RkFrameWork::ms_RTTI);
    EXPECT_EQ(FindTypeObject("RkCursor"), &RkCursor::ms_RTTI);
    EXPECT_EQ(FindTypeObject("NoSuchClass"), nullptr);
    NiNodePtr node = new NiNode;
    EXPECT_TRUE(IsKindOf(FindTypeObject("NiAVObject"), node.Get()));
    EXPECT_FALSE(IsKindOf(FindTypeObject("RkWin"), node.Get()));
}

TEST(TypeObjectsTest, KindTests) {
    struct Case {
        const char* m_pcClass;
        std::vector<const char*> m_kKinds;
        std::vector<const char*> m_kNotKinds;
    };
    const Case cases[] = {
        {"MaskShader_NoAlphaBlend",
         {"MaskShader", "NiD3DDefaultShader", "NiD3DShader", "NiD3DShaderInterface", "NiShader"},
         {"NiObject", "NiObjectNET"}},
        {"RkWinBut", {"RkWin", "NiNode", "NiAVObject", "NiObjectNET", "NiObject"}, {"RkWinText"}},
        {"GameFrameWork", {"RkFrameWork"}, {"NiObject", "AccountFrameWork"}},
        {"RkFrameWork", {}, {"NiObject", "GameFrameWork"}},
        {"ArrowEff", {"Effect"}, {"AttachEff", "AfterImgEff", "NiObject"}},
        {"QuestPigeonEffect", {"Effect"}, {"ArrowEff", "NiObject"}},
        {"NiInputDI8Mouse", {"NiInputMouse", "NiInputDevice"}, {"NiObject", "NiInputSystem"}},
        {"NiDI8InputSystem::DI8CreateParams", {"NiInputSystem::CreateParams"}, {"NiInputSystem"}},
        {"NiRenderedCubeMap", {"NiRenderedTexture", "NiTexture", "NiObjectNET", "NiObject"}, {}},
        {"NiPSysAirFieldSpreadCtlr",
         {"NiPSysModifierFloatCtlr", "NiPSysModifierCtlr", "NiSingleInterpController",
          "NiInterpController", "NiTimeController", "NiObject"},
         {"NiPSysModifier"}},
        {"CGlowScreenEffect", {"CScreenEffect", "CPostProcessEffect"}, {"Effect", "NiObject"}},
        {"WeddingEffect", {"Effect"}, {"CPostProcessEffect"}},
        {"NiDX9ImplicitBufferData", {"NiDX9OnscreenBufferData", "NiDX92DBufferData"}, {"NiObject"}},
        {"NiCursor", {}, {"NiObject"}},
        {"RkCursor", {"NiCursor"}, {"NiObject"}},
        {"InvWin", {"RkWin", "NiNode"}, {"RkWinBut"}},
        {"NiFloatsExtraDataPoint3Controller",
         {"NiExtraDataController", "NiSingleInterpController", "NiTimeController"},
         {"NiFloatExtraDataController", "NiFloatsExtraDataController"}},
        {"NiFloatsExtraDataController", {"NiExtraDataController"}, {"NiFloatExtraDataController"}},
        {"NiMilesSource", {"NiAudioSource", "NiAVObject", "NiObject"}, {"NiAudioListener"}},
        {"NiBinaryShader", {"NiD3DShader", "NiShader"}, {"NiD3DDefaultShader", "NiObject"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(KindOf(c.m_pcClass, c.m_pcClass));
        for (const char* kind : c.m_kKinds) {
            EXPECT_TRUE(KindOf(c.m_pcClass, kind)) << c.m_pcClass << " of kind " << kind;
        }
        for (const char* kind : c.m_kNotKinds) {
            EXPECT_FALSE(KindOf(c.m_pcClass, kind)) << c.m_pcClass << " not of kind " << kind;
        }
    }
    // A base constructed later is found all the same once start-up is over.
    EXPECT_STREQ(Type("AccountFrameWork")->GetBaseRTTI()->GetName(), "RkFrameWork");
}

} // namespace
