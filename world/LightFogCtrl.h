#pragma once
// Drives the map's light and fog animation with the game clock: the material colours of
// the animation's "Fog", "Light" and "BackGround" objects follow the time of day, ten
// seconds of animation keys spanning one game day. The field scene reads the three
// materials' diffuse colours after each update.

#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiPointer.h"

#include <vector>

class NiNode;
class NiTimeController;

class LightFogCtrl {
public:
    LightFogCtrl();
    virtual ~LightFogCtrl();
    LightFogCtrl(const LightFogCtrl&) = delete;
    LightFogCtrl& operator=(const LightFogCtrl&) = delete;

    // Takes the materials of "Fog", "Light" and "BackGround" (in this order) below the
    // root with their colour controllers. False for a null root or at the first name
    // missing (or without geometry): the slots filled before it stay filled.
    bool Attach(NiNode* pkRoot);
    // Runs the controllers at the game time of the frame time.
    void Update(float fTime);
    // Drops the materials and the controller list.
    void Clear();

    NiMaterialProperty* GetFogMaterial() const { return m_spFog; }
    NiMaterialProperty* GetLightMaterial() const { return m_spLight; }
    NiMaterialProperty* GetBackgroundMaterial() const { return m_spBackground; }
    float GetFrequency() const { return m_fFrequency; }
    const std::vector<NiTimeController*>& GetControllers() const { return m_kControllers; }

    // 1 / (game-day length / 10).
    static float FrequencyFor(float fDayLength);

private:
    void AddController(NiTimeController* pkController);

    std::vector<NiTimeController*> m_kControllers;
    float m_fFrequency;
    NiPointer<NiMaterialProperty> m_spFog;
    NiPointer<NiMaterialProperty> m_spLight;
    NiPointer<NiMaterialProperty> m_spBackground;
};

// The game clock of the world: the running game seconds at the frame time (the clock
// advances) and the game day's length; the frame time and 14400 without the login data.
float WorldGameTime(float fTime);
float WorldGameDayLength();
