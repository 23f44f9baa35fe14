#pragma once
// The two shared mask shaders of the window framework (with and without alpha blending).
// They are made at start-up and released at shut-down. The renderer's default shader they
// build on is not in the engine yet, so for now they are only the shared objects with
// their names; drawing with them comes with it.

#include "engine/core/NiPointer.h"
#include "engine/core/NiRefObject.h"

class MaskShader : public NiRefObject {
public:
    // The shared shader, made on the first call.
    static MaskShader* GetInstance();
    // Releases the shared shader.
    static void ReleaseInstance();
    static bool HasInstance() { return ms_spInstance != nullptr; }

    virtual const char* GetName() const { return "MaskShader"; }
    virtual bool IsAlphaBlended() const { return true; }

protected:
    MaskShader() = default;

private:
    static NiPointer<MaskShader> ms_spInstance;
};

class MaskShader_NoAlphaBlend : public MaskShader {
public:
    static MaskShader_NoAlphaBlend* GetInstance();
    static void ReleaseInstance();
    static bool HasInstance() { return ms_spInstance != nullptr; }

    const char* GetName() const override { return "MaskShader_NoAlphaBlend"; }
    bool IsAlphaBlended() const override { return false; }

private:
    MaskShader_NoAlphaBlend() = default;
    static NiPointer<MaskShader_NoAlphaBlend> ms_spInstance;
};
