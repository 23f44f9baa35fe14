#pragma once
// The stat title window ("Game\StatTitle.nif"): four stat title entries (icon, name, rank,
// description, the next rank and its description) and the chosen title's icon and name.
// Nothing in the game fills it: it opens with its captions and empty entries, and OK,
// Cancel and the close button close it.

#include "ui/RkWin.h"
#include "ui/RkWinFrame.h"

#include <cstdint>

class IconWin;
class RkWinAbbreviateText;
class RkWinText;
class UIUtil;

// One entry: a 32 x 32 window whose texts (name, rank, description, next, next
// description) and icon stand where the layout's nodes are.
class StatTitleListItemWin : public RkWin {
public:
    static constexpr int kTextCount = 5;

    // The node names: icon, name, rank, description, next text, next description.
    struct Nodes {
        const char* m_apcNames[kTextCount + 1];
    };
    // Registered and built under the parent; null when the manager or a node is missing.
    static StatTitleListItemWin* New(UIUtil& kBuilder, const Nodes& kNodes, int iIndex);
    bool Create(UIUtil& kBuilder, const Nodes& kNodes, int iIndex);
    void OnCommand(std::int32_t, std::intptr_t) override {}

    RkWinText* GetText(int i) const { return i >= 0 && i < kTextCount ? m_apkTexts[i] : nullptr; }
    IconWin* GetIcon() const { return m_pkIcon; }
    int GetIndex() const { return m_iIndex; }

private:
    RkWinText* m_apkTexts[kTextCount] = {};
    IconWin* m_pkIcon = nullptr;
    int m_iIndex = 0;
};

class StatTitleWin : public RkWinFrame {
public:
    static constexpr const char* kLayoutFile = "Game\\StatTitle.nif";
    static constexpr std::int32_t CMD_OK = 9;
    static constexpr std::int32_t CMD_CANCEL = 10;
    static constexpr std::int32_t CMD_SELECTION = 11;
    static constexpr int kEntryCount = 4;

    // Registered and built; null without the layout or "Plane01".
    static StatTitleWin* New(IDirectMessenger* pkOwner);
    bool Create(IDirectMessenger* pkOwner);
    void Update(float) override {}
    void OnCommand(std::int32_t iId, std::intptr_t data) override;

    StatTitleListItemWin* GetEntry(int i) const { return i >= 0 && i < kEntryCount ? m_apkEntries[i] : nullptr; }
    IconWin* GetSelectedIcon() const { return m_pkSelectedIcon; }
    RkWinAbbreviateText* GetSelectedName() const { return m_pkSelectedName; }

private:
    StatTitleListItemWin* m_apkEntries[kEntryCount] = {};
    IconWin* m_pkSelectedIcon = nullptr;
    RkWinAbbreviateText* m_pkSelectedName = nullptr;
};
