// The rows of the program's type tree for animation, the devices, the application shell and the
// window framework.

#include "client/TypeObjectRows.h"

#include "engine/animation/NiAlphaController.h"
#include "engine/animation/NiAlphaRefController.h"
#include "engine/animation/NiBSplineBasisData.h"
#include "engine/animation/NiBSplineColorInterpolator.h"
#include "engine/animation/NiBSplineData.h"
#include "engine/animation/NiBSplineFloatInterpolator.h"
#include "engine/animation/NiBSplinePoint3Interpolator.h"
#include "engine/animation/NiBSplineTransformInterpolator.h"
#include "engine/animation/NiBlendAccumTransformInterpolator.h"
#include "engine/animation/NiBlendBoolInterpolator.h"
#include "engine/animation/NiBlendColorInterpolator.h"
#include "engine/animation/NiBlendFloatInterpolator.h"
#include "engine/animation/NiBlendPoint3Interpolator.h"
#include "engine/animation/NiBlendQuaternionInterpolator.h"
#include "engine/animation/NiBlendTransformInterpolator.h"
#include "engine/animation/NiBoneLODController.h"
#include "engine/animation/NiBoolData.h"
#include "engine/animation/NiBoolInterpolator.h"
#include "engine/animation/NiColorInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiExtraDataController.h"
#include "engine/animation/NiFlipController.h"
#include "engine/animation/NiFloatController.h"
#include "engine/animation/NiFloatData.h"
#include "engine/animation/NiFloatExtraDataController.h"
#include "engine/animation/NiFloatInterpolator.h"
#include "engine/animation/NiGeomMorpherController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/animation/NiKeyframeManager.h"
#include "engine/animation/NiLightColorController.h"
#include "engine/animation/NiLookAtController.h"
#include "engine/animation/NiLookAtInterpolator.h"
#include "engine/animation/NiMaterialColorController.h"
#include "engine/animation/NiMorphData.h"
#include "engine/animation/NiMultiTargetTransformController.h"
#include "engine/animation/NiPathController.h"
#include "engine/animation/NiPathInterpolator.h"
#include "engine/animation/NiPoint3Interpolator.h"
#include "engine/animation/NiPosData.h"
#include "engine/animation/NiQuaternionInterpolator.h"
#include "engine/animation/NiRollController.h"
#include "engine/animation/NiRotData.h"
#include "engine/animation/NiSequence.h"
#include "engine/animation/NiSingleInterpController.h"
#include "engine/animation/NiStringPalette.h"
#include "engine/animation/NiTextKeyExtraData.h"
#include "engine/animation/NiTextureTransformController.h"
#include "engine/animation/NiTransformController.h"
#include "engine/animation/NiTransformData.h"
#include "engine/animation/NiTransformInterpolator.h"
#include "engine/animation/NiUVController.h"
#include "engine/animation/NiUVData.h"
#include "engine/animation/NiVisController.h"
#include "engine/core/NiTexture.h"
#include "engine/devices/NiAudioListener.h"
#include "engine/devices/NiAudioSource.h"
#include "engine/devices/NiAudioSystem.h"
#include "engine/devices/NiDI8InputSystem.h"
#include "engine/devices/NiInputDI8GamePad.h"
#include "engine/devices/NiInputDI8Keyboard.h"
#include "engine/devices/NiInputDI8Mouse.h"
#include "engine/devices/NiInputDevice.h"
#include "engine/devices/NiInputGamePad.h"
#include "engine/devices/NiInputKeyboard.h"
#include "engine/devices/NiInputMouse.h"
#include "engine/devices/NiInputSystem.h"
#include "engine/renderer_dx9/NiD3DDefaultShader.h"
#include "engine/renderer_dx9/NiD3DShader.h"
#include "engine/renderer_dx9/NiD3DTimeSyncController.h"
#include "engine/renderer_dx9/NiDX92DBufferData.h"
#include "engine/renderer_dx9/NiDX9Renderer.h"
#include "engine/renderer_dx9/NiRenderedCubeMap.h"
#include "engine/shaders/NiBinaryShader.h"
#include "engine/shaders/NiD3DXEffectShader.h"
#include "engine/shaders/NiSCMExtraData.h"
#include "engine/shaders/WdRkToonRegister.h"
#include "world/DynaminUV.h"
#include "world/NiTextureAccumulator.h"
#include "world/WdFadeNode.h"

namespace type_objects {

// A const object at namespace scope has internal linkage by default. Declaring the three
// descriptors extern first gives the definitions below external linkage, so another source file
// that declares them the same way reaches these very objects. Without these lines each definition
// would be private to this file, and a definition repeated elsewhere would be a second object with
// a different address.
extern const NiRTTI kNiDX9Direct3DTexture;
extern const NiRTTI kNiDX9SwapChainBufferData;
extern const NiRTTI kNiDX9SwapChainDepthStencilBufferData;

// The descriptor pairs a class name with the address of its base's descriptor, here that of
// NiTexture. With constinit the compiler must be able to build it as a constant, or the build
// fails; it is therefore complete before any constructor of a static object runs. Only the address
// of the base's descriptor is needed for this, not its contents, so the order in which source
// files are initialised has no influence. The table below points to this object where most rows
// point to a class's own ms_RTTI.
constinit const NiRTTI kNiDX9Direct3DTexture("NiDX9Direct3DTexture", &NiTexture::ms_RTTI);
// The base given here has to agree with the base name in the table row for the same class, since
// the relation is written down twice: once as an address, once as text. Following the rows from
// this class gives NiDX9SwapChainBufferData, NiDX9OnscreenBufferData, NiDX92DBufferData, and there
// the chain ends because that last row has no base name.
constinit const NiRTTI kNiDX9SwapChainBufferData("NiDX9SwapChainBufferData",
                                                 &NiDX9OnscreenBufferData::ms_RTTI);
// Hangs under the depth-stencil branch and not under the on-screen one, although both swap-chain
// names look alike. Its row shares the base NiDX9DepthStencilBufferData with the additional and
// the implicit depth-stencil classes; that base in turn leads to NiDX92DBufferData, where the two
// branches meet.
constinit const NiRTTI kNiDX9SwapChainDepthStencilBufferData("NiDX9SwapChainDepthStencilBufferData",
                                                             &NiDX9DepthStencilBufferData::ms_RTTI);

} // namespace type_objects

using namespace type_objects;

namespace {

// Each row holds the class name, the name of its direct base, the subsystem number and the address
// of the class's descriptor. A null base name marks the root of a tree, as for NiInputDevice. Rows
// are grouped by rising subsystem number and, inside a group, sorted by name without regard to
// case, so NiBoolData comes before NiBSplineData. Because of that sorting a base often stands
// after its derived class: NiVisController leads up to NiBoolInterpController,
// NiSingleInterpController, NiInterpController and then NiTimeController, which has no row in this
// table. A reader must therefore resolve bases by name over the joined table, not in one forward
// pass.
constexpr TypeObjectRow kAnimationRows[] = {
    // subsystem 9
    {"NiAlphaController", "NiFloatInterpController", 9, &NiAlphaController::ms_RTTI},
    {"NiBlendAccumTransformInterpolator", "NiBlendInterpolator", 9,
     &NiBlendAccumTransformInterpolator::ms_RTTI},
    {"NiBlendBoolInterpolator", "NiBlendInterpolator", 9, &NiBlendBoolInterpolator::ms_RTTI},
    {"NiBlendColorInterpolator", "NiBlendInterpolator", 9, &NiBlendColorInterpolator::ms_RTTI},
    {"NiBlendFloatInterpolator", "NiBlendInterpolator", 9, &NiBlendFloatInterpolator::ms_RTTI},
    {"NiBlendInterpolator", "NiInterpolator", 9, &NiBlendInterpolator::ms_RTTI},
    {"NiBlendPoint3Interpolator", "NiBlendInterpolator", 9, &NiBlendPoint3Interpolator::ms_RTTI},
    {"NiBlendQuaternionInterpolator", "NiBlendInterpolator", 9,
     &NiBlendQuaternionInterpolator::ms_RTTI},
    {"NiBlendTransformInterpolator", "NiBlendInterpolator", 9,
     &NiBlendTransformInterpolator::ms_RTTI},
    {"NiBoneLODController", "NiTimeController", 9, &NiBoneLODController::ms_RTTI},
    {"NiBoolData", "NiObject", 9, &NiBoolData::ms_RTTI},
    {"NiBoolInterpController", "NiSingleInterpController", 9, &NiBoolInterpController::ms_RTTI},
    {"NiBoolInterpolator", "NiKeyBasedInterpolator", 9, &NiBoolInterpolator::ms_RTTI},
    {"NiBoolTimelineInterpolator", "NiBoolInterpolator", 9, &NiBoolTimelineInterpolator::ms_RTTI},
    {"NiBSplineBasisData", "NiObject", 9, &NiBSplineBasisData::ms_RTTI},
    {"NiBSplineColorInterpolator", "NiBSplineInterpolator", 9,
     &NiBSplineColorInterpolator::ms_RTTI},
    {"NiBSplineCompColorInterpolator", "NiBSplineColorInterpolator", 9,
     &NiBSplineCompColorInterpolator::ms_RTTI},
    {"NiBSplineCompFloatInterpolator", "NiBSplineFloatInterpolator", 9,
     &NiBSplineCompFloatInterpolator::ms_RTTI},
    {"NiBSplineCompPoint3Interpolator", "NiBSplinePoint3Interpolator", 9,
     &NiBSplineCompPoint3Interpolator::ms_RTTI},
    {"NiBSplineCompTransformInterpolator", "NiBSplineTransformInterpolator", 9,
     &NiBSplineCompTransformInterpolator::ms_RTTI},
    {"NiBSplineData", "NiObject", 9, &NiBSplineData::ms_RTTI},
    {"NiBSplineFloatInterpolator", "NiBSplineInterpolator", 9,
     &NiBSplineFloatInterpolator::ms_RTTI},
    {"NiBSplineInterpolator", "NiInterpolator", 9, &NiBSplineInterpolator::ms_RTTI},
    {"NiBSplinePoint3Interpolator", "NiBSplineInterpolator", 9,
     &NiBSplinePoint3Interpolator::ms_RTTI},
    {"NiBSplineTransformInterpolator", "NiBSplineInterpolator", 9,
     &NiBSplineTransformInterpolator::ms_RTTI},
    {"NiColorData", "NiObject", 9, &NiColorData::ms_RTTI},
    {"NiColorExtraDataController", "NiExtraDataController", 9,
     &NiColorExtraDataController::ms_RTTI},
    {"NiColorInterpolator", "NiKeyBasedInterpolator", 9, &NiColorInterpolator::ms_RTTI},
    {"NiControllerManager", "NiTimeController", 9, &NiControllerManager::ms_RTTI},
    {"NiControllerSequence", "NiObject", 9, &NiControllerSequence::ms_RTTI},
    {"NiExtraDataController", "NiSingleInterpController", 9, &NiExtraDataController::ms_RTTI},
    {"NiFlipController", "NiFloatInterpController", 9, &NiFlipController::ms_RTTI},
    {"NiFloatController", "NiTimeController", 9, &NiFloatController::ms_RTTI},
    {"NiFloatData", "NiObject", 9, &NiFloatData::ms_RTTI},
    {"NiFloatExtraDataController", "NiExtraDataController", 9,
     &NiFloatExtraDataController::ms_RTTI},
    {"NiFloatInterpController", "NiSingleInterpController", 9, &NiFloatInterpController::ms_RTTI},
    {"NiFloatInterpolator", "NiKeyBasedInterpolator", 9, &NiFloatInterpolator::ms_RTTI},
    {"NiFloatsExtraDataController", "NiExtraDataController", 9,
     &NiFloatsExtraDataController::ms_RTTI},
    {"NiFloatsExtraDataPoint3Controller", "NiExtraDataController", 9,
     &NiFloatsExtraDataPoint3Controller::ms_RTTI},
    {"NiGeomMorpherController", "NiInterpController", 9, &NiGeomMorpherController::ms_RTTI},
    {"NiInterpController", "NiTimeController", 9, &NiInterpController::ms_RTTI},
    {"NiInterpolator", "NiObject", 9, &NiInterpolator::ms_RTTI},
    {"NiKeyBasedInterpolator", "NiInterpolator", 9, &NiKeyBasedInterpolator::ms_RTTI},
    {"NiKeyframeManager", "NiTimeController", 9, &NiKeyframeManager::ms_RTTI},
    {"NiLightColorController", "NiPoint3InterpController", 9, &NiLightColorController::ms_RTTI},
    {"NiLightDimmerController", "NiFloatInterpController", 9, &NiLightDimmerController::ms_RTTI},
    {"NiLookAtController", "NiTimeController", 9, &NiLookAtController::ms_RTTI},
    {"NiLookAtInterpolator", "NiInterpolator", 9, &NiLookAtInterpolator::ms_RTTI},
    {"NiMaterialColorController", "NiPoint3InterpController", 9,
     &NiMaterialColorController::ms_RTTI},
    {"NiMorphData", "NiObject", 9, &NiMorphData::ms_RTTI},
    {"NiMultiTargetTransformController", "NiInterpController", 9,
     &NiMultiTargetTransformController::ms_RTTI},
    {"NiPathController", "NiTimeController", 9, &NiPathController::ms_RTTI},
    {"NiPathInterpolator", "NiKeyBasedInterpolator", 9, &NiPathInterpolator::ms_RTTI},
    {"NiPoint3InterpController", "NiSingleInterpController", 9, &NiPoint3InterpController::ms_RTTI},
    {"NiPoint3Interpolator", "NiKeyBasedInterpolator", 9, &NiPoint3Interpolator::ms_RTTI},
    {"NiPosData", "NiObject", 9, &NiPosData::ms_RTTI},
    {"NiQuaternionInterpolator", "NiKeyBasedInterpolator", 9, &NiQuaternionInterpolator::ms_RTTI},
    {"NiRollController", "NiFloatController", 9, &NiRollController::ms_RTTI},
    {"NiRotData", "NiObject", 9, &NiRotData::ms_RTTI},
    {"NiSequence", "NiObject", 9, &NiSequence::ms_RTTI},
    {"NiSequenceStreamHelper", "NiObjectNET", 9, &NiSequenceStreamHelper::ms_RTTI},
    {"NiSingleInterpController", "NiInterpController", 9, &NiSingleInterpController::ms_RTTI},
    {"NiStringPalette", "NiObject", 9, &NiStringPalette::ms_RTTI},
    {"NiTextKeyExtraData", "NiExtraData", 9, &NiTextKeyExtraData::ms_RTTI},
    {"NiTextureTransformController", "NiFloatInterpController", 9,
     &NiTextureTransformController::ms_RTTI},
    {"NiTransformController", "NiSingleInterpController", 9, &NiTransformController::ms_RTTI},
    {"NiTransformData", "NiObject", 9, &NiTransformData::ms_RTTI},
    {"NiTransformInterpolator", "NiKeyBasedInterpolator", 9, &NiTransformInterpolator::ms_RTTI},
    {"NiUVController", "NiTimeController", 9, &NiUVController::ms_RTTI},
    {"NiUVData", "NiObject", 9, &NiUVData::ms_RTTI},
    {"NiVisController", "NiBoolInterpController", 9, &NiVisController::ms_RTTI},
    // subsystem 11
    {"DynaminUV", "NiD3DDefaultShader", 11, &DynaminUV::ms_RTTI},
    {"NiAlphaRefController", "NiFloatInterpController", 11, &NiAlphaRefController::ms_RTTI},
    {"NiTextureAccumulator", "NiAccumulator", 11, &NiTextureAccumulator::ms_RTTI},
    {"WdFadeNode", "NiNode", 11, &WdFadeNode::ms_RTTI},
    // subsystem 12
    {"NiD3DController", "NiTimeController", 12, &NiD3DController::ms_RTTI},
    {"NiD3DDefaultShader", "NiD3DShader", 12, &NiD3DDefaultShader::ms_RTTI},
    {"NiD3DShader", "NiD3DShaderInterface", 12, &NiD3DShader::ms_RTTI},
    {"NiD3DShaderInterface", "NiShader", 12, &NiD3DShaderInterface::ms_RTTI},
    {"NiD3DTimeSyncController", "NiD3DController", 12, &NiD3DTimeSyncController::ms_RTTI},
    {"NiDX92DBufferData", nullptr, 12, &NiDX92DBufferData::ms_RTTI},
    {"NiDX9AdditionalDepthStencilBufferData", "NiDX9DepthStencilBufferData", 12,
     &NiDX9AdditionalDepthStencilBufferData::ms_RTTI},
    {"NiDX9DepthStencilBufferData", "NiDX92DBufferData", 12, &NiDX9DepthStencilBufferData::ms_RTTI},
    {"NiDX9Direct3DTexture", "NiTexture", 12, &kNiDX9Direct3DTexture},
    {"NiDX9ImplicitBufferData", "NiDX9OnscreenBufferData", 12, &NiDX9ImplicitBufferData::ms_RTTI},
    {"NiDX9ImplicitDepthStencilBufferData", "NiDX9DepthStencilBufferData", 12,
     &NiDX9ImplicitDepthStencilBufferData::ms_RTTI},
    {"NiDX9OnscreenBufferData", "NiDX92DBufferData", 12, &NiDX9OnscreenBufferData::ms_RTTI},
    {"NiDX9Renderer", "NiRenderer", 12, &NiDX9Renderer::ms_RTTI},
    {"NiDX9SwapChainBufferData", "NiDX9OnscreenBufferData", 12, &kNiDX9SwapChainBufferData},
    {"NiDX9SwapChainDepthStencilBufferData", "NiDX9DepthStencilBufferData", 12,
     &kNiDX9SwapChainDepthStencilBufferData},
    {"NiDX9TextureBufferData", "NiDX92DBufferData", 12, &NiDX9TextureBufferData::ms_RTTI},
    {"NiRenderedCubeMap", "NiRenderedTexture", 12, &NiRenderedCubeMap::ms_RTTI},
    // subsystem 13
    {"IJqShader", nullptr, 13, &IJqShader::ms_RTTI},
    {"JQTR_ISShader_v2", "NiExtraData", 13, &JQTR_ISShader_v2::ms_RTTI},
    {"NiBinaryShader", "NiD3DShader", 13, &NiBinaryShader::ms_RTTI},
    {"NiD3DXEffectShader", "NiD3DShader", 13, &NiD3DXEffectShader::ms_RTTI},
    {"NiSCMExtraData", "NiExtraData", 13, &NiSCMExtraData::ms_RTTI},
    {"WdRkCatoonShader", "NiD3DDefaultShader", 13, &WdRkCatoonShader::ms_RTTI},
    {"WdRkToonExtraData", "NiExtraData", 13, &WdRkToonExtraData::ms_RTTI},
    {"WdRkToonRegister_v2", "IJqShader", 13, &WdRkToonRegister_v2::ms_RTTI},
    // subsystem 14
    {"NiAudioListener", "NiAVObject", 14, &NiAudioListener::ms_RTTI},
    {"NiAudioSource", "NiAVObject", 14, &NiAudioSource::ms_RTTI},
    {"NiAudioSystem", "NiObject", 14, &NiAudioSystem::ms_RTTI},
    {"NiDI8InputSystem", "NiInputSystem", 14, &NiDI8InputSystem::ms_RTTI},
    {"NiDI8InputSystem::DI8CreateParams", "NiInputSystem::CreateParams", 14,
     &NiDI8InputSystem::DI8CreateParams::ms_RTTI},
    {"NiInputDevice", nullptr, 14, &NiInputDevice::ms_RTTI},
    {"NiInputDI8GamePad", "NiInputGamePad", 14, &NiInputDI8GamePad::ms_RTTI},
    {"NiInputDI8Keyboard", "NiInputKeyboard", 14, &NiInputDI8Keyboard::ms_RTTI},
    {"NiInputDI8Mouse", "NiInputMouse", 14, &NiInputDI8Mouse::ms_RTTI},
    {"NiInputGamePad", "NiInputDevice", 14, &NiInputGamePad::ms_RTTI},
    {"NiInputKeyboard", "NiInputDevice", 14, &NiInputKeyboard::ms_RTTI},
    {"NiInputMouse", "NiInputDevice", 14, &NiInputMouse::ms_RTTI},
    {"NiInputSystem", nullptr, 14, &NiInputSystem::ms_RTTI},
    {"NiInputSystem::CreateParams", nullptr, 14, &NiInputSystem::CreateParams::ms_RTTI},
    {"NiMilesAudioSystem", "NiAudioSystem", 14, &NiMilesAudioSystem::ms_RTTI},
    {"NiMilesListener", "NiAudioListener", 14, &NiMilesListener::ms_RTTI},
    {"NiMilesSource", "NiAudioSource", 14, &NiMilesSource::ms_RTTI},
};

} // namespace

// The array itself is private to this file, so this function is the way for other code to reach
// the rows. A base may lie outside the span returned: NiObject, NiNode and NiTimeController are
// named as bases here but have no row of their own. A base may also belong to another subsystem,
// as with DynaminUV in 11, whose base NiD3DDefaultShader is in 12. Looking at this span alone, or
// at one subsystem of it, therefore does not give complete chains.
std::span<const TypeObjectRow> TypeObjectRowsAnimation() {
    // The span takes its length from the array's type, so a row added or removed above needs no
    // count changed here. Nothing is copied: the span refers to the array, which has static
    // storage and stays valid for the whole run, so callers may keep it. The array is a
    // compile-time constant, which makes the call usable even while other static objects are still
    // being constructed.
    return kAnimationRows;
}
