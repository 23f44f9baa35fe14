/*
 * Loads NIF files into nodes, searches scene trees, makes one-colour textures and projects points
 * to the screen. Each load uses a local NiStream, so its result has to be held by a counted
 * pointer or a parent node before the stream goes away. The loads share a scope object that
 * switches a static texture setting on and puts the old value back afterwards.
 */
#include "engine/core/NiSceneHelpers.h"

#include "engine/core/NiGeometry.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiStream.h"

#include <cstring>

namespace {

// Keeps the release-after-upload setting on for one load.
class ReleaseAfterUploadScope {
public:
    // The setting is static and outlives the load, so the old value is remembered and restored on
    // each way out of the enclosing function.
    ReleaseAfterUploadScope() : m_bPrevious(NiSourceTexture::GetReleasePixelDataAfterUpload()) {
        NiSourceTexture::SetReleasePixelDataAfterUpload(true);
    }
    ~ReleaseAfterUploadScope() { NiSourceTexture::SetReleasePixelDataAfterUpload(m_bPrevious); }
    // A copy would restore the setting a second time.
    ReleaseAfterUploadScope(const ReleaseAfterUploadScope&) = delete;
    ReleaseAfterUploadScope& operator=(const ReleaseAfterUploadScope&) = delete;

private:
    bool m_bPrevious;
};

bool LoadInto(NiStream& stream, const char* fileName, NiTexturePalette* palette) {
    if (palette) {
        stream.SetTexturePalette(palette);
    }
    ReleaseAfterUploadScope scope;
    return stream.Load(fileName);
}

// The single top node of a loaded stream.
bool TakeSingleNode(bool loaded, NiStream& stream, NiNodePtr& node) {
    // The load has finished by now, being an argument of this call, so the count is that of the
    // new file. A file with two top nodes fails just as an empty one does.
    if (!loaded || stream.GetObjectCount() != 1) {
        return false;
    }
    node = NiDynamicCast<NiNode>(stream.GetObjectAt(0));
    return node != nullptr;
}

} // namespace

bool LoadNifNode(const char* fileName, NiNodePtr& node, NiTexturePalette* palette) {
    // Cleared first, so a failed load does not leave the caller's previous node in place.
    node = nullptr;
    NiStream stream;
    return TakeSingleNode(LoadInto(stream, fileName, palette), stream, node);
}

bool LoadNifNodeFromMemory(const void* bytes, std::uint32_t size, const char* fileName,
                           NiNodePtr& node, NiTexturePalette* palette) {
    node = nullptr;
    NiStream stream;
    if (palette) {
        stream.SetTexturePalette(palette);
    }
    if (fileName) {
        stream.GetSearchPath()->SetReferencePath(fileName);
    }
    ReleaseAfterUploadScope scope;
    return TakeSingleNode(stream.LoadFromMemory(bytes, size), stream, node);
}

NiNode* LoadNifObject(const char* fileName, NiTexturePalette* palette) {
    NiStream stream;
    if (!LoadInto(stream, fileName, palette)) {
        return nullptr;
    }
    // No counted reference is taken here: the caller gets a bare pointer and has to hold it. A
    // file that loads but has no node or geometry at its top gives an empty node, not null.
    auto* node = new NiNode(0);
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i) {
        NiObject* object = stream.GetObjectAt(i);
        auto* sceneObject = NiDynamicCast<NiAVObject>(object);
        if (NiDynamicCast<NiNode>(object) || NiDynamicCast<NiGeometry>(object)) {
            node->AttachChild(sceneObject);
        }
    }
    node->Update(0.0f, true);
    return node;
}

NiSourceTexture* CreateSolidColorTexture(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                                         std::uint8_t alpha) {
    NiPixelDataPtr pixels = new NiPixelData(1, 1, NiPixelFormat::RGBA32, 1, 1);
    std::uint8_t* pixel = pixels->GetPixels(0, 0);
    pixel[0] = red;
    pixel[1] = green;
    pixel[2] = blue;
    pixel[3] = alpha;
    NiTexture::FormatPrefs prefs;
    prefs.m_ePixelLayout = NiTexture::PIX_DEFAULT;
    prefs.m_eAlphaFmt = NiTexture::ALPHA_DEFAULT;
    prefs.m_eMipMapped = NiTexture::MIP_NO;
    return NiSourceTexture::CreateFromPixelData(pixels, prefs);
}

NiTimeController* FindControllerInTree(NiObjectNET* object, const NiRTTI* type) {
    if (!object) {
        return nullptr;
    }
    if (NiTimeController* controller = object->GetController(type)) {
        return controller;
    }
    auto* node = NiDynamicCast<NiNode>(object);
    // Every slot: a child may sit past the count of attached children when a slot
    // before it is empty.
    for (unsigned int i = 0; node && i < node->GetArrayCount(); ++i) {
        if (NiTimeController* found = FindControllerInTree(node->GetAt(i), type)) {
            return found;
        }
    }
    return nullptr;
}

namespace {

// Nodes are searched through but not tested themselves, so a kind derived from NiNode would not be
// found. `found` is written on success alone; on false the caller's old value remains.
bool FindFirstOfKind(NiAVObject* object, const NiRTTI* kind, NiAVObject*& found) {
    if (!object) {
        return false;
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            NiAVObject* child = node->GetAt(i);
            if (child && FindFirstOfKind(child, kind, found)) {
                return true;
            }
        }
        return false;
    }
    if (IsKindOf(kind, object)) {
        found = object;
        return true;
    }
    return false;
}

} // namespace

bool FindFirstCamera(NiAVObject* object, NiAVObject*& camera) {
    return FindFirstOfKind(object, NiGetRTTI(NiCamera), camera);
}

bool FindFirstGeometry(NiAVObject* object, NiAVObject*& geometry) {
    return FindFirstOfKind(object, NiGetRTTI(NiGeometry), geometry);
}

bool ProjectToScreen(const NiCamera* camera, float screenWidth, float screenHeight,
                     const NiPoint3& worldPoint, NiPoint3& screenPoint) {
    float x = 0.0f;
    float y = 0.0f;
    if (!camera || !camera->WorldToScreen(worldPoint, x, y, 0.00001f)) {
        return false;
    }
    const float distance = (worldPoint - camera->GetTranslate()).Length();
    const NiFrustum& frustum = camera->GetViewFrustum();
    const float n = frustum.m_fNear;
    const float f = frustum.m_fFar;
    // Gives 0 at the near distance and 1 at the far one, rising fast at first: with near 1 and far
    // 100, a distance of 2 gives 50/99, about 0.505, and so a depth of 5051. Near and far must
    // differ.
    const float z = (f / (f - n) * distance - n * f / (f - n)) / distance;
    // y is a fraction counted upwards and is flipped: 0.25 on a screen 600 high becomes 450.
    screenPoint = NiPoint3(x * screenWidth, (1.0f - y) * screenHeight, 1.0f + 9999.0f * z);
    return true;
}
