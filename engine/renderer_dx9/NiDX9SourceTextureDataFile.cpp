// Textures read straight from DDS, TGA and BMP files into device textures.

#include "engine/core/NiFile.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiMemStream.h"
#include "engine/core/NiSourceCubeMap.h"
#include "engine/devices/NiBMPReader.h"
#include "engine/devices/NiDDSReader.h"
#include "engine/devices/NiTGAReader.h"
#include "engine/renderer_dx9/NiDX9ErrorName.h"
#include "engine/renderer_dx9/NiDX9FormatChoice.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiDX9SourceTextureData.h"
#include "engine/renderer_dx9/NiDX9Trace.h"

#include <bit>
#include <cstring>
#include <memory>
#include <strings.h>
#include <vector>

namespace {

// The platform's file names are at most this long (with the terminator).
constexpr std::size_t MAX_NAME = 260;
// Larger files are not read whole.
constexpr std::size_t MAX_FILE_SIZE = 256u << 20;

// ".dds", ".tga" or ".bmp" at the end of the name, any case; null otherwise.
const char* DirectExtension(const char* fileName) {
    const std::size_t length = std::strlen(fileName);
    // The comparison below steps back four characters from the end, so a shorter name would make
    // it read before the start of the string.
    if (length < 4) {
        return nullptr;
    }
    for (const char* extension : {".bmp", ".tga", ".dds"}) {
        // For "Rock.TGA", length 8, the comparison starts at index 4. The literal is returned, not
        // a pointer into the name, so the result is lowercase and stays valid after the name is
        // gone.
        if (strcasecmp(fileName + length - 4, extension) == 0) {
            return extension;
        }
    }
    return nullptr;
}

// Picks the decoder by comparing the whole extension, dot included and in any case. Null or an
// unknown ending gives null, which callers must test, because the in-memory paths pass their
// extension on unchecked.
std::unique_ptr<NiImageReader> ReaderFor(const char* extension) {
    if (!extension) {
        return nullptr;
    }
    if (strcasecmp(extension, ".dds") == 0) {
        return std::make_unique<NiDDSReader>();
    }
    if (strcasecmp(extension, ".tga") == 0) {
        return std::make_unique<NiTGAReader>();
    }
    if (strcasecmp(extension, ".bmp") == 0) {
        return std::make_unique<NiBMPReader>();
    }
    return nullptr;
}

// Tells the signed and mixed bump formats from ordinary colour ones. ReadStreamIntoTexture uses it
// to hold a bump-map preference against what the file really contains.
bool IsBumpFormat(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_V8U8:
    case D3DFMT_L6V5U5:
    case D3DFMT_X8L8V8U8:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10:
    case D3DFMT_Q16W16V16U16:
    case D3DFMT_CxV8U8:
        return true;
    default:
        return false;
    }
}

// The table entry equal to the format; null when none is.
const NiPixelFormat* FindEntry(NiDX9FormatTable table, const NiPixelFormat& format) {
    // Slots of the table may be null, so each is tested before it is compared. The table's own
    // entry is returned, not the argument, because callers copy its extra word into m_kPixelFormat
    // once the texture is adopted.
    for (std::uint32_t index = 0; index < TEX_NUM; ++index) {
        if (table[index] && *table[index] == format) {
            return table[index];
        }
    }
    return nullptr;
}

} // namespace

bool NiDX9SourceTextureData::ReadFileIntoTexture(const char* fileName,
                                                 const NiTexture::FormatPrefs& prefs) {
    // The limit counts the terminator: a name of 259 characters passes, one of 260 is refused.
    if (!m_pkRenderer->GetD3DDevice() || !fileName || std::strlen(fileName) >= MAX_NAME) {
        return false;
    }
    const char* extension = DirectExtension(fileName);
    if (!extension) {
        return false;
    }
    std::unique_ptr<NiBinaryStream> file = NiFile::Open(fileName, NiFile::READ_ONLY, 32768);
    if (!file || !file->IsGood()) {
        return false;
    }
    // The reader takes the file's bytes as they come: no copy of the whole file first.
    auto* disk = dynamic_cast<NiFile*>(file.get());
    // The size is known only when the stream really is an NiFile; any other stream goes on without
    // this limit.
    if (disk && disk->GetFileSize() > MAX_FILE_SIZE) {
        return false;
    }
    // A TGA file first tries the path that decodes into the locked texture. If that path does not
    // decline, its result is final, success or failure, and the general read is not tried.
    if (strcasecmp(extension, ".tga") == 0) {
        bool declined = false;
        const bool read = ReadTgaIntoTexture(*file, prefs, declined);
        if (!declined) {
            return read;
        }
        // The general read must begin at the file's first byte, so a newly opened stream replaces
        // the partly consumed one.
        file = NiFile::Open(fileName, NiFile::READ_ONLY, 32768);
        if (!file || !file->IsGood()) {
            return false;
        }
    }
    return ReadStreamIntoTexture(*file, extension, prefs);
}

bool NiDX9SourceTextureData::ReadMemoryIntoTexture(const std::uint8_t* bytes, std::size_t size,
                                                   const char* extension,
                                                   const NiTexture::FormatPrefs& prefs) {
    // The upper limit of 256 MiB (268,435,456 bytes) also keeps the casts of size to unsigned int
    // below from cutting it short.
    if (!bytes || size == 0 || size > MAX_FILE_SIZE) {
        return false;
    }
    if (extension && strcasecmp(extension, ".tga") == 0) {
        // This attempt has a stream of its own, so when it declines, the general read below still
        // starts at byte 0 of the same memory.
        NiMemStream tga(bytes, static_cast<unsigned int>(size));
        bool declined = false;
        const bool read = ReadTgaIntoTexture(tga, prefs, declined);
        if (!declined) {
            return read;
        }
    }
    NiMemStream stream(bytes, static_cast<unsigned int>(size));
    return ReadStreamIntoTexture(stream, extension, prefs);
}

bool NiDX9SourceTextureData::ReadTgaIntoTexture(NiBinaryStream& stream,
                                                const NiTexture::FormatPrefs& prefs,
                                                bool& declined) {
    // Set before the first check, so that leaving early for a missing device or a bump-map
    // preference sends the caller on to ReadStreamIntoTexture, which makes its own decision on
    // both.
    declined = true;
    IDirect3DDevice9* device = m_pkRenderer->GetD3DDevice();
    if (!device || prefs.m_ePixelLayout == LAYOUT_BUMPMAP) {
        return false;
    }
    const NiPixelFormat* entry = nullptr;
    IDirect3DTexture9* texture = nullptr;
    bool locked = false;
    NiTGAReader reader;
    // The reader hands the image size to the callback, which makes and locks the texture and
    // returns the address to decode into, with the row pitch. A null return means there is nowhere
    // to write. The callback leaves entry, texture and locked set for the cleanup and adoption
    // after the call.
    const NiTGAReader::DirectRead read = reader.ReadFileInto(
        stream, [&](std::uint32_t width, std::uint32_t height,
                    std::uint32_t& pitch) -> std::uint8_t* {
            // The texture the converter's way would make: the file's format (RGBA32) when
            // the device takes it, else the closest one, and a chain for powers of two.
            const bool powersOfTwo = std::has_single_bit(width) && std::has_single_bit(height);
            const std::uint32_t flags = m_pkRenderer->GetFlags();
            if (!powersOfTwo && !(flags & (NiRenderer::CAPS_NONPOW2_TEXT |
                                           NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT))) {
                return nullptr;
            }
            NiDX9FormatTable table =
                m_pkRenderer->GetTextureFormatTable(NiDX9Renderer::TEXTURE_TABLE);
            entry = FindEntry(table, NiPixelFormat::RGBA32);
            if (!entry) {
                entry = ChooseSourceFormat(NiPixelFormat::RGBA32, prefs, table);
            }
            // Sides that are both powers of two are turned away because they get a mip chain, and
            // only one level is written here. A 256x256 image therefore takes the general path,
            // while 300x200 can stay on a device that allows such sizes.
            if (!entry || PixelFormatToD3DFormat(*entry) != D3DFMT_A8R8G8B8 || powersOfTwo) {
                return nullptr;
            }
            // If creation succeeds but the lock fails, texture stays set and locked stays false,
            // so the code after the read skips the unlock and still releases the texture.
            D3DLOCKED_RECT rect{};
            if (Failed(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8,
                                             D3DPOOL_MANAGED, &texture)) ||
                !texture || Failed(texture->LockRect(0, &rect, nullptr, 0)) || !rect.pBits ||
                rect.Pitch <= 0) {
                return nullptr;
            }
            locked = true;
            // The driver may pad rows, so the reader has to step by this pitch and not by width
            // times 4: a row of 300 pixels holds 1200 bytes but may take up more.
            pitch = static_cast<std::uint32_t>(rect.Pitch);
            return static_cast<std::uint8_t*>(rect.pBits);
        });
    // The unlock comes before the result is looked at, so the texture is unlocked before it is
    // either adopted or released.
    if (locked) {
        texture->UnlockRect(0);
    }
    declined = read == NiTGAReader::DirectRead::DECLINED;
    // Adoption is tried only after a complete read. On every other outcome the reference is still
    // held here and is released, including a texture that was made before the decoding failed.
    if (read != NiTGAReader::DirectRead::READ || !AdoptD3DTexture(texture)) {
        if (texture) {
            texture->Release();
        }
        return false;
    }
    // The table index of the adopted format, so format queries find it.
    m_kPixelFormat.SetExtraData(entry->GetExtraData());
    return true;
}

bool NiDX9SourceTextureData::ReadStreamIntoTexture(NiBinaryStream& stream, const char* extension,
                                                   const NiTexture::FormatPrefs& prefs) {
    IDirect3DDevice9* device = m_pkRenderer->GetD3DDevice();
    std::unique_ptr<NiImageReader> reader = ReaderFor(extension);
    if (!device || !reader) {
        return false;
    }
    NiPixelDataPtr pixels = reader->ReadFile(stream, nullptr);
    // The code below reads the size of level 0, so an image without levels is refused here.
    if (!pixels || pixels->GetNumMipmapLevels() == 0) {
        return false;
    }
    // The check looks at the format the file decoded to, before any conversion, so a colour image
    // is not turned into a bump map just because the preference asks for one.
    if (prefs.m_ePixelLayout == LAYOUT_BUMPMAP &&
        !IsBumpFormat(PixelFormatToD3DFormat(pixels->GetPixelFormat()))) {
        return false;
    }
    const bool cube = pixels->GetNumFaces() == 6;
    const std::uint32_t width = pixels->GetWidth(0);
    const std::uint32_t height = pixels->GetHeight(0);
    const bool powersOfTwo = std::has_single_bit(width) && std::has_single_bit(height);
    const std::uint32_t flags = m_pkRenderer->GetFlags();
    // A cube map needs square faces with power-of-two sides whatever the device flags say, so
    // 256x128 or 100x100 faces are refused. A flat image with other sizes passes when either
    // non-power-of-two flag is set.
    if ((cube && (width != height || !powersOfTwo)) ||
        (!powersOfTwo &&
         !(flags & (NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)))) {
        return false;
    }

    // The file's own format when the device takes it, else the closest one it does.
    NiDX9FormatTable table = m_pkRenderer->GetTextureFormatTable(
        cube ? NiDX9Renderer::CUBE_TABLE : NiDX9Renderer::TEXTURE_TABLE);
    const NiPixelFormat* entry = FindEntry(table, pixels->GetPixelFormat());
    if (!entry) {
        entry = ChooseSourceFormat(pixels->GetPixelFormat(), prefs, table);
    }
    NiImageConverter* converter = NiImageConverter::GetImageConverter();
    if (!entry || !converter) {
        return false;
    }
    // A device with only the conditional flag takes non-power-of-two textures with a single level.
    // There a 640x480 image gets one level, even when its file carries more; a 256x256 image may
    // have its full chain of 9.
    const bool fullChain = powersOfTwo || (flags & NiRenderer::CAPS_NONPOW2_TEXT);
    // A file already in the device's format with nothing to add is copied as it is.
    NiPixelDataPtr upload = *entry == pixels->GetPixelFormat() && !NeedsChain(*pixels, fullChain)
                                ? pixels
                                : converter->ConvertPixelData(*pixels, *entry, nullptr, fullChain);
    // The cube loop below asks for six faces, so a conversion that changed the number of faces
    // cannot be uploaded.
    if (!upload || upload->GetNumFaces() != pixels->GetNumFaces()) {
        return false;
    }
    const std::uint32_t levels = fullChain ? upload->GetNumMipmapLevels() : 1;
    const D3DFORMAT format = PixelFormatToD3DFormat(*entry);

    // Holds the texture of either branch, so that the failure check and the adoption are written
    // once for both.
    IDirect3DBaseTexture9* made = nullptr;
    HRESULT result = D3D_OK;
    if (cube) {
        IDirect3DCubeTexture9* texture = nullptr;
        // Managed textures can be locked for the copy and are restored by the runtime after a
        // device reset, so they need no reload from the file.
        result = device->CreateCubeTexture(width, levels, 0, format, D3DPOOL_MANAGED, &texture);
        made = texture;
        // Testing texture in the loop condition skips the copy when creation failed; the failure
        // is reported after both branches. The face index is cast directly to D3DCUBEMAP_FACES, so
        // the pixel data must store its faces in that order, starting with positive X.
        for (std::uint32_t face = 0; texture && face < 6; ++face) {
            for (std::uint32_t level = 0; level < levels; ++level) {
                IDirect3DSurface9* surface = nullptr;
                if (Succeeded(texture->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), level,
                                                         &surface)) &&
                    surface) {
                    CopyLevel(*upload, level, face, surface,
                              "NiDX9SourceTextureData::ReadFileIntoTexture");
                    // GetCubeMapSurface added a reference to the surface; keeping it would hold
                    // the whole texture alive.
                    surface->Release();
                }
            }
        }
    } else {
        IDirect3DTexture9* texture = nullptr;
        result = device->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture);
        made = texture;
        for (std::uint32_t level = 0; texture && level < levels; ++level) {
            IDirect3DSurface9* surface = nullptr;
            if (Succeeded(texture->GetSurfaceLevel(level, &surface)) && surface) {
                CopyLevel(*upload, level, 0, surface,
                          "NiDX9SourceTextureData::ReadFileIntoTexture");
                surface->Release();
            }
        }
    }
    if (Failed(result) || !made) {
        NiDX9Trace("NiDX9SourceTextureData::ReadFileIntoTexture> Failed CreateTexture - %s\n",
                   GetD3DErrorName(result));
        return false;
    }
    // A refused texture still belongs to this function and has to be released here.
    if (!AdoptD3DTexture(made)) {
        made->Release();
        return false;
    }
    // The table index of the adopted format, so format queries find it.
    m_kPixelFormat.SetExtraData(entry->GetExtraData());
    return true;
}

NiDX9SourceTextureData* NiDX9SourceTextureData::CreateFromFileBytes(NiSourceTexture* texture,
                                                                    NiDX9Renderer* renderer,
                                                                    const std::uint8_t* bytes,
                                                                    std::size_t size,
                                                                    const char* extension) {
    // Cube map textures are turned away before anything is allocated or the texture is touched.
    if (!texture || !renderer || !renderer->GetD3DDevice() ||
        NiDynamicCast<NiSourceCubeMap>(texture)) {
        return nullptr;
    }
    // Plain new is needed because the constructor is protected and out of reach of
    // std::make_unique. The smart pointer frees the data if Build fails.
    std::unique_ptr<NiDX9SourceTextureData> data(new NiDX9SourceTextureData(texture, renderer));
    // Without the direct-load hint the device read is not even tried. When it is tried and fails,
    // the same bytes are decoded again below as ordinary pixel data.
    if (!texture->GetLoadDirectToRendererHint() ||
        !data->ReadMemoryIntoTexture(bytes, size, extension, texture->GetFormatPrefs())) {
        std::unique_ptr<NiImageReader> reader = ReaderFor(extension);
        if (reader && bytes && size > 0 && size <= MAX_FILE_SIZE) {
            NiMemStream stream(bytes, static_cast<unsigned int>(size));
            // Build works from the texture's pixel data, so the decoded image must be stored there
            // first. With no reader or an unusable size this step is skipped, and Build is left
            // with what the texture already has.
            texture->SetSourcePixelData(reader->ReadFile(stream, nullptr));
        }
        // Build starts on a fresh object instead of the one the direct read was tried on.
        data.reset(new NiDX9SourceTextureData(texture, renderer));
        if (!data->Build(texture)) {
            return nullptr;
        }
    }
    // Ownership passes to the texture's renderer-data slot; the returned pointer is only borrowed
    // and must not be deleted by the caller.
    NiDX9SourceTextureData* result = data.release();
    texture->SetRendererData(result);
    return result;
}
