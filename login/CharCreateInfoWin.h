#pragma once
// The smaller windows of the character creation screen: the looks arrows (face, hair
// style, hair colour, gender) with their labels, the animated stat chart of the class
// line, the two turn buttons and the create and back buttons.

#include "engine/core/NiPointer.h"
#include "login/AppearanceOptions.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class CharCreateFrameWork;
class NiActorManager;
class RkWinBut;
class RkWinText;

class CharCreateInfoWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    enum Command : std::int32_t {
        CMD_FACE_LEFT = 0,
        CMD_FACE_RIGHT = 1,
        CMD_HAIR_LEFT = 2,
        CMD_HAIR_RIGHT = 3,
        CMD_COLOR_LEFT = 4,
        CMD_COLOR_RIGHT = 5,
        CMD_GENDER_LEFT = 6,
        CMD_GENDER_RIGHT = 7,
    };
    static constexpr std::uint32_t kGenderText0 = 0xA5A096A3;
    static constexpr std::uint32_t kGenderText1 = 0x4D5F9795;
    static constexpr std::uint32_t kNoFaceText = 0xF5FDE01B;

    // The looks bytes are the screen's (never owned); null fails.
    static CharCreateInfoWin* New(std::uint8_t* pucShape, CharCreateFrameWork* pkFrame);
    virtual bool Create(std::uint8_t* pucShape, CharCreateFrameWork* pkFrame);

    // One arrow step through a list: back from 0 wraps to the last entry, on from the last
    // to 0, a position the list has outgrown becomes 0; the value is the entry's low byte
    // (0 for an empty list, whose position is 0).
    static std::uint8_t Step(const AppearanceList& kList, std::int32_t& iPosition, bool bForward);

    void PrevFace() { StepFace(false); }
    void NextFace() { StepFace(true); }
    void PrevHair() { StepHair(false); }
    void NextHair() { StepHair(true); }
    void PrevHairColor() { StepHairColor(false); }
    void NextHairColor() { StepHairColor(true); }
    // Flips the gender bit; the screen picks the first hair style and face again, and the
    // face position returns to 0.
    void ToggleGender();

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // The four labels follow the looks.
    void Update(float fTime) override;

    std::int32_t GetHairPosition() const { return m_iHairPosition; }
    std::int32_t GetColorPosition() const { return m_iColorPosition; }
    std::int32_t GetFacePosition() const { return m_iFacePosition; }
    RkWinText* GetLabel(std::int32_t i) const { return m_apkLabels[i]; }
    enum Label : std::int32_t { LABEL_FACE = 0, LABEL_HAIR = 1, LABEL_COLOR = 2, LABEL_GENDER = 3 };

private:
    void StepFace(bool bForward);
    void StepHair(bool bForward);
    void StepHairColor(bool bForward);

    CharCreateFrameWork* m_pkFrame = nullptr;
    std::uint8_t* m_pucShape = nullptr;
    std::int32_t m_iHairPosition = 0;
    std::int32_t m_iColorPosition = 0;
    std::int32_t m_iFacePosition = 0;
    RkWinBut* m_apkArrows[8] = {};
    RkWinText* m_apkLabels[4] = {};
};

class CharCreateStatWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static CharCreateStatWin* New(CharCreateFrameWork* pkFrame);
    virtual bool Create(CharCreateFrameWork* pkFrame);
    ~CharCreateStatWin() override;

    void SetClass(std::int32_t iClass);
    // The chart plays the sequence of the class line (0-5; 0 for classes that do not
    // begin a line).
    void Refresh();
    static std::int32_t GetChartSequence(std::int32_t iClass);
    void Update(float fTime) override;

    NiActorManager* GetChart() const { return m_spChart; }
    std::int32_t GetCurrentClass() const { return m_iCurrentClass; }

private:
    NiPointer<NiActorManager> m_spChart;
    std::int32_t m_iCurrentClass = 1;
};

class CharCreateViewCtrlWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static CharCreateViewCtrlWin* New(CharCreateFrameWork* pkFrame);
    virtual bool Create(CharCreateFrameWork* pkFrame);
    // A press of a turn button starts the turn (turn pose) or stops it (idle) and sets
    // its direction.
    void OnChildMouse(std::int32_t a, std::intptr_t b) override;
    void OnCommand(std::int32_t, std::intptr_t) override {}

    RkWinBut* GetLeftButton() const { return m_pkLeft; }
    RkWinBut* GetRightButton() const { return m_pkRight; }
    // What a press of a turn button does (also the mouse road's).
    void PressTurn(bool bLeft);

private:
    CharCreateFrameWork* m_pkFrame = nullptr;
    RkWinBut* m_pkLeft = nullptr;
    RkWinBut* m_pkRight = nullptr;
};

class CharCreateOkCancelWin : public RkWinFrame {
    NiDeclareRTTI;

public:
    static constexpr std::uint32_t kCreateText = 0x4F5F499F;
    static constexpr std::uint32_t kBackText = 0x45B392AC;

    static CharCreateOkCancelWin* New(CharCreateFrameWork* pkFrame);
    virtual bool Create(CharCreateFrameWork* pkFrame);
    // 0 create, 1 back to the character select screen.
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

private:
    CharCreateFrameWork* m_pkFrame = nullptr;
};
