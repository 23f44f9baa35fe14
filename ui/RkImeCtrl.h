#pragma once
// The input-method state of one IME edit control: it switches the input method on or off
// for the control when it takes the focus, keeps the composition the player is typing
// (with one attribute per byte) so the box can draw it inside its text, and answers the
// IME messages. The system's input method shows no window of its own for the composition.
//
// The input method serves the control's keyboard target (its edit model); the composition
// comes from the IME message being handled (platform::GetComposition). The whole
// composition is one clause, marked as the converted target (attribute 1). The system
// reports no candidate list, so the candidate record stays as a reset leaves it.

#include <cstdint>

namespace platform {
class KeyboardTarget;
struct ImeCandidateList;
} // namespace platform

// One page of the input method's candidate list, as the candidate list window reads it.
struct RkImeCandidates {
    static constexpr int kPageRoom = 9;
    static constexpr int kTextSize = 256;
    // Each candidate followed by one " "; entries past the page empty.
    char m_aacText[kPageRoom][kTextSize] = {};
    std::uint32_t m_uiCount = 0;
    // The selected candidate's index within the page; 10 after a reset.
    std::int32_t m_iSelection = 10;
    std::uint32_t m_uiPageSize = 0;
    std::uint32_t m_uiPageStart = 0;
    std::uint8_t m_ucOnePerLine = 1;
    std::uint8_t m_ucOpen = 0;
};

class RkImeCtrl {
public:
    // Compositions of this many bytes or more are not read.
    static constexpr int kCompositionSize = 256;
    static constexpr std::uint8_t kAttrTargetConverted = 1;

    RkImeCtrl();
    virtual ~RkImeCtrl();
    RkImeCtrl(const RkImeCtrl&) = delete;
    RkImeCtrl& operator=(const RkImeCtrl&) = delete;

    // Keeps the target the input method serves.
    void Bind(platform::KeyboardTarget* pkTarget) { m_pkTarget = pkTarget; }
    platform::KeyboardTarget* GetTarget() const { return m_pkTarget; }
    // The input method serves the target unless a or b (the edit control passes its IME-off
    // switch twice to switch it off, false twice to switch it on). Nothing happens when the
    // target is already as wanted.
    void SetAssociation(bool a, bool b);
    bool IsAssociated() const { return m_bAssociated; }
    // The IME messages: start of composition resets (handled), end resets (not handled),
    // a composition reads the composition (not handled, so the control goes on to take a
    // result), a notification of the closed candidate list resets the candidates (every
    // notification handled); other IME messages are not handled.
    bool OnImeMessage(std::uint32_t uiMessage, std::uintptr_t wparam, std::intptr_t lparam);
    // Reset, and the input method drops what was being composed.
    void Cancel();
    // Candidates reset, not associated, no composition, attributes 0.
    void Reset();
    void ResetCandidates();
    // Reads the page of the input method's candidate list into the record.
    void ReadCandidates();
    // The same from a given list and keyboard layout (nothing for a null or empty list):
    // the page size at most nine; the page start the list's own, or under a Japanese or
    // Chinese layout the page size times the selection's page; the selection within the
    // page (-1 under simplified Chinese); the page's candidates, each cut to fit its slot
    // with the " " after it.
    void ReadCandidates(const platform::ImeCandidateList* pkList, std::uint32_t uiLayout);
    // The input method's cursor inside the composition (a byte index).
    int GetCursorPos() const;

    // The composition, zero-terminated; the first byte is 0 when nothing is composed.
    const char* GetComposition() const { return m_acComposition; }
    bool IsComposing() const { return m_acComposition[0] != '\0'; }
    const std::uint8_t* GetAttributes() const { return m_aucAttributes; }
    const RkImeCandidates& GetCandidates() const { return m_kCandidates; }
    void SetImeOff(bool bOff) { m_bImeOff = bOff; }
    bool IsImeOff() const { return m_bImeOff; }

private:
    // Reads the composition of the message being handled.
    void ReadComposition(std::intptr_t lparam);

    platform::KeyboardTarget* m_pkTarget = nullptr;
    bool m_bAssociated = false;
    char m_acComposition[kCompositionSize] = {};
    std::uint8_t m_aucAttributes[kCompositionSize] = {};
    RkImeCandidates m_kCandidates;
    bool m_bImeOff = false;
};
