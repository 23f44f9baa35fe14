#pragma once
// The engine object a texture map refers to. The renderer keeps its own data for each
// texture (made on demand, owned by the texture). Every live texture is on a
// process-wide list, oldest first, guarded by one lock: palettes search it by name.
// Cloning a scene shares its textures.

#include "engine/core/NiObjectNET.h"
#include "engine/core/RecursiveLock.h"

#include <cstdint>
#include <memory>

class NiTexture : public NiObjectNET {
    NiDeclareRTTI;

public:
    // How the renderer should store the image; it interprets the values.
    enum PixelLayout : std::uint32_t {
        PIX_DEFAULT = 6, // the renderer chooses
    };
    enum AlphaFormat : std::uint32_t {
        ALPHA_DEFAULT = 3,
    };
    enum MipFlag : std::uint32_t {
        MIP_NO = 0,
        MIP_YES = 1,
        MIP_DEFAULT = 2,
    };
    struct FormatPrefs {
        std::uint32_t m_ePixelLayout = PIX_DEFAULT;
        std::uint32_t m_eAlphaFmt = ALPHA_DEFAULT;
        std::uint32_t m_eMipMapped = MIP_DEFAULT;
        bool operator==(const FormatPrefs&) const = default;
    };

    // The renderer's object for a texture.
    class RendererData {
    public:
        virtual ~RendererData() = default;
        virtual std::uint32_t GetWidth() const = 0;
        virtual std::uint32_t GetHeight() const = 0;
    };

    ~NiTexture() override;

    virtual std::uint32_t GetWidth() const { return 0; }
    virtual std::uint32_t GetHeight() const { return 0; }

    const FormatPrefs& GetFormatPrefs() const { return m_kFormatPrefs; }
    void SetFormatPrefs(const FormatPrefs& prefs) { m_kFormatPrefs = prefs; }
    RendererData* GetRendererData() const { return m_pkRendererData.get(); }
    // The texture owns the data; the old data is deleted.
    void SetRendererData(RendererData* data) { m_pkRendererData.reset(data); }

    // The live textures, oldest first; hold the lock while walking.
    static RecursiveLock& GetListLock();
    static NiTexture* GetListHead();
    NiTexture* GetListNext() const { return m_pkNext; }

    // The preferences new textures take where none are given.
    static const FormatPrefs& GetDefaultFormatPrefs();
    static void SetDefaultFormatPrefs(const FormatPrefs& prefs);

    // Textures are shared by clones.
    NiObject* MakeClone(NiCloneContext& context) override;
    void GetDebugStrings(NiDebugStringArray& strings) const override;

protected:
    NiTexture();

    FormatPrefs m_kFormatPrefs;
    std::unique_ptr<RendererData> m_pkRendererData;

private:
    NiTexture* m_pkPrev = nullptr; // the next older
    NiTexture* m_pkNext = nullptr; // the next newer
};

NiSmartPointer(NiTexture);
