/*
 * Builds textures from an image file or from pixels in memory and has the global renderer make its
 * data for them. Both factories set every input first and end in Finish, which calls
 * CreateRendererData and gives up the texture when the renderer refuses. The pixel data can go
 * once it has been uploaded, so the size queries ask the renderer's data first. One release flag
 * is shared by all textures; it is atomic, so threads may read and set it.
 */
#include "engine/core/NiSourceTexture.h"

#include "engine/core/NiImageConverter.h"
#include "engine/core/NiRenderer.h"

#include <atomic>

NiImplementRTTI(NiSourceTexture, NiTexture);

namespace {
std::atomic<bool> g_bReleasePixelDataAfterUpload{false};
} // namespace

NiSourceTexture::NiSourceTexture() = default;

NiSourceTexture::~NiSourceTexture() = default;

NiObject* NiSourceTexture::CreateObject() {
    return new NiSourceTexture;
}

bool NiSourceTexture::GetReleasePixelDataAfterUpload() {
    return g_bReleasePixelDataAfterUpload.load();
}

void NiSourceTexture::SetReleasePixelDataAfterUpload(bool release) {
    g_bReleasePixelDataAfterUpload.store(release);
}

NiSourceTexture* NiSourceTexture::Finish(NiSourceTexture* texture) {
    if (!texture->CreateRendererData()) {
        // The new texture has no owner yet, so this pointer takes the first reference and drops it
        // on return.
        NiSourceTexturePtr discard = texture; // destroyed with the last reference
        return nullptr;
    }
    return texture;
}

NiSourceTexture* NiSourceTexture::CreateFromFile(const char* fileName, const FormatPrefs& prefs,
                                                 bool loadDirectly) {
    auto* texture = new NiSourceTexture;
    texture->m_kFormatPrefs = prefs;
    texture->m_bLoadDirectly = loadDirectly;
    // The name must be in place before Finish, because the renderer is handed the texture there.
    texture->SetFilename(fileName);
    return Finish(texture);
}

NiSourceTexture* NiSourceTexture::CreateFromPixelData(NiPixelData* pixelData,
                                                      const FormatPrefs& prefs) {
    auto* texture = new NiSourceTexture;
    texture->m_kFormatPrefs = prefs;
    texture->m_spSrcPixelData = pixelData;
    return Finish(texture);
}

void NiSourceTexture::SetFilename(const char* fileName) {
    // The two names change together: a null name clears the platform name too, so no image of an
    // earlier name is looked up.
    m_kFilename.Set(fileName);
    if (fileName) {
        m_kPlatformFilename.Set(NiImageConverter::ConvertFilenameToPlatform(fileName));
    } else {
        m_kPlatformFilename.Clear();
    }
}

std::uint32_t NiSourceTexture::GetWidth() const {
    if (m_pkRendererData) {
        return m_pkRendererData->GetWidth();
    }
    return m_spSrcPixelData ? m_spSrcPixelData->GetWidth(0) : 0;
}

std::uint32_t NiSourceTexture::GetHeight() const {
    if (m_pkRendererData) {
        return m_pkRendererData->GetHeight();
    }
    return m_spSrcPixelData ? m_spSrcPixelData->GetHeight(0) : 0;
}

void NiSourceTexture::LoadPixelDataFromFile() {
    // Pixel data already present is kept; to read the file again, call ReleasePixelData first.
    if (!m_kFilename.IsPresent() || m_spSrcPixelData) {
        return;
    }
    if (NiImageConverter* converter = NiImageConverter::GetImageConverter()) {
        m_spSrcPixelData = converter->ReadImageFile(m_kPlatformFilename.Get(), nullptr);
    }
}

void NiSourceTexture::ReleasePixelData() {
    m_spSrcPixelData = nullptr;
}

bool NiSourceTexture::CreateRendererData() {
    if (NiRenderer* renderer = NiRenderer::GetRenderer()) {
        if (!renderer->CreateSourceTextureRendererData(this)) {
            return false;
        }
    }
    // Without renderer data the pixels are the texture's one image, so they stay.
    if (GetReleasePixelDataAfterUpload() && m_pkRendererData && m_bStatic) {
        ReleasePixelData();
    }
    return true;
}

void NiSourceTexture::GetDebugStrings(NiDebugStringArray& strings) const {
    NiTexture::GetDebugStrings(strings);
    strings.push_back(NiMakeDebugHeader("NiSourceTexture"));
}
