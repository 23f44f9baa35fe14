// The default object palette: names are looked up in its scene on first use and then
// remembered; misses are not, so an object named later is still found. The remembered
// objects outlive changes of the scene until their names are set again.

#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiNode.h"
#include "tests/engine/core/NifTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using AVObjectPaletteTest = EngineTest;

NiNode* AddPaletteChild(NiNode* parent, const char* name) {
    auto* child = new NiNode;
    child->SetName(name);
    parent->AttachChild(child);
    return child;
}

TEST_F(AVObjectPaletteTest, LooksUpOnceAndRemembersWhatItFound) {
    NiPointer<NiNode> scene = new NiNode;
    NiNode* body = AddPaletteChild(scene, "Body");
    NiNode* hand = AddPaletteChild(body, "Hand");
    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(scene);
    EXPECT_EQ(palette->GetCount(), 0u); // nothing until asked
    EXPECT_EQ(palette->GetAVObject("Hand"), hand);
    EXPECT_EQ(palette->GetCount(), 1u);

    // A miss is not remembered: the name is searched again and found once it exists.
    EXPECT_EQ(palette->GetAVObject("Foot"), nullptr);
    EXPECT_EQ(palette->GetCount(), 1u);
    NiNode* foot = AddPaletteChild(body, "Foot");
    EXPECT_EQ(palette->GetAVObject("Foot"), foot);

    // A detached object is still what the name gives, until the name is cleared.
    NiPointer<NiAVObject> detached = body->DetachChild(hand);
    EXPECT_EQ(palette->GetAVObject("Hand"), hand);
    palette->SetAVObject("Hand", nullptr);
    EXPECT_EQ(palette->GetAVObject("Hand"), nullptr);

    // Another scene keeps every name already remembered.
    NiPointer<NiNode> other = new NiNode;
    NiNode* otherFoot = AddPaletteChild(other, "Foot");
    AddPaletteChild(other, "Tail");
    palette->SetScene(other);
    EXPECT_EQ(palette->GetScene(), other.Get());
    EXPECT_EQ(palette->GetAVObject("Foot"), foot);
    EXPECT_NE(palette->GetAVObject("Tail"), nullptr);
    EXPECT_NE(otherFoot, foot);
    EXPECT_EQ(palette->GetAVObject(nullptr), nullptr);

    // Without a scene only remembered names answer.
    palette->SetScene(nullptr);
    EXPECT_EQ(palette->GetAVObject("Body"), nullptr);
    EXPECT_EQ(palette->GetAVObject("Foot"), foot);
}

// A palette that records what is set in it sees the objects found in the scene.
class RecordingAVObjectPalette : public NiDefaultAVObjectPalette {
public:
    using NiDefaultAVObjectPalette::NiDefaultAVObjectPalette;
    void SetAVObject(const char* name, NiAVObject* object) override {
        m_kSet.push_back(name);
        NiDefaultAVObjectPalette::SetAVObject(name, object);
    }
    std::vector<std::string> m_kSet;
};

TEST_F(AVObjectPaletteTest, FoundObjectsAreEnteredThroughSetAVObject) {
    NiPointer<NiNode> scene = new NiNode;
    AddPaletteChild(scene, "Head");
    NiPointer<RecordingAVObjectPalette> palette = new RecordingAVObjectPalette(scene);
    palette->GetAVObject("Head");
    palette->GetAVObject("Head");
    palette->GetAVObject("Nose");
    EXPECT_EQ(palette->m_kSet, std::vector<std::string>{"Head"});
}

// A file's palette keeps only the names of objects in its scene: an object elsewhere in
// the file lives only as long as the file's loader, and the palette would outlive it.
TEST_F(AVObjectPaletteTest, AFileKeepsOnlyNamesWithinItsScene) {
    NiPointer<NiNode> scene = new NiNode;
    NiNode* body = AddPaletteChild(scene, "Body");
    AddPaletteChild(body, "Hand");
    NiPointer<NiNode> stray = new NiNode;
    NiNode* tail = AddPaletteChild(stray, "Tail");
    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(scene);
    palette->GetAVObject("Hand");
    palette->SetAVObject("Self", scene);
    palette->SetAVObject("Tail", tail);
    ASSERT_EQ(palette->GetCount(), 3u);

    const std::vector<std::uint8_t> bytes = Save({palette, scene, stray});
    NiPointer<NiDefaultAVObjectPalette> loaded;
    NiPointer<NiObject> loadedScene;
    {
        NiStream stream;
        ASSERT_TRUE(stream.LoadFromMemory(bytes.data(), static_cast<unsigned int>(bytes.size())));
        loaded = NiDynamicCast<NiDefaultAVObjectPalette>(stream.GetObjectAt(0));
        loadedScene = stream.GetObjectAt(1);
        ASSERT_NE(loaded, nullptr);
    }
    EXPECT_EQ(loaded->GetScene(), loadedScene.Get());
    EXPECT_EQ(loaded->GetCount(), 2u);
    loaded->SetScene(nullptr); // only remembered names answer now
    EXPECT_NE(loaded->GetAVObject("Hand"), nullptr);
    EXPECT_EQ(loaded->GetAVObject("Self"), loadedScene.Get());
    EXPECT_EQ(loaded->GetAVObject("Tail"), nullptr);

    // Held without a place to look, the palette forgets every name.
    loaded->KeepOnlyWithin(nullptr);
    EXPECT_EQ(loaded->GetCount(), 0u);
}

} // namespace
