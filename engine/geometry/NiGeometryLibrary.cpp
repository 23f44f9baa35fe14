/*
 * Ties the geometry classes to file loading: a table maps class names to create functions, and a
 * post-process step repairs skins after a load. That step collects the objects that keep others
 * alive, walks down from them to find the skins, then drops each skeleton whose root or bones have
 * no such ancestor. Collecting has to finish before any skin is judged, because walking can
 * discover further anchors. Init and shutdown mirror each other over the same table.
 */
#include "engine/geometry/NiGeometryLibrary.h"

#include "engine/core/NiInit.h"
#include "engine/core/NiStream.h"
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiScreenPolygon.h"
#include "engine/geometry/NiScreenSpaceCamera.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiTriBasedGeom.h"

#include <set>
#include <vector>

namespace {

struct ClassLoader {
    const char* m_pcName;
    NiCreateFunction m_pfnCreate;
};

// Older particle names load as the classes that replaced them.
const ClassLoader kClassLoaders[] = {
    {"NiAdditionalGeometryData", &NiAdditionalGeometryData::CreateObject},
    {"NiAutoNormalParticles", &NiParticles::CreateObject},
    {"NiAutoNormalParticlesData", &NiParticlesData::CreateObject},
    {"NiLines", &NiLines::CreateObject},
    {"NiLinesData", &NiLinesData::CreateObject},
    {"NiParticleMeshes", &NiParticleMeshes::CreateObject},
    {"NiParticleMeshesData", &NiParticleMeshesData::CreateObject},
    {"NiParticles", &NiParticles::CreateObject},
    {"NiParticlesData", &NiParticlesData::CreateObject},
    {"NiRotatingParticles", &NiParticles::CreateObject},
    {"NiRotatingParticlesData", &NiParticlesData::CreateRotatingObject},
    {"NiScreenElements", &NiScreenElements::CreateObject},
    {"NiScreenElementsData", &NiScreenElementsData::CreateObject},
    {"NiSkinData", &NiSkinData::CreateObject},
    {"NiSkinInstance", &NiSkinInstance::CreateObject},
    {"NiSkinPartition", &NiSkinPartition::CreateObject},
    {"NiTriShape", &NiTriShape::CreateObject},
    {"NiTriShapeData", &NiTriShapeData::CreateObject},
    {"NiTriShapeDynamicData", &NiTriShapeDynamicData::CreateObject},
    {"NiTriStrips", &NiTriStrips::CreateObject},
    {"NiTriStripsData", &NiTriStripsData::CreateObject},
    {"NiScreenSpaceCamera", &NiScreenSpaceCamera::CreateObject},
    {"NiScreenGeometry", &NiScreenGeometry::CreateObject},
    {"NiScreenGeometryData", &NiScreenGeometryData::CreateObject},
    {"NiScreenPolygon", &NiScreenPolygon::CreateObject},
};

// Skins only borrow their root and bones. After a load, a scene object lives when one
// of its ancestors (or itself) is a top object of the file or the mesh node of living
// particles that draw meshes (of either kind); a skin whose skeleton would not live drops
// it instead of keeping pointers into freed objects.
class SkeletonCheck {
public:
    // Sorts the top objects into anchors and skins, then walks the anchors' trees for the skins
    // used by geometry.
    explicit SkeletonCheck(const NiStream& stream) {
        for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
            NiObject* top = stream.GetObjectAt(i);
            if (auto* scene = NiDynamicCast<NiAVObject>(top)) {
                AddAnchor(scene);
            } else if (auto* skin = NiDynamicCast<NiSkinInstance>(top)) {
                m_kSkins.push_back(skin);
            } else if (auto* data = NiDynamicCast<NiParticlesData>(top)) {
                AddAnchor(data->GetParticleMeshNode());
            }
        }
        // Walk can append to m_kAnchors, so the loop goes by index and rereads the size: appending
        // may move the storage, and anchors found on the way need walking too.
        for (std::size_t i = 0; i < m_kAnchors.size(); ++i) {
            Walk(m_kAnchors[i]);
        }
    }

    // A missing root or an empty bone slot does not count against the skin, but a single bone
    // outside the living trees drops the whole skeleton.
    void DropDeadSkeletons() const {
        for (NiSkinInstance* skin : m_kSkins) {
            bool alive = !skin->GetRootParent() || Lives(skin->GetRootParent());
            for (const NiAVObject* bone : skin->GetBones()) {
                alive = alive && (!bone || Lives(bone));
            }
            if (!alive) {
                skin->DropSkeleton();
            }
        }
    }

private:
    // The set rejects repeats, so particles that lead back to a known mesh node cannot keep the
    // constructor's loop running forever.
    void AddAnchor(NiAVObject* anchor) {
        if (anchor && m_kAnchorSet.insert(anchor).second) {
            m_kAnchors.push_back(anchor);
        }
    }
    // Goes depth first through the children. A particle mesh node is queued as an anchor of its
    // own, since it is reached through the data and not as a child.
    void Walk(NiAVObject* object) {
        if (auto* geometry = NiDynamicCast<NiGeometry>(object)) {
            if (auto* skin = NiDynamicCast<NiSkinInstance>(geometry->GetSkinInstance())) {
                m_kSkins.push_back(skin);
            }
            if (auto* data = NiDynamicCast<NiParticlesData>(geometry->GetModelData())) {
                AddAnchor(data->GetParticleMeshNode());
            }
        }
        if (auto* node = NiDynamicCast<NiNode>(object)) {
            for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
                if (NiAVObject* child = node->GetAt(i)) {
                    Walk(child);
                }
            }
        }
    }
    // Climbs from the object itself through its parents: a hand under an arm under a top object is
    // found at the third step.
    bool Lives(const NiAVObject* object) const {
        for (; object; object = object->GetParent()) {
            if (m_kAnchorSet.count(object)) {
                return true;
            }
        }
        return false;
    }

    std::vector<NiAVObject*> m_kAnchors;
    std::set<const NiAVObject*> m_kAnchorSet;
    std::vector<NiSkinInstance*> m_kSkins;
};

// Empty slots are passed over: with top objects null, A and B, the call for A does the work, while
// the call for B meets A first and returns.
void DropDeadSkeletons(NiStream& stream, NiObject* top) {
    // One pass over the whole file, made for its first top object.
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        if (NiObject* first = stream.GetObjectAt(i)) {
            if (first == top) {
                SkeletonCheck(stream).DropDeadSkeletons();
            }
            return;
        }
    }
}

} // namespace

void NiGeometryInit() {
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::RegisterLoader(loader.m_pcName, loader.m_pfnCreate);
    }
    NiStream::AddPostProcessFunction(&DropDeadSkeletons);
}

void NiGeometryShutdown() {
    NiStream::RemovePostProcessFunction(&DropDeadSkeletons);
    for (const ClassLoader& loader : kClassLoaders) {
        NiStream::UnregisterLoader(loader.m_pcName);
    }
}

// The static local is initialised once, so repeated calls add the library a single time. The cast
// to void only quiets the unused variable warning.
void NiRegisterGeometryLibrary() {
    static const bool registered =
        NiStaticDataRegistry::AddLibrary(&NiGeometryInit, &NiGeometryShutdown);
    (void)registered;
}
