// Two readers of NIF files that the scene files' target does not reach. The toon outline
// settings and the toon marker that character geometries carry are registered by the toon
// shading, as the client has them: whatever a file holds, a load fails cleanly or gives
// records that clone to equal records (unless they hold a NaN), describe themselves, and
// save, load back and save again to the same bytes. Pictures saved as NIF files are read by the
// image converter's NIF reader: a file is a picture only when its one object is pixel data, and the
// header it reports is the picture's.
//
// Input: one byte. Below 0x80 it chooses the file version (as the extra-data target does)
// and the rest is the file after its header; from 0x80 on the rest is a whole picture file
// (header included).

#include "engine/core/NiExtraDataKinds.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiStream.h"
#include "engine/shaders/WdRkToonExtraData.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/NifRoundTrip.h"

#include <cstdint>

namespace toon_and_image_nif_target {

namespace {

using fuzzing::Check;

constexpr std::uint32_t kToonVersions[] = {
    NiStream::GetVersion(4, 0, 0, 2),  NiStream::GetVersion(4, 2, 2, 0),
    NiStream::GetVersion(5, 0, 0, 1),  NiStream::GetVersion(5, 0, 0, 6),
    NiStream::GetVersion(5, 0, 0, 11), NiStream::GetVersion(5, 0, 0, 13),
    NiStream::GetVersion(5, 0, 0, 14), NiStream::GetVersion(5, 0, 0, 15),
    NiStream::GetVersion(10, 0, 1, 0), NiStream::GetVersion(10, 1, 0, 113),
    NiStream::GetVersion(20, 0, 0, 4),
};

void ExerciseToon(NiObject* object) {
    if (!NiDynamicCast<WdRkToonExtraData>(object) && !NiDynamicCast<JQTR_ISShader_v2>(object)) {
        return;
    }
    NiObjectPtr clone = object->Clone();
    Check(clone != nullptr);
    // A record holding a NaN (colour, sizes) equals no record, not even itself.
    if (object->EqualsObject(object)) {
        Check(clone->EqualsObject(object) && object->EqualsObject(clone));
    }
    NiDebugStringArray strings;
    object->GetDebugStrings(strings);
}

void ReadPicture(const std::uint8_t* data, std::size_t size) {
    static NiImageConverterPtr converter = new NiImageConverter;
    NiImageInfo info;
    NiMemStream header(data, static_cast<unsigned int>(size));
    NiNIFImageReader reader;
    const bool known = reader.ReadHeader(header, info);
    NiMemStream body(data, static_cast<unsigned int>(size));
    NiPixelDataPtr image = reader.ReadFile(body, nullptr);
    Check(known == (image != nullptr));
    if (image) {
        Check(info.m_uiWidth == image->GetWidth(0) && info.m_uiHeight == image->GetHeight(0));
        Check(info.m_uiFaces == image->GetNumFaces());
    }
    // The same file through the converter, as textures are read.
    const auto path = fuzzing::PrivateDataRoot() / "picture.nif";
    fuzzing::WriteFile(path, data, size);
    NiImageInfo fromFile;
    Check(converter->ReadImageFileInfo(path.string().c_str(), fromFile) == known);
    Check((converter->ReadImageFile(path.string().c_str(), nullptr) != nullptr) == known);
}

} // namespace

// Longest input: a file of many objects, or a small picture.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return fuzzing::Initialize(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = [] {
        // Files the objects name (textures, palettes) are looked for in an empty folder.
        fuzzing::PrivateDataRoot();
        NiMainInit();
        // The toon shading registers its two records; it lives for the process.
        static WdRkToonRegister_v2Ptr toon = new WdRkToonRegister_v2;
        return true;
    }();
    (void)started;
    if (size == 0) {
        return 0;
    }
    if (data[0] >= 0x80) {
        ReadPicture(data + 1, size - 1);
        return 0;
    }
    fuzzing::LoadSaveReload(kToonVersions, data, size, ExerciseToon);
    return 0;
}

} // namespace toon_and_image_nif_target
