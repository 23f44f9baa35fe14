// Loading and saving source textures, and sharing them through a stream's palette.

#include "engine/core/NiSourceTexture.h"

#include "engine/core/NiFile.h"
#include "engine/core/NiImageConverter.h"
#include "engine/core/NiSearchPath.h"
#include "engine/core/NiStream.h"

namespace {
using SourceTextureVersionWord = std::uint32_t;
constexpr SourceTextureVersionWord SourceTextureVersion(std::uint32_t a, std::uint32_t b,
                                                        std::uint32_t c, std::uint32_t d) {
    return NiStream::GetVersion(a, b, c, d);
}
// From this version a texture carries both a name and a pixel-data link, whatever its external
// flag says.
constexpr SourceTextureVersionWord kPixelLinkAlwaysVersion = SourceTextureVersion(10, 0, 1, 4);
constexpr SourceTextureVersionWord kLoadDirectlyVersion = SourceTextureVersion(10, 1, 0, 103);
} // namespace

bool NiSourceTexture::LoadCurrentLayout(NiStream& stream) {
    NiBinaryStream& in = *stream.GetInputStream();
    const SourceTextureVersionWord version = stream.GetFileVersion();
    bool external = false;
    NiHeapString fileName;
    if (!stream.ReadBool(external)) {
        return false;
    }
    std::uint32_t pixelLinks = 0;
    if (version >= kPixelLinkAlwaysVersion) {
        if (!stream.ReadCString(fileName) || !stream.ReadLinkId()) {
            return false;
        }
        pixelLinks = 1;
    } else if (external) {
        if (!stream.ReadCString(fileName)) {
            return false;
        }
    } else {
        bool hasPixelData = false;
        if (!stream.ReadBool(hasPixelData) || (hasPixelData && !stream.ReadLinkId())) {
            return false;
        }
        pixelLinks = hasPixelData ? 1 : 0;
    }
    // Pushed even when it is 0, because ResolveLinks takes one count per texture; without it, that
    // call would take the next object's count.
    stream.PushLinkCount(pixelLinks);
    if (!in.ReadUInt32(m_kFormatPrefs.m_ePixelLayout) ||
        !in.ReadUInt32(m_kFormatPrefs.m_eMipMapped) || !in.ReadUInt32(m_kFormatPrefs.m_eAlphaFmt) ||
        !stream.ReadBool(m_bStatic) ||
        (version >= kLoadDirectlyVersion && !stream.ReadBool(m_bLoadDirectly))) {
        return false;
    }
    // Layouts that old files knew under other numbers.
    if ((version < SourceTextureVersion(3, 3, 0, 12) && m_kFormatPrefs.m_ePixelLayout == 4) ||
        (version >= SourceTextureVersion(3, 3, 0, 12) &&
         version <= SourceTextureVersion(5, 0, 0, 0) && m_kFormatPrefs.m_ePixelLayout == 5)) {
        m_kFormatPrefs.m_ePixelLayout = PIX_DEFAULT;
    }
    SetFilename(fileName.Get());
    FindImageAndShare(stream, external);
    return true;
}

bool NiSourceTexture::LoadBinary(NiStream& stream) {
    // The palette may replace this object in the stream while it loads.
    NiSourceTexturePtr self = this;
    // Cleared before LoadCurrentLayout, which may set it through FindImageAndShare.
    m_bSharedAway = false;
    return NiTexture::LoadBinary(stream) && LoadCurrentLayout(stream);
}

// Gives this texture's slot in the stream to one the palette already holds, or else stores this
// one there. An external name is tried under each path the search offers; if none matches, the
// platform name stays as it was and nothing is stored.
void NiSourceTexture::FindImageAndShare(NiStream& stream, bool external) {
    if (!m_kPlatformFilename.IsPresent()) {
        return;
    }
    if (!external) {
        // Pixel data in the file that still carries a name: shared under that name.
        NiTexture* shared = stream.FindTexture(m_kPlatformFilename.Get(), this);
        if (shared && shared != this) {
            stream.ShareObject(shared);
            m_bSharedAway = true;
        } else {
            stream.StoreTexture(m_kPlatformFilename.Get(), this);
        }
        return;
    }
    NiSearchPath* search = stream.GetSearchPath();
    if (!search) {
        return;
    }
    // Two passes run over the same candidates: the first asks the palette about every path, and
    // the second opens files. A texture already loaded from a later path therefore wins over an
    // unread file on an earlier one.
    search->SetFilePath(m_kPlatformFilename.Get());
    std::string candidate;
    search->Reset();
    while (search->GetNextSearchPath(candidate)) {
        if (candidate.size() > MAX_PLATFORM_NAME) {
            continue;
        }
        NiTexture* shared = stream.FindTexture(candidate.c_str(), this);
        if (shared && shared != this) {
            m_kPlatformFilename.Set(candidate);
            stream.ShareObject(shared);
            m_bSharedAway = true;
            return;
        }
    }
    search->Reset();
    while (search->GetNextSearchPath(candidate)) {
        if (candidate.size() <= MAX_PLATFORM_NAME &&
            NiFile::CanOpen(candidate.c_str(), NiFile::READ_ONLY)) {
            m_kPlatformFilename.Set(candidate);
            // Stored under the path that opened, which is what the first pass of a later texture
            // will ask for.
            stream.StoreTexture(candidate.c_str(), this);
            return;
        }
    }
}

void NiSourceTexture::ResolveLinks(NiStream& stream) {
    // The base class goes first, as it does in LoadBinary, because link ids are taken in the order
    // they were read.
    NiTexture::ResolveLinks(stream);
    const std::uint32_t pixelLinks = stream.ReadLinkCount();
    for (std::uint32_t i = 0; i < pixelLinks; ++i) {
        // A null link is accepted and leaves the texture without pixel data; an object of another
        // class marks the file damaged.
        NiObject* linked = stream.TakeNextLinkedObject();
        m_spSrcPixelData = NiDynamicCast<NiPixelData>(linked);
        if (linked && !m_spSrcPixelData) {
            stream.MarkDamaged("texture pixel-data link to another kind of object");
        }
    }
}

void NiSourceTexture::AfterResolveLinks(NiStream& stream) {
    NiTexture::AfterResolveLinks(stream);
    if (m_bSharedAway) {
        // Another texture stands for this one; nothing of this object is used.
        return;
    }
    // The lock is recursive, so a thread that already holds it can come through here. The result
    // is not used: a renderer's refusal does not stop the load.
    RecursiveLockGuard guard(NiStreamLock());
    CreateRendererData();
}

bool NiSourceTexture::RegisterForSaving(NiStream& stream) {
    if (!NiTexture::RegisterForSaving(stream)) {
        return false;
    }
    if (m_spSrcPixelData) {
        // SaveBinary writes a link to the pixel data, so the data has to be registered with the
        // stream as well.
        m_spSrcPixelData->RegisterForSaving(stream);
    }
    return true;
}

// Writes the newest layout that LoadCurrentLayout reads, in the same order, and stops at the first
// failed write. The external flag is true exactly when there is no pixel data. The file name is
// saved as given; the platform name is not, since loading makes it again.
bool NiSourceTexture::SaveBinary(NiStream& stream) {
    NiBinaryStream& out = *stream.GetOutputStream();
    return NiTexture::SaveBinary(stream) && stream.WriteBool(!m_spSrcPixelData) &&
           stream.WriteCString(m_kFilename) && stream.SaveLinkID(m_spSrcPixelData) &&
           out.WriteUInt32(m_kFormatPrefs.m_ePixelLayout) &&
           out.WriteUInt32(m_kFormatPrefs.m_eMipMapped) &&
           out.WriteUInt32(m_kFormatPrefs.m_eAlphaFmt) && stream.WriteBool(m_bStatic) &&
           stream.WriteBool(m_bLoadDirectly);
}

bool NiSourceTexture::EqualsObject(const NiObject* other) const {
    if (!NiTexture::EqualsObject(other)) {
        return false;
    }
    // The cast relies on the base comparison to turn away objects of other classes.
    const auto* texture = static_cast<const NiSourceTexture*>(other);
    if (!(m_kFilename == texture->m_kFilename)) {
        return false;
    }
    // The first half settles the case where one side has no pixel data, so the deep comparison
    // runs with both present. The platform names are not compared.
    if ((m_spSrcPixelData == nullptr) != (texture->m_spSrcPixelData == nullptr) ||
        (m_spSrcPixelData && !m_spSrcPixelData->EqualsObject(texture->m_spSrcPixelData))) {
        return false;
    }
    return m_kFormatPrefs == texture->m_kFormatPrefs && m_bStatic == texture->m_bStatic &&
           m_bLoadDirectly == texture->m_bLoadDirectly;
}
