/*
 * Keeps a cube map's six faces in one pixel-data object and converts older files, which store them
 * apart, into that form. For those files LoadBinary goes through LoadOldLayout, which may build
 * the cube from image files by way of LoadFaceFiles; if that gives no pixels, ResolveLinks tries
 * the linked face images. Both ways end in BuildFromFaces. Newer files are left to NiSourceTexture
 * in both steps.
 */
#include "engine/core/NiSourceCubeMap.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiSearchPath.h"
#include "engine/core/NiStream.h"

#include <cstring>

NiImplementRTTI(NiSourceCubeMap, NiSourceTexture);

namespace {
// Files up to 10.3.0.5 keep the six faces apart.
constexpr std::uint32_t kSingleImageVersion = NiStream::GetVersion(10, 3, 0, 6);
} // namespace

NiObject* NiSourceCubeMap::CreateObject() {
    return new NiSourceCubeMap;
}

void NiSourceCubeMap::LoadPixelDataFromFile() {
    // Pixels already held are never replaced here. Without a converter the pointer stays null, so
    // a later call tries again.
    if (m_kFilename.IsPresent() && !m_spSrcPixelData) {
        if (NiImageConverter* converter = NiImageConverter::GetImageConverter()) {
            m_spSrcPixelData = converter->ReadImageFile(m_kPlatformFilename.Get(), nullptr);
        }
    }
}

bool NiSourceCubeMap::CreateRendererData() {
    NiRenderer* renderer = NiRenderer::GetRenderer();
    return !renderer || renderer->CreateSourceCubeMapRendererData(this);
}

// The faces must agree with face 0 in format, size and level count, because the cube is created
// from face 0's values alone. The member is assigned only at the end, so a failure keeps the old
// pixels.
bool NiSourceCubeMap::BuildFromFaces(NiPixelData* const (&faces)[FACE_COUNT]) {
    const NiPixelData* first = faces[0];
    if (!first || first->GetNumMipmapLevels() == 0) {
        return false;
    }
    for (const NiPixelData* face : faces) {
        if (!face || face->GetPixelFormat() != first->GetPixelFormat() ||
            face->GetWidth(0) != first->GetWidth(0) || face->GetHeight(0) != first->GetHeight(0) ||
            face->GetNumMipmapLevels() != first->GetNumMipmapLevels()) {
            return false;
        }
    }
    NiPixelDataPtr cube =
        new NiPixelData(first->GetWidth(0), first->GetHeight(0), first->GetPixelFormat(),
                        first->GetNumMipmapLevels(), FACE_COUNT);
    // The copy loop runs over the cube's own level count, so a different count would make it read
    // levels the faces lack or leave some out.
    if (cube->GetNumMipmapLevels() != first->GetNumMipmapLevels()) {
        return false;
    }
    for (unsigned int f = 0; f < FACE_COUNT; ++f) {
        for (std::uint32_t level = 0; level < cube->GetNumMipmapLevels(); ++level) {
            const std::uint32_t size = cube->GetSizeInBytes(level);
            // The copy length is the cube's size for this level; a face holding fewer bytes would
            // be read past its end.
            if (faces[f]->GetSizeInBytes(level) < size) {
                return false;
            }
            std::memcpy(cube->GetPixels(level, f), faces[f]->GetPixels(level, 0), size);
        }
    }
    if (NiPalette* palette = first->GetPalette()) {
        cube->SetPalette(palette);
    }
    m_spSrcPixelData = cube;
    return true;
}

bool NiSourceCubeMap::LoadBinary(NiStream& stream) {
    if (stream.GetFileVersion() >= kSingleImageVersion) {
        return NiSourceTexture::LoadBinary(stream);
    }
    NiSourceCubeMapPtr self = this;
    m_bSharedAway = false;
    return NiTexture::LoadBinary(stream) && LoadOldLayout(stream);
}

bool NiSourceCubeMap::LoadOldLayout(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    bool external = false;
    NiHeapString names[FACE_COUNT];
    if (!stream.ReadBool(external)) {
        return false;
    }
    for (NiHeapString& name : names) {
        if (!stream.ReadCString(name)) {
            return false;
        }
    }
    // ResolveLinks gets this count back from ReadLinkCount, so it must match the number of link
    // ids read below.
    stream.PushLinkCount(FACE_COUNT);
    for (unsigned int i = 0; i < FACE_COUNT; ++i) {
        if (!stream.ReadLinkId()) {
            return false;
        }
    }
    if (!in.ReadUInt32(m_kFormatPrefs.m_ePixelLayout) ||
        !in.ReadUInt32(m_kFormatPrefs.m_eMipMapped) || !in.ReadUInt32(m_kFormatPrefs.m_eAlphaFmt) ||
        !stream.ReadBool(m_bStatic)) {
        return false;
    }
    if (external) {
        LoadFaceFiles(stream, names);
    }
    return true;
}

void NiSourceCubeMap::LoadFaceFiles(NiStream& stream, const NiHeapString (&names)[FACE_COUNT]) {
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    NiSearchPath* search = stream.GetSearchPath();
    if (!converter || !search) {
        return;
    }
    NiPixelDataPtr faces[FACE_COUNT];
    for (unsigned int f = 0; f < FACE_COUNT; ++f) {
        const std::string platform = NiImageConverter::ConvertFilenameToPlatform(names[f].Get());
        search->SetFilePath(platform.c_str());
        // SetFilePath leaves the position alone. With the base NiSearchPath, a face found at its
        // first candidate leaves the position at 1, and without this call the next face would skip
        // its own full name.
        search->Reset();
        std::string candidate;
        while (!faces[f] && search->GetNextSearchPath(candidate)) {
            if (candidate.size() <= MAX_PLATFORM_NAME &&
                NiFile::CanOpen(candidate.c_str(), NiFile::READ_ONLY)) {
                // The first candidate that opens settles the face: if reading it gives null, the
                // later ones are not tried.
                faces[f] = converter->ReadImageFile(candidate.c_str(), nullptr);
                break;
            }
        }
    }
    NiPixelData* const raw[FACE_COUNT] = {faces[0], faces[1], faces[2],
                                          faces[3], faces[4], faces[5]};
    // One missing face is enough for a refusal. The result is ignored so that the load goes on and
    // ResolveLinks can still try the linked faces.
    BuildFromFaces(raw);
}

void NiSourceCubeMap::ResolveLinks(NiStream& stream) {
    if (stream.GetFileVersion() >= kSingleImageVersion) {
        NiSourceTexture::ResolveLinks(stream);
        return;
    }
    NiTexture::ResolveLinks(stream);
    const std::uint32_t count = stream.ReadLinkCount();
    NiPixelData* faces[FACE_COUNT] = {};
    for (std::uint32_t i = 0; i < count; ++i) {
        // Every counted link is taken, even past the sixth, to keep the stream's links in step;
        // only the first six are used.
        NiObject* linked = stream.TakeNextLinkedObject();
        auto* face = NiDynamicCast<NiPixelData>(linked);
        if (linked && !face) {
            stream.MarkDamaged("cube-map face link to another kind of object");
        }
        if (i < FACE_COUNT) {
            faces[i] = face;
        }
    }
    // A cube already built from the face files wins over the linked faces.
    if (!m_spSrcPixelData) {
        BuildFromFaces(faces);
    }
}

void NiSourceCubeMap::GetDebugStrings(NiDebugStringArray& strings) const {
    NiSourceTexture::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSourceCubeMap"));
}
