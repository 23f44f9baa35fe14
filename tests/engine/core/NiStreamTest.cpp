/*
 * Loads and saves NIF data through NiStream, mostly in memory. The bytes come from two sources:
 * NifBytes builds files by hand, so that a chosen field can be wrong, and saving turns a live
 * graph into bytes. Failed loads must leave an error code and no objects, while good ones are
 * compared with the graph they came from. The tests that read saved bytes at fixed offsets rest on
 * a header line of 39 bytes followed by packed fields. The last test covers NiParseVersionString,
 * which yields the same packed version numbers.
 */
#include "engine/core/NiNode.h"
#include "engine/core/NiStream.h"

#include "tests/engine/core/NifTestSupport.h"
#include "tests/support/TestTempFolder.h"

#include <gtest/gtest.h>

namespace {

using StreamVersion = std::uint32_t;
constexpr StreamVersion StreamVer(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                  std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}

class NiStreamTest : public EngineTest {};

// One named node at the current version, as bytes.
NifBytes OneNode(const std::string& name) {
    NifBytes bytes;
    // One object and one class; the second list gives each object's index into the class table,
    // here 0 for "NiNode".
    bytes.Header(NiStream::GetCurrentVersion(), 1).ClassTable({"NiNode"}, {0}).Groups({});
    bytes.NamedBody(name).U16(0x10);
    // Thirteen floats: a zero translation, the nine values of an identity rotation and a scale of
    // 1.
    for (float v : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 1.f}) {
        bytes.F32(v);
    }
    bytes.U32(0).Link(NiStream::NULL_LINKID); // properties, collision
    bytes.U32(0).U32(0);                      // children, effects
    // The top object link comes last, so it fills the final four bytes; the damaged file test
    // overwrites it there.
    return bytes.TopObjects({0});
}

TEST_F(NiStreamTest, HeaderErrorsCarryTheirCodeAndText) {
    struct Case {
        const char* what;
        NifBytes bytes;
        std::uint32_t code;
        const char* text;
    };
    std::vector<Case> cases;
    // The version after the line is a valid one, so the line alone causes the failure.
    cases.push_back({"no header line",
                     NifBytes().Text("Some Other File\n").U32(StreamVer(20, 0, 0, 4)),
                     NiStream::NOT_NIF_FILE, "Not a NIF file"});
    cases.push_back({"too old", NifBytes().Header(StreamVer(4, 2, 0, 9), 0),
                     NiStream::OLDER_VERSION, "NIF version is too old."});
    cases.push_back({"too new", NifBytes().Header(StreamVer(20, 0, 0, 5), 0),
                     NiStream::LATER_VERSION, "Unknown NIF version."});
    // Shares its code with the version that is too new, so only the text tells the two apart.
    cases.push_back({"user version", NifBytes().Header(StreamVer(20, 0, 0, 4), 0, 1),
                     NiStream::LATER_VERSION, "Unknown NIF user defined version."});
    NifBytes unknown;
    // The bytes end after the class table, so the missing create function has to be noticed before
    // any object data is read.
    unknown.Header(StreamVer(20, 0, 0, 4), 1).ClassTable({"NiNoSuchThing"}, {0});
    cases.push_back({"unknown class", unknown, NiStream::NO_CREATE_FUNCTION,
                     "NiNoSuchThing: cannot find create function."});
    for (const Case& c : cases) {
        // A fresh stream for each case keeps an earlier error or object from hiding a wrong
        // result.
        NiStream stream;
        EXPECT_FALSE(stream.LoadFromMemory(c.bytes.Bytes().data(), c.bytes.Size())) << c.what;
        EXPECT_EQ(stream.GetLastError(), c.code) << c.what;
        EXPECT_STREQ(stream.GetLastErrorMessage(), c.text) << c.what;
        EXPECT_EQ(stream.GetObjectCount(), 0u) << c.what;
    }
}

TEST_F(NiStreamTest, TheProductWordOfTheHeaderLineIsNotChecked) {
    NifBytes bytes = OneNode("Scene Root");
    std::vector<std::uint8_t> data = bytes.Bytes();
    // Keeping the length leaves every later field at its offset, and the rest of the line still
    // marks the file as NIF.
    std::memcpy(data.data(), "Starling", 8); // "Lodestar" -> another word of the same length
    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(data.data(), static_cast<unsigned int>(data.size())));
    EXPECT_STREQ(static_cast<NiNode*>(stream.GetObjectAt(0))->GetName(), "Scene Root");
}

TEST_F(NiStreamTest, WritesTheHeaderFieldsOfItsVersion) {
    NiPointer<NiNode> node = new NiNode;
    const std::vector<std::uint8_t> bytes = Save({node});
    const std::string line = "Lodestar File Format, Version 20.0.0.4\n";
    // After the 39 bytes of the line come the version at 39, the byte order at 43, the user
    // version at 44 and the object count at 48.
    ASSERT_GT(bytes.size(), 56u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 39), line);
    std::uint32_t version = 0, userVersion = 0, count = 0;
    // Copied with memcpy because offset 39 is not aligned for a 32-bit read.
    std::memcpy(&version, &bytes[39], 4);
    std::memcpy(&userVersion, &bytes[44], 4);
    std::memcpy(&count, &bytes[48], 4);
    EXPECT_EQ(version, 0x14000004u);
    EXPECT_EQ(bytes[43], 1); // little-endian
    EXPECT_EQ(userVersion, 0u);
    EXPECT_EQ(count, 1u);
}

TEST_F(NiStreamTest, OlderHeadersHaveTheirOwnFields) {
    // 10.0.1.8 has a user version and no byte-order byte; 20.0.0.3 has both.
    for (StreamVersion version : {StreamVer(10, 0, 1, 8), StreamVer(20, 0, 0, 3)}) {
        NifBytes bytes;
        // An empty file is a valid one. A header field read when absent, or skipped when present,
        // would shift the counts that follow.
        bytes.Header(version, 0).ClassTable({}, {}).Groups({}).TopObjects({});
        NiStream stream;
        EXPECT_TRUE(stream.LoadFromMemory(bytes.Bytes().data(), bytes.Size())) << std::hex << version;
        EXPECT_EQ(stream.GetFileVersion(), version);
    }
}

TEST_F(NiStreamTest, SharedObjectsAreWrittenOnceAndClassesInOrderOfFirstAppearance) {
    NiPointer<NiNode> root = new NiNode;
    NiPointer<NiNode> left = new NiNode;
    NiPointer<TestProperty> shared = new TestProperty;
    root->AttachChild(left);
    root->AddProperty(shared);
    left->AddProperty(shared);
    NiStream stream;
    // Only the root is inserted; the stream finds the property and the child by following the
    // root's links.
    stream.InsertObject(root);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    ASSERT_TRUE(stream.SaveToMemory(block, size));
    std::uint32_t count = 0;
    std::memcpy(&count, block.get() + 48, 4);
    EXPECT_EQ(count, 3u); // root, its property, left — the property once
    std::uint16_t classes = 0;
    // The class count is 16 bits wide and follows the object count directly. The first name comes
    // next, its 32-bit length at 54 and its letters at 58.
    std::memcpy(&classes, block.get() + 52, 2);
    ASSERT_EQ(classes, 2u);
    std::uint32_t length = 0;
    std::memcpy(&length, block.get() + 54, 4);
    // The root is met first, so its class leads the table, and TestProperty is the second of the
    // two.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.get()) + 58, length), "NiNode");

    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(block.get(), size));
    auto* loaded = static_cast<NiNode*>(loader.GetObjectAt(0));
    auto* loadedLeft = static_cast<NiNode*>(loaded->GetAt(0));
    // Compares pointers: both nodes must refer to one loaded property, not to two equal copies.
    EXPECT_EQ(loaded->GetProperty(NiProperty::MATERIAL), loadedLeft->GetProperty(NiProperty::MATERIAL));
}

TEST_F(NiStreamTest, ANullLinkResolvesToNothing) {
    NifBytes bytes = OneNode("Root");
    NiStream stream;
    ASSERT_TRUE(stream.LoadFromMemory(bytes.Bytes().data(), bytes.Size()));
    EXPECT_EQ(static_cast<NiNode*>(stream.GetObjectAt(0))->GetCollisionObject(), nullptr);
    NifBytes nullTop;
    // The file holds no objects but has one top link, and that link is null. The object count
    // therefore follows the top links, giving one entry that is null.
    nullTop.Header(NiStream::GetCurrentVersion(), 0).ClassTable({}, {}).Groups({}).TopObjects({NiStream::NULL_LINKID});
    // The stream is used again on purpose: the count of 1 below shows that a load replaces the
    // objects of the one before.
    ASSERT_TRUE(stream.LoadFromMemory(nullTop.Bytes().data(), nullTop.Size()));
    ASSERT_EQ(stream.GetObjectCount(), 1u);
    EXPECT_EQ(stream.GetObjectAt(0), nullptr);
}

TEST_F(NiStreamTest, DamagedFilesFailWithoutReadingOutsideTheirData) {
    const NifBytes good = OneNode("Root");
    struct Case {
        const char* what;
        NifBytes bytes;
    };
    std::vector<Case> cases;
    NifBytes badIndex;
    // The table has one class, so 0 is the only valid index.
    badIndex.Header(NiStream::GetCurrentVersion(), 1).ClassTable({"NiNode"}, {3});
    cases.push_back({"class index past the table", badIndex});
    NifBytes longName;
    // The class table is written by hand here: a count of one, then the long name.
    longName.Header(NiStream::GetCurrentVersion(), 1).U16(1).Str(std::string(300, 'N'));
    cases.push_back({"class name of 300 characters", longName});
    NifBytes badLink = good;
    std::vector<std::uint8_t> linkBytes = good.Bytes();
    // The file has one object, so 0 is the only link that resolves.
    std::uint32_t outOfRange = 7;
    std::memcpy(linkBytes.data() + linkBytes.size() - 4, &outOfRange, 4); // top object link
    cases.push_back({"top link past the objects", NifBytes().Raw(linkBytes.data(), linkBytes.size())});
    NifBytes hugeCount;
    // A loader that sized its arrays from this count would ask for room for about two billion
    // objects, while the file lists class indexes for two.
    hugeCount.Header(NiStream::GetCurrentVersion(), 0x7FFFFFFF).ClassTable({"NiNode"}, {0, 0});
    cases.push_back({"object count far beyond the data", hugeCount});
    // Cuts 1, 8, 15 and more bytes off the end, so the files break off in the links, the node
    // body, the class table and the header. A step of 7 also lands inside four-byte fields. The
    // cut stays below the size, so at least one byte is left.
    for (unsigned int cut = 1; cut < good.Size(); cut += 7) {
        cases.push_back({"truncated", NifBytes().Raw(good.Bytes().data(), good.Size() - cut)});
    }
    for (const Case& c : cases) {
        NiStream stream;
        EXPECT_FALSE(stream.LoadFromMemory(c.bytes.Bytes().data(), c.bytes.Size())) << c.what;
        // The exact code is left open, because it depends on where the damage is met.
        EXPECT_NE(stream.GetLastError(), NiStream::STREAM_OKAY) << c.what;
        EXPECT_EQ(stream.GetObjectCount(), 0u) << c.what;
    }
}

TEST_F(NiStreamTest, AFileThatCannotBeOpenedGivesCodeOne) {
    NiStream stream;
    EXPECT_FALSE(stream.Load("/nonexistent/folder/scene.nif"));
    EXPECT_EQ(stream.GetLastError(), NiStream::FILE_NOT_LOADED);
    EXPECT_STREQ(stream.GetLastErrorMessage(), "Cannot open file.");
}

TEST_F(NiStreamTest, ASavedGraphLoadsBackEqualAndSavesTheSameBytes) {
    NiPointer<NiNode> root = new NiNode;
    root->SetName("Scene Root");
    NiPointer<NiNode> child = new NiNode;
    child->SetName("Child");
    child->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    root->AttachChild(child);
    const std::vector<std::uint8_t> first = Save({root});
    NiStream loader;
    ASSERT_TRUE(loader.LoadFromMemory(first.data(), static_cast<unsigned int>(first.size())));
    NiObject* loaded = loader.GetObjectAt(0);
    EXPECT_TRUE(loaded->EqualsObject(root));
    // Saving the loaded graph again must give identical bytes, which also covers the order of
    // objects and any field EqualsObject might not compare.
    EXPECT_EQ(Save({loaded}), first);
}

TEST_F(NiStreamTest, DeepCopyViaStreamMakesAnEqualIndependentGraph) {
    NiPointer<NiNode> root = new NiNode;
    root->SetName("Root");
    root->AttachChild(new NiNode);
    NiObjectPtr copy = root->DeepCopyViaStream();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), root.Get());
    EXPECT_TRUE(copy->EqualsObject(root));
    // The child must be new as well; a copy that shared children with the original would not be
    // independent.
    EXPECT_NE(static_cast<NiNode*>(copy.Get())->GetAt(0), root->GetAt(0));
}

TEST_F(NiStreamTest, FilesRoundTripThroughTheFileSystem) {
    const TestTempFolder folder("stream");
    const std::string path = folder / "stream_round_trip.nif";
    NiPointer<NiNode> root = new NiNode;
    root->SetName("On Disk");
    {
        // The saver is gone before the load starts, so the result can come only from the file. The
        // test keeps root for the comparison.
        NiStream saver;
        saver.InsertObject(root);
        ASSERT_TRUE(saver.Save(path.c_str()));
    }
    NiStream loader;
    ASSERT_TRUE(loader.Load(path.c_str()));
    EXPECT_TRUE(loader.GetObjectAt(0)->EqualsObject(root));
    EXPECT_EQ(loader.GetFileName(), path);
}

TEST(NiParseVersionString, ParsesFourDecimalParts) {
    EXPECT_EQ(NiParseVersionString("20.0.0.4"), 0x14000004u);
    EXPECT_EQ(NiParseVersionString("4.2.1.0"), 0x04020100u);
    // 0 is the failure value. The bad strings have too few or too many parts, letters, a part that
    // does not fit a byte, or a trailing character; the last has a part worth 1 but ten digits
    // long.
    for (const char* bad : {"", "20.0.0", "20.0.0.4.1", "a.b.c.d", "256.0.0.0", "1.2.3.4x",
                            "0000000001.2.3.4"}) {
        EXPECT_EQ(NiParseVersionString(bad), 0u) << bad;
    }
    EXPECT_EQ(NiParseVersionString(nullptr), 0u);
}

} // namespace
