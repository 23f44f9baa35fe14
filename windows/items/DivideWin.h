#pragma once
// The quantity dialog ("Game\MessageWin.nif"): every item window asks the player for a
// number of pieces through it (a stack split, several pieces sold or bought, pieces offered
// in a store or moved into a storage). It does not act on items: OK hands the count to the
// requesting window as a command whose id is the request kind the requester chose (Cancel
// hands it 0), and the dialog keeps the count and the requester's flag after it closes, for
// the drop handlers that read them later. There is one, made with the game screen's window
// set; the game screen opens it (GameFrameWork::OpenDivideWin).

#include "game/DialogWinViews.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class EditWin;
class IDirectMessenger;
class RkWinText;

class DivideWin : public RkWinFrame, public IDivideView {
public:
    static constexpr const char* kLayoutFile = "Game\\MessageWin.nif";
    static constexpr std::int32_t kOkCommand = 0;
    static constexpr std::int32_t kCancelCommand = 1;
    static constexpr std::int32_t kMaxDigits = 10;
    static constexpr int kLineCount = 2;
    // Texts of the first table: the first line's text until a caption replaces it, and the
    // refusal of a count outside 1..bound (a format taking the bound).
    static constexpr std::uint32_t kPromptText = 0xEAF9353B;
    static constexpr std::uint32_t kOutOfBoundsText = 0x97A69795;

    DivideWin();
    ~DivideWin() override;

    // Registered and built from its layout; null (and unregistered) without interface
    // texture 4, the layout or its node "Panel01".
    static DivideWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);

    // The caption on the first line; the count and the field become the bound, the field
    // takes the focus with its text selected; the dialog opens centred on the mouse.
    void Open(RkWin* pkRequester, std::int32_t iKind, std::uint32_t uiBound, const char* pcCaption) override;
    // The count proposed to the player (written into the field).
    void SetValue(std::uint32_t uiCount);
    // OK: the field's number; 1..bound closes the dialog and posts the requester (kind,
    // count); anything else shows the bound in a system message and keeps it open.
    void Confirm();
    // Cancel: count 0; the dialog closes and posts the requester (kind, 0).
    void Cancel();

    void OnCommand(std::int32_t iId, std::intptr_t data) override;
    // Enter or Tab in the field confirms; the field keeps the focus while the dialog stays.
    void OnEditNotify(std::int32_t a, std::intptr_t b) override;
    // The field lets the focus go (its text stays shown), then the frame's close step.
    void OnClose() override;

    void SetRequesterFlag(std::int32_t iFlag) override { m_iRequesterFlag = iFlag; }
    std::int32_t GetRequesterFlag() const { return m_iRequesterFlag; }
    std::uint32_t GetCount() const { return m_uiCount; }
    std::uint32_t GetBound() const { return m_uiBound; }
    std::int32_t GetKind() const { return m_iKind; }
    RkWin* GetRequester() const { return m_spRequester; }
    EditWin* GetEdit() const;
    RkWinText* GetLine(int iIndex) const;

private:
    NiPointer<EditWin> m_spEdit;
    NiPointer<RkWinText> m_aspLines[kLineCount];
    NiPointer<RkWin> m_spRequester;
    std::uint32_t m_uiCount = 0;
    std::int32_t m_iKind = 0;
    std::uint32_t m_uiBound = 0;
    std::int32_t m_iRequesterFlag = 0;
};
