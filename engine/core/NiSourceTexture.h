#pragma once
// A texture whose image comes from a file or from pixel data in memory. The renderer's
// data is made as soon as a texture is created or loaded; around the creation of
// textures whose pixels are not needed afterwards, callers may ask for the pixel data to
// be released once the renderer has it (and bring it back with LoadPixelDataFromFile).
//
// A texture read from a NIF file finds its image through the stream's search path (in any
// letter case below the data folder) and is shared through the stream's texture palette:
// a second file naming the same image gets the first texture.

#include "engine/core/NiHeapString.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiTexture.h"

class NiSourceTexture : public NiTexture {
    NiDeclareRTTI;

public:
    // File names longer than this do not fit the platform file name.
    static constexpr std::size_t MAX_PLATFORM_NAME = 259;

    NiSourceTexture();
    ~NiSourceTexture() override;
    static NiObject* CreateObject();

    // A texture for the image file, with its renderer data; null when the renderer
    // refuses to make it.
    static NiSourceTexture* CreateFromFile(const char* fileName, const FormatPrefs& prefs,
                                           bool loadDirectly = false);
    // The same over pixel data in memory (no file name).
    static NiSourceTexture* CreateFromPixelData(NiPixelData* pixelData, const FormatPrefs& prefs);

    // Renderer data's size when it exists, else level 0 of the pixel data, else 0.
    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;

    // When there is a file name and no pixel data, the global image converter reads the
    // platform file name; the result (possibly null) becomes the pixel data.
    virtual void LoadPixelDataFromFile();
    virtual void ReleasePixelData();
    // With a global renderer, it makes its data for the texture (false when it refuses);
    // then, when release-after-upload is set, the texture has data and is static, the
    // pixel data goes. True without a renderer.
    virtual bool CreateRendererData();

    const char* GetFilename() const { return m_kFilename.Get(); }
    const char* GetPlatformFilename() const { return m_kPlatformFilename.Get(); }
    // The platform file name is made from the file name.
    void SetFilename(const char* fileName);
    NiPixelData* GetSourcePixelData() const { return m_spSrcPixelData; }
    void SetSourcePixelData(NiPixelData* pixelData) { m_spSrcPixelData = pixelData; }
    bool GetStatic() const { return m_bStatic; }
    void SetStatic(bool isStatic) { m_bStatic = isStatic; }
    bool GetLoadDirectToRendererHint() const { return m_bLoadDirectly; }
    void SetLoadDirectToRendererHint(bool loadDirectly) { m_bLoadDirectly = loadDirectly; }

    // Always true in this system: renderer data is made when a texture is made or loaded.
    static bool GetCreateRendererDataAtOnce() { return true; }
    static bool GetReleasePixelDataAfterUpload();
    static void SetReleasePixelDataAfterUpload(bool release);

    bool LoadBinary(NiStream& stream) override;
    void ResolveLinks(NiStream& stream) override;
    void AfterResolveLinks(NiStream& stream) override;
    bool RegisterForSaving(NiStream& stream) override;
    bool SaveBinary(NiStream& stream) override;
    bool EqualsObject(const NiObject* other) const override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    // The name, preferences and static flag of the current layout.
    bool LoadCurrentLayout(NiStream& stream);
    // Finds the image through the stream's search path and shares the texture through
    // its palette (see the class comment).
    void FindImageAndShare(NiStream& stream, bool external);
    // A new texture with the renderer's data made; null (and destroyed) when refused.
    static NiSourceTexture* Finish(NiSourceTexture* texture);

    NiHeapString m_kFilename;
    NiHeapString m_kPlatformFilename;
    NiPixelDataPtr m_spSrcPixelData;
    bool m_bStatic = true;
    bool m_bLoadDirectly = false;
    // During a load: this object's links went to a texture shared through the palette.
    bool m_bSharedAway = false;
};

NiSmartPointer(NiSourceTexture);
