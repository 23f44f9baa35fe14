/*
 * Reads images stored as NIF files and passes pixel data on when it already has the wanted format.
 * A file name goes through OpenForReading, which checks the extension, opens the file and returns
 * the reader; the reader loads it through its one shared stream under a lock and returns the
 * single pixel-data object. ConvertPixelData works on images already in memory. The global
 * converter lives behind GlobalConverter, which both static accessors use.
 */
#include "engine/core/NiImageConverter.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiPath.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {
constexpr unsigned int kImageFileBufferSize = 32768;
constexpr std::size_t kMaxPlatformName = 259;

// Returns the pointer by reference so that the setter can assign through it. It is null until a
// converter is set.
NiImageConverterPtr& GlobalConverter() {
    static NiImageConverterPtr converter;
    return converter;
}

// The extension of a file name with its dot, or "".
std::string ExtensionOf(const char* fileName) {
    NiPath parts;
    parts.Split(fileName ? fileName : "");
    return parts.m_kExtension;
}
} // namespace

// --- NiNIFImageReader -----------------------------------------------------------------

bool NiNIFImageReader::CanReadFile(const char* extension) const {
    // Letter case is ignored but the dot is required: ".NIF" matches and "nif" does not.
    return extension && ::strcasecmp(extension, ".nif") == 0;
}

NiPixelDataPtr NiNIFImageReader::ReadFile(NiBinaryStream& file, NiPixelData*) {
    RecursiveLockGuard guard(m_kLock);
    // The stream is reused by each read, and objects left in it would upset the count of exactly
    // one tested below.
    m_kStream.RemoveAllObjects();
    NiPixelDataPtr image;
    if (m_kStream.LoadFromStream(&file) && m_kStream.GetObjectCount() == 1) {
        image = NiDynamicCast<NiPixelData>(m_kStream.GetObjectAt(0));
    }
    // The stream does not keep the image: the caller's reference is the only one.
    m_kStream.RemoveAllObjects();
    return image;
}

// Loads the whole image to learn its header values, so it costs as much as a full read. On failure
// the info is left untouched.
bool NiNIFImageReader::ReadHeader(NiBinaryStream& file, NiImageInfo& info) {
    NiPixelDataPtr image = ReadFile(file, nullptr);
    if (!image) {
        return false;
    }
    info.m_kFormat = image->GetPixelFormat();
    info.m_uiWidth = image->GetWidth(0);
    info.m_uiHeight = image->GetHeight(0);
    info.m_bMipmapped = image->GetNumMipmapLevels() > 1;
    info.m_uiFaces = image->GetNumFaces();
    return true;
}

// --- NiImageConverter -----------------------------------------------------------------

NiImageReader* NiImageConverter::OpenForReading(const char* fileName,
                                                std::unique_ptr<NiBinaryStream>& file) {
    // The extension is tested first, so a file of another kind is never opened. The returned
    // reader is a member of this converter and must not be deleted by the caller.
    if (!fileName || !m_kReader.CanReadFile(ExtensionOf(fileName).c_str())) {
        return nullptr;
    }
    file = NiFile::Open(fileName, NiFile::READ_ONLY, kImageFileBufferSize);
    if (!file || !file->IsGood()) {
        return nullptr;
    }
    return &m_kReader;
}

bool NiImageConverter::ReadImageFileInfo(const char* fileName, NiImageInfo& info) {
    std::unique_ptr<NiBinaryStream> file;
    NiImageReader* reader = OpenForReading(fileName, file);
    // The file is dereferenced only after the reader proves non-null, which also means the file
    // was opened and is good.
    return reader && reader->ReadHeader(*file, info);
}

NiPixelDataPtr NiImageConverter::ReadImageFile(const char* fileName, NiPixelData* existing) {
    std::unique_ptr<NiBinaryStream> file;
    NiImageReader* reader = OpenForReading(fileName, file);
    return reader ? reader->ReadFile(*file, existing) : nullptr;
}

bool NiImageConverter::CanConvertPixelData(const NiPixelFormat& source,
                                           const NiPixelFormat& target) {
    return source == target;
}

NiPixelDataPtr NiImageConverter::ConvertPixelData(const NiPixelData& source,
                                                  const NiPixelFormat& target,
                                                  NiPixelData* optionalTarget, bool) {
    if (!(source.GetPixelFormat() == target)) {
        return nullptr;
    }
    // Comes before the copy below, which must not run with the same memory on both sides.
    if (optionalTarget == &source) {
        return optionalTarget;
    }
    // A target with 3 levels can be filled from a source with 5. One with 5 levels and a source of
    // 3 is passed over, and the caller gets a new copy, so the returned pointer is the one to use.
    if (optionalTarget && optionalTarget->GetPixelFormat() == target &&
        optionalTarget->GetWidth(0) == source.GetWidth(0) &&
        optionalTarget->GetHeight(0) == source.GetHeight(0) &&
        optionalTarget->GetNumMipmapLevels() <= source.GetNumMipmapLevels()) {
        const std::uint32_t faces = std::min(optionalTarget->GetNumFaces(), source.GetNumFaces());
        for (std::uint32_t face = 0; face < faces; ++face) {
            for (std::uint32_t level = 0; level < optionalTarget->GetNumMipmapLevels(); ++level) {
                // The smaller size bounds the copy on both sides, as the smaller face count does
                // for the loop.
                const std::uint32_t size =
                    std::min(optionalTarget->GetSizeInBytes(level), source.GetSizeInBytes(level));
                std::memcpy(optionalTarget->GetPixels(level, face), source.GetPixels(level, face),
                            size);
            }
        }
        // An existing palette is overwritten in place, so others holding it see the new colours.
        // Otherwise the target gets its own copy, and a source without a palette leaves the
        // target's as it is.
        if (NiPalette* palette = source.GetPalette()) {
            if (optionalTarget->GetPalette()) {
                *optionalTarget->GetPalette() = *palette;
            } else {
                optionalTarget->SetPalette(new NiPalette(*palette));
            }
        }
        // Marked last, once pixels and palette are both in place.
        optionalTarget->MarkAsChanged();
        return optionalTarget;
    }
    return new NiPixelData(source);
}

std::string NiImageConverter::ConvertFilenameToPlatform(const char* fileName) {
    std::string name = fileName ? fileName : "";
    // A name of 300 characters keeps its first 259; null gives an empty name.
    if (name.size() > kMaxPlatformName) {
        name.resize(kMaxPlatformName);
    }
    return name;
}

NiImageConverter* NiImageConverter::GetImageConverter() {
    return GlobalConverter();
}

void NiImageConverter::SetImageConverter(NiImageConverter* converter) {
    GlobalConverter() = converter;
}
