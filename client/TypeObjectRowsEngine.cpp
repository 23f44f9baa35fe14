// The rows of the program's type tree for the scene graph, geometry, collision, the renderer and
// the shaders.

#include "client/TypeObjectRows.h"

#include "app/NiCursor.h"
#include "app/RkFrameWork.h"
#include "engine/animation/NiFloatController.h"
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

namespace type_objects {

// Holds the part of the type tree that the other parts build on, including NiObject, the root that
// a large share of the classes lead back to. Each row is constant data that ties a class name to
// its base's name, a subsystem number and a type object address. One type object, for
// RkWinScaleCtrl, is defined here, and the rest belong to the classes themselves.
// TypeObjectRowsEngine exposes the rows as a view, GetTypeObjectTable puts them first in its
// joined copy, and FindTypeObject answers name lookups from that copy. The extern declaration
// gives the constant external linkage, which a namespace-scope const would otherwise lack.
extern const NiRTTI kRkWinScaleCtrl;

// Only the address of NiFloatController::ms_RTTI is stored, so this definition does not depend on
// the order in which source files are initialized, and constinit turns a loss of that property
// into a compile error. The base is stated twice, here as a pointer and in the RkWinScaleCtrl row
// as text, and the two must agree. If the class later supplies its own type object, redirect the
// row and remove this one together, because a second object would have a different address and
// fail an identity test against the first.
constinit const NiRTTI kRkWinScaleCtrl("RkWinScaleCtrl", &NiFloatController::ms_RTTI);

} // namespace type_objects

using namespace type_objects;

namespace {

// A null base marks a root, and there are four here: NiObject, NiShader, NiCursor and RkFrameWork.
// A walk that starts under one never reaches another: RkWinBut goes through RkWin, NiNode,
// NiAVObject and NiObjectNET to NiObject, while RkCursor ends at NiCursor and GameFrameWork at
// RkFrameWork. The subsystem number does not limit the walk, as RkWinBut starts in 4 and ends in
// 1. A base may also lack a row in this array, as with NiD3DDefaultShader above MaskShader, so
// resolve base names against the joined table. constexpr works because a row holds only literals,
// a number and addresses of static objects.
constexpr TypeObjectRow kEngineRows[] = {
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
};

} // namespace

// These rows come first in the table that GetTypeObjectTable joins, so a lookup scans them before
// the other parts, and a name repeated in a later part would resolve to the row here. The join
// runs once, on the first call, and copies the rows; the copies still point to the same type
// objects, so identity is kept. The comparison in FindTypeObject is case-sensitive: "NiLODNode"
// finds its row, while "NiLodNode" matches nothing here. Keep the spelling of a row exactly as
// callers ask for it.
std::span<const TypeObjectRow> TypeObjectRowsEngine() {
    // Converting the array to a span copies no rows and derives the length from the array itself,
    // so adding or removing a row needs no change here. The view stays valid because the array
    // lives for the whole run. The array's name is private to this source file, which makes this
    // function the one way for other files to reach the rows, and the const element type keeps
    // them read-only.
    return kEngineRows;
}
