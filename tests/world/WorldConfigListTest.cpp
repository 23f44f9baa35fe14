/*
 * Checks the property descriptors of configuration classes and the WorldConfigList that fills
 * registered objects from .conf text. The small classes here give a CRTTIClassDesc their getter
 * and setter pairs; a load finds an object's section by the object's name, converts the text by
 * property type and calls the setters. Descriptors are static and outlive a single test, so tests
 * that need one register the class first, and repeated registration returns early. The load tests
 * compare both the stored values and the order in which TestGlow's setters ran.
 */
#include "world/WorldConfigList.h"
#include "world/CBaseObject.h"
#include "world/CWorldConfig.h"

#include "engine/core/NiLight.h"
#include "tests/support/TestDataRoot.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A configuration class shaped like the glow effect: every value type a file can set,
// with setters that note their order.
class TestGlow : public CRTTIClass<TestGlow, CBaseObject> {
public:
    // Null until RegisterClassDesc has run; the guard there uses it as the "already made" mark.
    static const CRTTIClassDesc* ms_pkClassDesc;
    static void RegisterClassDesc() {
        // The fixture's SetUp runs before each of its tests and TestGlowChild registers this class
        // too, so a second call must leave the existing descriptor in place. Tests compare
        // descriptor and property pointers, which a rebuilt one would change.
        if (ms_pkClassDesc) {
            return;
        }
        // The base goes first because its descriptor pointer is read as an argument of the Make
        // call below.
        CBaseObject::RegisterClassDesc();
        ms_pkClassDesc = CRTTIClassDesc::Make(
            "class TestGlow", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
                // The value type comes from the accessor pair, so these five cover bool, float,
                // unsigned and signed int. The text name is what a file or lookup uses and need
                // not match the member: "NumBlurring" reaches m_uiBlurs.
                desc.AddProperty("Enable", &TestGlow::GetEnable, &TestGlow::SetEnable);
                desc.AddProperty("Glowness", &TestGlow::GetGlowness, &TestGlow::SetGlowness);
                desc.AddProperty("NumBlurring", &TestGlow::GetBlurs, &TestGlow::SetBlurs);
                desc.AddProperty("Offset", &TestGlow::GetOffset, &TestGlow::SetOffset);
                desc.AddProperty("Zeta", &TestGlow::GetZeta, &TestGlow::SetZeta);
            });
    }

    bool GetEnable() const { return m_bEnable; }
    void SetEnable(bool value) {
        m_bEnable = value;
        m_kOrder.push_back("Enable");
    }
    float GetGlowness() const { return m_fGlowness; }
    void SetGlowness(float value) {
        m_fGlowness = value;
        m_kOrder.push_back("Glowness");
    }
    unsigned int GetBlurs() const { return m_uiBlurs; }
    void SetBlurs(unsigned int value) {
        m_uiBlurs = value;
        m_kOrder.push_back("NumBlurring");
    }
    int GetOffset() const { return m_iOffset; }
    void SetOffset(int value) {
        m_iOffset = value;
        m_kOrder.push_back("Offset");
    }
    bool GetZeta() const { return m_bZeta; }
    void SetZeta(bool value) {
        m_bZeta = value;
        m_kOrder.push_back("Zeta");
    }

    bool m_bEnable = false;
    // The starting values 0.6, 3 and 7 are nonzero so that a conversion to 0 can be told from a
    // setter that never ran: "NumBlurring=abc" must turn 3 into 0.
    float m_fGlowness = 0.6f;
    unsigned int m_uiBlurs = 3;
    int m_iOffset = 7;
    bool m_bZeta = false;
    // Grows with each setter call and is not reset by a load. Tests that write a field directly
    // leave no entry here, so they can prepare values without disturbing the record.
    std::vector<std::string> m_kOrder;
};
const CRTTIClassDesc* TestGlow::ms_pkClassDesc = nullptr;

// A derived class whose own "Enable" hides the base's; its type name has no blank.
class TestGlowChild : public CRTTIClass<TestGlowChild, TestGlow> {
public:
    // Separate from the pointer of TestGlow. If both classes shared one, the guard below would
    // return as soon as the base was registered and the child would get no descriptor.
    static const CRTTIClassDesc* ms_pkClassDesc;
    static void RegisterClassDesc() {
        if (ms_pkClassDesc) {
            return;
        }
        // Registers the whole chain, since TestGlow in turn registers CBaseObject.
        TestGlow::RegisterClassDesc();
        ms_pkClassDesc = CRTTIClassDesc::Make(
            "TestGlowChild", TestGlow::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
                // Bound to a field of its own, so a test can see whether the child's or the base's
                // "Enable" was reached.
                desc.AddProperty("Enable", &TestGlowChild::GetOwnEnable,
                                 &TestGlowChild::SetOwnEnable);
            });
    }
    bool GetOwnEnable() const { return m_bOwnEnable; }
    void SetOwnEnable(bool value) { m_bOwnEnable = value; }
    bool m_bOwnEnable = false;
};
const CRTTIClassDesc* TestGlowChild::ms_pkClassDesc = nullptr;

// A class with a value type no file can set.
class TestPrecise : public CRTTIClass<TestPrecise, CBaseObject> {
public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    static void RegisterClassDesc() {
        if (!ms_pkClassDesc) {
            CBaseObject::RegisterClassDesc();
            ms_pkClassDesc = CRTTIClassDesc::Make(
                "class TestPrecise", CBaseObject::ms_pkClassDesc, [](CRTTIClassDesc& desc) {
                    // "Alpha" sorts before "Beta", so a load sets this bool before it meets the
                    // double that stops it. That makes a partly applied object visible.
                    desc.AddProperty("Alpha", &TestPrecise::GetAlpha, &TestPrecise::SetAlpha);
                    desc.AddProperty("Beta", &TestPrecise::GetBeta, &TestPrecise::SetBeta);
                });
        }
    }
    bool GetAlpha() const { return m_bAlpha; }
    void SetAlpha(bool value) { m_bAlpha = value; }
    double GetBeta() const { return m_dBeta; }
    void SetBeta(double value) { m_dBeta = value; }
    bool m_bAlpha = false;
    double m_dBeta = 0.0;
};
const CRTTIClassDesc* TestPrecise::ms_pkClassDesc = nullptr;

// A class whose descriptor is never made.
class TestUnregistered : public CRTTIClass<TestUnregistered, CBaseObject> {
public:
    // Stays null because the class has no RegisterClassDesc. Such an object can still be added to
    // a list; it is the load that fails on it.
    static const CRTTIClassDesc* ms_pkClassDesc;
};
const CRTTIClassDesc* TestUnregistered::ms_pkClassDesc = nullptr;

// Walks from the root descriptor to a derived one, then sets values by name through the most
// derived class.
TEST(ReflectedClassTest, DescriptorsNameTheirClassAndInheritUnlessANamesakeHides) {
    CWorldConfig::RegisterClassDesc();
    // Also registers TestGlow, whose descriptor is read further down.
    TestGlowChild::RegisterClassDesc();
    const CRTTIClassDesc* base = CBaseObject::ms_pkClassDesc;
    // An ASSERT leaves the test at once, which keeps the dereferences below from running on a null
    // pointer.
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetClassName(), "CBaseObject");
    EXPECT_EQ(base->GetBaseDesc(), nullptr);
    EXPECT_TRUE(base->GetProperties().empty());

    const CRTTIClassDesc* world = CWorldConfig::ms_pkClassDesc;
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetClassName(), "CWorldConfig");
    EXPECT_EQ(world->GetBaseDesc(), base);
    const CAbstractProperty* ground = world->FindProperty("Ground_DL_Enable");
    ASSERT_NE(ground, nullptr);
    // The owner is the class that registered the property, not the class it was looked up through.
    EXPECT_EQ(ground->GetOwnerDesc(), world);
    EXPECT_EQ(ground->GetValueType(), typeid(bool));
    EXPECT_EQ(ground->GetTypeCode(), 1);
    EXPECT_EQ(ground->GetInfoText(), nullptr);
    EXPECT_EQ(world->FindProperty("ground_dl_enable"), nullptr) << "names are exact";

    const CRTTIClassDesc* glow = TestGlow::ms_pkClassDesc;
    const CRTTIClassDesc* child = TestGlowChild::ms_pkClassDesc;
    // The other test classes pass Make a name that starts with "class "; this one has no such
    // prefix and must come back whole.
    EXPECT_EQ(child->GetClassName(), "TestGlowChild") << "a type name without a blank";
    EXPECT_EQ(glow->FindProperty("enable"), nullptr);
    // The code follows the value type: bool gives 1, float 4 and unsigned int 0.
    EXPECT_EQ(glow->FindProperty("Glowness")->GetTypeCode(), 4);
    EXPECT_EQ(glow->FindProperty("NumBlurring")->GetTypeCode(), 0);
    // The child's "Enable" hides its base's; the rest is the base's own objects.
    EXPECT_EQ(child->FindProperty("Enable")->GetOwnerDesc(), child);
    // Compares pointers, not contents: an inherited property is the same object in both
    // descriptors, so its owner stays the base.
    EXPECT_EQ(child->FindProperty("Glowness"), glow->FindProperty("Glowness"));
    std::vector<std::string> names;
    // The child's table includes what it inherits. Five names are expected, not six, because the
    // hidden "Enable" of the base does not appear a second time.
    for (const auto& [name, property] : child->GetProperties()) {
        names.push_back(name);
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Enable", "Glowness", "NumBlurring", "Offset", "Zeta"}));

    TestGlowChild object;
    EXPECT_EQ(object.GetClassDesc(), child);
    // The type of the last argument picks the property type to match, so true asks for a bool
    // property and 2.0f for a float one.
    EXPECT_TRUE(SetPropertyByName(object, "Enable", true));
    EXPECT_TRUE(object.m_bOwnEnable);
    EXPECT_FALSE(object.m_bEnable) << "the base's hidden property is not reached";
    // A bool is not converted for a float property: the call returns false and the value stays
    // 0.6.
    EXPECT_FALSE(SetPropertyByName(object, "Glowness", true)) << "the type must match";
    EXPECT_FLOAT_EQ(object.m_fGlowness, 0.6f);
    EXPECT_TRUE(SetPropertyByName(object, "Glowness", 2.0f));
    EXPECT_FLOAT_EQ(object.m_fGlowness, 2.0f);
    EXPECT_FALSE(SetPropertyByName(object, "NoSuchProperty", true));

    // A property handed another class's object does nothing.
    CWorldConfig other;
    // The static_cast is unchecked, so float has to be the type GetGlowness returns. For an object
    // of a foreign class the getter is not applied and the result is 0.0f.
    EXPECT_EQ(
        static_cast<const CTypedProperty<float>*>(glow->FindProperty("Glowness"))->GetValue(other),
        0.0f);
}

// The two registrations use different accessors, so the name alone causes the clash. Only member
// pointers are passed; no TestGlow object or descriptor is needed.
TEST(ReflectedClassTest, ASecondPropertyOfOneNameIsAProgrammingError) {
    try {
        CRTTIClassDesc::Make("class TestTwice", nullptr, [](CRTTIClassDesc& desc) {
            desc.AddProperty("Enable", &TestGlow::GetEnable, &TestGlow::SetEnable);
            desc.AddProperty("Enable", &TestGlow::GetZeta, &TestGlow::SetZeta);
        });
        // Reached only if Make returns normally; without it the test would pass when nothing is
        // thrown.
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& error) {
        // The text is compared in full, so rewording the exception breaks this test.
        EXPECT_STREQ(error.what(), "Property overlap Data");
    }
}

// Follows two objects of one name through adding, lookup and removal.
TEST(WorldConfigListTest, FindsByExactNameAndRegistersEachNameOnce) {
    WorldConfigList list;
    CWorldConfig world;
    world.SetName("WorldSetting");
    CWorldConfig twin;
    twin.SetName("WorldSetting");
    CWorldConfig other;
    // One letter shorter than the other name, so a lookup that compared only a prefix would find
    // the wrong object.
    other.SetName("WorldSettin");

    EXPECT_FALSE(list.Add(nullptr));
    EXPECT_TRUE(list.Add(&world));
    EXPECT_FALSE(list.Add(&world)) << "already registered";
    EXPECT_FALSE(list.Add(&twin)) << "the same name";
    EXPECT_TRUE(list.Add(&other));
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.Find("WorldSetting"), &world);
    EXPECT_EQ(list.Find("worldsetting"), nullptr);
    EXPECT_EQ(list.Find("WorldSetting "), nullptr);
    EXPECT_EQ(list.Find("WorldSettin"), &other);

    EXPECT_TRUE(list.Remove(&world));
    // Both calls find nothing to remove: world has just left the list and twin was refused
    // earlier.
    EXPECT_FALSE(list.Remove(&world));
    EXPECT_FALSE(list.Remove(&twin));
    EXPECT_EQ(list.Find("WorldSetting"), nullptr);
    EXPECT_TRUE(list.Add(&twin)) << "the name is free again";
    // Removing world moved other from index 1 to 0, so twin, added last, stands at index 1.
    EXPECT_EQ(list.GetAt(1), &twin);
}

// Each test gets a fresh fixture, so values and the setter record start from their defaults, while
// the static descriptors stay from one test to the next.
class WorldConfigLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any load, because an object whose class has no descriptor makes Load
        // return false.
        TestGlow::RegisterClassDesc();
        TestPrecise::RegisterClassDesc();
        CWorldConfig::RegisterClassDesc();
        // The name selects the section of the file that fills the object.
        m_kGlow.SetName("GlowScreenEffect");
        m_kWorld.SetName("WorldSetting");
    }
    // Declared first, so it is built before the configuration objects and destroyed after them.
    TestDataRoot m_kRoot{"world_config"};
    TestGlow m_kGlow;
    CWorldConfig m_kWorld;
};

// Covers text conversion in three loads: mixed types, the spellings of a bool, and negative
// numbers with keys left out.
TEST_F(WorldConfigLoadTest, ValuesConvertByTypeInNameOrderAndOnlyTRUEIsTrue) {
    // Spaces around the equals sign, CRLF line ends and lower-case names are part of the test.
    // Numbers use their leading part: "0.25xyz" gives 0.25, "3abc" gives 3 and "abc" gives 0.
    m_kRoot.WriteText("Default.conf", "[glowscreeneffect]\r\n"
                                      "enable = TRUE\r\n"
                                      "Glowness=0.25xyz\r\n"
                                      "NumBlurring=abc\r\n"
                                      "Offset=3abc\r\n"
                                      "Zeta=STRING_DEFAULT\r\n");
    WorldConfigList list;
    ASSERT_TRUE(list.Add(&m_kGlow));
    ASSERT_TRUE(list.Load("default.conf"));
    EXPECT_TRUE(m_kGlow.m_bEnable) << "section and key in any case";
    EXPECT_FLOAT_EQ(m_kGlow.m_fGlowness, 0.25f);
    EXPECT_EQ(m_kGlow.m_uiBlurs, 0u) << "no leading digits";
    EXPECT_EQ(m_kGlow.m_iOffset, 3);
    // False is also the starting value, so this alone proves little; the order list below, which
    // lacks "Zeta", shows that its setter was not called.
    EXPECT_FALSE(m_kGlow.m_bZeta);
    EXPECT_EQ(m_kGlow.m_kOrder,
              (std::vector<std::string>{"Enable", "Glowness", "NumBlurring", "Offset"}))
        << "byte-wise name order; the default text counts as missing";

    // Quotes and a trailing blank are dropped before the comparison, and only the exact text TRUE
    // then counts. Other text still calls the setter, with false.
    struct Case {
        const char* text;
        bool value;
    };
    for (const Case& c :
         {Case{"TRUE", true}, Case{"true", false}, Case{"True", false}, Case{"1", false},
          Case{"\"TRUE\"", true}, Case{"TRUE ", true}, Case{"TRUEX", false}}) {
        // Starts from the opposite of the expected value, so a load that skipped the setter would
        // fail the check.
        m_kGlow.m_bEnable = !c.value;
        m_kRoot.WriteText("Default.conf",
                          std::string("[GlowScreenEffect]\nEnable=") + c.text + "\n");
        ASSERT_TRUE(list.Load("Default.conf"));
        EXPECT_EQ(m_kGlow.m_bEnable, c.value) << c.text;
    }

    // The loads above have appended their own entries; without clearing, the order check below
    // would see them too.
    m_kGlow.m_kOrder.clear();
    m_kRoot.WriteText("Default.conf", "[GlowScreenEffect]\nOffset=-12\nNumBlurring=-1\n");
    ASSERT_TRUE(list.Load("Default.conf"));
    EXPECT_EQ(m_kGlow.m_iOffset, -12);
    // Minus one wraps modulo 2^32 to 4294967295.
    EXPECT_EQ(m_kGlow.m_uiBlurs, 4294967295u);
    // The file lists Offset first, yet NumBlurring is set first: the order comes from the property
    // names, not from the file.
    EXPECT_EQ(m_kGlow.m_kOrder, (std::vector<std::string>{"NumBlurring", "Offset"}))
        << "missing keys leave their properties alone";
}

TEST_F(WorldConfigLoadTest, AMissingFileChangesNothingAndFailures) {
    WorldConfigList list;
    ASSERT_TRUE(list.Add(&m_kGlow));
    EXPECT_FALSE(list.Load("Missing.conf"));
    EXPECT_TRUE(m_kGlow.m_kOrder.empty());

    // An unknown value type stops the load; what was set before stays set.
    TestPrecise precise;
    precise.SetName("Precise");
    // Added after m_kGlow, and objects load in the order they were added, so the glow is complete
    // before this one fails.
    ASSERT_TRUE(list.Add(&precise));
    m_kRoot.WriteText("Map.conf", "[GlowScreenEffect]\nEnable=TRUE\n"
                                  "[Precise]\nAlpha=TRUE\nBeta=2.5\n");
    EXPECT_FALSE(list.Load("Map.conf"));
    EXPECT_TRUE(m_kGlow.m_bEnable);
    EXPECT_TRUE(precise.m_bAlpha);
    // The file says 2.5, but the double is never written.
    EXPECT_EQ(precise.m_dBeta, 0.0);
    // Left in the list, it would stop the next load before the unregistered object was reached,
    // and that failure would prove nothing new.
    ASSERT_TRUE(list.Remove(&precise));

    // So does an object whose class has no descriptor, as a null entry would.
    m_kGlow.m_bEnable = false;
    TestUnregistered unregistered;
    unregistered.SetName("Unregistered");
    ASSERT_TRUE(list.Add(&unregistered));
    EXPECT_FALSE(list.Load("Map.conf"));
    EXPECT_TRUE(m_kGlow.m_bEnable) << "objects before it were set";
}

// Follows one light through unbound, bound, switched on, switched off, bound again and unbound.
TEST_F(WorldConfigLoadTest, TheGroundLightSwitchesOnlyOnceBoundToANodeAndALight) {
    WorldConfigList list;
    ASSERT_TRUE(list.Add(&m_kWorld));
    m_kRoot.WriteText("Map.conf", "[WorldSetting]\nGround_DL_Enable=TRUE\n");
    // The load succeeds even though the switch has no effect without a light.
    ASSERT_TRUE(list.Load("Map.conf"));
    EXPECT_FALSE(m_kWorld.GetGroundLightEnabled()) << "no light bound yet";
    // The result tells that the property was found and its type matched, not that the light
    // changed.
    EXPECT_TRUE(SetPropertyByName<bool>(m_kWorld, "Ground_DL_Enable", true));
    EXPECT_FALSE(m_kWorld.GetGroundLightEnabled());

    NiNodePtr node = new NiNode;
    NiPointer<NiDirectionalLight> light = new NiDirectionalLight;
    // Binding makes the light a child of the node and adds the node to its affected list, but
    // leaves it off. The earlier request to enable it is not remembered, so the file has to be
    // loaded again.
    m_kWorld.SetNodeAndLight(node, light);
    EXPECT_FALSE(light->GetSwitchState());
    EXPECT_FALSE(m_kWorld.GetGroundLightEnabled());
    EXPECT_EQ(light->GetParent(), node.Get());
    EXPECT_TRUE(light->GetAffectedNodeList().FindPos(node));

    ASSERT_TRUE(list.Load("Map.conf"));
    EXPECT_TRUE(m_kWorld.GetGroundLightEnabled());
    EXPECT_TRUE(light->GetSwitchState());
    // Lower-case "true" reads as false, so this load switches the light off rather than leaving it
    // alone.
    m_kRoot.WriteText("Map.conf", "[WorldSetting]\nGround_DL_Enable=true\n");
    ASSERT_TRUE(list.Load("Map.conf"));
    EXPECT_FALSE(m_kWorld.GetGroundLightEnabled());
    EXPECT_FALSE(light->GetSwitchState());

    // Bound again to a light that already affects the node: on at once.
    m_kWorld.SetNodeAndLight(node, light);
    EXPECT_TRUE(m_kWorld.GetGroundLightEnabled());
    EXPECT_TRUE(light->GetSwitchState());
    m_kWorld.SetNodeAndLight(nullptr, nullptr);
    EXPECT_FALSE(m_kWorld.GetGroundLightEnabled());
    // Takes apart by hand the two links that binding made, the child link and the affected-node
    // entry.
    node->DetachChild(light);
    light->RemoveAffectedNode(node);
}

// A read returns true only for a key that is present with text other than the default.
TEST(ConfigValueTest, TheDefaultTextReadsAsMissing) {
    TestDataRoot root("config_value");
    root.WriteText("A.conf",
                   "[S]\nKey=Value\nDefault=STRING_DEFAULT\nLong=" + std::string(300, 'x'));
    std::string value = "unchanged";
    EXPECT_FALSE(ReadConfigValue("A.conf", "S", "Key", value, 255, nullptr));
    EXPECT_EQ(value, "unchanged") << "no default: nothing is read";
    EXPECT_TRUE(ReadConfigValue("A.conf", "S", "Key", value, 255, "STRING_DEFAULT"));
    EXPECT_EQ(value, "Value");
    EXPECT_FALSE(ReadConfigValue("A.conf", "S", "Missing", value, 255, "STRING_DEFAULT"));
    // The key exists, but its text equals the default, which cannot be told from an absent key.
    EXPECT_FALSE(ReadConfigValue("A.conf", "S", "Default", value, 255, "STRING_DEFAULT"));
    // The 300 characters are cut to the limit of 255, and the read still counts as a success.
    EXPECT_TRUE(ReadConfigValue("A.conf", "S", "Long", value, 255, "STRING_DEFAULT"));
    EXPECT_EQ(value.size(), 255u);
    EXPECT_TRUE(ConfigFileExists("a.CONF"));
    EXPECT_FALSE(ConfigFileExists("b.conf"));
}

} // namespace
