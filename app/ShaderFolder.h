#pragma once
// Loading the program's shader folder at start-up and the game's toon (outline) shading
// shared by every character.

#include "engine/shaders/WdRkToonRegister.h"

#include <string>

class NiCamera;

// The program folder as a data path ("" is the data folder itself, which holds the
// program's own files such as "Default.conf" and "shader\").
std::string GetProgramFolder();

// Installs the shader factory's callbacks, gives "shader\" to the program factory, runs
// the text-shader parser over it and loads its libraries twice (binary, then effect
// files); a failed library load shows "Shader Loading Error". Then makes the toon
// registration and its settings (outline on, width 0.00175 per unit of camera distance,
// thinning from 40 to 800, none beyond 800) and sets them up with the renderer. Always
// true.
bool LoadShaderFolder(NiCamera* camera);

// Releases the toon registration and settings; false, as the shut-down expects.
bool ReleaseToonShading();

// The global toon registration and settings (null outside start-up and shut-down).
WdRkToonRegister_v2* GetToonRegister();
WdRkToonExtraData* GetToonData();
