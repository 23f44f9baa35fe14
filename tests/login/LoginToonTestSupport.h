#pragma once
// The shared toon settings the login road's rooms take over, given to CarToonShader for
// one test: a game camera and the game's outline width, as the program has them outside
// the rooms. Gone again (the application's settings in use) when the probe ends.

#include "actors/CarToonShader.h"
#include "engine/core/NiCamera.h"
#include "engine/shaders/WdRkToonExtraData.h"

#include <gtest/gtest.h>

class LoginToonProbe {
public:
    LoginToonProbe() {
        m_spSettings->m_fLineSize = CarToonShader::kGameOutlineWidth;
        m_spSettings->m_pCamera = m_spGameCamera;
        CarToonShader::GetInstance().SetToonSettings(m_spSettings);
    }
    ~LoginToonProbe() { CarToonShader::GetInstance().SetToonSettings(nullptr); }
    LoginToonProbe(const LoginToonProbe&) = delete;
    LoginToonProbe& operator=(const LoginToonProbe&) = delete;

    // The room's camera and width are what the outline uses.
    void ExpectTaken(const NiCamera* pkRoomCamera, float fWidth) const {
        ASSERT_NE(pkRoomCamera, nullptr);
        EXPECT_EQ(CarToonShader::GetInstance().GetCamera(), pkRoomCamera);
        EXPECT_FLOAT_EQ(CarToonShader::GetInstance().GetOutlineWidth(), fWidth);
    }
    // The game's camera and width are back.
    void ExpectGivenBack() const {
        EXPECT_EQ(CarToonShader::GetInstance().GetCamera(), m_spGameCamera);
        EXPECT_FLOAT_EQ(CarToonShader::GetInstance().GetOutlineWidth(),
                        CarToonShader::kGameOutlineWidth);
    }

private:
    NiCameraPtr m_spGameCamera = new NiCamera;
    WdRkToonExtraDataPtr m_spSettings = new WdRkToonExtraData;
};
