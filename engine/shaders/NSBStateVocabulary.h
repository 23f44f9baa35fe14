#pragma once
// The engine's own numbering of render, texture-stage and sampler states and of vertex
// packing, as binary shader files keep them, with the names the text shaders use and the
// conversions to Direct3D 9 values made when a shader is built. Pure functions over
// fixed tables.

#include <cstdint>

class NSBStateVocabulary {
public:
    // An unknown (or missing) render-state name, and a state that exists on other
    // platforms only.
    static constexpr std::uint32_t INVALID = 0x7FFFFFFF;
    static constexpr std::uint32_t DEPRECATED = 0x7FFFFFFE;
    // Render-state numbers 0..108.
    static constexpr std::uint32_t RENDER_STATE_COUNT = 109;
    // A packing entry without a usage: the usage follows from its input.
    static constexpr std::uint32_t USAGE_FROM_INPUT = 14;

    // The number of a render state's name (any letter case).
    static std::uint32_t GetRenderStateIndex(const char* name);
    // The engine value of a value name for a render state; false for a missing name or
    // one not valid for the state. A name without Direct3D 9 meaning gives DEPRECATED.
    static bool GetRenderStateValue(std::uint32_t state, const char* name, std::uint32_t& value);
    // The render state's name, or null.
    static const char* GetRenderStateName(std::uint32_t state);

    // Conversions to Direct3D 9; false when the number or value has no counterpart.
    static bool ToD3DRenderState(std::uint32_t state, std::uint32_t& d3dState);
    static bool ToD3DRenderStateValue(std::uint32_t state, std::uint32_t value,
                                      std::uint32_t& d3dValue);
    static bool ToD3DTextureStageState(std::uint32_t state, std::uint32_t& d3dState);
    static bool ToD3DTextureStageValue(std::uint32_t state, std::uint32_t value,
                                       std::uint32_t& d3dValue);
    static bool ToD3DSamplerValue(std::uint32_t state, std::uint32_t value,
                                  std::uint32_t& d3dValue);
    // The D3DDECLTYPE of a packing data type, -1 for none.
    static std::int32_t ToD3DDeclType(std::uint32_t dataType);

    static const char* GetPackingDataTypeName(std::uint32_t dataType);
    static const char* GetPackingInputName(std::uint32_t input);
};
