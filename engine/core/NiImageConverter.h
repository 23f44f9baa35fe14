#pragma once
// Reading images from files and converting pixel data between formats. The base
// converter only reads images stored as NIF files (a file holding one pixel-data object)
// and converts nothing; the image library installs a converter with the real readers.
// One global converter, reference counted: the main library's start-up installs a plain
// one and its shut-down releases it.

#include "engine/core/NiPixelData.h"
#include "engine/core/NiRefObject.h"
#include "engine/core/NiStream.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <string>

class NiBinaryStream;

// What an image file holds, as its header tells.
struct NiImageInfo {
    NiPixelFormat m_kFormat;
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    bool m_bMipmapped = false;
    std::uint32_t m_uiFaces = 0;
};

class NiImageReader {
public:
    virtual ~NiImageReader() = default;
    // `extension` with its dot (".tga").
    virtual bool CanReadFile(const char* extension) const = 0;
    // The image of an open file; null when it holds none. `existing` may be reused.
    virtual NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) = 0;
    virtual bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) = 0;
};

// Images saved as NIF files. Reads are serialised: loading threads may share the reader.
class NiNIFImageReader : public NiImageReader {
public:
    bool CanReadFile(const char* extension) const override;
    // The file's only top object when it is pixel data; null otherwise.
    NiPixelDataPtr ReadFile(NiBinaryStream& file, NiPixelData* existing) override;
    bool ReadHeader(NiBinaryStream& file, NiImageInfo& info) override;

private:
    RecursiveLock m_kLock;
    NiStream m_kStream;
};

class NiImageConverter : public NiRefObject {
public:
    NiImageConverter() = default;
    ~NiImageConverter() override = default;

    virtual bool ReadImageFileInfo(const char* fileName, NiImageInfo& info);
    virtual NiPixelDataPtr ReadImageFile(const char* fileName, NiPixelData* existing);
    // The base converts nothing: only equal formats "convert".
    virtual bool CanConvertPixelData(const NiPixelFormat& source, const NiPixelFormat& target);
    // Null when the formats differ; the target itself when it is the source; a target of
    // the same format and level-0 size with no more levels than the source filled from
    // the source; otherwise a copy of the source.
    virtual NiPixelDataPtr ConvertPixelData(const NiPixelData& source, const NiPixelFormat& target,
                                            NiPixelData* optionalTarget, bool mipmap);

    // The name as this platform opens it: data paths keep their Windows form (files are
    // found in any letter case), at most 259 characters.
    static std::string ConvertFilenameToPlatform(const char* fileName);

    static NiImageConverter* GetImageConverter();
    // Takes a reference to the new converter and releases the old one.
    static void SetImageConverter(NiImageConverter* converter);

protected:
    NiNIFImageReader m_kReader;

private:
    // The reader for the name's extension, opened file in `file`; null when none.
    NiImageReader* OpenForReading(const char* fileName, std::unique_ptr<NiBinaryStream>& file);
};

using NiImageConverterPtr = NiPointer<NiImageConverter>;
