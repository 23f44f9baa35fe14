/*
 * Checks how descriptions hold other descriptions: a shader desc with its implementation table and
 * its attribute list, and a library with its slots of shader descs. Ownership is by reference
 * count, so the tests take the global live object count before a scope, compare it inside, and
 * compare it again once the owner is gone. Objects also held from outside must survive with a
 * count of 1. Attribute walks go through a position kept in the shader desc itself, which
 * GetFirstAttribute, GetNextAttribute and FindAttribute all move, so two walks over one desc
 * cannot be interleaved.
 */
#include "engine/shaders/NiShaderLibraryDesc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Returns an object that nobody holds yet. The caller has to store it in a counted pointer or hand
// it to a container that takes a reference, otherwise it leaks. A null name leaves the attribute
// unnamed.
NiShaderAttributeDesc* NamedAttribute(const char* name) {
    auto* attribute = new NiShaderAttributeDesc;
    attribute->SetName(name);
    return attribute;
}

// Like NamedAttribute, the result needs an owner at once.
NiShaderDesc* NamedShader(const char* name) {
    auto* shader = new NiShaderDesc;
    shader->SetName(name);
    return shader;
}

// Takes a non-const desc because the walk moves the position stored in it, and leaves that
// position past the last attribute.
std::vector<std::string> AttributeNames(NiShaderDesc& shader) {
    std::vector<std::string> names;
    for (NiShaderAttributeDesc* a = shader.GetFirstAttribute(); a; a = shader.GetNextAttribute()) {
        names.emplace_back(a->GetName() ? a->GetName() : "(null)");
    }
    return names;
}

TEST(ShaderDesc, ImplementationTableGrowsToTheIndexAndOwnsItsEntries) {
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    {
        NiShaderDescPtr shader = new NiShaderDesc;
        shader->SetNumberOfImplementations(3);
        EXPECT_EQ(shader->GetNumberOfImplementations(), 3u);
        // Setting the number makes room but creates no descriptions; the entries read as null
        // until they are set.
        EXPECT_EQ(shader->GetImplementationDescription(0), nullptr);

        auto* second = new NiShaderRequirementDesc;
        second->SetBonesPerPartition(20);
        shader->SetImplementationDescription(2, second);
        EXPECT_EQ(shader->GetImplementationDescription(2), second);
        EXPECT_EQ(shader->GetImplementationDescription(0), nullptr);
        // An index past the end of the table reads as null, just like an unset entry.
        EXPECT_EQ(shader->GetImplementationDescription(7), nullptr);

        auto* first = new NiShaderRequirementDesc;
        shader->SetImplementationDescription(0, first);
        EXPECT_EQ(shader->GetImplementationDescription(0), first);
        EXPECT_EQ(shader->GetImplementationDescription(2)->GetBonesPerPartition(), 20u);
        // Three new objects: the shader desc and the two requirement descs.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore + 3);

        // Replacing a stored description frees the old one rather than losing it.
        shader->SetImplementationDescription(0, new NiShaderRequirementDesc);
        // Still three, with the replacement in place of the old entry. The raw pointer first is
        // dangling from here on and must not be used.
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore + 3);
    }
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore);
}

TEST(ShaderDesc, ARequirementHeldElsewhereOutlivesTheShaderDesc) {
    NiShaderRequirementDescPtr kept = new NiShaderRequirementDesc;
    kept->AddPixelShaderVersion(0xFFFF0200);
    {
        NiShaderDescPtr shader = new NiShaderDesc;
        shader->SetImplementationDescription(0, kept);
    }
    // The shader desc gave back its reference, which leaves just the one in kept.
    EXPECT_EQ(kept->GetRefCount(), 1u);
    EXPECT_EQ(kept->GetMaxPixelShaderVersion(), 0xFFFF0200u);
}

TEST(ShaderDesc, AttributesKeepInsertionOrderAndNullIsIgnored) {
    NiShaderDesc shader;
    EXPECT_EQ(shader.GetFirstAttribute(), nullptr);
    NiShaderAttributeDescPtr held = NamedAttribute("Gloss");
    shader.AddAttribute(NamedAttribute("Tint"));
    shader.AddAttribute(nullptr);
    shader.AddAttribute(held);
    shader.AddAttribute(NamedAttribute("Base"));
    EXPECT_EQ(shader.GetAttributeCount(), 3u);
    EXPECT_EQ(AttributeNames(shader), (std::vector<std::string>{"Tint", "Gloss", "Base"}));
    // One reference from held and one from the shader desc.
    EXPECT_EQ(held->GetRefCount(), 2u);
    // AttributeNames has already walked to the end, and asking once more must still give null and
    // not start over.
    EXPECT_EQ(shader.GetNextAttribute(), nullptr);
}

TEST(ShaderDesc, FindAttributeMatchesTheExactName) {
    NiShaderDesc shader;
    // An unnamed attribute at the front makes each search step over a null name before it reaches
    // a match.
    shader.AddAttribute(NamedAttribute(nullptr));
    shader.AddAttribute(NamedAttribute("specularPower"));
    shader.AddAttribute(NamedAttribute("SpecularPower"));
    shader.AddAttribute(NamedAttribute("SpecularPower"));

    NiShaderAttributeDesc* found = shader.FindAttribute("SpecularPower");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "SpecularPower");
    // The first of the two equal names: walking on from it finds the second.
    NiShaderAttributeDesc* next = shader.GetNextAttribute();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, found);
    EXPECT_STREQ(next->GetName(), "SpecularPower");

    // This attribute lies before the place where the last walk stopped, so the search has to begin
    // at the front again.
    EXPECT_STREQ(shader.FindAttribute("specularPower")->GetName(), "specularPower");
    EXPECT_EQ(shader.FindAttribute("SPECULARPOWER"), nullptr);
    EXPECT_EQ(shader.FindAttribute("Specular"), nullptr);
    // A null name finds nothing, even though the first attribute has no name either.
    EXPECT_EQ(shader.FindAttribute(nullptr), nullptr);
    EXPECT_EQ(shader.FindAttribute(""), nullptr);
}

TEST(ShaderDesc, DestructionReleasesAttributes) {
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    NiShaderAttributeDescPtr held = NamedAttribute("Held");
    {
        NiShaderDescPtr shader = new NiShaderDesc;
        shader->AddAttribute(held);
        shader->AddAttribute(NamedAttribute("Owned"));
        EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore + 3);
    }
    // Only held is left; the shader desc and "Owned" are gone.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore + 1);
    EXPECT_EQ(held->GetRefCount(), 1u);
}

// Which name fills each slot after removals and adds.
TEST(ShaderLibraryDesc, AddFillsTheFirstEmptySlotBeforeAppending) {
    struct Case {
        const char* m_pcWhat;
        std::vector<unsigned int> m_kRemoved; // slots emptied after adding A, B, C
        std::vector<std::string> m_kSlots;    // after adding D and E ("" = empty slot)
    };
    // With the middle slot emptied the table is A, empty, C: D takes slot 1, and E finds no gap
    // and is appended, giving A, D, C, E.
    const std::vector<Case> cases = {
        {"none emptied", {}, {"A", "B", "C", "D", "E"}},
        {"middle emptied", {1}, {"A", "D", "C", "E"}},
        {"first two emptied", {0, 1}, {"D", "E", "C"}},
        {"first and middle emptied", {1, 0}, {"D", "E", "C"}},
        // Emptying the last slot shortens the table, so the add appends there.
        {"last emptied", {2}, {"A", "B", "D", "E"}},
    };
    for (const Case& c : cases) {
        NiShaderLibraryDesc library;
        for (const char* name : {"A", "B", "C"}) {
            ASSERT_TRUE(library.AddShaderDesc(NamedShader(name)));
        }
        // Removing a slot does not move the ones after it, so {0, 1} and {1, 0} empty the same two
        // slots and D still goes to slot 0 first.
        for (unsigned int slot : c.m_kRemoved) {
            EXPECT_TRUE(library.RemoveShaderDesc(slot)) << c.m_pcWhat;
        }
        EXPECT_TRUE(library.AddShaderDesc(NamedShader("D")));
        EXPECT_TRUE(library.AddShaderDesc(NamedShader("E")));
        std::vector<std::string> slots;
        // The slot count includes empty slots in the middle, so GetShaderDescAt can return null
        // within it.
        for (unsigned int i = 0; i < library.GetShaderDescSlotCount(); ++i) {
            NiShaderDesc* shader = library.GetShaderDescAt(i);
            slots.emplace_back(shader ? shader->GetName() : "");
        }
        EXPECT_EQ(slots, c.m_kSlots) << c.m_pcWhat;
    }
}

TEST(ShaderLibraryDesc, NullIsRefusedAndDescriptionsAreReleasedWithTheLibrary) {
    const std::uint32_t liveBefore = NiRefObject::GetLiveObjectCount();
    NiShaderDescPtr held = NamedShader("Held");
    {
        NiShaderLibraryDescPtr library = new NiShaderLibraryDesc;
        EXPECT_FALSE(library->AddShaderDesc(nullptr));
        // A refused null must not use up a slot.
        EXPECT_EQ(library->GetShaderDescSlotCount(), 0u);
        EXPECT_TRUE(library->AddShaderDesc(held));
        EXPECT_TRUE(library->AddShaderDesc(NamedShader("Owned")));
        EXPECT_EQ(held->GetRefCount(), 2u);
        // "Held" took slot 0, so "Owned" is in slot 1. The lookup is case-sensitive, as the next
        // line shows.
        EXPECT_EQ(library->FindShaderDesc("Owned"), library->GetShaderDescAt(1));
        EXPECT_EQ(library->FindShaderDesc("owned"), nullptr);
        EXPECT_FALSE(library->RemoveShaderDesc(5));
    }
    EXPECT_EQ(held->GetRefCount(), 1u);
    // The count was taken before held was created, so held accounts for the one extra object.
    EXPECT_EQ(NiRefObject::GetLiveObjectCount(), liveBefore + 1);
}

} // namespace
