#pragma once
// The loading screen of the first entry into the world after the zone login: it shows the
// loading picture of the character's map and hands over to the game framework in its
// first update after the start.

#include "app/RkFrameWork.h"
#include "engine/core/NiPointer.h"

#include <cstdint>
#include <memory>

class KeyMap;
class LoadingScreen;

class LoadingFrameWork : public RkFrameWork {
    RkDeclareFrameWork;

public:
    // To itself: the world may be entered.
    static constexpr std::int32_t MSG_LOADING_DONE = 9;

    // Set by the first MSG_LOADING_DONE of the run and never cleared.
    static bool ms_bLoadingDone;

    LoadingFrameWork();
    ~LoadingFrameWork() override;

    // Builds the loading picture of the own character's map and posts MSG_LOADING_DONE to
    // itself. False when the map has no MapViewInfo row or the picture cannot be shown.
    bool Start(const RkFrameRecord* pkRecord) override;
    // Messages, the window system and the key map; once loading is done, switches to the
    // game framework.
    void Update(float fTime) override;
    void Render() override;
    void Stop() override;
    void HandleMessage(std::int32_t iKind, std::intptr_t a, std::intptr_t b) override;

    const LoadingScreen* GetScreen() const { return m_pkScreen.get(); }

private:
    std::unique_ptr<LoadingScreen> m_pkScreen;
    NiPointer<KeyMap> m_spKeyMap;
};
