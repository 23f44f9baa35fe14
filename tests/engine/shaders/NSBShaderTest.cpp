// The binary shader object model and its ".nsb" file: what the setters keep, what a
// written file reads back as, and how damaged files are refused.

#include "engine/core/NiMemStream.h"
#include "engine/shaders/NSBShader.h"
#include "engine/shaders/NSBStateVocabulary.h"
#include "engine/shaders/NSBUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A shader that uses every part of the file: attributes of several types, a packing
// definition, user data at three levels, two implementations (slots 0 and 2), render
// states, constant maps with platform lists, a pass with programs and stages.
NSBShaderPtr MakeRichNSBShader() {
    // Several tests rely on details below, such as the name "Rich" being four characters long and
    // slot 1 staying empty; a change here has to be carried over to their counts and offsets.
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Rich");
    shader->SetDescription("every part of the file");
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    shader->GetGlobalAttributeList()->AddAttribDesc_Matrix4("TexMat", "global", false, identity);
    NSBAttributeList& attributes = *shader->GetAttributeList();
    attributes.AddAttribDesc_Float("Shine", "ranged", false, 0.5f, 0.0f, 2.0f);
    attributes.AddAttribDesc_UnsignedInt("Count", nullptr, true, 3, 0, 0);
    attributes.AddAttribDesc_ColorA("Tint", "colour", false, NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    attributes.AddAttribDesc_Texture("Detail", nullptr, false, 2, "detail.dds");

    NSBPackingDef* packing = shader->GetPackingDef("Pack", true);
    packing->AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    // This entry leaves its usage to be taken from the input, while the one before it states usage
    // 0, so both forms go through the file.
    packing->AddPackingEntry(1, 3, 7, 1, 0, NSBStateVocabulary::USAGE_FROM_INPUT, 0);

    NSBUserDefinedDataSetPtr shaderData = new NSBUserDefinedDataSet;
    const std::uint32_t words[2] = {0x11223344, 0x55667788};
    shaderData->GetBlock("Block", true)->AddEntry("words", 0, 8, 4, words);
    shader->SetUserDefinedDataSet(shaderData);

    // Slot 1 is skipped to leave a gap in the implementation array: its size is 3 in memory, but
    // only two implementations are written.
    for (std::uint32_t slot : {0u, 2u}) {
        NSBImplementation* implementation =
            shader->GetImplementation(slot == 0 ? "High" : "Low", true, slot);
        implementation->SetDesc("an implementation");
        // The null class name of "Low" covers a text that is absent, next to one that is set.
        implementation->SetClassName(slot == 0 ? "NiBinaryShader" : nullptr);
        implementation->SetPackingDef("Pack");
        NSBHardwareRequirements& requirements = *implementation->GetRequirements();
        // Direct3D version words: 0xFFFF0200 is pixel shader 2.0 and 0xFFFE0101 is vertex shader
        // 1.1. The 0 stands beside them for an implementation that names no pixel shader version.
        requirements.m_uiPSVersion = slot == 0 ? 0xFFFF0200 : 0;
        requirements.m_uiVSVersion = 0xFFFE0101;
        requirements.m_uiBonesPerPartition = 20;
        requirements.m_uiBinormalTangentMethod = NSBHardwareRequirements::NBT_ENGINE;
        requirements.m_bSoftwareVPAcceptable = true;
        shader->AddRequirements(requirements);
        implementation->GetRenderStateGroup()->SetState(13, 1, true);
        implementation->GetRenderStateGroup()->SetState(9, 3, false);
        NSBConstantMap* pixel = implementation->GetPixelConstantMap();
        const float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
        pixel->AddEntry("Shine", 0x30000000, 0, 2, 1, "shine", 0, 0, nullptr);
        // The data is four floats, so size and stride are both 16 bytes; the entry above has no
        // data at all.
        pixel->AddEntry("Four", 0x00000000, 0, 3, 1, nullptr, 16, 16, four);
        // With both platform bits set, one call puts an entry into each of the two platform lists
        // and none into the common list, which therefore stays at two.
        pixel->AddPlatformSpecificEntry(NSBConstantMap::PLATFORM_DX9 | NSBConstantMap::PLATFORM_XENON,
                                        "time", 0x00000000, 0, 4, 1, nullptr, 0, 0, nullptr);
        NSBPass* pass = implementation->GetPass(0, true);
        pass->SetName("Pass0");
        pass->SetPixelShaderProgramFile("rich.psh");
        pass->SetVertexShaderProgramFile("rich.vsh");
        pass->SetVertexShaderEntryPoint("main");
        pass->SetVertexShaderTarget("vs_1_1");
        pass->GetRenderStateGroup()->SetState(27, 1, false);
        // Asking for stage 1 also makes stage 0, so the pass ends up with two stages.
        NSBTextureStage* stage = pass->GetStage(1, true);
        stage->SetTextureFlags(0x10200000);
        stage->SetDynamicEffectTextureFlags(0x0701);
        stage->SetTextureTransformFlags(0x10000001);
        stage->SetGlobalName("TexMat");
        stage->SetTextureTransform(identity);
        stage->GetTextureStageGroup()->SetState(0, 3, false);
        // The last argument marks the value as one to be looked up in a map, a flag that has to
        // survive the file as well.
        stage->GetSamplerStageGroup()->SetState(4, 0, true, true);
        NSBUserDefinedDataSetPtr passData = new NSBUserDefinedDataSet;
        passData->GetBlock("PassBlock", true)->AddEntry("one", 0, 4, 4, words);
        pass->SetUserDefinedDataSet(passData);
    }
    return shader;
}

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns one. The bytes are copied out, as the stream and its buffer end with this function.
std::vector<unsigned char> SaveNSBShader(NSBShader& shader, bool swap = false) {
    NiMemStream stream;
    EXPECT_TRUE(shader.SaveBinary(stream, swap));
    return std::vector<unsigned char>(stream.GetBuffer(),
                                      stream.GetBuffer() + stream.GetDataSize());
}

// Hands the result back unchecked, since the tests of damaged files want a failure here.
bool LoadNSBShader(NSBShader& shader, const std::vector<unsigned char>& bytes) {
    NiMemStream stream(bytes.data(), static_cast<unsigned int>(bytes.size()));
    return shader.LoadBinary(stream);
}

// Copies the word out instead of casting the pointer, because offsets such as 9 are not aligned
// for a 32-bit read.
std::uint32_t NSBShaderTestWord(const std::vector<unsigned char>& bytes, std::size_t at) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + at, 4);
    return word;
}

// Checks chosen fields first, so that a failure names what went wrong, and then compares the bytes
// of a second save, which covers the fields that are not looked at one by one.
TEST(NSBShaderTest, ARichShaderReadsBackAsWrittenWithSlotsPackedWithoutGaps) {
    NSBShaderPtr shader = MakeRichNSBShader();
    // The array reaches up to the highest slot used, 2, so its size is 3 although it holds two
    // implementations.
    ASSERT_EQ(shader->GetImplementationArraySize(), 3u);
    const std::vector<unsigned char> bytes = SaveNSBShader(*shader);

    NSBShaderPtr loaded = new NSBShader;
    ASSERT_TRUE(LoadNSBShader(*loaded, bytes));
    EXPECT_STREQ(loaded->GetName(), "Rich");
    EXPECT_STREQ(loaded->GetDescription(), "every part of the file");
    // Slots 0 and 2 come back as 0 and 1.
    ASSERT_EQ(loaded->GetImplementationArraySize(), 2u);
    ASSERT_NE(loaded->GetImplementationAt(1), nullptr);
    EXPECT_STREQ(loaded->GetImplementationAt(1)->GetName(), "Low");
    EXPECT_EQ(loaded->GetMinPixelShaderVersion(), shader->GetMinPixelShaderVersion());
    EXPECT_EQ(loaded->GetMaxVertexShaderVersion(), 0xFFFE0101u);
    EXPECT_EQ(loaded->GetAttributeList()->GetAttributeCount(), 4u);
    // Attribute names are found without regard to case: "texmat" finds "TexMat".
    EXPECT_NE(loaded->GetGlobalAttributeList()->GetAttributeByName("texmat"), nullptr);
    ASSERT_NE(loaded->GetUserDefinedDataSet(), nullptr);
    EXPECT_NE(loaded->GetUserDefinedDataSet()->GetBlock("Block", false), nullptr);

    NSBImplementation* high = loaded->GetImplementationByName("High");
    ASSERT_NE(high, nullptr);
    EXPECT_STREQ(high->GetClassName(), "NiBinaryShader");
    EXPECT_TRUE(high->GetRequirements()->m_bSoftwareVPAcceptable);
    NSBConstantMap* pixel = high->FindPixelConstantMap();
    ASSERT_NE(pixel, nullptr);
    // "Shine" and "Four" are in the common list; "time" was added for two platforms and counts
    // once in each of their lists.
    EXPECT_EQ(pixel->GetEntries().size(), 2u);
    EXPECT_EQ(pixel->GetDX9Entries().size(), 1u);
    EXPECT_EQ(pixel->GetXenonEntries().size(), 1u);
    NSBPass* pass = high->GetPass(0, false);
    ASSERT_NE(pass, nullptr);
    EXPECT_STREQ(pass->GetVertexShaderEntryPoint(), "main");
    ASSERT_EQ(pass->GetStageCount(), 2u);
    const NSBTextureStage* stage = pass->GetStage(1, false);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetTextureFlags(), 0x10200000u);
    EXPECT_EQ(stage->GetDynamicEffectTextureFlags(), 0x0701u);
    ASSERT_NE(stage->FindSamplerStageGroup(), nullptr);
    EXPECT_TRUE(stage->FindSamplerStageGroup()->FindState(4)->UsesMapValue());
    ASSERT_NE(pass->GetUserDefinedDataSet(), nullptr);

    // Nothing is lost: writing the loaded shader gives the same bytes.
    EXPECT_EQ(SaveNSBShader(*loaded), bytes);
}

// The header takes 9 bytes: the magic word at 0, the version at 4 and the order byte at 8. The
// body begins at offset 9, and only its words are swapped.
TEST(NSBShaderTest, AByteSwappedFileSwapsTheBodyAndReadsBackTheSame) {
    NSBShaderPtr shader = MakeRichNSBShader();
    const std::vector<unsigned char> plain = SaveNSBShader(*shader);
    const std::vector<unsigned char> swapped = SaveNSBShader(*shader, true);
    ASSERT_EQ(plain.size(), swapped.size());
    // The header stays in file order; the order byte says which.
    EXPECT_EQ(NSBShaderTestWord(swapped, 0), NSBVersion::kMagic);
    EXPECT_EQ(NSBShaderTestWord(swapped, 4), NSBVersion::kCurrent);
    EXPECT_EQ(plain[8], 1);
    EXPECT_EQ(swapped[8], 0);
    // The name's length is the body's first word; its characters keep their order.
    EXPECT_EQ(NSBShaderTestWord(plain, 9), 4u);
    // The length 4 is 0x00000004, and its four bytes reversed give 0x04000000. The characters
    // follow at 9 + 4 = 13.
    EXPECT_EQ(NSBShaderTestWord(swapped, 9), 0x04000000u);
    EXPECT_EQ(std::memcmp(swapped.data() + 13, "Rich", 4), 0);

    NSBShaderPtr loaded = new NSBShader;
    ASSERT_TRUE(LoadNSBShader(*loaded, swapped));
    // The byte order belongs to the file and not to the shader, so a default save after loading
    // the swapped file gives the plain bytes.
    EXPECT_EQ(SaveNSBShader(*loaded), plain);
}

// Files that once changed on their way back: an implementation without requirements
// whose pass runs its vertex programs in software (a load made requirements for it), a
// constant without data that gives its stride (a load lost it), packing definitions whose
// names share a bucket of the map ("A" and "f": 65 and 102; a load swapped them), and the
// rich shader. Each file reads back to objects that save the same bytes, and again.
TEST(NSBShaderTest, SavedFilesReadBackToObjectsThatSaveTheSameBytes) {
    NSBShaderPtr software = new NSBShader;
    // The flag is set on the pass alone; nothing here asks the implementation for its
    // requirements, which would create them.
    software->GetImplementation("I", true, 0)->GetPass(0, true)->SetSoftwareVertexProcessing(true);
    NSBShaderPtr stride = new NSBShader;
    stride->GetImplementation("I", true, 0)->GetVertexConstantMap()->AddEntry(
        "Empty", 0x10000000, 0, 5, 1, nullptr, 0, 16, nullptr);
    NSBShaderPtr bucket = new NSBShader;
    // "A" is added before "f", and a load that put them back the other way round would save them
    // in a different order and so change the bytes.
    bucket->GetPackingDef("A", true)->AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    bucket->GetPackingDef("f", true)->AddPackingEntry(0, 1, 3, 2, 0, 0, 0);
    bucket->GetPackingDef("Pack", true)->AddPackingEntry(1, 2, 5, 1, 0, 0, 0);
    const struct {
        const char* m_pcWhat;
        NSBShaderPtr m_spShader;
    } cases[] = {
        {"software vertex processing", software},
        {"a stride without data", stride},
        {"names in one bucket", bucket},
        {"every part", MakeRichNSBShader()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pcWhat);
        const std::vector<unsigned char> first = SaveNSBShader(*c.m_spShader);
        NSBShaderPtr loaded = new NSBShader;
        ASSERT_TRUE(LoadNSBShader(*loaded, first));
        const std::vector<unsigned char> second = SaveNSBShader(*loaded);
        EXPECT_EQ(second, first);
        // The second round shows that the result is stable: a load that alters something only in a
        // shader that was itself loaded would show up here.
        NSBShaderPtr again = new NSBShader;
        ASSERT_TRUE(LoadNSBShader(*again, second));
        EXPECT_EQ(SaveNSBShader(*again), second);
    }

    // What the objects read back hold: no requirements made, yet software vertex
    // processing is required; the stride of 16.
    NSBShaderPtr loaded = new NSBShader;
    ASSERT_TRUE(LoadNSBShader(*loaded, SaveNSBShader(*software)));
    NSBImplementation* implementation = loaded->GetImplementationAt(0);
    ASSERT_NE(implementation, nullptr);
    // Looks with FindRequirements, because GetRequirements makes an object where there is none and
    // would hide the very thing being checked. The effective requirements are worked out from the
    // pass's flag instead.
    EXPECT_EQ(implementation->FindRequirements(), nullptr);
    EXPECT_TRUE(implementation->GetEffectiveRequirements().m_bSoftwareVPRequired);
    // Each load goes into a fresh shader. Replacing the one held by loaded releases it, so
    // implementation must not be used from here on.
    ASSERT_TRUE(LoadNSBShader(*(loaded = new NSBShader), SaveNSBShader(*stride)));
    const NSBConstantMap* map = loaded->GetImplementationAt(0)->FindVertexConstantMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetEntries().size(), 1u);
    // The entry was added with size 0, stride 16 and null data; the stride is kept even though
    // there is nothing for it to step over.
    EXPECT_EQ(map->GetEntries()[0]->GetDataStride(), 16u);
    EXPECT_EQ(map->GetEntries()[0]->GetData(), nullptr);
}

// A stage numbered past what a device samples is a load error; the last one loads.
TEST(NSBShaderTest, StagesPastWhatADeviceOffersFailTheLoad) {
    // Tries both sides of the limit: kMaxStages - 1 must load and kMaxStages must not.
    for (const std::uint32_t number : {NSBPass::kMaxStages - 1, NSBPass::kMaxStages}) {
        NSBShaderPtr shader = new NSBShader;
        // The stage is made as number 0 and renumbered afterwards, since GetStage gives no stage
        // at kMaxStages. SetStage takes the number as it is, which lets a bad one reach the file
        // and leaves the refusal to the load.
        shader->GetImplementation("I", true, 0)->GetPass(0, true)->GetStage(0, true)->SetStage(
            number);
        NSBShaderPtr loaded = new NSBShader;
        EXPECT_EQ(LoadNSBShader(*loaded, SaveNSBShader(*shader)), number < NSBPass::kMaxStages)
            << number;
    }
    // GetStage fills the gap below the number asked for, so the limit has to be checked before any
    // stage is made. The count of 0 shows that a refused number leaves nothing behind.
    NSBPass pass;
    EXPECT_EQ(pass.GetStage(NSBPass::kMaxStages, true), nullptr);
    EXPECT_EQ(pass.GetStage(2000000000, true), nullptr);
    EXPECT_EQ(pass.GetStageCount(), 0u);
}

TEST(NSBShaderTest, DamagedFilesAreRefusedWithoutLargeAllocations) {
    const std::vector<unsigned char> bytes = SaveNSBShader(*MakeRichNSBShader());
    // Every cut of the file fails cleanly.
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + size);
        NSBShaderPtr shader = new NSBShader;
        EXPECT_FALSE(LoadNSBShader(*shader, cut)) << size;
    }
    // One word to overwrite: where it starts in the file and the value put there.
    struct Case {
        const char* m_pcWhat;
        std::size_t m_uiOffset;
        std::uint32_t m_uiWord;
    };
    // The name's length is at 9, after the order byte. Its two values differ in kind: 0x7FFFFFF0
    // is merely far too large, while 0xFFFFFFFF becomes 0 if one is added to it in 32 bits and
    // could slip past a check made after the addition.
    const Case cases[] = {
        {"magic", 0, 0x0062736F},
        {"future version", 4, NSBVersion::kCurrent + 1},
        {"name length", 9, 0x7FFFFFF0},
        {"name length past the end", 9, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> damaged = bytes;
        std::memcpy(damaged.data() + c.m_uiOffset, &c.m_uiWord, 4);
        NSBShaderPtr shader = new NSBShader;
        EXPECT_FALSE(LoadNSBShader(*shader, damaged)) << c.m_pcWhat;
    }
    // A huge count in every later word position is refused too (the sanitizer build
    // stops on a multi-gigabyte allocation).
    for (std::size_t at = 13; at + 4 <= bytes.size(); at += 4) {
        std::vector<unsigned char> damaged = bytes;
        const std::uint32_t huge = 0x7FFFFFFF;
        std::memcpy(damaged.data() + at, &huge, 4);
        NSBShaderPtr shader = new NSBShader;
        // The result is not tested, because a word may hold plain data rather than a count: at 13
        // it covers the characters of "Rich", where any value can load. What matters is that the
        // call comes back.
        LoadNSBShader(*shader, damaged);
    }
}

TEST(NSBShaderTest, SettersKeepTheirOverwriteRules) {
    NSBStateGroup group;
    group.SetState(5, 1, true, true);
    group.FindState(5)->SetFlags(group.FindState(5)->GetFlags() | NSBStateGroup::NSBSGEntry::FLAG_DISABLED);
    // Setting a state again replaces the value and the saved flag and clears the disabled flag,
    // but passing false for the map flag does not take it away.
    group.SetState(5, 2, false, false);
    ASSERT_EQ(group.GetStateCount(), 1u);
    EXPECT_EQ(group.FindState(5)->GetValue(), 2u);
    EXPECT_TRUE(group.FindState(5)->UsesMapValue()); // kept from the first call
    EXPECT_FALSE(group.FindState(5)->IsDisabled());
    EXPECT_FALSE(group.FindState(5)->IsSaved());

    NSBPackingDef packing("P");
    packing.AddPackingEntry(0, 3, 1, 2, 0, 0, 0);
    packing.AddPackingEntry(0, 4, 1, 2, 0, 0, 0);
    // An entry is identified by its first two arguments, so this call replaces the one made for
    // (0, 3): the count stays 2, the entry keeps its place at the front, and its input changes
    // from 1 to 9.
    packing.AddPackingEntry(0, 3, 9, 5, 0, 0, 0);
    ASSERT_EQ(packing.GetEntryCount(), 2u);
    const NSBPackingDef::NSBPDEntry* first = packing.GetFirstEntry();
    EXPECT_EQ(first->m_uiRegister, 3u);
    EXPECT_EQ(first->m_uiInput, 9u);

    NSBPass pass;
    pass.GetStage(1, true);
    // Stages 0 and 1 exist by now; asking for 5 adds 2, 3, 4 and 5, which makes six, each numbered
    // by its position.
    NSBTextureStage* fifth = pass.GetStage(5, true);
    ASSERT_EQ(pass.GetStageCount(), 6u);
    for (std::uint32_t i = 0; i < 6; ++i) {
        ASSERT_NE(pass.GetStage(i, false), nullptr) << i;
        EXPECT_EQ(pass.GetStage(i, false)->GetStage(), i);
    }
    // Asking to create a stage that exists returns the same object, so pointers to it stay good.
    EXPECT_EQ(pass.GetStage(5, true), fifth);

    NSBAttributeList attributes;
    // The bounds are given as 0.5 and 0.0, the lower one above the upper one, and the attribute is
    // still accepted.
    EXPECT_TRUE(attributes.AddAttribDesc_Float("Color", nullptr, false, 1.0f, 0.5f, 0.0f));
    // "COLOR" is refused as a duplicate of "Color", whereas the keys of a constant map below are
    // told apart by case.
    EXPECT_FALSE(attributes.AddAttribDesc_Float("COLOR", nullptr, false, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(attributes.GetAttributeCount(), 1u);

    NSBConstantMap map(NSBConstantMap::PROGRAM_PIXEL);
    EXPECT_TRUE(map.AddEntry("Key", 0, 0, 0, 1, nullptr, 0, 0, nullptr));
    EXPECT_FALSE(map.AddEntry("Key", 0, 0, 0, 1, nullptr, 0, 0, nullptr));
    EXPECT_TRUE(map.AddEntry("key", 0, 0, 0, 1, nullptr, 0, 0, nullptr));
    // Mask 10 reaches both platform lists and mask 1 neither, yet both calls return true. The
    // total is "Key" and "key" plus "Both" twice: 4.
    EXPECT_TRUE(map.AddPlatformSpecificEntry(10, "Both", 0, 0, 0, 1, nullptr, 0, 0, nullptr));
    EXPECT_TRUE(map.AddPlatformSpecificEntry(1, "None", 0, 0, 0, 1, nullptr, 0, 0, nullptr));
    EXPECT_EQ(map.GetDX9Entries().size(), 1u);
    EXPECT_EQ(map.GetXenonEntries().size(), 1u);
    EXPECT_EQ(map.GetTotalEntryCount(), 4u);
}

TEST(NSBShaderTest, TheDescriptionTakesPerShaderValuesFromSlotZeroOnly) {
    NSBShaderPtr shader = new NSBShader;
    shader->SetName("Gap");
    // Slot 0 stays empty. The description still counts the implementation in slot 1, but its 30
    // bones and its tangent method do not get through, and both values stay 0.
    NSBImplementation* second = shader->GetImplementation("Second", true, 1);
    second->GetRequirements()->m_uiBonesPerPartition = 30;
    second->GetRequirements()->m_uiBinormalTangentMethod = NSBHardwareRequirements::NBT_ATI;
    NiShaderDesc* description = shader->GetShaderDesc();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetNumberOfImplementations(), 1u);
    EXPECT_EQ(description->GetBonesPerPartition(), 0u);
    EXPECT_EQ(description->GetBinormalTangentMethod(), 0u);
}

TEST(NSBShaderTest, OptionalHelpersWriteAFlagThenTheObject) {
    NiMemStream stream;
    NSBStateGroup group;
    group.SetState(1, 2, false);
    // A null object is written as its flag alone. The loads below have to follow the same order,
    // since nothing in the stream says which kind of object comes next.
    ASSERT_TRUE(SaveOptionalStateGroup(stream, nullptr));
    ASSERT_TRUE(SaveOptionalStateGroup(stream, &group));
    NSBConstantMapPtr map = new NSBConstantMap(NSBConstantMap::PROGRAM_VERTEX);
    ASSERT_TRUE(SaveOptionalConstantMap(stream, nullptr));
    ASSERT_TRUE(SaveOptionalConstantMap(stream, map));

    // Reads the written bytes through a second stream that starts at their beginning.
    NiMemStream input(stream.GetBuffer(), stream.GetDataSize());
    NSBStateGroup* loaded = nullptr;
    ASSERT_TRUE(LoadOptionalStateGroup(input, loaded));
    EXPECT_EQ(loaded, nullptr);
    ASSERT_TRUE(LoadOptionalStateGroup(input, loaded));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->FindState(1)->GetValue(), 2u);
    // The loaded state group belongs to the caller and is freed with delete; the constant map at
    // the end goes to a smart pointer instead.
    delete loaded;
    // The pointer starts non-null to show that a flag of 0 makes the load write null and not just
    // leave the pointer as it was.
    NSBConstantMap* loadedMap = reinterpret_cast<NSBConstantMap*>(0x1);
    ASSERT_TRUE(LoadOptionalConstantMap(input, loadedMap));
    EXPECT_EQ(loadedMap, nullptr);
    ASSERT_TRUE(LoadOptionalConstantMap(input, loadedMap));
    ASSERT_NE(loadedMap, nullptr);
    EXPECT_EQ(loadedMap->GetProgramType(), NSBConstantMap::PROGRAM_VERTEX);
    NSBConstantMapPtr release = loadedMap;
}

} // namespace
