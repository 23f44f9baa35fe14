#pragma once
// The screen effects on a recording renderer: a renderer that makes rendered textures,
// render target groups and a 640 x 480 back buffer with a depth buffer, and writes every
// group it is told to use, every draw and every buffer copy to a log, naming the objects
// the test named; a shader factory that knows a chosen set of shader names; and the
// global shader constants the effects write.

#include "effects/CScreenEffect.h"
#include "effects/ScreenEffectMgr.h"
#include "engine/core/NiMainLibrary.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiShaderFactory.h"
#include "engine/geometry/NiGeometryLibrary.h"
#include "engine/renderer_dx9/NiD3DShaderFactory.h"
#include "world/WorldConfigList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace screen_effect_test {

// Every name the effects look a shader up by.
inline const std::vector<std::string> kAllScreenShaders = {
    "FxDOFEffect",          "FxDOFEffectWithNoMRT", "FxBlur",
    "FxAfterImageEffect",   "FxAfterImage",         "FxGlowScreenEffect",
    "FxDownScale4x4Filter", "FxGlownessBlurringFilter", "FxBlurringFilter",
    "FxHazeScreenEffect",   "FxHazeRender"};

// The global constants the effects write, with their sizes in bytes.
inline const std::map<std::string, std::uint32_t> kScreenConstants = {
    {"g_fGlowness", 4},         {"g_fBlendFactor", 4},   {"g_fDownScaleOffsets", 128},
    {"g_fSampleWeights", 256},  {"g_fSampleOffsets", 128}, {"g_ScreenSift", 8},
    {"g_Haze_X_Scale", 4},      {"g_Haze_Y_Scale", 4}};

class BufferData : public Ni2DBuffer::RendererData {
public:
    bool IsValid() const override { return true; }
    const NiPixelFormat* GetPixelFormat() const override { return nullptr; }
};

class RecordingRenderer : public NiRenderer {
public:
    static constexpr std::uint32_t kWidth = 640;
    static constexpr std::uint32_t kHeight = 480;

    RecordingRenderer() {
        m_spBackBuffer = Ni2DBuffer::Create(kWidth, kHeight);
        m_spDepth = NiDepthStencilBuffer::Create(kWidth, kHeight, new BufferData);
        m_spDefault = NiRenderTargetGroup::Create(m_spBackBuffer, this, false, false);
        m_spDefault->AttachDepthStencilBuffer(m_spDepth);
        Name(m_spDefault, "back");
    }

    void Name(const void* object, std::string name) { m_kNames[object] = std::move(name); }
    std::string NameOf(const void* object) const {
        const auto found = m_kNames.find(object);
        return found == m_kNames.end() ? "?" : found->second;
    }

    std::uint32_t GetFlags() const override { return CAPS_NONPOW2_TEXT; }
    std::uint32_t GetMaxBuffersPerGroup() const override { return 4; }
    NiRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefault; }
    NiRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_pkCurrent; }
    NiDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return m_spDepth; }
    Ni2DBuffer* GetDefaultBackBuffer() const override { return m_spBackBuffer; }
    bool IsDepthBufferCompatible(Ni2DBuffer* buffer, NiDepthStencilBuffer* depth) override {
        return buffer && depth && buffer->GetWidth() == depth->GetWidth() &&
               buffer->GetHeight() == depth->GetHeight();
    }
    bool CreateRenderedTextureRendererData(NiRenderedTexture*) override {
        ++m_uiTexturesMade;
        return !m_bRefuseTextures;
    }
    void PurgeTexture(NiTexture* texture) override { Log("purge " + NameOf(texture)); }
    bool FastCopy(Ni2DBuffer* from, Ni2DBuffer* to, const NiRect<int>*, std::uint32_t,
                  std::uint32_t) override {
        Log("copy " + NameOf(from) + " > " + NameOf(to));
        return true;
    }
    void SetBackgroundColor(const NiColorA& color) override { m_kBackground = color; }
    void SetBackgroundColor(const NiColor& color) override {
        m_kBackground = NiColorA(color.r, color.g, color.b, 1.0f);
    }
    void GetBackgroundColor(NiColorA& color) const override { color = m_kBackground; }

    void Log(std::string line) { m_kLog.push_back(std::move(line)); }
    std::vector<std::string> TakeLog() { return std::exchange(m_kLog, {}); }

    std::uint32_t m_uiTexturesMade = 0;
    bool m_bRefuseTextures = false;
    // The background colour at each clear.
    std::vector<NiColorA> m_kClearColours;
    // The name of the shader each draw was made with ("" without one).
    std::vector<std::string> m_kDrawShaders;

protected:
    bool DoBeginFrame() override { return true; }
    bool DoEndFrame() override { return true; }
    bool DoDisplayFrame() override { return true; }
    bool DoBeginUsingRenderTargetGroup(NiRenderTargetGroup* group, std::uint32_t clear) override {
        m_pkCurrent = group;
        Log("begin " + NameOf(group) + " " + std::to_string(clear));
        if (clear != 0) {
            m_kClearColours.push_back(m_kBackground);
        }
        return true;
    }
    bool DoEndUsingRenderTargetGroup() override {
        Log("end " + NameOf(m_pkCurrent));
        m_pkCurrent = nullptr;
        return true;
    }
    bool DoRenderShape(NiTriShape* shape) override;

private:
    Ni2DBufferPtr m_spBackBuffer;
    NiDepthStencilBufferPtr m_spDepth;
    NiRenderTargetGroupPtr m_spDefault;
    NiRenderTargetGroup* m_pkCurrent = nullptr;
    NiColorA m_kBackground;
    std::map<const void*, std::string> m_kNames;
    std::vector<std::string> m_kLog;
};

// Knows the shaders of the names it was given; applying one sets it on the geometry.
class NamedShaderFactory : public NiShaderFactory {
public:
    void Add(const std::string& name) {
        if (!m_kShaders.count(name)) {
            m_kShaders[name] = new NiShader(name.c_str(), 0);
        }
    }
    void Drop(const std::string& name) { m_kShaders.erase(name); }
    NiShader* RetrieveShader(const char* name, std::uint32_t, bool) override {
        const auto found = m_kShaders.find(name ? name : "");
        return found == m_kShaders.end() ? nullptr : found->second.Get();
    }
    bool DoApplyShader(NiGeometry* geometry, NiShader* shader) override;
    bool RemoveShaderFromGeometry(NiGeometry* geometry) override;

private:
    std::map<std::string, NiShaderPtr> m_kShaders;
};

// The fixture: engine, renderer inside a frame with the back buffer in use, the shader
// factory with every screen shader (tests drop some), the global constants, and no
// screen-effect manager or registered configuration object left behind.
class ScreenEffectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The float values of a global constant.
    std::vector<float> Constant(const char* name) const;
    // Names the effect's group, quad and target texture (and its buffer) "<name>",
    // "<name> quad" and "<name> target".
    void NameEffect(const CScreenEffect* effect, const std::string& name);
    // Ends the frame and starts the next one with the back buffer in use (cleared).
    void NextFrame();

    NiPointer<RecordingRenderer> m_spRenderer;
    NiPointer<NamedShaderFactory> m_spFactory;
};

} // namespace screen_effect_test
