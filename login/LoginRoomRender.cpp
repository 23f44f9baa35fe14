/*
 * Draws the culled scene first and the windows last, so the windows lie over the room and stay
 * outside the effect chain.
 */
#include "login/LoginRoomRender.h"

#include "effects/ScreenEffectMgr.h"
#include "engine/core/NiCamera.h"
#include "engine/core/NiCullAndRender.h"
#include "engine/core/NiCullingProcess.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiRenderer.h"
#include "engine/core/NiVisibleArray.h"
#include "ui/RkWinMgr.h"

namespace {

constexpr unsigned int kLoginRoomVisibleArraySize = 1024;

} // namespace

void LoginRoomRender::Draw(NiCamera* pkCamera, NiNode* pkRoot, bool bScreenEffects) {
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // A null pointer here, because effects are not wanted or no manager exists, skips both effect
    // calls below, so BeginScene and ApplyEffects run as a pair even when the room itself is not
    // drawn.
    ScreenEffectMgr* pkEffects = bScreenEffects ? ScreenEffectMgr::Peek() : nullptr;
    if (pkEffects) {
        pkEffects->BeginScene();
    }
    if (pkCamera && pkRoot && pkRenderer) {
        NiVisibleArray kVisible(kLoginRoomVisibleArraySize, kLoginRoomVisibleArraySize);
        NiCullingProcess kCuller(&kVisible);
        NiCullAndRenderScene(pkCamera, pkRoot, kCuller, &kVisible);
    }
    if (pkEffects) {
        pkEffects->ApplyEffects();
    }
    if (RkWinMgr* pkMgr = RkWinMgr::GetInstance()) {
        pkMgr->Render(pkRenderer);
    }
}
