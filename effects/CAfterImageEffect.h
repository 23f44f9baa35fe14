#pragma once
// After-image: a fading trail of earlier frames. Every third frame the scene is blended
// into one of two history targets (alternating), and the effect's quad shows the newest
// history. Keys "Enable" and "Reset" (the histories hold a picture; anything but "TRUE"
// makes the next frame seed them again, which cuts the trail).

#include "effects/CScreenEffect.h"
#include "world/CBaseObject.h"

#include <memory>

class CAfterImageEffect : public CScreenEffect, public CRTTIClass<CAfterImageEffect, CBaseObject> {
    NiDeclareRTTI;

public:
    static const CRTTIClassDesc* ms_pkClassDesc;
    // Makes the descriptor once: "Enable" and "Reset" (bool).
    static void RegisterClassDesc();

    CAfterImageEffect(const char* shaderName, bool enabled);
    ~CAfterImageEffect() override;

    bool CreateResources(std::uint32_t width, std::uint32_t height) override;
    void ReleaseResources() override;
    bool Render(NiRenderTargetGroup* destination) override;
    // Every target to the new size; the trail starts again.
    bool Resize(std::uint32_t width, std::uint32_t height) override;
    virtual bool GetReset() const { return m_bReset; }
    void SetReset(bool reset) { m_bReset = reset; }

    bool GetEnable() const { return IsEnabled(); }
    void SetEnable(bool enable) { SetEnabled(enable); }

    // The program's after-image frame counter.
    static std::int32_t GetFrameCounter();
    static void SetFrameCounter(std::int32_t value);

    std::int32_t GetCurrentHistory() const { return m_iCurrentHistory; }
    std::int32_t GetLastUpdateFrame() const { return m_iLastUpdateFrame; }
    CScreenEffect* GetHistory(std::int32_t index) const {
        return index == 0 ? m_pkHistoryA.get() : m_pkHistoryB.get();
    }

private:
    // Each history's quad reads the scene as map 0 and the other history as map 1.
    void CrossHistories();
    // New histories hold black until they are first seeded.
    void ClearHistories();

    std::unique_ptr<CScreenEffect> m_pkHistoryB;
    std::unique_ptr<CScreenEffect> m_pkHistoryA;
    std::int32_t m_iCurrentHistory = 0;
    std::int32_t m_iLastUpdateFrame = 0;
    bool m_bReset = false;
    bool m_bHistoriesCleared = false;
};
