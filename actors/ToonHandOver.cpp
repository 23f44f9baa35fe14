/*
 * Lends the shared toon shader to a screen's own camera and outline width, then restores it.
 */
#include "actors/ToonHandOver.h"

#include "actors/CarToonShader.h"
#include "engine/core/NiCamera.h"

ToonHandOver::ToonHandOver() = default;
ToonHandOver::~ToonHandOver() = default;

void ToonHandOver::Take(NiCamera* pkCamera, float fOutlineWidth) {
    CarToonShader& kToon = CarToonShader::GetInstance();
    // Only the first Take saves: with camera A set, Take(B) then Take(C) still remembers A, so
    // GiveBack restores A and not B.
    if (!m_bTaken) {
        m_spSavedCamera = kToon.GetCamera();
        m_bTaken = true;
    }
    kToon.SetCamera(pkCamera);
    kToon.SetOutlineWidth(fOutlineWidth);
}

void ToonHandOver::GiveBack() {
    if (!m_bTaken) {
        return;
    }
    CarToonShader& kToon = CarToonShader::GetInstance();
    kToon.SetOutlineWidth(CarToonShader::kGameOutlineWidth);
    kToon.SetCamera(m_spSavedCamera);
    m_spSavedCamera = nullptr;
    m_bTaken = false;
}
