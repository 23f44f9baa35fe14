/*
 * Reads image files through a list of format readers and converts pixel data to the format a
 * render target should get. The file name's extension selects the candidate readers, which are
 * tried in list order until one succeeds. For conversion, a target format is chosen first from the
 * preferences, the source and the proposed format, and the pixels are converted only if it differs
 * from what they already have. The converter owns its readers and deletes them when it is
 * destroyed.
 */
#include "engine/devices/NiDevImageConverter.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiPath.h"
#include "engine/devices/NiBMPReader.h"
#include "engine/devices/NiDDSReader.h"
#include "engine/devices/NiDevPixelFormat.h"
#include "engine/devices/NiSGIReader.h"
#include "engine/devices/NiTGAReader.h"

#include <memory>
#include <string>

namespace {
constexpr unsigned int kFileBufferSize = 32768;

std::string ExtensionOf(const std::string& fileName) {
    NiPath parts;
    parts.Split(fileName);
    return parts.m_kExtension;
}

// Gives an open, usable stream or null, so callers need only one test.
std::unique_ptr<NiBinaryStream> OpenImage(const std::string& fileName) {
    std::unique_ptr<NiBinaryStream> file =
        NiFile::Open(fileName.c_str(), NiFile::READ_ONLY, kFileBufferSize);
    if (!file || !file->IsGood()) {
        return nullptr;
    }
    return file;
}
} // namespace

// Each reader goes in at the head, so the search order is the reverse of this list: the NIF reader
// is asked first and the BMP reader last.
NiDevImageConverter::NiDevImageConverter() {
    AddReader(new NiBMPReader);
    AddReader(new NiDDSReader);
    AddReader(new NiSGIReader);
    AddReader(new NiTGAReader);
    AddReader(new NiNIFImageReader);
}

NiDevImageConverter::~NiDevImageConverter() {
    while (!m_kReaders.IsEmpty()) {
        delete m_kReaders.RemoveHead();
    }
}

// Takes ownership, so the reader must come from new and be added only once. A reader added later
// is asked before the built-in ones and can take over their extensions; null is ignored.
void NiDevImageConverter::AddReader(NiImageReader* reader) {
    if (reader) {
        m_kReaders.AddHead(reader);
    }
}

bool NiDevImageConverter::ReadImageFileInfo(const char* fileName, NiImageInfo& info) {
    if (!fileName) {
        return false;
    }
    const std::string name = ConvertFilenameToPlatform(fileName);
    const std::string extension = ExtensionOf(name);
    // GetNext moves the position on as it returns the reader, so the continue below still
    // advances.
    for (auto pos = m_kReaders.GetHeadPos(); pos;) {
        NiImageReader* reader = m_kReaders.GetNext(pos);
        if (!reader->CanReadFile(extension.c_str())) {
            continue;
        }
        // The file is opened afresh for each candidate, so a reader that failed partway does not
        // leave the next one in the middle of the stream.
        std::unique_ptr<NiBinaryStream> file = OpenImage(name);
        if (!file) {
            // A failed open ends the search, since the other readers would be given the same file.
            return false;
        }
        if (reader->ReadHeader(*file, info)) {
            return true;
        }
    }
    return false;
}

// Searches as ReadImageFileInfo does, but a reader that accepts the extension and returns no image
// just passes the turn to the next. The existing pixel data is handed to each reader tried.
NiPixelDataPtr NiDevImageConverter::ReadImageFile(const char* fileName, NiPixelData* existing) {
    if (!fileName) {
        return nullptr;
    }
    const std::string name = ConvertFilenameToPlatform(fileName);
    const std::string extension = ExtensionOf(name);
    for (auto pos = m_kReaders.GetHeadPos(); pos;) {
        NiImageReader* reader = m_kReaders.GetNext(pos);
        if (!reader->CanReadFile(extension.c_str())) {
            continue;
        }
        std::unique_ptr<NiBinaryStream> file = OpenImage(name);
        if (!file) {
            return nullptr;
        }
        if (NiPixelDataPtr image = reader->ReadFile(*file, existing)) {
            return image;
        }
    }
    return nullptr;
}

// Tests only the extension and whether the file opens. The contents are not read, so true does not
// promise that ReadImageFile will succeed.
bool NiDevImageConverter::CanReadImageFile(const char* fileName) {
    if (!fileName) {
        return false;
    }
    const std::string name = ConvertFilenameToPlatform(fileName);
    const std::string extension = ExtensionOf(name);
    for (auto pos = m_kReaders.GetHeadPos(); pos;) {
        if (m_kReaders.GetNext(pos)->CanReadFile(extension.c_str())) {
            return OpenImage(name) != nullptr;
        }
    }
    return false;
}

// The proposed format stands unless the target is compressed, or a texture with layout 4 was
// offered a palettized or 16-bit format, which becomes RGBA32.
NiPixelFormat NiDevImageConverter::GetTargetFormat(std::uint32_t target,
                                                   const NiTexture::FormatPrefs& prefs,
                                                   const NiPixelFormat& source,
                                                   const NiPixelFormat& proposed) {
    if (target == TARGET_COMPRESSED) {
        return ChooseCompressedTargetFormat(prefs, source, proposed);
    }
    if (target == TARGET_TEXTURE && prefs.m_ePixelLayout == 4 &&
        (proposed.IsPalettized() || proposed.GetBitsPerPixel() == 16)) {
        return NiPixelFormat::RGBA32;
    }
    return proposed;
}

// Returns null when there is no source, the conversion is not supported or it fails.
NiPixelDataPtr NiDevImageConverter::ConvertForTarget(std::uint32_t target,
                                                     const NiTexture::FormatPrefs& prefs,
                                                     NiPixelData* source,
                                                     const NiPixelFormat& proposed) {
    if (!source) {
        return nullptr;
    }
    const NiPixelFormat chosen = GetTargetFormat(target, prefs, source->GetPixelFormat(), proposed);
    if (chosen == source->GetPixelFormat()) {
        // No copy is made here: the caller gets the source object itself, and changes to the
        // result also change the source.
        return source;
    }
    if (!CanConvertPixelData(source->GetPixelFormat(), chosen)) {
        return nullptr;
    }
    NiPixelDataPtr result = new NiPixelData(source->GetWidth(0), source->GetHeight(0), chosen,
                                            source->GetNumMipmapLevels(), source->GetNumFaces());
    return ConvertLevels(*result, *source, -1) ? result : nullptr;
}

// Despite the compressed target, the answer can be a 16-bit, 32-bit or floating-point format,
// depending on the pixel layout preference.
NiPixelFormat NiDevImageConverter::ChooseCompressedTargetFormat(const NiTexture::FormatPrefs& prefs,
                                                                const NiPixelFormat& source,
                                                                const NiPixelFormat& proposed) {
    const std::uint32_t code = source.GetFormat();
    // A plain palette counts as opaque without a look at its mask, and any compressed source
    // counts as having alpha. A DXT1 source with layout 0 therefore becomes DXT5.
    const bool alpha =
        code == NiPixelFormat::FORMAT_PALALPHA ||
        (code != NiPixelFormat::FORMAT_PAL && source.GetMask(NiPixelFormat::COMP_ALPHA) != 0) ||
        source.IsCompressed();
    const NiPixelFormat byAlphaDXT = alpha ? NiPixelFormat::DXT5 : NiPixelFormat::DXT1;
    const NiPixelFormat by16 = alpha ? NiPixelFormat::BGRA4444 : NiPixelFormat::BGR565;
    // Keeps a proposed DXT format even if it disagrees with the source's alpha; for other
    // proposals the alpha decides between DXT5 and DXT1.
    auto byProposedCode = [&]() -> NiPixelFormat {
        switch (proposed.GetFormat()) {
        case NiPixelFormat::FORMAT_DXT1:
            return NiPixelFormat::DXT1;
        case NiPixelFormat::FORMAT_DXT3:
            return NiPixelFormat::DXT3;
        case NiPixelFormat::FORMAT_DXT5:
            return NiPixelFormat::DXT5;
        default:
            return byAlphaDXT;
        }
    };
    switch (prefs.m_ePixelLayout) {
    case 0:
    case 5:
        return byAlphaDXT;
    case 1:
        return by16;
    case 3:
        return byProposedCode();
    case 4:
        return NiPixelFormat::BUMPLUMA32;
    case 6:
        // Palettized proposals must be caught before the bit count is looked at. They are not DXT,
        // so the alpha picks their format.
        if (proposed.IsPalettized() || proposed.IsCompressed()) {
            return byProposedCode();
        }
        switch (proposed.GetBitsPerPixel()) {
        case 16:
            return by16;
        case 64:
            return NiDevPixelFormat::RGBA16F;
        case 128:
            return NiDevPixelFormat::RGBA32F;
        // Proposals of other widths, such as 24 or 32 bits, end up as BGRA32.
        default:
            return NiDevPixelFormat::BGRA32;
        }
    case 12:
        return NiDevPixelFormat::RGBA16F;
    case 13:
        return NiDevPixelFormat::RGBA32F;
    default:
        return NiDevPixelFormat::BGRA32;
    }
}
