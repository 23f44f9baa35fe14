// The type objects of every class that takes part in the kind tests, with the direct
// base of each. The classes that exist in the program answer with their own type
// object; for the classes not built yet the table holds one here, so that the tree is
// whole (a class, once built, takes its object over and its row points to it).

#include "client/TypeObjects.h"

#include "app/NiCursor.h"
#include "app/RkFrameWork.h"
#include "effects/AfterImgEff.h"
#include "effects/CAfterImageEffect.h"
#include "effects/CDepthOfFieldEffect.h"
#include "effects/CGlowScreenEffect.h"
#include "effects/CHazeScreenEffect.h"
#include "effects/CPostProcessEffect.h"
#include "effects/CScreenEffect.h"
#include "effects/ArrowEff.h"
#include "effects/AttachEff.h"
#include "effects/Effect.h"
#include "effects/HazeAccumulator.h"
#include "effects/QuestPigeonEffect.h"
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
#include "engine/collision/NiCollisionData.h"
#include "engine/core/Ni2DBuffer.h"
#include "engine/core/NiAVObject.h"
#include "engine/core/NiAVObjectPalette.h"
#include "engine/core/NiAccumulator.h"
#include "engine/core/NiAlphaProperty.h"
#include "engine/core/NiBSPNode.h"
#include "engine/core/NiBillboardNode.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCollisionObject.h"
#include "engine/core/NiColorExtraData.h"
#include "engine/core/NiDitherProperty.h"
#include "engine/core/NiDynamicEffect.h"
#include "engine/core/NiExtraData.h"
#include "engine/core/NiFloatsExtraData.h"
#include "engine/core/NiFogProperty.h"
#include "engine/core/NiGeometry.h"
#include "engine/core/NiGeometryData.h"
#include "engine/core/NiIntegerExtraData.h"
#include "engine/core/NiLODData.h"
#include "engine/core/NiLODNode.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiMaterialProperty.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiObject.h"
#include "engine/core/NiObjectNET.h"
#include "engine/core/NiOldWall.h"
#include "engine/core/NiPalette.h"
#include "engine/core/NiPixelData.h"
#include "engine/core/NiPointLight.h"
#include "engine/core/NiPortal.h"
#include "engine/core/NiProperty.h"
#include "engine/core/NiRangeLODData.h"
#include "engine/core/NiRenderTargetGroup.h"
#include "engine/core/NiRenderedTexture.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiRendererSpecificProperty.h"
#include "engine/core/NiRoom.h"
#include "engine/core/NiRoomGroup.h"
#include "engine/core/NiScreenLODData.h"
#include "engine/core/NiScreenTexture.h"
#include "engine/core/NiShadeProperty.h"
#include "engine/core/NiShader.h"
#include "engine/core/NiSortAdjustNode.h"
#include "engine/core/NiSourceCubeMap.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiSpecularProperty.h"
#include "engine/core/NiStencilProperty.h"
#include "engine/core/NiStringExtraData.h"
#include "engine/core/NiSwitchNode.h"
#include "engine/core/NiTexture.h"
#include "engine/core/NiTextureEffect.h"
#include "engine/core/NiTexturingProperty.h"
#include "engine/core/NiTimeController.h"
#include "engine/core/NiVertWeightsExtraData.h"
#include "engine/core/NiVertexColorProperty.h"
#include "engine/core/NiWireframeProperty.h"
#include "engine/core/NiZBufferProperty.h"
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
#include "engine/geometry/NiAdditionalGeometryData.h"
#include "engine/geometry/NiLines.h"
#include "engine/geometry/NiParticleMeshes.h"
#include "engine/geometry/NiParticles.h"
#include "engine/geometry/NiScreenElements.h"
#include "engine/geometry/NiScreenElementsData.h"
#include "engine/geometry/NiScreenGeometry.h"
#include "engine/geometry/NiScreenPolygon.h"
#include "engine/geometry/NiScreenSpaceCamera.h"
#include "engine/geometry/NiSkinData.h"
#include "engine/geometry/NiSkinInstance.h"
#include "engine/geometry/NiSkinPartition.h"
#include "engine/geometry/NiTriBasedGeom.h"
#include "engine/geometry/NiTriBasedGeomData.h"
#include "engine/geometry/NiTriShapeData.h"
#include "engine/geometry/NiTriStripsData.h"
#include "engine/particles/NiMeshPSysData.h"
#include "engine/particles/NiMeshParticleSystem.h"
#include "engine/particles/NiPSysAgeDeathModifier.h"
#include "engine/particles/NiPSysAirFieldModifier.h"
#include "engine/particles/NiPSysBombModifier.h"
#include "engine/particles/NiPSysBoundUpdateModifier.h"
#include "engine/particles/NiPSysCollider.h"
#include "engine/particles/NiPSysColliderManager.h"
#include "engine/particles/NiPSysColorModifier.h"
#include "engine/particles/NiPSysData.h"
#include "engine/particles/NiPSysDragFieldModifier.h"
#include "engine/particles/NiPSysDragModifier.h"
#include "engine/particles/NiPSysEmitter.h"
#include "engine/particles/NiPSysEmitterCtlr.h"
#include "engine/particles/NiPSysEmitterCtlrData.h"
#include "engine/particles/NiPSysFieldModifier.h"
#include "engine/particles/NiPSysGravityFieldModifier.h"
#include "engine/particles/NiPSysGravityModifier.h"
#include "engine/particles/NiPSysGrowFadeModifier.h"
#include "engine/particles/NiPSysMeshEmitter.h"
#include "engine/particles/NiPSysMeshUpdateModifier.h"
#include "engine/particles/NiPSysModifier.h"
#include "engine/particles/NiPSysModifierCtlr.h"
#include "engine/particles/NiPSysModifierFloatCtlr.h"
#include "engine/particles/NiPSysPlanarCollider.h"
#include "engine/particles/NiPSysPositionModifier.h"
#include "engine/particles/NiPSysRadialFieldModifier.h"
#include "engine/particles/NiPSysRotationModifier.h"
#include "engine/particles/NiPSysSpawnModifier.h"
#include "engine/particles/NiPSysSphericalCollider.h"
#include "engine/particles/NiPSysTurbulenceFieldModifier.h"
#include "engine/particles/NiPSysUpdateCtlr.h"
#include "engine/particles/NiPSysVolumeEmitter.h"
#include "engine/particles/NiPSysVortexFieldModifier.h"
#include "engine/particles/NiParticleSystem.h"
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
#include "game/GameFrameWork.h"
#include "gameapp/LinkFrameWork.h"
#include "gameapp/LoadingFrameWork.h"
#include "login/AccountFrameWork.h"
#include "login/CHairShopFrameWork.h"
#include "login/CharCreateFrameWork.h"
#include "login/CharSelectFrameWork.h"
#include "login/LoginWorldNetFrameWork.h"
#include "login/ZoneLoginNetFrameWork.h"
#include "ui/MaskShader.h"
#include "ui/RkCursor.h"
#include "ui/RkWin.h"
#include "ui/RkWinBut.h"
#include "ui/RkWinText.h"
#include "windows/items/InvWin.h"
#include "world/DynaminUV.h"
#include "world/NiTextureAccumulator.h"
#include "world/WdFadeNode.h"

#include <array>

namespace type_objects {

extern const NiRTTI kRkWinScaleCtrl;
extern const NiRTTI kNiDX9Direct3DTexture;
extern const NiRTTI kNiDX9SwapChainBufferData;
extern const NiRTTI kNiDX9SwapChainDepthStencilBufferData;
extern const NiRTTI kExpEffect;
extern const NiRTTI kStretchEffect;
extern const NiRTTI kWeddingEffect;

constinit const NiRTTI kRkWinScaleCtrl("RkWinScaleCtrl", &NiFloatController::ms_RTTI);
constinit const NiRTTI kNiDX9Direct3DTexture("NiDX9Direct3DTexture", &NiTexture::ms_RTTI);
constinit const NiRTTI kNiDX9SwapChainBufferData("NiDX9SwapChainBufferData",
                                                 &NiDX9OnscreenBufferData::ms_RTTI);
constinit const NiRTTI kNiDX9SwapChainDepthStencilBufferData("NiDX9SwapChainDepthStencilBufferData",
                                                             &NiDX9DepthStencilBufferData::ms_RTTI);
constinit const NiRTTI kExpEffect("ExpEffect", &Effect::ms_RTTI);
constinit const NiRTTI kStretchEffect("StretchEffect", &Effect::ms_RTTI);
constinit const NiRTTI kWeddingEffect("WeddingEffect", &Effect::ms_RTTI);

} // namespace type_objects

namespace {

using namespace type_objects;

constexpr std::array<TypeObjectRow, 305> kRows = {{
    // subsystem 1
    {"Ni2DBuffer", "NiObject", 1, &Ni2DBuffer::ms_RTTI},
    {"NiAccumulator", "NiObject", 1, &NiAccumulator::ms_RTTI},
    {"NiAlphaAccumulator", "NiBackToFrontAccumulator", 1, &NiAlphaAccumulator::ms_RTTI},
    {"NiAlphaProperty", "NiProperty", 1, &NiAlphaProperty::ms_RTTI},
    {"NiAmbientLight", "NiLight", 1, &NiAmbientLight::ms_RTTI},
    {"NiAVObject", "NiObjectNET", 1, &NiAVObject::ms_RTTI},
    {"NiAVObjectPalette", "NiObject", 1, &NiAVObjectPalette::ms_RTTI},
    {"NiBackToFrontAccumulator", "NiAccumulator", 1, &NiBackToFrontAccumulator::ms_RTTI},
    {"NiBillboardNode", "NiNode", 1, &NiBillboardNode::ms_RTTI},
    {"NiBinaryExtraData", "NiExtraData", 1, &NiBinaryExtraData::ms_RTTI},
    {"NiBooleanExtraData", "NiExtraData", 1, &NiBooleanExtraData::ms_RTTI},
    {"NiBSPNode", "NiNode", 1, &NiBSPNode::ms_RTTI},
    {"NiCamera", "NiAVObject", 1, &NiCamera::ms_RTTI},
    {"NiCollisionObject", "NiObject", 1, &NiCollisionObject::ms_RTTI},
    {"NiColorExtraData", "NiExtraData", 1, &NiColorExtraData::ms_RTTI},
    {"NiDefaultAVObjectPalette", "NiAVObjectPalette", 1, &NiDefaultAVObjectPalette::ms_RTTI},
    {"NiDepthStencilBuffer", "Ni2DBuffer", 1, &NiDepthStencilBuffer::ms_RTTI},
    {"NiDirectionalLight", "NiLight", 1, &NiDirectionalLight::ms_RTTI},
    {"NiDitherProperty", "NiProperty", 1, &NiDitherProperty::ms_RTTI},
    {"NiDynamicEffect", "NiAVObject", 1, &NiDynamicEffect::ms_RTTI},
    {"NiExtraData", "NiObject", 1, &NiExtraData::ms_RTTI},
    {"NiFloatExtraData", "NiExtraData", 1, &NiFloatExtraData::ms_RTTI},
    {"NiFloatsExtraData", "NiExtraData", 1, &NiFloatsExtraData::ms_RTTI},
    {"NiFogProperty", "NiProperty", 1, &NiFogProperty::ms_RTTI},
    {"NiIntegerExtraData", "NiExtraData", 1, &NiIntegerExtraData::ms_RTTI},
    {"NiIntegersExtraData", "NiExtraData", 1, &NiIntegersExtraData::ms_RTTI},
    {"NiLight", "NiDynamicEffect", 1, &NiLight::ms_RTTI},
    {"NiLODData", "NiObject", 1, &NiLODData::ms_RTTI},
    {"NiLODNode", "NiSwitchNode", 1, &NiLODNode::ms_RTTI},
    {"NiMaterialProperty", "NiProperty", 1, &NiMaterialProperty::ms_RTTI},
    {"NiNode", "NiAVObject", 1, &NiNode::ms_RTTI},
    {"NiObject", nullptr, 1, &NiObject::ms_RTTI},
    {"NiObjectNET", "NiObject", 1, &NiObjectNET::ms_RTTI},
    {"NiOldWall", "NiNode", 1, &NiOldWall::ms_RTTI},
    {"NiPalette", "NiObject", 1, &NiPalette::ms_RTTI},
    {"NiPixelData", "NiObject", 1, &NiPixelData::ms_RTTI},
    {"NiPointLight", "NiLight", 1, &NiPointLight::ms_RTTI},
    {"NiPortal", "NiAVObject", 1, &NiPortal::ms_RTTI},
    {"NiProperty", "NiObjectNET", 1, &NiProperty::ms_RTTI},
    {"NiRangeLODData", "NiLODData", 1, &NiRangeLODData::ms_RTTI},
    {"NiRenderedTexture", "NiTexture", 1, &NiRenderedTexture::ms_RTTI},
    {"NiRenderer", "NiObject", 1, &NiRenderer::ms_RTTI},
    {"NiRendererSpecificProperty", "NiProperty", 1, &NiRendererSpecificProperty::ms_RTTI},
    {"NiRenderTargetGroup", "NiObject", 1, &NiRenderTargetGroup::ms_RTTI},
    {"NiRoom", "NiNode", 1, &NiRoom::ms_RTTI},
    {"NiRoomGroup", "NiNode", 1, &NiRoomGroup::ms_RTTI},
    {"NiScreenLODData", "NiLODData", 1, &NiScreenLODData::ms_RTTI},
    {"NiScreenTexture", "NiObject", 1, &NiScreenTexture::ms_RTTI},
    {"NiShadeProperty", "NiProperty", 1, &NiShadeProperty::ms_RTTI},
    {"NiShader", nullptr, 1, &NiShader::ms_RTTI},
    {"NiSortAdjustNode", "NiNode", 1, &NiSortAdjustNode::ms_RTTI},
    {"NiSourceCubeMap", "NiSourceTexture", 1, &NiSourceCubeMap::ms_RTTI},
    {"NiSourceTexture", "NiTexture", 1, &NiSourceTexture::ms_RTTI},
    {"NiSpecularProperty", "NiProperty", 1, &NiSpecularProperty::ms_RTTI},
    {"NiSpotLight", "NiPointLight", 1, &NiSpotLight::ms_RTTI},
    {"NiStencilProperty", "NiProperty", 1, &NiStencilProperty::ms_RTTI},
    {"NiStringExtraData", "NiExtraData", 1, &NiStringExtraData::ms_RTTI},
    {"NiStringsExtraData", "NiExtraData", 1, &NiStringsExtraData::ms_RTTI},
    {"NiSwitchNode", "NiNode", 1, &NiSwitchNode::ms_RTTI},
    {"NiSwitchStringExtraData", "NiExtraData", 1, &NiSwitchStringExtraData::ms_RTTI},
    {"NiTexture", "NiObjectNET", 1, &NiTexture::ms_RTTI},
    {"NiTextureEffect", "NiDynamicEffect", 1, &NiTextureEffect::ms_RTTI},
    {"NiTexturingProperty", "NiProperty", 1, &NiTexturingProperty::ms_RTTI},
    {"NiTimeController", "NiObject", 1, &NiTimeController::ms_RTTI},
    {"NiVectorExtraData", "NiExtraData", 1, &NiVectorExtraData::ms_RTTI},
    {"NiVertexColorProperty", "NiProperty", 1, &NiVertexColorProperty::ms_RTTI},
    {"NiVertWeightsExtraData", "NiExtraData", 1, &NiVertWeightsExtraData::ms_RTTI},
    {"NiWireframeProperty", "NiProperty", 1, &NiWireframeProperty::ms_RTTI},
    {"NiZBufferProperty", "NiProperty", 1, &NiZBufferProperty::ms_RTTI},
    // subsystem 2
    {"LinkFrameWork", "RkFrameWork", 2, &LinkFrameWork::ms_RTTI},
    {"LoadingFrameWork", "RkFrameWork", 2, &LoadingFrameWork::ms_RTTI},
    {"NiCursor", nullptr, 2, &NiCursor::ms_RTTI},
    {"RkFrameWork", nullptr, 2, &RkFrameWork::ms_RTTI},
    // subsystem 4
    {"MaskShader", "NiD3DDefaultShader", 4, &MaskShader::ms_RTTI},
    {"MaskShader_NoAlphaBlend", "MaskShader", 4, &MaskShader_NoAlphaBlend::ms_RTTI},
    {"RkCursor", "NiCursor", 4, &RkCursor::ms_RTTI},
    {"RkWin", "NiNode", 4, &RkWin::ms_RTTI},
    {"RkWinBut", "RkWin", 4, &RkWinBut::ms_RTTI},
    {"RkWinScaleCtrl", "NiFloatController", 4, &kRkWinScaleCtrl},
    {"RkWinText", "RkWin", 4, &RkWinText::ms_RTTI},
    // subsystem 5
    {"AccountFrameWork", "RkFrameWork", 5, &AccountFrameWork::ms_RTTI},
    {"CHairShopFrameWork", "RkFrameWork", 5, &CHairShopFrameWork::ms_RTTI},
    {"CharCreateFrameWork", "RkFrameWork", 5, &CharCreateFrameWork::ms_RTTI},
    {"CharSelectFrameWork", "RkFrameWork", 5, &CharSelectFrameWork::ms_RTTI},
    {"LoginWorldNetFrameWork", "RkFrameWork", 5, &LoginWorldNetFrameWork::ms_RTTI},
    {"ZoneLoginNetFrameWork", "RkFrameWork", 5, &ZoneLoginNetFrameWork::ms_RTTI},
    // subsystem 6
    {"GameFrameWork", "RkFrameWork", 6, &GameFrameWork::ms_RTTI},
    // subsystem 8
    {"NiAdditionalGeometryData", "NiObject", 8, &NiAdditionalGeometryData::ms_RTTI},
    {"NiCollisionData", "NiCollisionObject", 8, &NiCollisionData::ms_RTTI},
    {"NiGeometry", "NiAVObject", 8, &NiGeometry::ms_RTTI},
    {"NiGeometryData", "NiObject", 8, &NiGeometryData::ms_RTTI},
    {"NiLines", "NiGeometry", 8, &NiLines::ms_RTTI},
    {"NiLinesData", "NiGeometryData", 8, &NiLinesData::ms_RTTI},
    {"NiParticleMeshes", "NiParticles", 8, &NiParticleMeshes::ms_RTTI},
    {"NiParticleMeshesData", "NiParticlesData", 8, &NiParticleMeshesData::ms_RTTI},
    {"NiParticles", "NiGeometry", 8, &NiParticles::ms_RTTI},
    {"NiParticlesData", "NiGeometryData", 8, &NiParticlesData::ms_RTTI},
    {"NiScreenElements", "NiTriShape", 8, &NiScreenElements::ms_RTTI},
    {"NiScreenElementsData", "NiTriShapeData", 8, &NiScreenElementsData::ms_RTTI},
    {"NiScreenGeometry", "NiTriShape", 8, &NiScreenGeometry::ms_RTTI},
    {"NiScreenGeometryData", "NiTriShapeData", 8, &NiScreenGeometryData::ms_RTTI},
    {"NiScreenPolygon", "NiObject", 8, &NiScreenPolygon::ms_RTTI},
    {"NiScreenSpaceCamera", "NiCamera", 8, &NiScreenSpaceCamera::ms_RTTI},
    {"NiSkinData", "NiObject", 8, &NiSkinData::ms_RTTI},
    {"NiSkinInstance", "NiObject", 8, &NiSkinInstance::ms_RTTI},
    {"NiSkinPartition", "NiObject", 8, &NiSkinPartition::ms_RTTI},
    {"NiTriBasedGeom", "NiGeometry", 8, &NiTriBasedGeom::ms_RTTI},
    {"NiTriBasedGeomData", "NiGeometryData", 8, &NiTriBasedGeomData::ms_RTTI},
    {"NiTriShape", "NiTriBasedGeom", 8, &NiTriShape::ms_RTTI},
    {"NiTriShapeData", "NiTriBasedGeomData", 8, &NiTriShapeData::ms_RTTI},
    {"NiTriShapeDynamicData", "NiTriShapeData", 8, &NiTriShapeDynamicData::ms_RTTI},
    {"NiTriStrips", "NiTriBasedGeom", 8, &NiTriStrips::ms_RTTI},
    {"NiTriStripsData", "NiTriBasedGeomData", 8, &NiTriStripsData::ms_RTTI},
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
    // subsystem 15
    {"NiMeshParticleSystem", "NiParticleSystem", 15, &NiMeshParticleSystem::ms_RTTI},
    {"NiMeshPSysData", "NiPSysData", 15, &NiMeshPSysData::ms_RTTI},
    {"NiParticleSystem", "NiParticles", 15, &NiParticleSystem::ms_RTTI},
    {"NiPSysAgeDeathModifier", "NiPSysModifier", 15, &NiPSysAgeDeathModifier::ms_RTTI},
    {"NiPSysAirFieldAirFrictionCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysAirFieldAirFrictionCtlr::ms_RTTI},
    {"NiPSysAirFieldInheritVelocityCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysAirFieldInheritVelocityCtlr::ms_RTTI},
    {"NiPSysAirFieldModifier", "NiPSysFieldModifier", 15, &NiPSysAirFieldModifier::ms_RTTI},
    {"NiPSysAirFieldSpreadCtlr", "NiPSysModifierFloatCtlr", 15, &NiPSysAirFieldSpreadCtlr::ms_RTTI},
    {"NiPSysBombModifier", "NiPSysModifier", 15, &NiPSysBombModifier::ms_RTTI},
    {"NiPSysBoundUpdateModifier", "NiPSysModifier", 15, &NiPSysBoundUpdateModifier::ms_RTTI},
    {"NiPSysBoxEmitter", "NiPSysVolumeEmitter", 15, &NiPSysBoxEmitter::ms_RTTI},
    {"NiPSysCollider", "NiObject", 15, &NiPSysCollider::ms_RTTI},
    {"NiPSysColliderManager", "NiPSysModifier", 15, &NiPSysColliderManager::ms_RTTI},
    {"NiPSysColorModifier", "NiPSysModifier", 15, &NiPSysColorModifier::ms_RTTI},
    {"NiPSysCylinderEmitter", "NiPSysVolumeEmitter", 15, &NiPSysCylinderEmitter::ms_RTTI},
    {"NiPSysData", "NiParticlesData", 15, &NiPSysData::ms_RTTI},
    {"NiPSysDragFieldModifier", "NiPSysFieldModifier", 15, &NiPSysDragFieldModifier::ms_RTTI},
    {"NiPSysDragModifier", "NiPSysModifier", 15, &NiPSysDragModifier::ms_RTTI},
    {"NiPSysEmitter", "NiPSysModifier", 15, &NiPSysEmitter::ms_RTTI},
    {"NiPSysEmitterCtlr", "NiPSysModifierCtlr", 15, &NiPSysEmitterCtlr::ms_RTTI},
    {"NiPSysEmitterCtlrData", "NiObject", 15, &NiPSysEmitterCtlrData::ms_RTTI},
    {"NiPSysEmitterDeclinationCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterDeclinationCtlr::ms_RTTI},
    {"NiPSysEmitterDeclinationVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterDeclinationVarCtlr::ms_RTTI},
    {"NiPSysEmitterInitialRadiusCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterInitialRadiusCtlr::ms_RTTI},
    {"NiPSysEmitterLifeSpanCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterLifeSpanCtlr::ms_RTTI},
    {"NiPSysEmitterPlanarAngleCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterPlanarAngleCtlr::ms_RTTI},
    {"NiPSysEmitterPlanarAngleVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysEmitterPlanarAngleVarCtlr::ms_RTTI},
    {"NiPSysEmitterSpeedCtlr", "NiPSysModifierFloatCtlr", 15, &NiPSysEmitterSpeedCtlr::ms_RTTI},
    {"NiPSysFieldAttenuationCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysFieldAttenuationCtlr::ms_RTTI},
    {"NiPSysFieldMagnitudeCtlr", "NiPSysModifierFloatCtlr", 15, &NiPSysFieldMagnitudeCtlr::ms_RTTI},
    {"NiPSysFieldMaxDistanceCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysFieldMaxDistanceCtlr::ms_RTTI},
    {"NiPSysFieldModifier", "NiPSysModifier", 15, &NiPSysFieldModifier::ms_RTTI},
    {"NiPSysGravityFieldModifier", "NiPSysFieldModifier", 15, &NiPSysGravityFieldModifier::ms_RTTI},
    {"NiPSysGravityModifier", "NiPSysModifier", 15, &NiPSysGravityModifier::ms_RTTI},
    {"NiPSysGravityStrengthCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysGravityStrengthCtlr::ms_RTTI},
    {"NiPSysGrowFadeModifier", "NiPSysModifier", 15, &NiPSysGrowFadeModifier::ms_RTTI},
    {"NiPSysInitialRotAngleCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotAngleCtlr::ms_RTTI},
    {"NiPSysInitialRotAngleVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotAngleVarCtlr::ms_RTTI},
    {"NiPSysInitialRotSpeedCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotSpeedCtlr::ms_RTTI},
    {"NiPSysInitialRotSpeedVarCtlr", "NiPSysModifierFloatCtlr", 15,
     &NiPSysInitialRotSpeedVarCtlr::ms_RTTI},
    {"NiPSysMeshEmitter", "NiPSysEmitter", 15, &NiPSysMeshEmitter::ms_RTTI},
    {"NiPSysMeshUpdateModifier", "NiPSysModifier", 15, &NiPSysMeshUpdateModifier::ms_RTTI},
    {"NiPSysModifier", "NiObject", 15, &NiPSysModifier::ms_RTTI},
    {"NiPSysModifierActiveCtlr", "NiPSysModifierBoolCtlr", 15, &NiPSysModifierActiveCtlr::ms_RTTI},
    {"NiPSysModifierBoolCtlr", "NiPSysModifierCtlr", 15, &NiPSysModifierBoolCtlr::ms_RTTI},
    {"NiPSysModifierCtlr", "NiSingleInterpController", 15, &NiPSysModifierCtlr::ms_RTTI},
    {"NiPSysModifierFloatCtlr", "NiPSysModifierCtlr", 15, &NiPSysModifierFloatCtlr::ms_RTTI},
    {"NiPSysPlanarCollider", "NiPSysCollider", 15, &NiPSysPlanarCollider::ms_RTTI},
    {"NiPSysPositionModifier", "NiPSysModifier", 15, &NiPSysPositionModifier::ms_RTTI},
    {"NiPSysRadialFieldModifier", "NiPSysFieldModifier", 15, &NiPSysRadialFieldModifier::ms_RTTI},
    {"NiPSysResetOnLoopCtlr", "NiTimeController", 15, &NiPSysResetOnLoopCtlr::ms_RTTI},
    {"NiPSysRotationModifier", "NiPSysModifier", 15, &NiPSysRotationModifier::ms_RTTI},
    {"NiPSysSpawnModifier", "NiPSysModifier", 15, &NiPSysSpawnModifier::ms_RTTI},
    {"NiPSysSphereEmitter", "NiPSysVolumeEmitter", 15, &NiPSysSphereEmitter::ms_RTTI},
    {"NiPSysSphericalCollider", "NiPSysCollider", 15, &NiPSysSphericalCollider::ms_RTTI},
    {"NiPSysTurbulenceFieldModifier", "NiPSysFieldModifier", 15,
     &NiPSysTurbulenceFieldModifier::ms_RTTI},
    {"NiPSysUpdateCtlr", "NiTimeController", 15, &NiPSysUpdateCtlr::ms_RTTI},
    {"NiPSysVolumeEmitter", "NiPSysEmitter", 15, &NiPSysVolumeEmitter::ms_RTTI},
    {"NiPSysVortexFieldModifier", "NiPSysFieldModifier", 15, &NiPSysVortexFieldModifier::ms_RTTI},
    // subsystem 16
    {"AfterImgEff", "Effect", 16, &AfterImgEff::ms_RTTI},
    {"ArrowEff", "Effect", 16, &ArrowEff::ms_RTTI},
    {"AttachEff", "Effect", 16, &AttachEff::ms_RTTI},
    {"CAfterImageEffect", "CScreenEffect", 16, &CAfterImageEffect::ms_RTTI},
    {"CDepthOfFieldEffect", "CScreenEffect", 16, &CDepthOfFieldEffect::ms_RTTI},
    {"CGlowScreenEffect", "CScreenEffect", 16, &CGlowScreenEffect::ms_RTTI},
    {"CHazeScreenEffect", "CScreenEffect", 16, &CHazeScreenEffect::ms_RTTI},
    {"CPostProcessEffect", nullptr, 16, &CPostProcessEffect::ms_RTTI},
    {"CScreenEffect", "CPostProcessEffect", 16, &CScreenEffect::ms_RTTI},
    {"Effect", nullptr, 16, &Effect::ms_RTTI},
    {"ExpEffect", "Effect", 16, &kExpEffect},
    {"HazeAccumulator", "NiAccumulator", 16, &HazeAccumulator::ms_RTTI},
    {"QuestPigeonEffect", "Effect", 16, &QuestPigeonEffect::ms_RTTI},
    {"StretchEffect", "Effect", 16, &kStretchEffect},
    {"WeddingEffect", "Effect", 16, &kWeddingEffect},
    // subsystem 18
    {"InvWin", "RkWin", 18, &InvWin::ms_RTTI},
}};

} // namespace

std::span<const TypeObjectRow> GetTypeObjectTable() {
    return kRows;
}

const NiRTTI* FindTypeObject(std::string_view name) {
    for (const TypeObjectRow& row : kRows) {
        if (name == row.m_pcName) {
            return row.m_pkType;
        }
    }
    return nullptr;
}
