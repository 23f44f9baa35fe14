// NIF files of level-of-detail, billboard and BSP nodes, portals, rooms and room groups,
// of any readable version: a load either fails with an error and no objects, or gives
// objects that survive the stream they came from and can be updated, culled through
// cameras inside and outside the scene, cloned and saved again. Loops that damaged files
// build between rooms and portals must end.
// Input: one byte choosing the file version, then the file after its header (object
// count, class table, groups, bodies, top objects), laid out as that version does.

#include "engine/core/NiAVObject.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiPortalLibrary.h"
#include "engine/core/NiStream.h"
#include "engine/core/NiVisibleArray.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"
#include "tests/engine/core/VersionedStream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace scene_cull_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kVersions[] = {
    NiStream::GetVersion(4, 1, 0, 7),   NiStream::GetVersion(4, 2, 0, 2),
    NiStream::GetVersion(5, 0, 0, 6),   NiStream::GetVersion(10, 0, 1, 0),
    NiStream::GetVersion(10, 0, 1, 11), NiStream::GetVersion(20, 0, 0, 4),
};

void CullFrom(NiAVObject& scene, const NiPoint3& position, const NiPoint3& target) {
    NiPointer<NiCamera> camera = new NiCamera;
    camera->SetViewFrustum(NiFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f));
    camera->SetTranslate(position);
    camera->Update(0.0f);
    camera->LookAt(target, NiPoint3(0.0f, 0.0f, 1.0f));
    camera->Update(0.0f);
    NiVisibleArray visible(8, 8);
    NiCullingProcess culler(&visible);
    culler.Process(camera, &scene, nullptr);
    culler.Process(camera, &scene, nullptr); // a second pass starts from what the first left
}

} // namespace

// Longest input: a file of many objects.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool started = [] {
        // Files the objects name (textures, palettes) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiMainInit();
        NiPortalInit();
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    const std::uint32_t version = kVersions[data[0] % std::size(kVersions)];
    std::vector<NiObjectPtr> tops;
    {
        VersionedStream stream(version);
        if (!stream.LoadFromMemory(data + 1, static_cast<unsigned int>(size - 1))) {
            Check(stream.GetObjectCount() == 0);
            Check(stream.GetLastError() != NiStream::STREAM_OKAY);
            return 0;
        }
        for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
            tops.push_back(stream.GetObjectAt(i));
        }
    } // the stream is gone: only what the top objects hold is left

    NiStream saver;
    for (const NiObjectPtr& object : tops) {
        if (!object) {
            continue;
        }
        if (auto* scene = NiDynamicCast<NiAVObject>(object.Get())) {
            scene->Update(0.5f);
            CullFrom(*scene, NiPoint3(0, 0, 0), NiPoint3(1, 0, 0));
            CullFrom(*scene, NiPoint3(5, 5, 5), NiPoint3(0, 0, 0));
            CullFrom(*scene, NiPoint3(-1000, 3, 0), NiPoint3(0, 0, 0));
        }
        NiObjectPtr clone = object->Clone();
        NiDebugStringArray strings;
        object->GetDebugStrings(strings);
        saver.InsertObject(object);
    }
    std::unique_ptr<unsigned char[]> block;
    unsigned int saved = 0;
    Check(saver.SaveToMemory(block, saved));
    if (fuzzing::SavedAsBody(block.get(), saved, version, data + 1, size - 1)) {
        return 0; // it loads as the input just did
    }
    NiStream reloaded;
    Check(reloaded.LoadFromMemory(block.get(), saved));
    return 0;
}

} // namespace scene_cull_target
