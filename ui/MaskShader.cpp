#include "ui/MaskShader.h"

NiPointer<MaskShader> MaskShader::ms_spInstance;
NiPointer<MaskShader_NoAlphaBlend> MaskShader_NoAlphaBlend::ms_spInstance;

MaskShader* MaskShader::GetInstance() {
    if (!ms_spInstance) {
        ms_spInstance = new MaskShader();
    }
    return ms_spInstance;
}

void MaskShader::ReleaseInstance() {
    ms_spInstance = nullptr;
}

MaskShader_NoAlphaBlend* MaskShader_NoAlphaBlend::GetInstance() {
    if (!ms_spInstance) {
        ms_spInstance = new MaskShader_NoAlphaBlend();
    }
    return ms_spInstance;
}

void MaskShader_NoAlphaBlend::ReleaseInstance() {
    ms_spInstance = nullptr;
}
