#pragma once
// How a ScriptMsg row is shown: its text (or a caller's), its colour and time, and one of
// six display places chosen by the row's display kind (0 a speech balloon over a
// character, 1 and 2 the two announcement windows, 3 the central information window, 4
// the NPC dialogue with a face picture, 5 the tutorial's boxed announcement). The plan is
// worked out first (ScriptMessagePlan) and then handed to the place
// (GameFrameWork::ShowScriptMessage); the display places time the text out themselves.

#include "data/FaceCutMsgTab.h"

#include <cstdint>
#include <optional>
#include <string>

struct ScriptMessagePlan {
    enum Kind : std::uint32_t {
        KIND_BALLOON = 0, KIND_ANNOUNCE = 1, KIND_ANNOUNCE2 = 2, KIND_INFORM = 3, KIND_FACE_DIALOG = 4,
        KIND_BOX_ANNOUNCE = 5
    };
    static constexpr std::uint16_t kNoHandle = 0xFFFF;
    // A display time of 0 stands for this long.
    static constexpr std::uint32_t kForeverSeconds = 1000000;

    std::uint32_t m_uiKind = KIND_BALLOON;
    std::string m_kText;
    // The row's colour as floats 0-1; alpha is always 1.
    float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fSeconds = 0.0f;
    // Kind 2 clears the announcement's lines first; kind 1 lets the older ones move up.
    bool m_bClear = false;
    std::uint16_t m_usHandle = kNoHandle;
    // Kind 4: the face row's picture and flag.
    std::string m_kFace;
    bool m_bFaceFlag = false;

    // The colour as 32 bits, red in bits 24-31, then green, blue and alpha.
    std::uint32_t GetRgba() const;
};

// The plan of a row; none for an empty row, a display kind above 5, kind 0 without a
// character (0xFFFF), or kind 4 without a face row of exactly the row's index name. An
// empty or null text takes the row's own. The time is the row's milliseconds / 1000
// (whole seconds), or 1,000,000 seconds for 0.
std::optional<ScriptMessagePlan> PlanScriptMessage(const ScriptMsg& kRow, const char* pcText,
                                                   std::uint16_t usHandle);
// The first row of ScriptMsg.zrn with the id; empty when none.
ScriptMsg FindScriptMsgById(std::uint16_t usId);
