#pragma once
// The "Npc Dialog" window of the game screen. The game screen makes it with the rest of
// its window set and goes on without it until its layout, controls and operations are
// built: until then its factory makes nothing.

#include "ui/RkWinFrame.h"

#include <cstdint>
#include <string>

class IDirectMessenger;

class NpcDialogWin : public RkWinFrame {
public:
    static NpcDialogWin* New(IDirectMessenger* pkOwner, const char* pcName, std::int32_t iKind) {
        (void)pkOwner;
        (void)pcName;
        (void)iKind;
        return nullptr;
    }

    // The dialogue of an NPC with its text; the flag is the dialogue's own (its use waits
    // for the dialogue's pages).
    void OpenForNpc(std::int32_t iNpcId, const char* pcText, bool bFlag) {
        m_iNpcId = iNpcId;
        m_kText = pcText ? pcText : "";
        m_bFlag = bFlag;
    }
    void CloseDialog() {
        m_iNpcId = 0;
        m_kText.clear();
        m_bFlag = false;
    }
    std::int32_t GetNpcId() const { return m_iNpcId; }
    const std::string& GetText() const { return m_kText; }
    // The face picture the dialogue shows: an NPC's own face is (NPC id, 0); the dialogue
    // actions name both numbers. The picture is drawn once the window's layout is built.
    void LoadFaceCut(std::int32_t iFirst, std::int32_t iSecond) {
        m_iFaceFirst = iFirst;
        m_iFaceSecond = iSecond;
    }
    std::int32_t GetFaceFirst() const { return m_iFaceFirst; }
    std::int32_t GetFaceSecond() const { return m_iFaceSecond; }

private:
    std::int32_t m_iNpcId = 0;
    std::int32_t m_iFaceFirst = 0;
    std::int32_t m_iFaceSecond = 0;
    std::string m_kText;
    bool m_bFlag = false;
};
