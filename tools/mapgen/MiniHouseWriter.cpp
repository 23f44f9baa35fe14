#include "tools/mapgen/MiniHouseWriter.h"

#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiTransformController.h"
#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiCollisionData.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiTexturingProperty.h"
#include "tools/mapgen/DemoMapWriter.h"
#include "tools/mapgen/GroundItemWriter.h"
#include "tools/mapgen/MapObjectWriter.h"
#include "tools/kf/KfWriter.h"
#include "tools/kfm/KfmWriter.h"

#include <memory>
#include <string>

namespace mapgen {

namespace {

const std::string kFurnitureFolder = "ResItem\\MHItem\\";
const std::string kShellFolder = "ResMap\\Object\\";

// A collision volume node: the node carries the box as its collision volume (tested by
// its own bound, not its children) above a hidden copy of the box.
NiNodePtr VolumeNode(const char* name, const NiPoint3& lo, const NiPoint3& hi) {
    NiNodePtr block = BuildBlockModel(name, "Volume", lo, hi, NiColor(1.0f, 1.0f, 1.0f), false);
    if (NiAVObject* shape = block->GetObjectByName("Volume")) {
        shape->SetAppCulled(true);
    }
    // The room's volumes are its own: no "#CD" copy for the map's ground picks.
    if (NiAVObject* copy = block->GetObjectByName("#CD")) {
        block->DetachChild(copy);
    }
    auto* collision = new NiCollisionData(block);
    collision->SetCollisionMode(NiCollisionData::USE_ABV);
    collision->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    collision->SetLocalBoundingVolume(std::make_unique<NiBoxBV>(
        (lo + hi) * 0.5f, NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 1.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
        (hi - lo) * 0.5f));
    return block;
}

// One variant group of a shell part: "Root<part><variant>000" holding a box, its volume
// "CollNode000" and (the floor) the "#CD" copy the characters stand on.
NiNodePtr ShellGroup(const std::string& name, const NiPoint3& lo, const NiPoint3& hi, const NiColor& colour,
                     bool walkedOn) {
    NiNodePtr group = BuildBlockModel(name.c_str(), (name + "Box").c_str(), lo, hi, colour, false);
    if (NiAVObject* copy = group->GetObjectByName("#CD"); copy && !walkedOn) {
        group->DetachChild(copy);
    }
    group->AttachChild(VolumeNode("CollNode000", lo, hi));
    return group;
}

// The room: a floor of 400 x 400 around the entry, above the hill of the map's terrain,
// and a back wall, each in a "T" (warm) and an "R" (cold) variant.
NiNodePtr BuildRoomShell() {
    NiNodePtr root = new NiNode;
    root->SetName("MHRoomShell");
    const float x = kDemoRoomEntryX;
    const float y = kDemoRoomEntryY;
    const float z = kDemoRoomFloorZ;
    root->AttachChild(ShellGroup("RootFloorT000", NiPoint3(x - 200, y - 200, z - 4), NiPoint3(x + 200, y + 200, z),
                                 NiColor(0.62f, 0.45f, 0.3f), true));
    root->AttachChild(ShellGroup("RootFloorR000", NiPoint3(x - 200, y - 200, z - 4), NiPoint3(x + 200, y + 200, z),
                                 NiColor(0.4f, 0.45f, 0.6f), true));
    root->AttachChild(ShellGroup("RootWallT000", NiPoint3(x - 200, y + 190, z), NiPoint3(x + 200, y + 200, z + 150),
                                 NiColor(0.85f, 0.8f, 0.65f), false));
    root->AttachChild(ShellGroup("RootWallR000", NiPoint3(x - 200, y + 190, z), NiPoint3(x + 200, y + 200, z + 150),
                                 NiColor(0.5f, 0.55f, 0.7f), false));
    root->Update(0.0f);
    return root;
}

// A texture of one colour, carried in the file.
NiSourceTexture* FlatTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    NiPointer<NiPixelData> pixels = new NiPixelData(4, 4, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* texel = pixels->GetPixels();
    for (int i = 0; i < 16; ++i, texel += 4) {
        texel[0] = r;
        texel[1] = g;
        texel[2] = b;
        texel[3] = 255;
    }
    return NiSourceTexture::CreateFromPixelData(pixels, NiTexture::FormatPrefs());
}

// The shape's texturing: a white base map, which leaves the material's colour as it is
// and gives the room's select glow a textured geometry to lend its glow map to.
void AddWhiteBase(NiAVObject* pkShape) {
    if (pkShape) {
        auto* texturing = new NiTexturingProperty;
        texturing->SetBaseTexture(FlatTexture(255, 255, 255));
        pkShape->AddProperty(texturing);
    }
}

// The select effect: a hidden square whose glow map (a warm light) the selected piece
// borrows, and the "EffectNode" the room checks for.
NiNodePtr BuildFurnitureSelectEffect() {
    NiNodePtr root = BuildBlockModel("FurnitureSelectEffect", "Glow", NiPoint3(-1, -1, 0), NiPoint3(1, 1, 1),
                                     NiColor(1.0f, 1.0f, 1.0f), false, true);
    if (NiAVObject* copy = root->GetObjectByName("#CD")) {
        root->DetachChild(copy);
    }
    if (NiAVObject* shape = root->GetObjectByName("Glow")) {
        auto* texturing = new NiTexturingProperty;
        texturing->SetGlowMap(new NiTexturingProperty::Map(FlatTexture(120, 96, 24), 0));
        texturing->UpdateHasMapsFlag(texturing->GetGlowMap());
        shape->AddProperty(texturing);
        shape->SetAppCulled(true);
    }
    NiNodePtr effectNode = new NiNode;
    effectNode->SetName("EffectNode");
    root->AttachChild(effectNode);
    root->Update(0.0f);
    return root;
}

std::vector<std::uint8_t> RoomFileText(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

NiNodePtr BuildFurnitureModel(const NiPoint3& lo, const NiPoint3& hi, const NiColor& colour) {
    NiNodePtr root = BuildBlockModel("Furniture", "Body", lo, hi, colour, false, true);
    if (NiAVObject* copy = root->GetObjectByName("#CD")) {
        root->DetachChild(copy);
    }
    AddWhiteBase(root->GetObjectByName("Body"));
    root->AttachChild(VolumeNode("CollNode000", lo, hi));
    NiNodePtr seat = new NiNode;
    seat->SetName("ActPos00");
    seat->SetTranslate(NiPoint3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, hi.z));
    root->AttachChild(seat);
    root->Update(0.0f);
    return root;
}

std::vector<MapFile> AnimatedFurnitureFiles(const std::string& folder, const std::string& name,
                                            const NiPoint3& lo, const NiPoint3& hi, const NiColor& colour,
                                            const std::vector<FurnitureClip>& clips) {
    NiNodePtr model = BuildFurnitureModel(lo, hi, colour);
    NiAVObject* body = model->GetObjectByName("Body");
    if (!body) {
        return {};
    }
    NiTransformControllerPtr controller = new NiTransformController;
    controller->SetTarget(body);
    std::vector<MapFile> files = WriteModelFiles(folder, {{name, model}});
    if (files.empty()) {
        return {};
    }
    KfmWriter set;
    set.m_kModelPath = name + ".nif";
    set.m_kModelRoot = model->GetName();
    NiStream stream;
    int index = 0;
    for (const FurnitureClip& clip : clips) {
        KfWriter sequence(clip.m_pcName);
        KfWriter::TransformChannel channel;
        channel.m_kObjectName = "Body";
        for (const auto& [time, scale] : clip.m_kScales) {
            channel.m_kScales.push_back({time, scale});
        }
        sequence.AddChannel(channel);
        sequence.AddTextKey(0.0f, "start");
        sequence.AddTextKey(1.0f, "end");
        sequence.SetKeyRange(0.0f, 1.0f);
        if (clip.m_bOnce) {
            sequence.SetCycleType(NiControllerSequence::CLAMP);
        }
        stream.InsertObject(sequence.Build());
        set.AddSequence(clip.m_uiSequenceId, (name + ".kf").c_str(), index++);
    }
    set.AddTransitionsBetweenAll(NiKFMTool::TRANS_DEFAULT_NONSYNC, 0.1f);
    std::unique_ptr<unsigned char[]> block;
    unsigned int size = 0;
    if (!stream.SaveToMemory(block, size)) {
        return {};
    }
    const std::string base = folder + name;
    files.push_back({base + ".kf", std::vector<std::uint8_t>(block.get(), block.get() + size)});
    files.push_back({base + ".kfm", set.SaveBinary("2.0.0.0")});
    return files;
}

std::vector<MapFile> DemoMiniHouseFiles() {
    std::vector<MapFile> files;
    const auto add = [&files](const std::string& folder, const std::string& name, NiNodePtr model) {
        std::vector<MapFile> written = WriteModelFiles(folder, {{name, std::move(model)}});
        files.insert(files.end(), written.begin(), written.end());
        return !written.empty();
    };
    // The chair (brown, "_02" green) and the table.
    const NiPoint3 chairLo(-15, -15, 0), chairHi(15, 15, 25);
    const NiPoint3 tableLo(-35, -25, 0), tableHi(35, 25, 35);
    // The house in the field: a red cap on a light stem. A house is clicked by its
    // collision volumes, so the cap carries one as the stem does: a click on the roof
    // visits the house.
    NiNodePtr house = BuildBlockModel("MiniHouse", "Stem", NiPoint3(-30, -30, 0), NiPoint3(30, 30, 80),
                                      NiColor(0.9f, 0.85f, 0.7f), true);
    house->AttachChild(BuildBlockModel("Cap", "CapBox", NiPoint3(-70, -70, 80), NiPoint3(70, 70, 130),
                                       NiColor(0.8f, 0.15f, 0.1f), true));
    house->Update(0.0f);
    if (!add(kFurnitureFolder + "DemoChair\\", "DemoChair", BuildFurnitureModel(chairLo, chairHi, NiColor(0.55f, 0.35f, 0.2f))) ||
        !add(kFurnitureFolder + "DemoChair\\", "DemoChair_02", BuildFurnitureModel(chairLo, chairHi, NiColor(0.3f, 0.6f, 0.3f))) ||
        !add(kFurnitureFolder + "DemoTable\\", "DemoTable", BuildFurnitureModel(tableLo, tableHi, NiColor(0.7f, 0.55f, 0.35f))) ||
        // The dice table: green baize.
        !add(kFurnitureFolder + "DemoDiceTable\\", "DemoDiceTable",
             BuildFurnitureModel(tableLo, tableHi, NiColor(0.15f, 0.5f, 0.25f))) ||
        !add("ResChar\\MiniHouse\\", "mushroom", house) || !add(kShellFolder, "MHRoomShell", BuildRoomShell()) ||
        !add("ResEffect\\", "FurnitureSelectEffect", BuildFurnitureSelectEffect())) {
        return {};
    }
    // The lamp: a slim yellow post that grows in, glows on (a slow swell) and shrinks away.
    const std::vector<FurnitureClip> lampClips = {
        {kDemoLampAppear, "appear", {{0.0f, 0.05f}, {1.0f, 1.0f}}},
        {kDemoLampGlow, "glow", {{0.0f, 1.0f}, {0.5f, 1.08f}, {1.0f, 1.0f}}, false},
        {kDemoLampDisappear, "disappear", {{0.0f, 1.0f}, {1.0f, 0.05f}}},
    };
    std::vector<MapFile> lamp = AnimatedFurnitureFiles(kFurnitureFolder + "DemoLamp\\", "DemoLamp", NiPoint3(-8, -8, 0),
                                                       NiPoint3(8, 8, 60), NiColor(0.95f, 0.85f, 0.3f), lampClips);
    if (lamp.empty()) {
        return {};
    }
    files.insert(files.end(), lamp.begin(), lamp.end());
    MapObjectSpec objects;
    objects.m_kSky = kShellFolder + "Sky.nif";
    objects.m_kGroundObjects = {kShellFolder + "MHRoomShell.nif"};
    objects.m_kGlobalLight = {0.8f, 0.8f, 0.8f};
    objects.m_fFogDepth = 0.9f;
    objects.m_kFogColor = {0.2f, 0.18f, 0.16f};
    objects.m_kBackgroundColor = {0.2f, 0.18f, 0.16f};
    objects.m_kAmbient = Rgb{0.5f, 0.5f, 0.5f};
    objects.m_kDiffuse = Rgb{0.9f, 0.88f, 0.8f};
    const std::string base = std::string("ResMap\\MHfield\\") + kDemoRoomMap + "\\" + kDemoRoomMap;
    files.push_back({base + ".zrmd", RoomFileText(WriteMapObjectFile(objects))});
    return files;
}

} // namespace mapgen
