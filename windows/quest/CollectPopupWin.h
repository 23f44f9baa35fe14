#pragma once
// A collection notice: a banner that grows around its text, centred at the top of the
// screen, that closes itself three seconds after it opened (or at once by its button).

#include "ui/RkWinFrame.h"

#include <cstdint>

class RkWinSpr;
class RkWinText;

class CollectPopupWin : public RkWinFrame {
public:
    static constexpr float kShowSeconds = 3.0f;

    static CollectPopupWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    void SetText(const char* pcText);
    void OnOpen() override;
    void Update(float fTime) override;
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    RkWinText* GetText() const { return m_pkText; }
    RkWinSpr* GetMiddle() const { return m_pkMiddle; }
    RkWinSpr* GetLeftCap() const { return m_pkLeft; }
    RkWinSpr* GetRightCap() const { return m_pkRight; }

private:
    RkWinSpr* m_pkLeft = nullptr;
    RkWinSpr* m_pkMiddle = nullptr;
    RkWinSpr* m_pkRight = nullptr;
    RkWinText* m_pkText = nullptr;
    std::int32_t m_iMiddleCentre = 0;
    float m_fOpenTime = 0.0f;
};
