#pragma once
// The render, texture-stage or sampler states of a binary shader, pass or stage, kept as
// the engine's own state numbers and values (see NSBStateVocabulary) in the order they
// were first set. Building a shader converts them into a Direct3D state group.

#include "engine/core/NiHeapString.h"

#include <cstdint>
#include <memory>
#include <vector>

class NiBinaryStream;
class NiD3DRenderStateGroup;
class NiD3DTextureStageGroup;

class NSBStateGroup {
public:
    class NSBSGEntry {
    public:
        static constexpr std::uint32_t FLAG_SAVE = 0x1;
        static constexpr std::uint32_t FLAG_DISABLED = 0x2;
        // A sampler state whose value comes from the texture map's clamp or filter mode.
        static constexpr std::uint32_t FLAG_USEMAPVALUE = 0x4;

        std::uint32_t GetFlags() const { return m_uiFlags; }
        void SetFlags(std::uint32_t flags) { m_uiFlags = flags; }
        std::uint32_t GetState() const { return m_uiState; }
        void SetState(std::uint32_t state) { m_uiState = state; }
        std::uint32_t GetValue() const { return m_uiValue; }
        void SetValue(std::uint32_t value) { m_uiValue = value; }
        bool IsSaved() const { return (m_uiFlags & FLAG_SAVE) != 0; }
        bool IsDisabled() const { return (m_uiFlags & FLAG_DISABLED) != 0; }
        bool UsesMapValue() const { return (m_uiFlags & FLAG_USEMAPVALUE) != 0; }
        const char* GetAttributeName() const { return m_kAttribute.Get(); }
        void SetAttributeName(const char* name);

        bool SaveBinary(NiBinaryStream& stream) const;
        bool LoadBinary(NiBinaryStream& stream);

    private:
        std::uint32_t m_uiFlags = 0;
        std::uint32_t m_uiState = 0xFFFFFFFF;
        std::uint32_t m_uiValue = 0xFFFFFFFF;
        NiHeapString m_kAttribute;
    };

    NSBStateGroup() = default;
    NSBStateGroup(const NSBStateGroup&) = delete;
    NSBStateGroup& operator=(const NSBStateGroup&) = delete;

    // A state already in the group takes the value (the overwrite is reported), follows
    // `save`, loses its disabled mark and keeps its use-map-value mark; a new state is
    // appended.
    void SetState(std::uint32_t state, std::uint32_t value, bool save, bool useMapValue = false);
    // Walks the entries in order; null past the last.
    NSBSGEntry* GetFirstState();
    NSBSGEntry* GetNextState();
    std::uint32_t GetStateCount() const { return static_cast<std::uint32_t>(m_kEntries.size()); }
    NSBSGEntry* FindState(std::uint32_t state) const;

    // Count, then the entries in order; read entries are appended (duplicates kept).
    bool SaveBinary(NiBinaryStream& stream) const;
    bool LoadBinary(NiBinaryStream& stream);

    // Each enabled entry whose state and value convert is set on the group; false only
    // for an empty state group.
    bool SetupRenderStateGroup(NiD3DRenderStateGroup& group) const;
    bool SetupTextureStageGroup(NiD3DTextureStageGroup& group) const;
    // Use-map-value entries are stored as 0x7FFFFFFF with their mark, to be resolved per
    // geometry; other values are converted.
    bool SetupSamplerStageGroup(NiD3DTextureStageGroup& group) const;

private:
    std::vector<std::unique_ptr<NSBSGEntry>> m_kEntries;
    std::size_t m_uiIterator = 0;
};
